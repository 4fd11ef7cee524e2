/*
 * Implements the product properties window: the constructor builds the company, product, NCM,
 * unit, cost centre and model controls and connects a cascade in which the product code gives the
 * type list, and the code and type together give the NCM's description and unit. Each level clears
 * what depends on it when it changes. Alterar loads the caller's record before showing the window,
 * while Incluir shows it empty. On Salvar, ValidarProduto checks a proposed copy against the
 * descriptions on screen, then the record is inserted or updated in one transaction. FProduto is
 * the caller's record, and FLido holds the values last read or written.
 */
#include "listagem/UPropriedadeProduto.h"

#include "comum/CaixasMensagem.h"
#include "comum/ListaNomeValor.h"
#include "comum/RotinasUteis.h"
#include "dados/DatConn.h"
#include "dados/GravacaoConcorrente.h"
#include "dados/InsAccessUsoGeral.h"
#include "dados/SQLListas.h"
#include "dados/SelAccessUsoGeral.h"
#include "dados/UpdAccessUsoGeral.h"
#include "dados/clsLExProduto.h"
#include "listagem/UInsumoLE.h"
#include "regras/RegrasProduto.h"
#include "ui/UCampos.h"
#include "ui/UControles.h"
#include "ui/UGrupoCodigo.h"
#include "ui/UPesquisaGerador.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// fromStdString reads the bytes as UTF-8.
QString Q8(const std::string& texto) {
    return QString::fromStdString(texto);
}

std::string Texto(const QLineEdit* caixa) {
    return caixa->text().toStdString();
}

// The window checks what it shows: the product name, the type item and the NCM and unit
// descriptions that it looked up while the user typed; for a product being edited, the NCM
// description is that of the stored code, whatever the reference tables now say of it for the
// product and type.
class TDescricoesMostradas : public TConsultasProduto {
public:
    // Each override below ignores its arguments and gives back the text captured here from the
    // screen.
    TDescricoesMostradas(std::string produto, std::string tipo, std::string ncm, std::string unidade)
        : produto_(std::move(produto)), tipo_(std::move(tipo)), ncm_(std::move(ncm)), unidade_(std::move(unidade)) {}

    std::string NomeProdutoXVM(const std::string&) override { return produto_; }
    std::string DescricaoTipoProduto(const std::string&, const std::string&) override { return tipo_; }
    std::string DescricaoNCMProduto(const std::string&, const std::string&, const std::string&) override {
        return ncm_;
    }
    std::string DescricaoUnidade(const std::string&) override { return unidade_; }

private:
    std::string produto_;
    std::string tipo_;
    std::string ncm_;
    std::string unidade_;
};

QGroupBox* CriarGrupo(const QString& titulo, QWidget* pai, const char* nome, const QRect& lugar) {
    auto* grupo = new QGroupBox(titulo, pai);
    grupo->setObjectName(nome);
    grupo->setGeometry(lugar);
    return grupo;
}

} // namespace

