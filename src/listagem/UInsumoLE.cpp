/*
 * Shows the inputs of one listing product in two tabs, the standard list and the others, and lets
 * the user add, open, replicate or delete them. Exibir builds the modal window and fills both
 * lists before showing it. Each action works on the active tab. Selecionar copies the first
 * selected row into FInsumo and keeps the row in FLinha. A property window then edits or saves
 * FInsumo, and the list is rewritten in place after Alterar, or read again after Incluir and
 * Replicar. FLinha serves both lists and is set to null whenever a list is cleared or its row
 * deleted.
 */
#include "listagem/UInsumoLE.h"

#include "comum/CaixasMensagem.h"
#include "comum/Numeros.h"
#include "dados/DatConn.h"
#include "dados/DelAccessUsoGeral.h"
#include "dados/FonteListagem.h"
#include "dados/SQLListas.h"
#include "dados/SelAccessUsoGeral.h"
#include "listagem/UPropriedadeInsumo.h"
#include "listagem/UPropriedadeInsumoPadrao.h"
#include "ui/UCampos.h"
#include "ui/UControles.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

QString Q8(const std::string& texto) {
    return QString::fromStdString(texto);
}

// One title per column, in the order of the column constants that Carregar, Selecionar and
// AtualizarItemInsumo index by. A list's widths give one width per title, and a width of 0 hides a
// column whose text Selecionar still reads.
const QStringList kTitulos{
    "Tipo",    "NCM",         "Item",   "Descrição do Insumo", "Esp. Técnica", "Coef. Técnico", "CodUnid",
    "Unidade", "Cód. Insumo", "Status", "Cód.Ins.Empresa",     "tipo_ins"};

// The coefficient as read from the database, at full precision, kept by each row.
constexpr int kPapelCoeficiente = Qt::UserRole;

// Builds one tab's list on its page: the report-list setup with kTitulos and the given widths,
// right-aligned headers over the numeric columns, a context menu that the window supplies (the
// Replicar popup) and a layout that fills the page.
QTreeWidget* CriarLista(QWidget* pagina, const char* nome, std::initializer_list<int> larguras) {
    auto* lista = new QTreeWidget(pagina);
    lista->setObjectName(nome);
    PrepararListaRelatorio(lista, kTitulos, larguras);
    // The columns keep their fixed widths; a compact face lets an NCM code fit its 60 pixels.
    QFont fonte = lista->font();
    fonte.setFamilies({"Tahoma", "DejaVu Sans Condensed"});
    fonte.setPixelSize(11);
    lista->setFont(fonte);
    for (int coluna : {TFInsumoLE::ColCoeficiente, TFInsumoLE::ColCodUnid, TFInsumoLE::ColCodInsumo}) {
        lista->headerItem()->setTextAlignment(coluna, Qt::AlignRight | Qt::AlignVCenter);
    }
    lista->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(lista);
    return lista;
}

} // namespace

