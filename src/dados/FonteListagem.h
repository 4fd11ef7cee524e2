#pragma once
// The listing source: reads a company's export listing, each product followed by its inputs,
// into plain values (EscritorListagem.h) and hands them to a writer. The send run writes the
// export file through it; any other writer (a spreadsheet, a report) is handed to LerListagem
// the same way. Also the one mapping of a row of an input statement to an input value, which
// the input list uses as well.

#include "dados/EscritorListagem.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TConexao;
class TConsulta;
class TclsLExInsumo;

// What to read.
struct PedidoListagem {
    std::string inscricao;
    // The products to write, in this order (the send list's); none: every product of the
    // company's product list (ProdutosDaListagem).
    std::optional<std::vector<int32_t>> produtos;
    // Called after each product's last input (the send window's progress bar). May be empty.
    std::function<void()> produtoConcluido;
};

// Reads the listing over `conexao` into `escritor`: Iniciar, each product (its row of
// SQLProdutoEnvio) with its inputs (the rows of SQLInsumosEnvio, in the order the database
// returns them), Terminar. One product's inputs are in memory at a time, and every row comes
// from one picture of the database, taken at the first read: what other connections commit
// meanwhile is not seen, so each product holds together with its inputs.
//
// A product asked for that is not in the listing, or a code or coefficient that is not a
// number, throws ErroGeral with a message for the user. On any failure, the writer's included,
// the writer is told to Descartar before the failure goes on to the caller.
void LerListagem(TConexao& conexao, const PedidoListagem& pedido, IEscritorListagem& escritor);

// The company's products in the order of its product list (SQLProdutosEmpresa: agency code,
// then NCM code), each once, as the send wizard lists them.
std::vector<int32_t> ProdutosDaListagem(TConsulta& consulta, const std::string& inscricao);

// Where the input columns of a statement are, found by name once for all its rows. A column the
// statement does not have is left as it is in the value.
class ColunasInsumo {
public:
    explicit ColunasInsumo(const TConsulta& consulta);

    // The current row of `consulta` into `insumo`: texts as the data layer reads them
    // (trimmed where the input record trims them), codes and the coefficient converted as the
    // record's text setters convert them, a number without its detour through text. A code that
    // is not a whole number throws ErroConversao; so does a coefficient that is not a number (a
    // null included), unless `semCoeficiente` is given, which then takes its place.
    void Ler(const TConsulta& consulta, InsumoListagem& insumo,
             std::optional<double> semCoeficiente = std::nullopt) const;

private:
    int emp_inscvlt_, exp_codprod_, exp_codins_, codunid_, exp_tipoins_, exp_ncmins_, exp_detinsvlt_, exp_descins_,
        exp_espetec_, exp_coeftec_, exp_status_, ins_codemp_;
};

// The input record of a value, for the windows and rules that work on records (the agency
// product code, which the record only takes from an import, is left out).
void CopiarParaRegistro(const InsumoListagem& insumo, TclsLExInsumo& registro);