// FLido starts as a copy of the caller's record, so an update can be given the values the window
// opened with.
TFPropriedadeProduto::TFPropriedadeProduto(TClsLExProduto& produto, QWidget* dono)
    : TFModelPrincipal(dono), FProduto(produto), FLido(produto) {
    setObjectName("FPropriedadeProduto");
    setWindowTitle("Módulo - Listagem de Exportação");
    // These eight frame buttons are hidden; botao2, left out of the list, runs the save.
    for (TImagem* botao : {botao0, botao1, botao3, botao4, botao5, botao6, botao7, botao8}) {
        botao->hide();
    }
    connect(botao2, &TImagem::Clicado, this, &TFPropriedadeProduto::botao2Click);

    gbEmpresa = CriarGrupo(" Informações da Empresa ", Panel3, "gbEmpresa", {8, 4, 766, 56});
    Label1 = CriarRotulo("Insc. Veltran", gbEmpresa, "Label1", {12, 26, 112, 16});
    staInscVlt = CriarTextoEstatico(gbEmpresa, "staInscVlt", {126, 22, 100, 24});
    Label2 = CriarRotulo("Razão Social", gbEmpresa, "Label2", {236, 26, 90, 16});
    stc_RazSoc = CriarTextoEstatico(gbEmpresa, "stc_RazSoc", {330, 22, 424, 24});

    gbProduto = CriarGrupo(" Informações do Produto ", Panel3, "gbProduto", {8, 64, 766, 122});
    Label5 = CriarRotulo("Cód. Produto", gbProduto, "Label5", {12, 26, 112, 16});
    // The four here matches the four characters edtCodProdVltChange requires before it looks the
    // product up.
    edtCodProdVlt = CriarCaixaTexto(gbProduto, "edtCodProdVlt", {126, 22, 60, 24}, TFiltroCampo::Numerico, false, 4);
    btnCodProdPesq = CriarBotaoPesquisa(gbProduto, "btnCodProdPesq", {190, 22, 26, 24});
    Label6 = CriarRotulo("Descrição", gbProduto, "Label6", {236, 26, 90, 16});
    staDescProd = CriarTextoEstatico(gbProduto, "staDescProd", {330, 22, 424, 24});
    Label7 = CriarRotulo("Tipo Produto", gbProduto, "Label7", {12, 58, 112, 16});
    cmbTipoProd = new QComboBox(gbProduto);
    cmbTipoProd->setObjectName("cmbTipoProd");
    cmbTipoProd->setGeometry(126, 54, 340, 24);
    cmbTipoProd->setEditable(false);
    Label8 = CriarRotulo("Descrição Modelo", gbProduto, "Label8", {12, 90, 112, 16});
    edtDescModelo = CriarCaixaTexto(gbProduto, "edtDescModelo", {126, 86, 628, 24}, TFiltroCampo::Livre);

    gbNCM = CriarGrupo(" NCM ", Panel3, "gbNCM", {8, 190, 379, 90});
    // After Repassar, the members edtCodNCM, btnNCMPesq, staDescNCM and the labels are the
    // controls this group created, and the code below relies on them.
    grupoNCM_ = new TGrupoCodigo(gbNCM, {12, 22},
                                 {TDefinicaoGrupoCodigo::TDisposicao::RotulosAoLado, "Label3", "Cód.", "edtCodNCM", 100,
                                  "btnNCMPesq", "Label4", "Descrição", "staDescNCM", 291});
    grupoNCM_->Repassar(Label3, edtCodNCM, btnNCMPesq, Label4, staDescNCM);

    gbUndMedida = CriarGrupo(" Unidade de Medida ", Panel3, "gbUndMedida", {395, 190, 379, 90});
    grupoUnidade_ = new TGrupoUnidade(gbUndMedida, {12, 22},
                                      {TDefinicaoGrupoCodigo::TDisposicao::RotulosAoLado, "Label9", "Cód.",
                                       "edtCodUnid", 60, "btnUnidPesq", "Label12", "Descrição", "staDescUnid", 291});
    grupoUnidade_->Repassar(Label9, edtCodUnid, btnUnidPesq, Label12, staDescUnid);

    lblCentroCusto = CriarRotulo("Centro de Custo", Panel3, "lblCentroCusto", {12, 290, 200, 16});
    edtCentroCusto = CriarCaixaTexto(Panel3, "edtCentroCusto", {12, 308, 200, 24}, TFiltroCampo::Livre);
    lblCodModEmp = CriarRotulo("Código do Modelo na Empresa", Panel3, "lblCodModEmp", {228, 290, 250, 16});
    edtCodModEmp = CriarCaixaTexto(Panel3, "edtCodModEmp", {228, 308, 250, 24}, TFiltroCampo::Livre);

    btnVisIns = CriarBotaoTexto(" &Visualizar Insumos", Panel3, "btnVisIns", {614, 350, 160, 32});
    // Only CarregarCampos enables it, so only a product opened through Alterar can show its
    // inputs.
    btnVisIns->setEnabled(false);

    // Each lookup button follows its box, so that the keyboard reaches the lookups too.
    DefinirOrdemTab({edtCodProdVlt, btnCodProdPesq, cmbTipoProd, edtDescModelo, edtCodNCM, btnNCMPesq, edtCodUnid,
                     btnUnidPesq, edtCentroCusto, edtCodModEmp, btnVisIns});

    AoMudarTexto(edtCodProdVlt, this, [this] { edtCodProdVltChange(); });
    connect(btnCodProdPesq, &QToolButton::clicked, this, &TFPropriedadeProduto::btnCodProdPesqClick);
    connect(cmbTipoProd, &QComboBox::currentIndexChanged, this, &TFPropriedadeProduto::cmbTipoProdChange);
    AoMudarTexto(edtCodNCM, this, [this] { edtCodNCMChange(); });
    connect(btnNCMPesq, &QToolButton::clicked, this, &TFPropriedadeProduto::btnNCMPesqClick);
    connect(btnVisIns, &QPushButton::clicked, this, &TFPropriedadeProduto::btnVisInsClick);

    // The company fields come from the record once and are never edited.
    staInscVlt->setText(Q8(FProduto.emp_inscvlt()));
    stc_RazSoc->setText(Q8(RazaoSocialEmpresa(FProduto.emp_inscvlt())));
}