TFInsumoLE::TFInsumoLE(TClsLExProduto& produto, QWidget* pai) : TFModelPrincipal(pai), FProduto(produto) {
    setObjectName("FInsumoLE");
    setWindowTitle("FInsumoLE");
    // Only the add, open and delete buttons (0, 1 and 3) act in this window.
    for (TImagem* botao : {botao2, botao4, botao5, botao6, botao7, botao8}) {
        botao->hide();
    }
    connect(botao0, &TImagem::Clicado, this, &TFInsumoLE::botao0Click);
    connect(botao1, &TImagem::Clicado, this, &TFInsumoLE::botao1Click);
    connect(botao3, &TImagem::Clicado, this, &TFInsumoLE::botao3Click);

    pgctrlListasIns = new QTabWidget(Panel3);
    pgctrlListasIns->setObjectName("pgctrlListasIns");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    pgctrlListasIns->addTab(TabSheet1, "Listagem Padrão");
    // The standard list shows Item and hides Tipo, and the other list does the reverse. Both hide
    // CodUnid, Status and tipo_ins, which still carry what Selecionar copies.
    lvwInsPadrao = CriarLista(TabSheet1, "lvwInsPadrao", {0, 60, 40, 350, 200, 80, 0, 150, 80, 0, 100, 0});
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    pgctrlListasIns->addTab(TabSheet2, "Outras");
    lvwInsOutros = CriarLista(TabSheet2, "lvwInsOutros", {100, 60, 0, 350, 150, 80, 0, 150, 80, 0, 100, 0});

    Panel4 = new QLabel(" Obs: Clique com o botão direito do mouse para replicar o Insumo", Panel3);
    Panel4->setObjectName("Panel4");
    Panel4->setFixedHeight(24);
    Panel4->setAutoFillBackground(true);
    QPalette cores = Panel4->palette();
    cores.setColor(QPalette::Window, QColor(198, 212, 228));
    Panel4->setPalette(cores);

    auto* layout = new QVBoxLayout(Panel3);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(pgctrlListasIns, 1);
    layout->addWidget(Panel4);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Replicar1 = PopupMenu1->addAction("Replicar");
    Replicar1->setObjectName("Replicar1");
    connect(Replicar1, &QAction::triggered, this, &TFInsumoLE::Replicar1Click);
    // Enter on a row (the mouse's double click is taken on the viewport, below).
    connect(lvwInsPadrao, &QTreeWidget::itemDoubleClicked, this, &TFInsumoLE::lvwInsPadraoDblClick);
    connect(lvwInsOutros, &QTreeWidget::itemDoubleClicked, this, &TFInsumoLE::lvwInsOutrosDblClick);

    // Both lists share the one Replicar popup, placed at the clicked point mapped from viewport to
    // screen coordinates. Replicar1Click then takes the active tab's selection.
    for (QTreeWidget* lista : {lvwInsPadrao, lvwInsOutros}) {
        connect(lista, &QWidget::customContextMenuRequested, this,
                [this, lista](const QPoint& ponto) { PopupMenu1->popup(lista->viewport()->mapToGlobal(ponto)); });
        // The viewport, not the list, receives the mouse events, so the filter goes there.
        lista->viewport()->installEventFilter(this);
    }
}

void TFInsumoLE::Exibir(TClsLExProduto& produto) {
    // Parented to the active window and destroyed when Exibir returns. Both lists are filled
    // before exec, so each tab shows its rows at once.
    auto janela = std::make_unique<TFInsumoLE>(produto, QApplication::activeWindow());
    janela->CarregarPadrao();
    janela->CarregarOutras();
    janela->exec();
}

void TFInsumoLE::FormShow() {
    if (const QScreen* tela = screen()) {
        // The window's frame, where the platform draws one, goes inside the work area too.
        const QRect area = tela->availableGeometry();
        // The decoration is the frame size less the client size. For example, a 1920×1040 work
        // area and a 16×39 frame give a fixed 1904×1001 client.
        setFixedSize(area.size() - (frameGeometry().size() - size()));
        move(area.topLeft());
    }
    TFModelPrincipal::FormShow();
    // The window always opens on the standard list.
    pgctrlListasIns->setCurrentIndex(0);
    LTitJan->setText("Propriedades do Insumo");
}

// A double click anywhere in a list opens its selected row, as the list's own event.
bool TFInsumoLE::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        if (objeto == lvwInsPadrao->viewport()) {
            lvwInsPadraoDblClick();
            // Returning true keeps the view from handling the double click itself, so
            // itemDoubleClicked does not open the row a second time.
            return true;
        }
        if (objeto == lvwInsOutros->viewport()) {
            lvwInsOutrosDblClick();
            return true;
        }
    }
    return TFModelPrincipal::eventFilter(objeto, evento);
}

void TFInsumoLE::CarregarPadrao() {
    Carregar(lvwInsPadrao, SQLInsumosPadrao(FProduto.emp_inscvlt(), FProduto.exp_codprod()));
}

void TFInsumoLE::CarregarOutras() {
    Carregar(lvwInsOutros, SQLInsumosOutros(FProduto.emp_inscvlt(), FProduto.exp_codprod()));
}

