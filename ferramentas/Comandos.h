#pragma once
// The subcommands of korvex-admin. Each returns the exit status; messages go to
// stdout (progress) and stderr (errors), in Portuguese.

#include "comum/Erros.h"
#include "dados/DatConn.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

using Argumentos = std::vector<std::string>;

int ComandoCriar(const Argumentos& args);
int ComandoReferencias(const Argumentos& args);
int ComandoDemo(const Argumentos& args);
int ComandoSQL(const Argumentos& args);
int ComandoImportar(const Argumentos& args);
int ComandoGerarLE(const Argumentos& args);
int ComandoValidar(const Argumentos& args);
int ComandoModeloPlanilha(const Argumentos& args);
int ComandoPlanilha(const Argumentos& args);
int ComandoCopiaSeguranca(const Argumentos& args);
int ComandoRestaurar(const Argumentos& args);
int ComandoVerificar(const Argumentos& args);
int ComandoMigrar(const Argumentos& args);
int ComandoRelatorio(const Argumentos& args);
int ComandoHistorico(const Argumentos& args);
int ComandoVerLE(const Argumentos& args);
int ComandoImportarLE(const Argumentos& args);

// A command line that cannot be run as given (status 2, with the command's usage).
class ErroUso : public ErroGeral {
public:
    using ErroGeral::ErroGeral;
};

// The product codes of --produtos C1,C2,...; throws ErroUso for a code that is not a number.
std::set<int32_t> LerCodigosProdutos(const std::string& lista);
// Throws ErroUso unless the registration has 9 digits.
void ConferirInscricao(const std::string& inscricao);

// The data module for the length of a command, released before the program's globals go.
struct ModuloDados {
    ModuloDados() { dm_DatConn = std::make_unique<Tdm_DatConn>(); }
    ~ModuloDados() { dm_DatConn.reset(); }
};

// Creates the listing database with every table at the mapped path, and the temporary
// folder. Throws ErroGeral when the database already exists.
void CriarBancoListagem();

// Loads the reference tables from the CSV files of the folder, in one transaction.
// Returns the rows loaded per table, in load order. Throws ErroGeral naming the file,
// line and problem; nothing changes then.
std::vector<std::pair<std::string, int>> CarregarReferencias(const std::string& pasta);
