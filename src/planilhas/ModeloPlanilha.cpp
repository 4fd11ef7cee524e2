/*
 * Builds the import template. The register's units are read first. A workbook is then made with
 * the "Insumos" sheet, which has a header row, an example row and per-column widths and formats in
 * ColunasInsumos' order, and the "Unidades" sheet, which lists each unit. Both sheets freeze their
 * header row. List validations tie the type column to a fixed list and the unit column to the
 * codes on "Unidades". TGravadorXLSX::Concluir finishes the file.
 */
#include "planilhas/ModeloPlanilha.h"

#include "dados/BancoDados.h"
#include "dados/SQLListas.h"
#include "planilhas/ColunasInsumos.h"
#include "planilhas/GravadorXLSX.h"

#include <xlsxwriter.h>

#include <utility>
#include <vector>

namespace {

// Rows count from 0, so this is the sheet's last row; the validations below run from row 1 down to
// it.
constexpr lxw_row_t kUltimaLinha = LXW_ROW_MAX - 1;

// The register's units as (code, description) pairs, in the order SQLUnidades returns them; an
// empty register gives an empty vector.
std::vector<std::pair<std::string, std::string>> UnidadesDoCadastro(TConexao& conexao) {
    std::vector<std::pair<std::string, std::string>> unidades;
    TConsulta consulta(&conexao);
    for (consulta.Abrir(SQLUnidades()); !consulta.Fim(); consulta.Proximo()) {
        unidades.emplace_back(consulta.Texto("codunid"), consulta.Texto("descunid"));
    }
    return unidades;
}

} // namespace

void GravarModeloPlanilha(const std::string& arquivo, TConexao& conexao) {
    const auto unidades = UnidadesDoCadastro(conexao);
    TGravadorXLSX gravador(arquivo);
    lxw_workbook* livro = gravador.Livro();
    lxw_worksheet* insumos = workbook_add_worksheet(livro, kAbaInsumos);
    lxw_worksheet* abaUnidades = workbook_add_worksheet(livro, "Unidades");

    const auto [cabecalho, texto, coeficiente, quebra] = gravador.CriarFormatos();
    // The example row gets its column's number format in gray italics, so it keeps the column's
    // format while standing apart from real data.
    lxw_format* exemploTexto = workbook_add_format(livro);
    format_set_num_format(exemploTexto, kFormatoTexto);
    format_set_italic(exemploTexto);
    format_set_font_color(exemploTexto, LXW_COLOR_GRAY);
    lxw_format* exemploCoeficiente = workbook_add_format(livro);
    format_set_num_format(exemploCoeficiente, kFormatoCoeficiente);
    format_set_italic(exemploCoeficiente);
    format_set_font_color(exemploCoeficiente, LXW_COLOR_GRAY);

    // The example unit is the register's first code, which heads the validation list built below;
    // with no units it is an empty string.
    const std::string unidadeExemplo = unidades.empty() ? std::string() : unidades.front().first;
    for (const TDefinicaoColunaInsumo& c : ColunasInsumos()) {
        // The enum's value is used as the column index, so width, header, example and format all
        // land in the same column.
        const auto k = static_cast<lxw_col_t>(c.coluna);
        const bool numero = c.coluna == TColunaInsumo::Coeficiente;
        const bool multilinha = c.coluna == TColunaInsumo::Especificacao;
        worksheet_set_column(insumos, k, k, c.larguraCelula, numero ? coeficiente : multilinha ? quebra : texto);
        worksheet_write_string(insumos, 0, k, c.nome, cabecalho);
        if (numero) {
            worksheet_write_number(insumos, 1, k, 0.00125, exemploCoeficiente);
        } else {
            const std::string exemplo = c.coluna == TColunaInsumo::Unidade ? unidadeExemplo : c.exemplo;
            worksheet_write_string(insumos, 1, k, exemplo.c_str(), exemploTexto);
        }
    }
    worksheet_freeze_panes(insumos, 1, 0);

    // The list ends with a null pointer, as libxlsxwriter's value_list requires; the struct's text
    // fields are plain char*, hence the casts.
    static const char* const kTipos[] = {"E", "N", "R", "P", nullptr};
    lxw_data_validation tipo = {};
    tipo.validate = LXW_VALIDATION_TYPE_LIST;
    tipo.value_list = const_cast<char**>(kTipos);
    tipo.show_error = LXW_VALIDATION_ON;
    tipo.error_title = const_cast<char*>("Tipo do Insumo");
    tipo.error_message = const_cast<char*>("Use E (estrangeiro), N (nacional), R (regional) ou P (listagem padrão).");
    tipo.show_input = LXW_VALIDATION_ON;
    tipo.input_title = const_cast<char*>("Tipo do Insumo");
    tipo.input_message = const_cast<char*>("E, N, R ou P");
    const auto colTipo = static_cast<lxw_col_t>(TColunaInsumo::Tipo);
    // Starting at row 1 puts the example row under the validation too.
    worksheet_data_validation_range(insumos, 1, colTipo, kUltimaLinha, colTipo, &tipo);

    worksheet_set_column(abaUnidades, 0, 0, 10, texto);
    worksheet_set_column(abaUnidades, 1, 1, 40, nullptr);
    worksheet_write_string(abaUnidades, 0, 0, "Código", cabecalho);
    worksheet_write_string(abaUnidades, 0, 1, "Descrição", cabecalho);
    for (size_t i = 0; i < unidades.size(); ++i) {
        const auto linha = static_cast<lxw_row_t>(i + 1);
        worksheet_write_string(abaUnidades, linha, 0, unidades[i].first.c_str(), texto);
        worksheet_write_string(abaUnidades, linha, 1, unidades[i].second.c_str(), nullptr);
    }
    worksheet_freeze_panes(abaUnidades, 1, 0);
    // The codes sit in column A from row 2. With 3 units this gives "=Unidades!$A$2:$A$4". With no
    // units, the unit column gets no validation at all.
    if (!unidades.empty()) {
        const std::string lista = "=Unidades!$A$2:$A$" + std::to_string(unidades.size() + 1);
        lxw_data_validation unidade = {};
        unidade.validate = LXW_VALIDATION_TYPE_LIST_FORMULA;
        unidade.value_formula = const_cast<char*>(lista.c_str());
        unidade.show_error = LXW_VALIDATION_ON;
        unidade.error_title = const_cast<char*>("Unidade");
        unidade.error_message = const_cast<char*>("Use o código de uma unidade do cadastro (aba Unidades).");
        const auto colUnidade = static_cast<lxw_col_t>(TColunaInsumo::Unidade);
        worksheet_data_validation_range(insumos, 1, colUnidade, kUltimaLinha, colUnidade, &unidade);
    }
    worksheet_activate(insumos);
    gravador.Concluir();
}