// Replaces a list's rows with the query's result. Type, unit and status descriptions are read by
// field name, and the other fields are read through ColunasInsumo into one reused InsumoListagem.
// The items are gathered first and added in one call.
void TFInsumoLE::Carregar(QTreeWidget* lista, const std::string& sql) {
    lista->clear();
    // clear() deleted every item, including the one FLinha may point to.
    FLinha = nullptr;
    TConsulta& consulta = AbrirLista(sql);
    const ColunasInsumo colunas(consulta);
    const int tipo = consulta.IndiceCampo("exp_desctipoins"), unidade = consulta.IndiceCampo("descunid"),
              status = consulta.IndiceCampo("status");
    InsumoListagem insumo;
    QList<QTreeWidgetItem*> linhas;
    linhas.reserve(consulta.QuantidadeRegistros());
    for (; !consulta.Fim(); consulta.Proximo()) {
        // An input without a coefficient shows 0,00.
        colunas.Ler(consulta, insumo, 0.0);
        auto* linha = new QTreeWidgetItem(
            QStringList{Q8(consulta.Texto(tipo)), Q8(insumo.exp_ncmins), Q8(insumo.exp_detinsvlt),
                        Q8(insumo.exp_descins), Q8(insumo.exp_espetec), Q8(FormatarComMilhar(insumo.exp_coeftec, 2)),
                        Q8(insumo.codunid), Q8(consulta.Texto(unidade)), QString::number(insumo.exp_codins),
                        Q8(consulta.Texto(status)), Q8(insumo.ins_codemp), Q8(insumo.exp_tipoins)});
        // The text keeps two decimals, so 0.00005 shows 0,00. The full value stored here is what
        // Selecionar hands to the edit window.
        linha->setData(ColCoeficiente, kPapelCoeficiente, insumo.exp_coeftec);
        for (int coluna : {ColCoeficiente, ColCodUnid, ColCodInsumo}) {
            linha->setTextAlignment(coluna, Qt::AlignRight | Qt::AlignVCenter);
        }
        linhas << linha;
    }
    consulta.Fechar();
    lista->addTopLevelItems(linhas);
}

// Only the reloads after Incluir and Replicar wait. They pass the row count from before the insert
// to AguardarNovoRegistro on qry_sel, then read the list again.
void TFInsumoLE::Recarregar(QTreeWidget* lista, const std::string& sql, bool aguardar) {
    if (aguardar) {
        AguardarNovoRegistro(dm_DatConn->qry_sel, sql, lista->topLevelItemCount());
    }
    Carregar(lista, sql);
}

void TFInsumoLE::RecarregarPadrao(bool aguardar) {
    Recarregar(lvwInsPadrao, SQLInsumosPadrao(FProduto.emp_inscvlt(), FProduto.exp_codprod()), aguardar);
}

void TFInsumoLE::RecarregarOutras(bool aguardar) {
    Recarregar(lvwInsOutros, SQLInsumosOutros(FProduto.emp_inscvlt(), FProduto.exp_codprod()), aguardar);
}

// Fills FInsumo from the first selected row and keeps that row in FLinha. With nothing selected it
// warns and returns false, leaving FInsumo and FLinha as they were. The company and product come
// from FProduto, the coefficient from the row's stored full value, and the rest from the row's
// texts, hidden columns included.
bool TFInsumoLE::Selecionar(QTreeWidget* lista, bool comDetalhe) {
    const QList<QTreeWidgetItem*> selecionadas = lista->selectedItems();
    if (selecionadas.isEmpty()) {
        CaixaAviso("Aviso", "Não há nenhum Item selecionado");
        return false;
    }
    QTreeWidgetItem* linha = selecionadas.first();
    FLinha = linha;
    auto texto = [linha](int coluna) { return linha->text(coluna).toStdString(); };
    FInsumo.Set_emp_inscvlt(FProduto.emp_inscvlt());
    FInsumo.Set_exp_codprod(FProduto.exp_codprod());
    FInsumo.Set_exp_codins(texto(ColCodInsumo));
    FInsumo.Set_exp_ncmins(texto(ColNCM));
    // Only the standard list shows Item, so for the other list comDetalhe is false and the item
    // detail is not taken from the row.
    if (comDetalhe) {
        FInsumo.Set_exp_detinsvlt(texto(ColItem));
    }
    FInsumo.Set_exp_descins(texto(ColDescricao));
    FInsumo.Set_exp_espetec(texto(ColEspecificacao));
    FInsumo.Set_exp_coeftec(linha->data(ColCoeficiente, kPapelCoeficiente).toDouble());
    FInsumo.Set_codunid(texto(ColCodUnid));
    FInsumo.Set_exp_status(texto(ColStatus));
    FInsumo.Set_ins_codemp(texto(ColCodInsEmpresa));
    FInsumo.Set_exp_tipoins(texto(ColTipoIns));
    return true;
}

bool TFInsumoLE::SelecionarPadrao() {
    return Selecionar(lvwInsPadrao, true);
}