// The window lives on the stack, so it is destroyed when this returns with its saved flag.
bool TFPropriedadeProduto::Alterar(TClsLExProduto& produto, QWidget* dono) {
    TFPropriedadeProduto janela(produto, dono);
    janela.CarregarCampos();
    janela.FModo = TModo::Edicao;
    janela.exec();
    return janela.FSalvo;
}

// Nothing is loaded, so only the company fields are filled when the window opens.
bool TFPropriedadeProduto::Incluir(TClsLExProduto& produto, QWidget* dono) {
    TFPropriedadeProduto janela(produto, dono);
    janela.FModo = TModo::Novo;
    janela.exec();
    return janela.FSalvo;
}

void TFPropriedadeProduto::FormShow() {
    TFModelPrincipal::FormShow();
    LTitJan->setText(FModo == TModo::Novo ? "Propriedades do Produto (NOVO)" : "Propriedades do Produto");
}

// Shows the stored NCM code and unit whatever the reference tables now say about the pair
// of product and type, with the NCM's own description.
void TFPropriedadeProduto::CarregarCampos() {
    // The product code comes first because CarregarTipos reads it to build the type list.
    edtCodProdVlt->setText(Q8(FProduto.exp_codprodvlt()));
    staDescProd->setText(Q8(NomeProdutoXVM(Texto(edtCodProdVlt))));
    // CarregarTipos empties the NCM and the unit, so they have to be loaded after it.
    CarregarTipos();
    edtDescModelo->setText(Q8(FProduto.exp_modprod()));
    edtCodNCM->setText(Q8(FProduto.exp_ncmprod()));
    staDescNCM->setText(Q8(DescricaoNCM(Texto(edtCodNCM))));
    // The unit is set after the NCM so that the stored unit is what remains, even if the NCM
    // handler filled in a unit from the tables.
    grupoUnidade_->DefinirUnidade(FProduto.codunid());
    edtCentroCusto->setText(Q8(FProduto.cus_codigo()));
    edtCodModEmp->setText(Q8(FProduto.mod_codemp()));
    // Enabled only here, so a new product cannot open its inputs before it exists.
    btnVisIns->setEnabled(true);
}

void TFPropriedadeProduto::LimparNCMEUnidade() {
    edtCodNCM->clear();
    staDescNCM->clear();
    edtCodUnid->clear();
    staDescUnid->clear();
}

