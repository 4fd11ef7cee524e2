#pragma once
// The empty "Insumos" workbook that a company fills in and imports: the columns of the sheet,
// an example row, and lists to choose the type and the unit from.

#include <string>

class TConexao;

// Writes the template to `arquivo` (an .xlsx): the sheet "Insumos" with the header (bold,
// frozen), the example row, text cells for the codes and the coefficient's number format, and
// data validation lists of the types (E, N, R, P) and of the units of the register (on the
// sheet "Unidades", with their descriptions), read on the connection.
// Throws ErroEntradaSaida naming the file when it cannot be written; nothing is left then.
void GravarModeloPlanilha(const std::string& arquivo, TConexao& conexao);