bool TFInsumoLE::SelecionarOutro() {
    return Selecionar(lvwInsOutros, false);
}

// Rewrites the kept row from FInsumo after the edit window saved, looking the type and unit
// descriptions up again from the saved codes. The input code and status columns keep their text.
void TFInsumoLE::AtualizarItemInsumo() {
    if (!FLinha) {
        return;
    }
    FLinha->setText(ColTipo, Q8(FInsumo.DescricaoTipo()));
    FLinha->setText(ColNCM, Q8(FInsumo.exp_ncmins()));
    FLinha->setText(ColItem, Q8(FInsumo.exp_detinsvlt()));
    FLinha->setText(ColDescricao, Q8(FInsumo.exp_descins()));
    FLinha->setText(ColEspecificacao, Q8(FInsumo.exp_espetec()));
    FLinha->setText(ColCoeficiente, Q8(FInsumo.CoefTecFormatado()));
    FLinha->setData(ColCoeficiente, kPapelCoeficiente, FInsumo.exp_coeftec());
    FLinha->setText(ColCodUnid, Q8(FInsumo.codunid()));
    FLinha->setText(ColUnidade, Q8(DescricaoUnidade(FInsumo.codunid())));
    FLinha->setText(ColCodInsEmpresa, Q8(FInsumo.ins_codemp()));
    FLinha->setText(ColTipoIns, Q8(FInsumo.exp_tipoins()));
}

bool TFInsumoLE::PadraoAtiva() const {
    return pgctrlListasIns->currentWidget() == TabSheet1;
}

void TFInsumoLE::AbrirPadrao() {
    if (SelecionarPadrao() && TFPropriedadeInsumoPadrao::Alterar(FProduto, FInsumo)) {
        AtualizarItemInsumo();
    }
}

void TFInsumoLE::AbrirOutro() {
    if (SelecionarOutro() && TFPropriedadeInsumo::Alterar(FProduto, FInsumo)) {
        AtualizarItemInsumo();
    }
}

// Adds through the window of the active tab's kind. A saved insert reloads that list and waits,
// since the new row and its code exist only once saved.
void TFInsumoLE::botao0Click() {
    if (PadraoAtiva()) {
        if (TFPropriedadeInsumoPadrao::Incluir(FProduto)) {
            RecarregarPadrao(true);
        }
    } else if (TFPropriedadeInsumo::Incluir(FProduto)) {
        RecarregarOutras(true);
    }
}

void TFInsumoLE::botao1Click() {
    if (PadraoAtiva()) {
        AbrirPadrao();
    } else {
        AbrirOutro();
    }
}

void TFInsumoLE::lvwInsPadraoDblClick() {
    AbrirPadrao();
}

void TFInsumoLE::lvwInsOutrosDblClick() {
    AbrirOutro();
}

// Replicating saves a new input, so the list is read again instead of updated in place.
void TFInsumoLE::Replicar1Click() {
    if (PadraoAtiva()) {
        if (SelecionarPadrao() && TFPropriedadeInsumoPadrao::Replicar(FProduto, FInsumo)) {
            RecarregarPadrao(true);
        }
    } else if (SelecionarOutro() && TFPropriedadeInsumo::Replicar(FProduto, FInsumo)) {
        RecarregarOutras(true);
    }
}

// Deletes the active tab's selected input after a confirmation, inside a transaction. On a failure
// the error is shown and the row stays.
void TFInsumoLE::botao3Click() {
    QTreeWidget* lista = PadraoAtiva() ? lvwInsPadrao : lvwInsOutros;
    // Item detail is read only from the standard list, matching its visible columns.
    if (!Selecionar(lista, lista == lvwInsPadrao)) {
        return;
    }
    if (CaixaConfirmacao("Aviso", "Deseja realmente deletar este Insumo?") != kBotaoSim) {
        return;
    }
    try {
        TTransacao transacao(dm_DatConn->adocon_korvex);
        ExcluiInsumo(FInsumo.emp_inscvlt(), FInsumo.exp_codprod(), FInsumo.exp_codins());
        transacao.Confirmar();
    } catch (const std::exception& erro) {
        CaixaErroOperacao(erro.what());
        return;
    }
    // Deleting the item removes it from the tree. FLinha is cleared so it never points to freed
    // memory.
    delete FLinha;
    FLinha = nullptr;
    // No other row is taken for the deleted one: a second Excluir must be a choice.
    lista->clearSelection();
}
