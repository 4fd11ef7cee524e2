#pragma once
// Where the import's inputs come from: the lines of an own-structure file, or the rows of a
// spreadsheet (a CSV file or a workbook's "Insumos" sheet) whose first row names the columns.
// The import run reads every source the same way, one input at a time, through the same
// record and the same checks.

#include "importacao/clsLexInsumoTXT.h"
#include "planilhas/Planilha.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The product that receives the inputs, with which each input is completed.
struct TDestinoInsumos {
    std::string inscricao;
    std::string codProd;
    std::string codProdVlt;
};

class TFonteInsumos {
public:
    virtual ~TFonteInsumos() = default;

    // How the file is read, for the log; empty for an own-structure file.
    virtual std::string Descricao() const = 0;
    // The number of inputs the source holds (lines of the file; rows of the sheet below the
    // header that hold anything), read from the start; the next input is then the first.
    virtual int Contar() = 0;
    // Reads the next input into the record; false at the end. `numero` is its line in the
    // file or its row in the sheet.
    virtual bool Proximo(TclsInfoInsumoTXT& insumo, const TDestinoInsumos& destino, int& numero) = 0;
    // A spreadsheet's column of a field, as its header names it; nothing for an own-structure
    // file, whose fields have no names.
    virtual std::optional<std::string> NomeColuna(TColunaInsumo coluna) const = 0;

    // Log lines of the source itself (a row left out).
    std::function<void(const std::string&)> AoRegistrar;
};

// The source of a file by its kind (TipoArquivoPlanilha). A spreadsheet whose header lacks a
// required column, names one twice, or that cannot be read raises ErroGeral with the reason.
std::unique_ptr<TFonteInsumos> AbrirFonteInsumos(const std::string& arquivo);

// The coefficient in a spreadsheet's cell text: a decimal comma or point, thousands points or
// commas before it ("1.234,5", "1,234.5"), an exponent ("1E-05"); nothing when it is no number.
std::optional<double> CoeficienteDaPlanilha(std::string_view texto);
