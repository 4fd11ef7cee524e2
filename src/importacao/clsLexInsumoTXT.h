#pragma once
// One input of an own-structure file: reads a line of the file into the input record,
// checks it against the agency's reference tables and the product's inputs, and inserts
// it. The import calls LerLinha, Validar and, when Validar passes, Gravar for each line.
//
// Layout of a line (positions counted from 1, one byte per character, Windows-1252):
//   1 type, 2-9 NCM, 10-13 item detail, 14-267 description, 268-282 technical
//   coefficient (7 integer and 8 decimal digits, no decimal mark), 283-284 unit,
//   285-314 the company's own code, 315-4037 technical specification.
// A line shorter than a field gives what it holds of it; nothing past 4037 is read.

#include "dados/clsLExInsumo.h"
#include "planilhas/ColunasInsumos.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

// Length of a full line; nothing after it is read.
inline constexpr size_t kTamanhoLinhaEstruturaPropria = 4037;

// One input as a spreadsheet row gives it: each field's text as the cell shows it, the
// coefficient's number, and why a cell could not be read as its field asks (a date where the
// coefficient goes, a formula without its value), told after the message of a check that
// fails on that field.
struct TCamposInsumo {
    std::string tipo, ncm, detalhe, descricao, unidade, partNumber, especificacao;
    double coeficiente = 0.0;
    std::map<TColunaInsumo, std::string> motivos;
};

class TConsultasInsumo;

class TclsInfoInsumoTXT : public TclsLExInsumo {
public:
    // Message of the last failed validation; empty until one fails.
    const std::string& MensagemErro() const { return FMensagemErro; }
    // The column of the field that the last failed validation is about; none when it is
    // about the input as a whole (a duplicate).
    std::optional<TColunaInsumo> ColunaErro() const { return FColunaErro; }

    // Fills the record from one line as it stands in the file (Windows-1252 bytes, no line
    // end), the company registration, the product's agency code and its sequence code
    // (decimal text), and gives it the product's next input code. Never refuses the line's
    // content: every check is Validar's. A "P" input takes its description from the
    // agency's item detail, whatever the file holds. Database errors are raised.
    void LerLinha(std::string_view linha, const std::string& inscricao, const std::string& codProdVlt,
                  const std::string& codProd);

    // The same from a spreadsheet row's fields, trimmed as a line's are.
    void LerCampos(const TCamposInsumo& campos, const std::string& inscricao, const std::string& codProdVlt,
                   const std::string& codProd);

    // Runs the own-structure checks of the input rules in order; the first that fails sets
    // MensagemErro and gives false. Then the texts must fit the export file: no more
    // characters than its fields hold, and none that Windows-1252 lacks (which a line of the
    // file never breaks, but a spreadsheet's cell can). Empties the item detail of "E", "N"
    // and "R" inputs. Database errors are raised. The reference questions are those given (an
    // import's, which remembers the answers of its run), or the database's.
    bool Validar();
    bool Validar(TConsultasInsumo& consultas);

    // Inserts the record as a new input of the product. Database errors are raised.
    void Gravar();

private:
    // The company, the product and the product's next input code.
    void Completar(const std::string& inscricao, const std::string& codProdVlt, const std::string& codProd);
    bool Falhar(std::optional<TColunaInsumo> coluna, std::string mensagem);

    std::string FMensagemErro;
    std::optional<TColunaInsumo> FColunaErro;
    std::map<TColunaInsumo, std::string> FMotivos;
};
