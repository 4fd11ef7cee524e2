#pragma once
// The subcommands of korvex-admin. Each returns the exit status; messages go to
// stdout (progress) and stderr (errors), in Portuguese.

#include "comum/Erros.h"

#include <cstdint>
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

// Creates the listing database with every table at the mapped path, and the temporary
// folder. Throws ErroGeral when the database already exists.
void CriarBancoListagem();

// Loads the reference tables from the CSV files of the folder, in one transaction.
// Returns the rows loaded per table, in load order. Throws ErroGeral naming the file,
// line and problem; nothing changes then.
std::vector<std::pair<std::string, int>> CarregarReferencias(const std::string& pasta);

// A command line that cannot be run as given: the command says why, shows its usage and ends
// with status 2.
class ErroUso : public ErroGeral {
public:
    using ErroGeral::ErroGeral;
};

// The codes of a --produtos list ("1,3"). Throws ErroUso naming a code that is not a whole number.
std::set<int32_t> LerCodigosProdutos(const std::string& lista);

// Throws ErroUso unless the company registration has nine digits.
void VerificarInscricao(const std::string& inscricao);

// The data module (dm_DatConn) for the length of a command, released before the program's
// globals go.
struct ModuloDados {
    ModuloDados();
    ~ModuloDados();
    ModuloDados(const ModuloDados&) = delete;
    ModuloDados& operator=(const ModuloDados&) = delete;
};
