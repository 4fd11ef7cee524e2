#pragma once
// The SQLCipher engine: the listing database as an encrypted SQLite file. Text columns carry the
// JET collation and the program's functions are registered on each connection (FuncoesSQLite.h);
// the output step writes a literal as "? COLLATE JET", & as concatenar_jet(), the row identity as
// rowid and the key of a trimmed text as chave_jet().

#include "dados/motor/Motor.h"

#include <memory>
#include <string>

struct sqlite3;

std::unique_ptr<TMotorBanco> CriarMotorSQLite();

// The engine's output step, also for translating without a connection (tests).
const TSaidaSQL& SaidaSQLite();

// "SQLCipher com SQLite <version>".
std::string DescricaoMotorSQLite();

// The raw handle of an open SQLite connection, for what measures or checks the engine itself (the
// benchmarks' floor of bare prepared statements). ErroBanco for another engine or a closed one.
sqlite3* BancoSQLite(TMotorBanco& motor);
