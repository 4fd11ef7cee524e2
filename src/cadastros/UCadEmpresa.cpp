/*
 * The company edit window. Its definition table fills the shared TFCadRegistro frame with a
 * digits-only key of at most 9 characters that refuses the clipboard, and with the company name.
 * Incluir opens the window empty and Alterar opens it over the caller's record. On Salvar the base
 * checks both boxes, calls GuardarCampos, then calls Gravar inside a transaction.
 */
#include "cadastros/UCadEmpresa.h"

#include "dados/InsAccessUsoGeral.h"
#include "dados/UpdAccessUsoGeral.h"

namespace {

const TDefinicaoCad kDefinicao{
    .nomeJanela = "FCadEmpresa",
    .tamanho = {644, 260},
    .minimizar = true,
    .titulo = "Cadastro de Empresas",
    .rotuloChave = "Insc. Veltran",
    .nomeChave = "edtInscVlt",
    .filtroChave = TFiltroCampo::Digitos,
    .tamanhoChave = 9,
    .chaveSemAreaTransferencia = true,
    .rotuloDescricao = "Razão Social",
    .nomeDescricao = "edtRazSoc",
    .erroChave = "Informe a Inscrição Veltran!",
    .erroDescricao = "É necessário informar a Razão Social!",
};

} // namespace

// A null caller means new mode; with a caller, the boxes show its record and the key box is
// locked.
TFCadEmpresa::TFCadEmpresa(TclsEmpresa* empresaChamador)
    : TFCadRegistro(kDefinicao, empresaChamador == nullptr), edtInscVlt(caixaChave), edtRazSoc(caixaDescricao),
      FEmpresaChamador(empresaChamador) {
    if (FEmpresaChamador) {
        MostrarRegistro(FEmpresaChamador->emp_inscvlt(), FEmpresaChamador->emp_razao());
    }
}

// Runs the window modally and returns true only when a save went through.
bool TFCadEmpresa::Incluir() {
    TFCadEmpresa janela(nullptr);
    return janela.Executar();
}

bool TFCadEmpresa::Alterar(TclsEmpresa& Empresa) {
    TFCadEmpresa janela(&Empresa);
    return janela.Executar();
}

// Called only once both boxes are non-blank. In edit mode the caller's record takes the new texts
// here, before Gravar runs.
void TFCadEmpresa::GuardarCampos(const std::string& chave, const std::string& descricao) {
    FEmpresa.Set_emp_inscvlt(chave);
    FEmpresa.Set_emp_razao(descricao);
    if (FEmpresaChamador) {
        *FEmpresaChamador = FEmpresa;
    }
}

void TFCadEmpresa::Gravar() {
    if (Novo()) {
        InsereEmpresa(FEmpresa.emp_inscvlt(), FEmpresa.emp_razao());
    } else {
        // The old description read at opening goes along with the new one. The key is the one
        // shown, because the key box cannot be edited.
        AlteraEmpresa(FEmpresa.emp_inscvlt(), DescricaoLida(), FEmpresa.emp_razao());
    }
}
