/*
 * The edit window for inputs of types E, N and R, built on TFPropriedadeInsumoBase: the base lays
 * out and checks the fields and saves, while this class supplies a free-text description box and
 * maps the type list. Alterar, Replicar and Incluir each run the window in their mode through
 * Executar, Incluir with no input to read. A valid NCM code fills the NCM description and the
 * unit, and a typed code also overwrites the description box.
 */
#include "listagem/UPropriedadeInsumo.h"

#include "comum/RotinasUteis.h"
#include "dados/SelAccessUsoGeral.h"
#include "ui/UCampos.h"
#include "ui/UPesquisaGerador.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

QString Q8(const std::string& texto) {
    return QString::fromStdString(texto);
}

} // namespace

TFPropriedadeInsumo::TFPropriedadeInsumo(QWidget* pai, TClsLExProduto& produto, TclsLExInsumo* insumo)
    : TFPropriedadeInsumoBase(
          pai, produto, insumo, "Módulo - Listagem de Exportação", "Propriedades do Insumo (NOVO)",
          "Propriedades do Insumo",
          {"", "E - Insumo Estrangeiro Extra Listagem Padrão", "N - Insumo Nacional", "R - Insumo Regional"}) {
    setObjectName("FPropriedadeInsumo");
    edtDescIns = CriarCaixaTexto(gbEmpresa, "edtDescIns", {});
    // The export file holds 254 characters of the description.
    edtDescIns->setMaxLength(254);
    // Places the box in the base layout, puts it in the tab order and watches it, so leaving it
    // can refresh the unit description.
    PosicionarDescricao(edtDescIns);
    AoMudarTexto(edtCodNCM, this, [this] { edtCodNCMChange(); });
    connect(btnPesqNCM, &QToolButton::clicked, this, &TFPropriedadeInsumo::btnPesqNCMClick);
}

bool TFPropriedadeInsumo::Alterar(TClsLExProduto& produto, TclsLExInsumo& insumo) {
    return Executar<TFPropriedadeInsumo>(miAlterar, produto, &insumo);
}

bool TFPropriedadeInsumo::Replicar(TClsLExProduto& produto, TclsLExInsumo& insumo) {
    return Executar<TFPropriedadeInsumo>(miReplicar, produto, &insumo);
}

bool TFPropriedadeInsumo::Incluir(TClsLExProduto& produto) {
    return Executar<TFPropriedadeInsumo>(miIncluir, produto, nullptr);
}

// Items 1 to 3 are E, N and R, numbered as the types themselves.
void TFPropriedadeInsumo::SelecionarTipo(TTipoInsumo tipo) {
    // Item 0 is the blank entry. Any type outside E to R, tiIndefinido for example, leaves the
    // current choice as it is.
    if (tipo >= tiEstrangeiro && tipo <= tiRegional) {
        cmbSelTipoIns->setCurrentIndex(tipo);
    }
}

TTipoInsumo TFPropriedadeInsumo::TipoSelecionado() const {
    const int item = cmbSelTipoIns->currentIndex();
    // No choice (-1) or the blank item 0 gives tiIndefinido.
    return item >= tiEstrangeiro && item <= tiRegional ? static_cast<TTipoInsumo>(item) : tiIndefinido;
}

void TFPropriedadeInsumo::CarregarDescricao() {
    edtDescIns->setText(Q8(FInsumo->exp_descins()));
}

QWidget* TFPropriedadeInsumo::ControleDescricao() const {
    return edtDescIns;
}

std::string TFPropriedadeInsumo::DescricaoInformada() const {
    return TextoAparado(edtDescIns);
}

void TFPropriedadeInsumo::MontarDescricao(TclsLExInsumo& insumo) const {
    insumo.Set_exp_descins(DescricaoInformada());
}

bool TFPropriedadeInsumo::AtualizaUnidadeAoSair(const QObject* controle) const {
    return controle == edtCodUnid || controle == edtDescIns;
}

void TFPropriedadeInsumo::LimparDescricao() {
    edtDescIns->clear();
}

// Any NCM code of the NCM table: its description replaces the input's description, and its
// unit becomes the input's unit.
void TFPropriedadeInsumo::edtCodNCMChange() {
    const std::string ncm = TextoAparado(edtCodNCM);
    // The trimmed code must have 8 characters and the text must be an integer. A partial code such
    // as 8471 clears the NCM description, the description box and the unit.
    if (ncm.size() != 8 || !EhInteiro(edtCodNCM->text().toStdString())) {
        LimparNCM();
        return;
    }
    staDescNCM->setText(Q8(DescricaoNCM(ncm)));
    // Whatever description was typed before is overwritten each time a valid code is entered.
    edtDescIns->setText(staDescNCM->text());
    DefinirUnidade(UnidadeNCM(ncm));
}

void TFPropriedadeInsumo::btnPesqNCMClick() {
    TListaNomeValor retorno;
    // A cancelled search changes nothing. A chosen row gives the code, its description and its
    // unit by field name.
    if (TFPesquisaGerador::Pesquisar(8, retorno)) {
        edtCodNCM->setText(Q8(retorno.Valor("NCM_CODIGO")));
        staDescNCM->setText(Q8(retorno.Valor("NCM_DESCRICAO")));
        DefinirUnidade(retorno.Valor("UNI_CODIGO"));
    }
}
