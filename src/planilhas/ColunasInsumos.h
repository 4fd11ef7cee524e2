#pragma once
// The "Insumos" sheet, in one place for whoever writes it (the listing's workbook, the empty
// template) and for the import that reads it back: the columns' names and the other names the
// import accepts for them, which are required, the cell formats, the widths of the export
// file, and the template's example row.
//
// Writing: the sheet is named kAbaInsumos; its first row holds the columns' `nome`, in the
// order of ColunasInsumos() (a workbook of the listing puts kColunasProduto before them, which
// the import ignores as it ignores any column it does not know). Codes (type, NCM, item
// detail, unit, part number) are text cells in the kFormatoTexto format, so that leading zeros
// stay; the coefficient is a number cell in the kFormatoCoeficiente format (seven decimals,
// shown with a decimal comma under Brazilian settings); texts are written as they are, line
// breaks of the technical specification included.
//
// Reading: a column is found by any of its names without regard to case, accents, spaces or
// punctuation (NomeNormalizado); a missing required column refuses the sheet.

#include "regras/RegrasInsumo.h"

#include <optional>
#include <string>
#include <vector>

enum class TColunaInsumo { Tipo, NCM, Detalhe, Descricao, Coeficiente, Unidade, PartNumber, Especificacao };

struct TDefinicaoColunaInsumo {
    TColunaInsumo coluna;
    const char* nome;                     // the header as written
    std::vector<const char*> outrosNomes; // also accepted when reading
    bool obrigatoria;
    size_t largura;       // the most characters the export file holds for it; 0 when the rules bound it
    const char* erro;     // how its messages start: "Erro na Descrição!"
    double larguraCelula; // column width in a workbook, in characters
    const char* exemplo;  // the template's example row
};

// The input columns, in the order a workbook writes them.
const std::vector<TDefinicaoColunaInsumo>& ColunasInsumos();
const TDefinicaoColunaInsumo& DefinicaoColuna(TColunaInsumo coluna);

// The column of an input's field that a rule refers to; none for the input as a whole.
std::optional<TColunaInsumo> ColunaDoCampo(TCampoInsumo campo);

inline constexpr const char* kAbaInsumos = "Insumos";
inline constexpr const char* kAbaProdutos = "Produtos";
// Excel number format codes (the point is the decimal mark of the code, whatever the locale).
inline constexpr const char* kFormatoCoeficiente = "0.0000000";
inline constexpr const char* kFormatoTexto = "@";
// The product columns that a workbook of the listing puts before the input columns of its
// "Insumos" sheet: the product's listing code (exp_codprod) and agency code (exp_codprodvlt).
inline constexpr const char* kColunaCodProd = "Cód. Produto";
inline constexpr const char* kColunaCodProdVlt = "Cód. Prod. Vlt.";
// The template's example row carries this in its Part Number column; the import leaves such a
// row out (and says so in its log), so that a template filled below its example imports as
// the user means.
inline constexpr const char* kMarcaExemplo = "EXEMPLO - apague esta linha";
