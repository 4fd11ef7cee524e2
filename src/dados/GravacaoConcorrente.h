#pragma once
// Saves of several clerks on one listing at once. A row is changed only while it still holds the
// values the window read (the UPDATE compares them in its WHERE): an UPDATE that changed nothing
// means that another clerk changed or deleted the row meanwhile, and the save is refused with
// ErroConcorrencia, nothing written. A new code (the largest existing one + 1) is taken after the
// parent row is held for the saving transaction (TMotorBanco::TravarLinha), so that two clerks
// adding under one company or product never take the same code; a parent that another clerk
// deleted refuses the save instead of leaving an orphan row.

#include <string>
#include <vector>

class TConexao;

// The rows a save works on; the key of each, as texts in the order of its columns:
// Empresa {emp_inscvlt}, Unidade {codunid}, Produto {emp_inscvlt, exp_codprod},
// Insumo {emp_inscvlt, exp_codprod, exp_codins}.
enum class TRegistroConcorrente { Empresa, Unidade, Produto, Insumo };

// Whether the row of that key exists; inside a transaction it is held until the transaction ends.
bool TravarRegistro(TRegistroConcorrente registro, const std::vector<std::string>& chave, TConexao& conexao);

// Holds the parent of a new row or of an import for the caller's transaction; ErroConcorrencia
// when another clerk deleted it.
void TravarPai(TRegistroConcorrente pai, const std::vector<std::string>& chave, TConexao& conexao);

// After an UPDATE that compared the values read: nothing when it changed a row, else the refusal,
// which says whether another clerk changed the row (it still exists) or deleted it.
void ConferirAlteracao(int linhas, TRegistroConcorrente registro, const std::vector<std::string>& chave,
                       TConexao& conexao);
