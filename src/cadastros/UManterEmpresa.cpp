/*
 * The company maintenance list. The shared TFManterRegistro gets the list query and its two
 * columns, the delete question, two in-use checks (EmpresaTemProdutos and EmpresaTemInsumos) with
 * their message, and the delete call. DefinirAtual keeps the chosen row in FEmpresa, and
 * AlterarAtual hands that record to the edit window by reference. That window's checked texts
 * therefore end up in FEmpresa.
 */
#include "cadastros/UManterEmpresa.h"

#include "cadastros/UCadEmpresa.h"
#include "dados/DelAccessUsoGeral.h"
#include "dados/SQLListas.h"
#include "dados/SelAccessUsoGeral.h"

// Every callback gets the key text only.
TFManterEmpresa::TFManterEmpresa(QWidget* pai)
    : TFManterRegistro(pai, {.nomeJanela = "FManterEmpresa",
                             .altura = 472,
                             .titulo = "Manutenção de Empresas",
                             .nomeLista = "lvwEmpresa",
                             .colunas = {"Insc. Veltran", "Razão Social"},
                             .sqlLista = SQLEmpresas,
                             .campoChave = "emp_inscvlt",
                             .campoDescricao = "emp_razao",
                             .perguntaExcluir = "Deseja realmente deletar esta Empresa?",
                             .emUso = {[](const std::string& c) { return EmpresaTemProdutos(c); },
                                       [](const std::string& c) { return EmpresaTemInsumos(c); }},
                             .mensagemEmUso = "Empresa possui Listagem de Exportação cadastrada.",
                             .excluir = [](const std::string& c) { return ExcluiEmpresa(c); }}),
      lvwEmpresa(Lista()) {}

// Only fills the working record; nothing is read from the database here.
void TFManterEmpresa::DefinirAtual(const std::string& chave, const std::string& descricao) {
    FEmpresa.Set_emp_inscvlt(chave);
    FEmpresa.Set_emp_razao(descricao);
}

// True only when the edit window saved a new company.
bool TFManterEmpresa::IncluirNovo() {
    return TFCadEmpresa::Incluir();
}

// FEmpresa is passed by reference, so after the checks pass it holds the texts typed in the edit
// window.
bool TFManterEmpresa::AlterarAtual() {
    return TFCadEmpresa::Alterar(FEmpresa);
}