// The types of the product code; in edit mode the record's type is chosen again when the
// code has it.
void TFPropriedadeProduto::CarregarTipos() {
    {
        // Blocking signals keeps the clear from running cmbTipoProdChange; the blocker ends with
        // this scope.
        const QSignalBlocker bloqueio(cmbTipoProd);
        cmbTipoProd->clear();
    }
    LimparNCMEUnidade();
    TConsulta& consulta = AbrirLista(SQLTiposProduto(Texto(edtCodProdVlt)));
    QStringList itens;
    int escolhido = -1;
    for (; !consulta.Fim(); consulta.Proximo()) {
        const std::string tipo = consulta.Texto("prdt_codtipo");
        // In edit mode the first row whose code equals the record's type is remembered. escolhido
        // is the index that row will have in the combo.
        if (FModo == TModo::Edicao && escolhido < 0 && tipo == FProduto.exp_tipoprodvlt()) {
            escolhido = int(itens.size());
        }
        itens << Q8(tipo + " " + consulta.Texto("prdt_desctipo"));
    }
    consulta.Fechar();
    // With signals blocked, filling the combo and choosing the type does not run
    // cmbTipoProdChange. An index of -1 leaves no type chosen.
    const QSignalBlocker bloqueio(cmbTipoProd);
    cmbTipoProd->addItems(itens);
    cmbTipoProd->setCurrentIndex(escolhido);
}

std::string TFPropriedadeProduto::TipoSelecionado() const {
    // The item text is the type code, a space and its description, so "ABC Descrição" gives "ABC".
    // With no item chosen the result is empty.
    return cmbTipoProd->currentText().left(3).toStdString();
}

void TFPropriedadeProduto::edtCodProdVltChange() {
    const std::string codigo = Texto(edtCodProdVlt);
    // The trimmed code must have four characters and the text must pass EhInteiro. Any other text
    // clears the product description, the types, the NCM and the unit.
    if (Aparar(codigo).size() == 4 && EhInteiro(codigo)) {
        staDescProd->setText(Q8(NomeProdutoXVM(codigo)));
        CarregarTipos();
    } else {
        staDescProd->clear();
        // Blocked so that clearing the types does not run cmbTipoProdChange; the NCM and unit are
        // cleared on the next line anyway.
        const QSignalBlocker bloqueio(cmbTipoProd);
        cmbTipoProd->clear();
        LimparNCMEUnidade();
    }
}

void TFPropriedadeProduto::btnCodProdPesqClick() {
    TListaNomeValor retorno;
    // On a confirmed pick, the code and name come from the lookup and the types are reloaded for
    // the new code.
    if (TFPesquisaGerador::Pesquisar(5, retorno)) {
        edtCodProdVlt->setText(Q8(retorno.Valor("CD_PRODUTO_XVM")));
        staDescProd->setText(Q8(retorno.Valor("NM_PRODUTO_XVM")));
        CarregarTipos();
    }
}

void TFPropriedadeProduto::cmbTipoProdChange() {
    // A different type can give a different NCM, so the NCM code and unit are dropped.
    edtCodNCM->clear();
    edtCodUnid->clear();
    staDescUnid->clear();
}

void TFPropriedadeProduto::edtCodNCMChange() {
    const std::string ncm = Texto(edtCodNCM);
    // The trimmed NCM must have eight characters and pass EhInteiro. Otherwise its description and
    // the unit are emptied.
    if (Aparar(ncm).size() == 8 && EhInteiro(ncm)) {
        const std::string codigo = Texto(edtCodProdVlt);
        const std::string tipo = TipoSelecionado();
        // The description and the unit depend on the product code and the selected type as well as
        // on the NCM.
        staDescNCM->setText(Q8(DescricaoNCMProduto(codigo, tipo, ncm)));
        grupoUnidade_->DefinirUnidade(UnidadeNCMProduto(codigo, tipo, ncm));
    } else {
        staDescNCM->clear();
        edtCodUnid->clear();
        staDescUnid->clear();
    }
}

void TFPropriedadeProduto::btnNCMPesqClick() {
    // The parameters are built as "name=value" pairs from the typed product code and the selected
    // type.
    const TListaNomeValor parametros({"CodPrdVlt=" + Texto(edtCodProdVlt), "TipoPrdVlt=" + TipoSelecionado()});
    TListaNomeValor retorno;
    if (TFPesquisaGerador::PesquisarComParametros(6, parametros, retorno)) {
        edtCodNCM->setText(Q8(retorno.Valor("NCM_CODIGO")));
        staDescNCM->setText(Q8(retorno.Valor("NCM_DESCRICAO")));
        grupoUnidade_->DefinirUnidade(retorno.Valor("UNI_CODIGO"));
    }
}

