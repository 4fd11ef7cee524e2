/*
 * The unit-of-measure edit window. Its definition gives the shared frame a numeric code key with
 * no length limit that allows the clipboard, plus a description box, and no minimise box. Incluir
 * opens the window empty and Alterar opens it over the caller's unit. On Salvar the base checks
 * both boxes, GuardarCampos copies them into the working unit, and Gravar inserts or updates its
 * row in a transaction.
 */
#include "cadastros/UCadUnidade.h"

#include "dados/InsAccessUsoGeral.h"
#include "dados/UpdAccessUsoGeral.h"

namespace {

const TDefinicaoCad kDefinicao{
    .nomeJanela = "FCadUnidade",
    .tamanho = {517, 259},
    .minimizar = false,
    .titulo = "Cadastro de Unidade de Medida",
    .rotuloChave = "Cód. Unidade",
    .nomeChave = "edtCodUnid",
    .filtroChave = TFiltroCampo::Numerico,
    .tamanhoChave = 0,
    .chaveSemAreaTransferencia = false,
    .rotuloDescricao = "Descrição",
    .nomeDescricao = "edtDescUnid",
    .erroChave = "Erro no Código da Unidade! É necessário informar o Código da Unidade!",
    .erroDescricao = "Erro na Descricao da Unidade! É necessário informar a Descricao da Unidade!",
};

} // namespace

// unidadeChamador sets the mode: null means insert; otherwise the unit is shown and its code is
// locked.
TFCadUnidade::TFCadUnidade(TclsUnidade* unidadeChamador)
    : TFCadRegistro(kDefinicao, unidadeChamador == nullptr), edtCodUnid(caixaChave), edtDescUnid(caixaDescricao),
      FUnidadeChamador(unidadeChamador) {
    if (FUnidadeChamador) {
        MostrarRegistro(FUnidadeChamador->codunid(), FUnidadeChamador->descunid());
    }
}

// Returns true only when the new unit was saved.
bool TFCadUnidade::Incluir() {
    TFCadUnidade janela(nullptr);
    return janela.Executar();
}

bool TFCadUnidade::Alterar(TclsUnidade& Unidade) {
    TFCadUnidade janela(&Unidade);
    return janela.Executar();
}

// In edit mode the caller's unit takes the texts here, once the checks pass and before Gravar
// runs.
void TFCadUnidade::GuardarCampos(const std::string& chave, const std::string& descricao) {
    FUnidade.Set_codunid(chave);
    FUnidade.Set_descunid(descricao);
    if (FUnidadeChamador) {
        *FUnidadeChamador = FUnidade;
    }
}

void TFCadUnidade::Gravar() {
    if (Novo()) {
        InsereUnidade(FUnidade.codunid(), FUnidade.descunid());
    } else {
        // The update passes the description read at opening alongside the new one, with a code
        // that could not change.
        AlteraUnidade(FUnidade.codunid(), DescricaoLida(), FUnidade.descunid());
    }
}
