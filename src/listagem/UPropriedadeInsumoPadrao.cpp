/*
 * Implements the window for type P inputs on top of the shared input properties frame. The
 * constructor adds the item combo under the "Insumo" label and connects the NCM box and its
 * lookup, and the three static entry points run the base Executar in edit, replicate or new mode.
 * A full eight-digit NCM, typed or picked, fills the NCM description, reloads the combo with that
 * NCM's item details for the product and sets the unit. Each combo item is the detail, a space and
 * the description, and DetalheDoItem and DescricaoDoItem split it back when the input is built.
 */
#include "listagem/UPropriedadeInsumoPadrao.h"

#include "comum/RotinasUteis.h"
#include "dados/DatConn.h"
#include "dados/SQLListas.h"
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

// For the item "A1B2 Tubo de aço", left(4) gives "A1B2"; a text shorter than four characters is
// returned whole.
std::string DetalheDoItem(const QString& item) {
    return item.left(4).toStdString();
}

// For "A1B2 Tubo de aço", mid(4, 254) gives " Tubo de aço", and Aparar drops the space to "Tubo de
// aço"; a text of four characters or fewer gives an empty string.
std::string DescricaoDoItem(const QString& item) {
    return Aparar(item.mid(4, 254).toStdString());
}

// Index 0 of the type list is blank, so only index 1 stands for type P.
TFPropriedadeInsumoPadrao::TFPropriedadeInsumoPadrao(QWidget* pai, TClsLExProduto& produto, TclsLExInsumo* insumo)
    : TFPropriedadeInsumoBase(pai, produto, insumo, "FPropriedadeInsumoPadrao", "Propriedades do Insumo Padrão (NOVO)",
                              "Propriedades do Insumo Padrão", {"", "P - Insumo Estrangeiro da Listagem Padrão"}) {
    setObjectName("FPropriedadeInsumoPadrao");
    // The NCM box takes eight numeric characters, the length that edtCodNCMChange requires before
    // it looks anything up.
    AplicarFiltro(edtCodNCM, TFiltroCampo::Numerico, false, 8);
    cmbDescIns = new QComboBox(gbEmpresa);
    cmbDescIns->setObjectName("cmbDescIns");
    PosicionarDescricao(cmbDescIns);
    // Each change of the NCM text runs the lookup that fills the NCM description, the item combo
    // and the unit.
    AoMudarTexto(edtCodNCM, this, [this] { edtCodNCMChange(); });
    connect(btnPesqNCM, &QToolButton::clicked, this, &TFPropriedadeInsumoPadrao::btnPesqNCMClick);
}

bool TFPropriedadeInsumoPadrao::Alterar(TClsLExProduto& produto, TclsLExInsumo& insumo) {
    // Executar loads the fields from the caller's input before showing the window.
    return Executar<TFPropriedadeInsumoPadrao>(miAlterar, produto, &insumo);
}

bool TFPropriedadeInsumoPadrao::Replicar(TClsLExProduto& produto, TclsLExInsumo& insumo) {
    return Executar<TFPropriedadeInsumoPadrao>(miReplicar, produto, &insumo);
}

// No input is passed, so nothing is loaded and the fields start empty.
bool TFPropriedadeInsumoPadrao::Incluir(TClsLExProduto& produto) {
    return Executar<TFPropriedadeInsumoPadrao>(miIncluir, produto, nullptr);
}

void TFPropriedadeInsumoPadrao::CarregarDescricoes() {
    cmbDescIns->clear();
    // The caller's item is matched on the description as this window stores it (cut and
    // trimmed), so that an input whose item description is longer than the file holds
    // still opens with its item chosen.
    const bool procurar = FModo == miAlterar && FInsumo;
    // Stays -1 when nothing matches, and setCurrentIndex(-1) then leaves the combo with no item
    // chosen.
    int escolhido = -1;
    // The query takes the product code and the NCM text as typed.
    TConsulta& consulta = AbrirLista(SQLDetalhesItem(FProduto.exp_codprodvlt(), edtCodNCM->text().toStdString()));
    for (; !consulta.Fim(); consulta.Proximo()) {
        const std::string detalhe = consulta.Texto("vtncm_detalhe");
        const QString item = Q8(detalhe + " " + consulta.Texto("vtncm_descricao"));
        cmbDescIns->addItem(item);
        // Only the first item whose detail and cut description both match is chosen.
        if (procurar && escolhido < 0 && detalhe == FInsumo->exp_detinsvlt() &&
            DescricaoDoItem(item) == FInsumo->exp_descins()) {
            escolhido = cmbDescIns->count() - 1;
        }
    }
    consulta.Fechar();
    cmbDescIns->setCurrentIndex(escolhido);
}

void TFPropriedadeInsumoPadrao::SelecionarTipo(TTipoInsumo tipo) {
    // Any other type leaves the combo as it is.
    if (tipo == tiPadrao) {
        cmbSelTipoIns->setCurrentIndex(1);
    }
}

TTipoInsumo TFPropriedadeInsumoPadrao::TipoSelecionado() const {
    return cmbSelTipoIns->currentIndex() == 1 ? tiPadrao : tiIndefinido;
}

void TFPropriedadeInsumoPadrao::CarregarDescricao() {
    CarregarDescricoes();
}

QWidget* TFPropriedadeInsumoPadrao::ControleDescricao() const {
    return cmbDescIns;
}

std::string TFPropriedadeInsumoPadrao::DescricaoInformada() const {
    // The whole trimmed item text, detail included, is what the checks see as the description.
    return Aparar(cmbDescIns->currentText().toStdString());
}

void TFPropriedadeInsumoPadrao::MontarDescricao(TclsLExInsumo& insumo) const {
    const QString item = cmbDescIns->currentText();
    insumo.Set_exp_detinsvlt(DetalheDoItem(item));
    insumo.Set_exp_descins(DescricaoDoItem(item));
}

void TFPropriedadeInsumoPadrao::LimparDescricao() {
    cmbDescIns->clear();
}

// Only the NCM codes of the product's items have a description here; the description
// itself is chosen among the item details.
void TFPropriedadeInsumoPadrao::edtCodNCMChange() {
    // The trimmed text must have eight characters and the text must pass EhInteiro; otherwise
    // LimparNCM empties the NCM description, the items and the unit.
    const std::string ncm = TextoAparado(edtCodNCM);
    if (ncm.size() != 8 || !EhInteiro(edtCodNCM->text().toStdString())) {
        LimparNCM();
        return;
    }
    staDescNCM->setText(Q8(DescricaoNCMItem(FProduto.exp_codprodvlt(), ncm)));
    CarregarDescricoes();
    // The unit is taken from the product's items for this NCM, after the item list is loaded.
    DefinirUnidade(UnidadeNCMItem(FProduto.exp_codprodvlt(), ncm));
}

void TFPropriedadeInsumoPadrao::btnPesqNCMClick() {
    TListaNomeValor parametros;
    // The lookup is restricted to the product's code.
    parametros.DefinirValor("CodPrdVlt", FProduto.exp_codprodvlt());
    TListaNomeValor retorno;
    if (TFPesquisaGerador::PesquisarComParametros(7, parametros, retorno)) {
        edtCodNCM->setText(Q8(retorno.Valor("NCM_CODIGO")));
        staDescNCM->setText(Q8(retorno.Valor("NCM_DESCRICAO")));
        DefinirUnidade(retorno.Valor("UNI_CODIGO"));
        CarregarDescricoes();
    }
}