void TFPropriedadeProduto::btnVisInsClick() {
    TFInsumoLE::Exibir(FProduto);
}

bool TFPropriedadeProduto::ValidarProduto() {
    // The checks run on a copy, so FProduto changes only when every check passes.
    TClsLExProduto proposto = FProduto;
    proposto.Set_exp_codprodvlt(Texto(edtCodProdVlt));
    proposto.Set_exp_tipoprodvlt(TipoSelecionado());
    proposto.Set_exp_modprod(Texto(edtDescModelo));
    proposto.Set_exp_ncmprod(Texto(edtCodNCM));
    proposto.Set_codunid(Texto(edtCodUnid));
    proposto.Set_cus_codigo(Texto(edtCentroCusto));
    proposto.Set_mod_codemp(Texto(edtCodModEmp));
    // The type is given as the whole item text, and the other descriptions are those on screen, so
    // the rules judge what the user saw.
    TDescricoesMostradas mostradas(Texto(staDescProd), cmbTipoProd->currentText().toStdString(), Texto(staDescNCM),
                                   Texto(staDescUnid));
    // The second argument tells the rules whether the product is new. The first failure shows its
    // message and moves the focus to its control.
    if (const auto falha = TRegrasProduto(mostradas).Conferir(proposto, FModo == TModo::Novo)) {
        CaixaErro("Erro", falha->mensagem);
        ControleDoCampo(falha->campo)->setFocus();
        return false;
    }
    FProduto = proposto;
    return true;
}

QWidget* TFPropriedadeProduto::ControleDoCampo(TCampoProduto campo) const {
    switch (campo) {
    case TCampoProduto::exp_tipoprodvlt:
        return cmbTipoProd;
    case TCampoProduto::exp_modprod:
        return edtDescModelo;
    case TCampoProduto::exp_ncmprod:
        return edtCodNCM;
    case TCampoProduto::codunid:
        return edtCodUnid;
    case TCampoProduto::exp_codprodvlt:
    case TCampoProduto::Registro:
        break;
    }
    // The product code, Registro and any other value fall through to the product code box.
    return edtCodProdVlt;
}

void TFPropriedadeProduto::botao2Click() {
    // Pressing Salvar leaves the unit box: a unit typed by hand gets its description first,
    // or it would be refused for lacking one however often the user pressed Salvar.
    if (edtCodUnid->hasFocus()) {
        // This looks up the description of a unit code typed by hand.
        grupoUnidade_->AtualizarDescricao();
    }
    if (!ValidarProduto()) {
        return;
    }
    // p refers to FProduto itself, so the code set with Set_exp_codprod is the one InsereProduto
    // receives.
    const TClsLExProduto& p = FProduto;
    try {
        TTransacao transacao(dm_DatConn->adocon_korvex);
        if (FModo == TModo::Novo) {
            // The company is locked before ProximoCodigoProduto, inside the same transaction, so
            // the next code is drawn while the lock is held.
            TravarPai(TRegistroConcorrente::Empresa, {p.emp_inscvlt()}, dm_DatConn->adocon_korvex);
            FProduto.Set_exp_codprod(ProximoCodigoProduto(p.emp_inscvlt()));
            InsereProduto(p.emp_inscvlt(), p.exp_codprod(), p.codunid(), p.exp_ncmprod(), p.exp_codprodvlt(),
                          p.exp_tipoprodvlt(), p.exp_modprod(), "", p.cus_codigo(), p.mod_codemp());
        } else {
            // The update receives the values this window read and the new ones.
            AlteraProduto(FLido, p);
        }
        // The transaction is confirmed only when the insert or update did not throw. On an error
        // the box is shown and the window stays open with FSalvo unchanged.
        transacao.Confirmar();
    } catch (const std::exception& erro) {
        CaixaErroGravacao(erro);
        return;
    }
    // FLido takes the values just written, so a later save in this window starts from them.
    FLido = FProduto;
    FSalvo = true;
    close();
}
