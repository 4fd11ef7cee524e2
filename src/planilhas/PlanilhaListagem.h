#pragma once
// The export listing in a spreadsheet, for the company to keep, read and edit: an .xlsx workbook
// or a CSV file, written from the listing source (FonteListagem.h). The inputs of one product
// written out this way import back into any product (FonteInsumos.h) as they were.
//
// The workbook has a sheet "Produtos", one row per product, and a sheet "Insumos", one row per
// input, with its product's listing code and agency code (kColunaCodProd, kColunaCodProdVlt)
// before the input columns of ColunasInsumos.h. The header rows are bold, frozen and filtered,
// the columns as wide as their texts (up to a bound), codes and texts are text cells (leading
// zeros stay), the coefficient a number shown with seven decimals, texts of several lines
// wrapped. Each sheet is written as it is read, in libxlsxwriter's constant-memory mode.
//
// The CSV file is what spreadsheet programs under Brazilian settings open as it is: UTF-8 with
// a byte-order mark, ";" between fields, CR LF after each row, the coefficient with a decimal
// comma and at least seven decimals, a field in quotes when it holds ";", a quote or a line
// break (quotes doubled). It is one table: the product columns of the "Produtos" sheet, then the
// input columns, one row per input; a product without inputs has one row with its columns only.
//
// Line breaks of texts are written as spreadsheets hold them in a cell (LF); the import brings
// them back as the technical specification keeps them (CR LF).

#include "dados/EscritorListagem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TConexao;

// The writer for the file's name: a workbook for ".xlsx", a CSV file for ".csv" (either case).
// Another ending throws ErroGeral saying which to use. The file is written under a temporary
// name in its folder and takes its own name only when complete (Terminar); a failure leaves no
// half file, and a file of that name stays as it was.
std::unique_ptr<IEscritorListagem> EscritorPlanilha(const std::string& arquivo);

// What a spreadsheet of the listing holds.
struct ResumoPlanilha {
    int produtos = 0;
    int insumos = 0;
};

// Writes the listing of the company to `arquivo` (EscritorPlanilha): every product of its
// product list, or only `produtos`, in the order of that list. Throws ErroGeral when the company
// has no products, or a product asked for is not in its list; ErroEntradaSaida naming the file
// when it cannot be written. Nothing is left of the file on any failure.
ResumoPlanilha GravarPlanilhaListagem(TConexao& conexao, const std::string& inscricao, const std::string& arquivo,
                                      const std::optional<std::vector<int32_t>>& produtos = std::nullopt);

// "Planilha gravada em ARQUIVO: 3 produtos e 28 insumos."
std::string TextoPlanilhaGravada(const std::string& arquivo, const ResumoPlanilha& resumo);
