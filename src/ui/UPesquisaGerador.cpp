/*
 * Shows a modal search window built from a search definition. Abrir looks the definition up by
 * type, fills in its table and passes it to PrepararLista, which makes one result column per field
 * and lists the searchable fields in the combo. The user picks how to match (start, end or any
 * part of the field), a field and a text. A click on the button or Enter in the box builds the SQL
 * from those choices and fills the results. Double-clicking a row hands its values to the
 * definition and closes the window when that row yields a selection. Abrir then writes the
 * definition's return values into the caller's list.
 */
#include "ui/UPesquisaGerador.h"

#include "comum/RotinasUteis.h"
#include "ui/FigurasQt.h"
#include "ui/UCampos.h"
#include "ui/UControles.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>

#include <memory>

namespace {

QString ParaQString(const std::string& texto) {
    // The std::string is read as UTF-8.
    return QString::fromStdString(texto);
}

// A picture of the window, stretched over its place.
TImagem* Figura(QWidget* pai, const char* nome, const QRect& area, const char* arquivo) {
    auto* imagem = new TImagem(pai);
    imagem->setObjectName(nome);
    imagem->setGeometry(area);
    imagem->DefinirEsticar(true);
    imagem->DefinirFigura(FiguraArte(arquivo));
    return imagem;
}

} // namespace

