/*
 * The unit-of-measure maintenance list. The shared TFManterRegistro gets the unit query and its
 * two columns, the delete question, two in-use checks (UnidadeEmProdutos and UnidadeEmInsumos)
 * with their message, and ExcluiUnidade as the delete call. DefinirAtual keeps the chosen row in
 * FUnidade, which AlterarAtual hands to the edit window by reference. That window's checked texts
 * therefore land back in FUnidade.
 */
#include "cadastros/UManterUnidade.h"

#include "cadastros/UCadUnidade.h"
#include "dados/DelAccessUsoGeral.h"
#include "dados/SQLListas.h"
#include "dados/SelAccessUsoGeral.h"

// The window is 520 tall against 472 for companies; each callback receives only the unit's code
// text.
TFManterUnidade::TFManterUnidade(QWidget* pai)
    : TFManterRegistro(pai, {.nomeJanela = "FManterUnidade",
                             .altura = 520,
                             .titulo = "Manutenção de Unidade de Medida",
                             .nomeLista = "lvwUnid",
                             .colunas = {"Cód. Unidade", "Descrição"},
                             .sqlLista = SQLUnidades,
                             .campoChave = "codunid",
                             .campoDescricao = "descunid",
                             .perguntaExcluir = "Deseja realmente deletar esta Unidade?",
                             .emUso = {[](const std::string& c) { return UnidadeEmProdutos(c); },
                                       [](const std::string& c) { return UnidadeEmInsumos(c); }},
                             .mensagemEmUso = "Erro na exclusão da Unidade! Unidade esta vinculada à Listagem de "
                                              "Exportação cadastrada.",
                             .excluir = [](const std::string& c) { return ExcluiUnidade(c); }}),
      lvwUnid(Lista()) {}

// Only fills the working unit; nothing is read from the database here.
void TFManterUnidade::DefinirAtual(const std::string& chave, const std::string& descricao) {
    FUnidade.Set_codunid(chave);
    FUnidade.Set_descunid(descricao);
}

// True only when the edit window saved a new unit.
bool TFManterUnidade::IncluirNovo() {
    return TFCadUnidade::Incluir();
}

// FUnidade is passed by reference, so after the checks pass it holds the texts typed in the edit
// window.
bool TFManterUnidade::AlterarAtual() {
    return TFCadUnidade::Alterar(FUnidade);
}
