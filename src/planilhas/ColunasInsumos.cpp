/*
 * Holds the table of input spreadsheet columns, one entry per TColunaInsumo, built once and shared
 * by every caller. DefinicaoColuna indexes the table by the enum's value, so the entries must keep
 * the enum's order. ColunaDoCampo maps a listing field to its column and gives nothing for
 * Registro.
 */
#include "planilhas/ColunasInsumos.h"

const std::vector<TDefinicaoColunaInsumo>& ColunasInsumos() {
    using C = TColunaInsumo;
    // This is a function-local static, built on the first call and kept afterwards, so callers may
    // hold on to the returned reference.
    static const std::vector<TDefinicaoColunaInsumo> colunas = {
        {C::Tipo, "Tipo", {"Tipo do Insumo", "exp_tipoins"}, true, 0, "Erro no Tipo do Insumo!", 7, "E"},
        {C::NCM, "NCM", {"Cód. NCM", "Código NCM", "exp_ncmins"}, true, 0, "Erro na NCM!", 11, "84733099"},
        {C::Detalhe, "Detalhe", {"Detalhe do Item", "Item", "exp_detinsvlt"}, true, 0, "Erro no Item!", 9, ""},
        {C::Descricao,
         "Descrição",
         {"Descrição do Insumo", "Insumo", "exp_descins"},
         true,
         254,
         "Erro na Descrição!",
         40,
         "Parafuso de aço inox"},
        {C::Coeficiente,
         "Coeficiente Técnico",
         {"Coeficiente", "exp_coeftec"},
         true,
         0,
         "Erro no Coeficiente Técnico!",
         20,
         "0,0012500"},
        {C::Unidade, "Unidade", {"Cód. Unidade", "Código da Unidade", "codunid"}, true, 0, "Erro na Unidade!", 10, ""},
        {C::PartNumber,
         "Part Number",
         {"Código da Empresa", "ins_codemp"},
         false,
         30,
         "Erro no Part Number!",
         30,
         kMarcaExemplo},
        {C::Especificacao,
         "Especificação Técnica",
         {"Especificação", "exp_espetec"},
         true,
         3723,
         "Erro na Especificacao Técnica!",
         60,
         "Aço inox AISI 304, rosca M6 x 20 mm"},
    };
    return colunas;
}

const TDefinicaoColunaInsumo& DefinicaoColuna(TColunaInsumo coluna) {
    // There is no range check here, so coluna must be one of the values the table holds an entry
    // for.
    return ColunasInsumos()[static_cast<size_t>(coluna)];
}

std::optional<TColunaInsumo> ColunaDoCampo(TCampoInsumo campo) {
    // PartNumber has no case here: no TCampoInsumo maps to it, so this function never returns that
    // column.
    switch (campo) {
    case TCampoInsumo::exp_tipoins:
        return TColunaInsumo::Tipo;
    case TCampoInsumo::exp_ncmins:
        return TColunaInsumo::NCM;
    case TCampoInsumo::exp_detinsvlt:
        return TColunaInsumo::Detalhe;
    case TCampoInsumo::exp_descins:
        return TColunaInsumo::Descricao;
    case TCampoInsumo::exp_espetec:
        return TColunaInsumo::Especificacao;
    case TCampoInsumo::codunid:
        return TColunaInsumo::Unidade;
    case TCampoInsumo::exp_coeftec:
        return TColunaInsumo::Coeficiente;
    case TCampoInsumo::Registro:
        break;
    }
    // Reached for Registro and for any value the switch does not list.
    return std::nullopt;
}