TFPesquisaGerador::TFPesquisaGerador(QWidget* pai) : QDialog(pai) {
    setObjectName("FPesquisaGerador");
    setWindowTitle("FPesquisaGerador");
    setFixedSize(627, 519);

    // The three pictures stack to the full window height: 47 + 441 + 31 = 519.
    imgCabecalho = Figura(this, "imgCabecalho", {0, 0, 627, 47}, "pesquisa_cabecalho.jpg");
    imgCorpo = Figura(this, "imgCorpo", {0, 47, 627, 441}, "pesquisa_corpo.jpg");
    imgRodape = Figura(this, "imgRodape", {0, 488, 627, 31}, "pesquisa_rodape.jpg");

    LTitJanela = new QLabel("Pesquisa", this);
    LTitJanela->setObjectName("LTitJanela");
    LTitJanela->setGeometry(12, 4, 603, 39);
    QFont fonteTitulo("Tahoma");
    fonteTitulo.setPixelSize(24);
    fonteTitulo.setBold(true);
    LTitJanela->setFont(fonteTitulo);
    // A transparent background lets the header picture show behind the title.
    LTitJanela->setStyleSheet("color: white; background: transparent;");

    grprdTipoPesq = new QGroupBox("Localizar por", this);
    grprdTipoPesq->setObjectName("grprdTipoPesq");
    grprdTipoPesq->setGeometry(8, 55, 200, 100);
    tiposBusca_ = new QButtonGroup(this);
    const char* tipos[] = {"Início do campo", "Final do campo", "Qualquer parte do campo"};
    for (int i = 0; i < 3; ++i) {
        auto* opcao = new QRadioButton(tipos[i], grprdTipoPesq);
        opcao->setGeometry(10, 22 + 24 * i, 185, 22);
        // The button ids 0, 1 and 2 are cast to enumTipoBusca in MontarSQL, so the order of these
        // captions must match that enum.
        tiposBusca_->addButton(opcao, i);
    }
    tiposBusca_->button(0)->setChecked(true);

    auto* GroupBox1 = new QGroupBox("Selecione um campo para procura", this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(216, 55, 403, 52);
    cmbSelItemPesq = new QComboBox(GroupBox1);
    cmbSelItemPesq->setObjectName("cmbSelItemPesq");
    cmbSelItemPesq->setGeometry(10, 20, 383, 26);

    auto* GroupBox2 = new QGroupBox("Digite o código ou parte dele", this);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setGeometry(216, 109, 280, 52);
    edtTextPesq = new QLineEdit(GroupBox2);
    edtTextPesq->setObjectName("edtTextPesq");
    edtTextPesq->setGeometry(10, 20, 260, 26);
    AplicarFiltro(edtTextPesq, TFiltroCampo::Livre, true);

    // The ampersand makes Alt+P press the button.
    btPesq = new QPushButton(" &Pesquisar", this);
    btPesq->setObjectName("btPesq");
    btPesq->setGeometry(504, 118, 115, 36);
    btPesq->setIcon(QIcon(FiguraArte("binoculos.jpg")));
    btPesq->setIconSize({16, 15});
    // Enter in the search box searches; it must not also press a default button.
    btPesq->setAutoDefault(false);

    auto* Label1 = new QLabel("Para pesquisar todos os registros utilize (%)", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 162, 611, 18);
    Label1->setStyleSheet("color: red; background: transparent;");

    lvwResultPeq = new QTreeWidget(this);
    lvwResultPeq->setObjectName("lvwResultPeq");
    lvwResultPeq->setGeometry(8, 182, 611, 298);
    PrepararListaRelatorio(lvwResultPeq);

    connect(btPesq, &QPushButton::clicked, this, &TFPesquisaGerador::btPesqClick);
    connect(edtTextPesq, &QLineEdit::returnPressed, this, &TFPesquisaGerador::btPesqClick);
    connect(lvwResultPeq, &QTreeWidget::itemDoubleClicked, this, &TFPesquisaGerador::lvwResultPeqDblClick);
    edtTextPesq->installEventFilter(this);
    edtTextPesq->setFocus();
}

void TFPesquisaGerador::keyPressEvent(QKeyEvent* evento) {
    if (!TomarEscape(evento)) {
        QDialog::keyPressEvent(evento);
    }
}

// The down arrow in the search box goes to the results, on their first row when none is current.
bool TFPesquisaGerador::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == edtTextPesq && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Down && lvwResultPeq->topLevelItemCount() > 0) {
        if (!lvwResultPeq->currentItem()) {
            lvwResultPeq->setCurrentItem(lvwResultPeq->topLevelItem(0));
        }
        lvwResultPeq->setFocus(Qt::TabFocusReason);
        // Returning true consumes the key, so the box never sees it.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

TFPesquisaGerador::~TFPesquisaGerador() = default;

void TFPesquisaGerador::PrepararLista(TCompPesquisa Comp) {
    comp_ = std::move(Comp);
    QStringList legendas;
    for (const auto& campo : comp_->Campos) {
        legendas << ParaQString(campo.Legenda);
    }
    lvwResultPeq->clear();
    // The list gets one column per field, including the fields that are hidden below.
    lvwResultPeq->setColumnCount(static_cast<int>(legendas.size()));
    lvwResultPeq->setHeaderLabels(legendas);
    cmbSelItemPesq->clear();
    for (int i = 0; i < comp_->Campos.Quantidade(); ++i) {
        const TItemCampo& campo = comp_->Campos[i];
        // Width 0 hides the column; its value is still read and returned.
        lvwResultPeq->setColumnHidden(i, campo.Comprimento == 0);
        if (campo.Comprimento > 0) {
            lvwResultPeq->setColumnWidth(i, campo.Comprimento);
        }
        // Only fields marked bClasula are offered for searching, and the combo's index is what
        // MontarSQL receives.
        if (campo.bClasula) {
            cmbSelItemPesq->addItem(ParaQString(campo.Legenda));
        }
    }
    cmbSelItemPesq->setCurrentIndex(0);
    LTitJanela->setText(ParaQString("Pesquisa: " + comp_->Titulo));
}

std::string TFPesquisaGerador::MontarSQL() const {
    const auto tipo = static_cast<enumTipoBusca>(tiposBusca_->checkedId());
    // Builds the statement from the definition, the chosen combo index, the match type and the raw
    // text typed in the box.
    return ::MontarSQL(*comp_, cmbSelItemPesq->currentIndex(), tipo, edtTextPesq->text().toStdString());
}

void TFPesquisaGerador::ExecutarPesquisa() {
    lvwResultPeq->clear();
    const auto linhas = TPesquisaGerador::Executar(MontarSQL(), comp_->Campos.Quantidade());
    QList<QTreeWidgetItem*> itens;
    itens.reserve(static_cast<qsizetype>(linhas.size()));
    for (const auto& linha : linhas) {
        QStringList celulas;
        for (const auto& celula : linha) {
            celulas << ParaQString(celula);
        }
        itens << new QTreeWidgetItem(celulas);
    }
    // All rows are added in one call, after the list was cleared.
    lvwResultPeq->addTopLevelItems(itens);
}

void TFPesquisaGerador::btPesqClick() {
    // Text that is empty after trimming starts no search, and neither does a window without a
    // definition; the label tells the user to type % to get every row.
    if (!comp_ || Aparar(edtTextPesq->text().toStdString()).empty()) {
        return;
    }
    ExecutarPesquisa();
}

void TFPesquisaGerador::lvwResultPeqDblClick() {
    const auto selecionados = lvwResultPeq->selectedItems();
    if (!comp_ || selecionados.isEmpty()) {
        return;
    }
    const QTreeWidgetItem* item = selecionados.first();
    std::vector<std::string> linha;
    // Reads every column, hidden ones included, since the definition may need values that the user
    // cannot see.
    for (int i = 0; i < item->columnCount(); ++i) {
        linha.push_back(item->text(i).toStdString());
    }
    // A row whose first returned value is empty cannot be chosen.
    if (!comp_->LerSelecao(linha).empty()) {
        accept();
    }
}

bool TFPesquisaGerador::Abrir(int Tipo, std::string Tabela, TListaNomeValor& Retorno) {
    auto comp = DefinicaoPesquisa(Tipo);
    // An unknown type or an empty table name returns false without showing the window.
    if (!comp || Tabela.empty()) {
        return false;
    }
    comp->Tabela = std::move(Tabela);
    auto janela = std::make_unique<TFPesquisaGerador>();
    janela->PrepararLista(std::move(*comp));
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        // The window has no parent, so it is centred on the available area of the primary screen.
        janela->move(tela->availableGeometry().center() - janela->rect().center());
    }
    if (janela->exec() != QDialog::Accepted) {
        return false;
    }
    // The window still exists here because the unique_ptr owns it until Abrir returns, so the
    // definition can still write the chosen values.
    janela->comp_->GravarRetorno(Retorno);
    return true;
}

bool TFPesquisaGerador::Pesquisar(int Tipo, TListaNomeValor& Retorno) {
    return Abrir(Tipo, TabelaPesquisa(Tipo), Retorno);
}

bool TFPesquisaGerador::PesquisarComParametros(int Tipo, const TListaNomeValor& Parametros, TListaNomeValor& Retorno) {
    return Abrir(Tipo, TabelaPesquisaComParametros(Tipo, Parametros), Retorno);
}
