#pragma once
// The server engine: the listing database on a PostgreSQL server, reached through libpq by a
// connection setting in libpq's own form ("host=servidor dbname=korvex user=ana", "service=korvex",
// "postgresql://..."). The schema creates, beside the tables, what gives the statements their Jet
// meaning on the server:
//  - the collation jet_ci (ICU, und-u-ks-level2, nondeterministic) on every text column: =, <>, IN,
//    GROUP BY, DISTINCT, MAX and the keys ignore case and keep accents;
//  - ordem_jet(x): the order of CompararJet as bytes, which the output step puts on each item of an
//    ORDER BY, so that both engines give one order (with nulls first, as the listing file gives them);
//  - texto_jet(x) and concatenar_jet(...) for &, mid(...) with the file engine's refusals, and
//    verdade_jet(x) for the conditions of switch, written as CASE.
// LIKE is written as a regular expression over the texts in lower case (Jet's lists included).
// A transaction that writes takes the database's write lock at its start (an advisory lock of the
// transaction), so writers go one after another as on the listing file; a statement that fails
// inside a transaction undoes itself alone (a savepoint) and the transaction goes on.

#include "dados/motor/Motor.h"

#include <functional>
#include <memory>
#include <string>

std::unique_ptr<TMotorBanco> CriarMotorPostgres();

// The engine's output step, also for translating without a connection (tests).
const TSaidaSQL& SaidaPostgres();

// Whether a database's place is a libpq connection setting (a "key=value" string or a postgres URI)
// rather than the path of a listing file.
bool EhConexaoServidor(const std::string& local);

// "PostgreSQL (libpq <version>)".
std::string DescricaoMotorPostgres();

// What the engine asks when the server wants a password that the setting, ~/.pgpass and the
// service file did not give: the user (filled with the one of the setting, may be changed) and the
// password. False when the person gave up. None set: the connection fails with the server's message.
// An answer that opened a connection is kept in this process's memory only (never written anywhere)
// and opens the process's other connections to the same database without asking again.
using PedidoSenhaServidor = std::function<bool(const std::string& servidor, std::string& usuario, std::string& senha)>;
void DefinirPedidoSenhaServidor(PedidoSenhaServidor pedido);
