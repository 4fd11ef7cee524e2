#pragma once
// The rows of a spreadsheet, whatever file they come from (a workbook's sheet or a CSV file):
// cells as the spreadsheet program holds them, one row at a time, so that a sheet of a
// million rows never sits in memory.

#include <memory>
#include <string>
#include <vector>

// One cell's value.
struct TCelula {
    enum class Tipo {
        Vazia,
        Texto,  // text, in UTF-8
        Numero, // a number, written as the file holds it ("0.1234567", "1E-05")
        Logico, // "1" or "0"
        Erro,   // a formula's error ("#N/A", "#DIV/0!")
        Data,   // a date written as a date ("2024-05-01T00:00:00")
    };
    Tipo tipo = Tipo::Vazia;
    std::string valor;
    bool formatoData = false;     // a number that the sheet shows as a date or a time
    bool formulaSemValor = false; // a formula whose result the file does not hold
    bool daMesclagem = false;     // the value of a cell merged over this one's row from a row above

    bool operator==(const TCelula&) const = default;
};

// The cell holds nothing of its own: empty, blank text, or a merged cell's value from a row above.
bool CelulaEmBranco(const TCelula& celula);

// One row: its number as the spreadsheet shows it (from 1) and its cells by column (from 0);
// columns past the last cell are empty.
struct TLinhaPlanilha {
    int numero = 0;
    std::vector<TCelula> celulas;

    // The cell of a column, empty past the end.
    const TCelula& Celula(size_t coluna) const;
    // No cell holds anything of its own (a merged cell's value from a row above does not count).
    bool EmBranco() const;
};

// The letters of a column as the spreadsheet names it: 0 is "A", 27 is "AB".
std::string LetraColuna(size_t coluna);

// A source of rows: the CSV file or the sheet of a workbook.
class TLeitorPlanilha {
public:
    virtual ~TLeitorPlanilha() = default;

    // How the file was read, for the log: "planilha .xlsx, aba "Insumos"", "arquivo CSV em
    // UTF-8 com BOM, separado por ";"".
    virtual std::string Descricao() const = 0;

    // The next row that holds anything (empty rows are skipped), from the first; false at the
    // end. Damaged files raise ErroGeral naming the file and the place.
    virtual bool ProximaLinha(TLinhaPlanilha& linha) = 0;

    // Reads the rows to the end, counting those that hold anything, and goes back to the first.
    // A workbook learns here what its sheet says after the rows (its merged cells), which the
    // rows read after this take into account.
    virtual int ContarLinhas() = 0;

    // Keeps at most this many columns of each row (those after are dropped as read).
    virtual void LimitarColunas(size_t colunas) = 0;
};

// A column's or sheet's name as the reader compares it: lower case, without accents, letters
// and digits only ("Cód. NCM" -> "codncm").
std::string NomeNormalizado(const std::string& nome);

// The kind of a file by its name's extension and its first bytes.
enum class TTipoArquivo { Texto, CSV, XLSX };
TTipoArquivo TipoArquivoPlanilha(const std::string& arquivo);

// Opens a CSV file or a workbook (by TipoArquivoPlanilha; a text file is no spreadsheet). An
// old .xls workbook, a workbook protected by a password, an .ods, a damaged workbook or a file
// that cannot be opened raise ErroGeral with what the user should do.
std::unique_ptr<TLeitorPlanilha> AbrirPlanilha(const std::string& arquivo, const std::string& abaPreferida);
