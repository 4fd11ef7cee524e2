/*
 * A company's export-listing browser. The user types a registration, and the list loads that
 * company's products from the listing query into TModeloProdutosLE; the buttons then add, change,
 * delete, print or export them. The model holds each row as display texts and sorts them in place
 * using cached collation keys. The module globals g_colunaOrdenada and g_ordemDescendente hold the
 * sort direction that NoSentido applies to every comparison. SelecionarProduto copies the selected
 * row into FProduto (created in FormShow) and keeps the row in FLinhaProduto, so the property
 * dialog, deletion and export read FProduto and AtualizarItemProduto rewrites that row afterwards.
 */
#include "listagem/UConsultaLE.h"

#include "comum/CaixasMensagem.h"
#include "comum/Numeros.h"
#include "comum/RotinasUteis.h"
#include "dados/DatConn.h"
#include "dados/DelAccessUsoGeral.h"
#include "dados/SQLListas.h"
#include "dados/SelAccessUsoGeral.h"
#include "dados/clsLExProduto.h"
#include "listagem/UPropriedadeProduto.h"
#include "listagem/UVisualizarRelatorio.h"
#include "planilhas/PlanilhaListagem.h"
#include "ui/UCampos.h"
#include "ui/UControles.h"
#include "ui/UEmpresaInscricao.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The sort state belongs to the module, not to a window: the column sorted last and its
// direction hold for the whole run of the program, across closing and reopening the browser.
int g_colunaOrdenada = -1;
// Flipped by a second click on the same header; NoSentido negates every comparison while it is
// set.
bool g_ordemDescendente = false;

// The listing query's columns, in the order of the list's columns.
const char* const kColunasConsulta[TFConsultaLE::QuantidadeColunas] = {
    "exp_codprodvlt", "exp_ncmprod", "nm_produto_xvm",  "prdt_desctipo", "exp_modprod", "codunid",
    "descunid",       "exp_codprod", "exp_tipoprodvlt", "cus_codigo",    "mod_codemp"};

QString Q8(const std::string& texto) {
    return QString::fromStdString(texto);
}

// A cell's text as the list shows it: a text straight from the row read, anything else as
// the query gives it as text.
QString TextoCelula(const ValorBanco& valor) {
    // Text values are decoded as UTF-8 using the string's own size; any other kind of value goes
    // through ValorComoTexto.
    if (const auto* texto = std::get_if<std::string>(&valor)) {
        return QString::fromUtf8(texto->data(), qsizetype(texto->size()));
    }
    return Q8(ValorComoTexto(valor));
}

std::string Texto(const QLineEdit* caixa) {
    return caixa->text().toStdString();
}

// One case-insensitive Brazilian Portuguese collator, built on first use; the model's sort keys
// and CompararItens both use it, so both orders agree.
const QCollator& Colacao() {
    static const QCollator colacao = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return colacao;
}

// A comparison of two rows in the direction of the sort.
int NoSentido(int resultado) {
    // For example, when the collator returns -1 (a before b), descending turns it into 1 so b
    // comes first; a tie stays 0 in either direction.
    return g_ordemDescendente ? -resultado : resultado;
}

} // namespace

// The rows of the product list, as the listing query gave them: the list shows only the rows
// on screen, and sorting moves the rows of a plain vector.
class TModeloProdutosLE : public QAbstractTableModel {
public:
    using Linha = TFConsultaLE::LinhaProduto;

    TModeloProdutosLE(const QStringList& titulos, QObject* pai) : QAbstractTableModel(pai), titulos_(titulos) {}

    // A flat table: only the invisible root has rows, so the tree view draws no children.
    int rowCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : int(linhas_.size()); }
    int columnCount(const QModelIndex& pai = {}) const override {
        return pai.isValid() ? 0 : TFConsultaLE::QuantidadeColunas;
    }
    QVariant data(const QModelIndex& indice, int papel) const override {
        if (!indice.isValid()) {
            return {};
        }
        if (papel == Qt::DisplayRole) {
            // Rows already hold the final display text of each column, so painting does no
            // conversion.
            return linhas_[size_t(indice.row())][size_t(indice.column())];
        }
        return papel == Qt::TextAlignmentRole ? Alinhamento(indice.column()) : QVariant();
    }
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override {
        if (orientacao != Qt::Horizontal) {
            return {};
        }
        if (papel == Qt::DisplayRole) {
            return titulos_.value(secao);
        }
        return papel == Qt::TextAlignmentRole ? Alinhamento(secao) : QVariant();
    }

    // Unchecked: linha must lie in [0, rowCount()).
    const Linha& operator[](int linha) const { return linhas_[size_t(linha)]; }

    // Every column's cached keys are dropped because they belonged to the old rows; the model
    // reset also invalidates persistent indexes such as FLinhaProduto.
    void Definir(std::vector<Linha> linhas) {
        beginResetModel();
        linhas_ = std::move(linhas);
        for (auto& chaves : chaves_) {
            chaves.clear();
        }
        endResetModel();
    }
    void DefinirLinha(int linha, Linha textos) {
        linhas_[size_t(linha)] = std::move(textos);
        // Only columns sorted before have keys, and the edited row's key is rebuilt from its new
        // text so the next sort sees the change. Other columns build all their keys on their first
        // sort.
        for (size_t coluna = 0; coluna < chaves_.size(); ++coluna) {
            if (!chaves_[coluna].empty()) {
                chaves_[coluna][size_t(linha)] = Colacao().sortKey(linhas_[size_t(linha)][coluna]);
            }
        }
        // The edited row keeps its place even when its new text would sort elsewhere; it moves
        // only on the next sort.
        emit dataChanged(index(linha, 0), index(linha, TFConsultaLE::QuantidadeColunas - 1));
    }
    void Remover(int linha) {
        // The row's key is removed from every cached column as well, so keys stay aligned with
        // rows by index.
        beginRemoveRows({}, linha, linha);
        linhas_.erase(linhas_.begin() + linha);
        for (auto& chaves : chaves_) {
            if (!chaves.empty()) {
                chaves.erase(chaves.begin() + linha);
            }
        }
        endRemoveRows();
    }
    // A stable sort of the rows on the column with the browser's comparison; the selected and
    // current rows follow their rows. The comparison runs on the collation keys of the column's
    // texts, made on its first sort: two keys compare as the collation compares their texts.
    void Ordenar(int coluna) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<QCollatorSortKey>& chavesColuna = chaves_[size_t(coluna)];
        if (chavesColuna.empty()) {
            chavesColuna.reserve(linhas_.size());
            for (const Linha& linha : linhas_) {
                chavesColuna.push_back(Colacao().sortKey(linha[size_t(coluna)]));
            }
        }
        // ordem[i] is the old row number that goes to position i; it starts as 0..n-1.
        std::vector<int> ordem(linhas_.size());
        std::iota(ordem.begin(), ordem.end(), 0);
        // The stable sort keeps rows with equal texts in their previous order, so ties keep the
        // order of the previous sort. This holds in both directions because NoSentido(0) is 0.
        std::stable_sort(ordem.begin(), ordem.end(), [&chavesColuna](int a, int b) {
            return NoSentido(chavesColuna[size_t(a)].compare(chavesColuna[size_t(b)])) < 0;
        });
        // Rows and every non-empty key column move by the same permutation, so chaves_[c][r] still
        // belongs to row r.
        linhas_ = Permutar(std::move(linhas_), ordem);
        for (auto& chaves : chaves_) {
            if (!chaves.empty()) {
                chaves = Permutar(std::move(chaves), ordem);
            }
        }
        // This inverts ordem. With texts b, c, a sorted ascending, ordem is [2, 0, 1] and
        // novaPosicao becomes [1, 2, 0]: old row 0 ("b") now sits at position 1.
        std::vector<int> novaPosicao(ordem.size());
        for (size_t i = 0; i < ordem.size(); ++i) {
            novaPosicao[size_t(ordem[i])] = int(i);
        }
        // Persistent indexes (selection, current item, FLinhaProduto) are moved to their rows' new
        // positions; otherwise they would point at whatever row now has the old number.
        const QModelIndexList antigos = persistentIndexList();
        QModelIndexList novos;
        novos.reserve(antigos.size());
        for (const QModelIndex& antigo : antigos) {
            novos << index(novaPosicao[size_t(antigo.row())], antigo.column());
        }
        changePersistentIndexList(antigos, novos);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    // The elements in the order of their positions in `ordem`.
    template <typename T> static std::vector<T> Permutar(std::vector<T> elementos, const std::vector<int>& ordem) {
        // ordem must be a permutation of 0..size-1; each element is moved out of the by-value
        // argument, which is left holding moved-from values.
        std::vector<T> permutados;
        permutados.reserve(elementos.size());
        for (int i : ordem) {
            permutados.push_back(std::move(elementos[size_t(i)]));
        }
        return permutados;
    }

    // The cells and headers of these two columns are right-aligned; every other column keeps the
    // view's default.
    static QVariant Alinhamento(int coluna) {
        if (coluna == TFConsultaLE::ColCodUnid || coluna == TFConsultaLE::ColCodProd) {
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        }
        return {};
    }

    QStringList titulos_;
    std::vector<Linha> linhas_;
    // By column, the collation key of each row's text; empty until the column is sorted.
    std::array<std::vector<QCollatorSortKey>, TFConsultaLE::QuantidadeColunas> chaves_;
};

TFConsultaLE::TFConsultaLE(QWidget* pai) : TFModelPrincipal(pai) {
    setObjectName("FConsultaLE");
    setWindowTitle("Módulo - Listagem de Exportação");
    // These buttons are not used by this browser; botao1 shares the double-click handler and edits
    // the selected product.
    for (TImagem* botao : {botao2, botao4, botao8}) {
        botao->hide();
    }
    connect(botao0, &TImagem::Clicado, this, &TFConsultaLE::botao0Click);
    connect(botao1, &TImagem::Clicado, this, &TFConsultaLE::lvwProdDblClick);
    connect(botao3, &TImagem::Clicado, this, &TFConsultaLE::botao3Click);
    connect(botao5, &TImagem::Clicado, this, &TFConsultaLE::botao5Click);
    connect(botao6, &TImagem::Clicado, this, &TFConsultaLE::botao6Click);

    auto* conteudo = new QVBoxLayout(Panel3);
    conteudo->setContentsMargins(8, 6, 8, 8);
    conteudo->setSpacing(6);

    GroupBox1 = new QGroupBox(" Filtro de Pesquisa", Panel3);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setFixedHeight(58);
    Label1 = CriarRotulo("Insc. Veltran", GroupBox1, "Label1", {12, 26, 80, 16});
    edtInscVlt = new QLineEdit(GroupBox1);
    edtInscVlt->setObjectName("edtInscVlt");
    edtInscVlt->setGeometry(94, 22, 96, 24);
    AplicarFiltro(edtInscVlt, TFiltroCampo::Numerico, false, 9);
    sbtPesq = CriarBotaoPesquisa(GroupBox1, "sbtPesq", {194, 22, 26, 24}, "Buscar Inscrição Veltran");
    staRazSoc = CriarTextoEstatico(GroupBox1, "staRazSoc", {228, 22, 480, 24});
    conteudo->addWidget(GroupBox1);

    lvwProd = new QTreeView(Panel3);
    lvwProd->setObjectName("lvwProd");
    FModelo =
        new TModeloProdutosLE({"Cod. Prod. Vlt", "NCM", "Desc. do Produto", "Tipo do Produto", "Modelo do Produto",
                               "CodUnid", "Unidade", "Cod. KORVEX", "Cod Tipo Prod", "Cen.Custo", "Cód.Mod.Emp"},
                              lvwProd);
    lvwProd->setModel(FModelo);
    PrepararListaRelatorio(lvwProd, {}, {90, 80, 300, 300, 150, 0, 150, 0, 0, 0, 0});
    // Header clicks go to lvwProdColumnClick, which sorts through the model.
    lvwProd->header()->setSectionsClickable(true);
    lvwProd->viewport()->setCursor(Qt::PointingHandCursor);
    conteudo->addWidget(lvwProd, 1);

    auto* faixa = new QHBoxLayout(Panel2);
    faixa->setContentsMargins(10, 0, 10, 0);
    staProdutosOcultos = new QLabel(Panel2);
    staProdutosOcultos->setObjectName("staProdutosOcultos");
    QPalette branco = staProdutosOcultos->palette();
    branco.setColor(QPalette::WindowText, Qt::white);
    staProdutosOcultos->setPalette(branco);
    faixa->addWidget(staProdutosOcultos);

    // Every edit of the registration empties a loaded list and refreshes the company name beside
    // it.
    AoMudarTexto(edtInscVlt, this, [this] { edtInscVltChange(); });
    connect(sbtPesq, &QToolButton::clicked, this, &TFConsultaLE::sbtPesqClick);
    connect(lvwProd, &QTreeView::doubleClicked, this, &TFConsultaLE::lvwProdDblClick);
    connect(lvwProd->header(), &QHeaderView::sectionClicked, this, &TFConsultaLE::lvwProdColumnClick);

    PopupRelatorios = new QMenu(this);
    PopupRelatorios->setObjectName("PopupRelatorios");
    AcExportarPlanilha = PopupRelatorios->addAction("Exportar planilha da listagem...");
    AcExportarPlanilha->setObjectName("AcExportarPlanilha");
    AcExportarPlanilhaProduto = PopupRelatorios->addAction("Exportar planilha do produto selecionado...");
    AcExportarPlanilhaProduto->setObjectName("AcExportarPlanilhaProduto");
    connect(AcExportarPlanilha, &QAction::triggered, this, [this] { ExportarPlanilha(false); });
    connect(AcExportarPlanilhaProduto, &QAction::triggered, this, [this] { ExportarPlanilha(true); });
    // The reports menu opens just below botao7's lower-left corner.
    connect(botao7, &TImagem::Clicado, this,
            [this] { PopupRelatorios->popup(botao7->mapToGlobal(QPoint(0, botao7->height()))); });
}

TFConsultaLE::~TFConsultaLE() = default;

void TFConsultaLE::FormShow() {
    // The browser, with its frame, fills the screen's work area.
    if (const QScreen* tela = screen()) {
        // setFixedSize sets the size of the client area, so the frame margins are taken off for
        // the window and its frame to fit the work area. Without a native window handle, no
        // margins are subtracted.
        const QMargins moldura = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        const QRect area = tela->availableGeometry();
        setFixedSize(area.marginsRemoved(moldura).size());
        move(area.topLeft());
    }
    TFModelPrincipal::FormShow();
    LTitJan->setText("Manutenção da Listagem de Exportação");
    // A fresh product each time the form is shown; botao0Click sets its registration before the
    // inclusion dialog.
    FProduto = std::make_unique<TClsLExProduto>();
    edtInscVlt->setFocus();
}

void TFConsultaLE::EsvaziarLista() {
    // Cleared before the reset, which would invalidate it anyway.
    FLinhaProduto = QPersistentModelIndex();
    FModelo->Definir({});
    MostrarProdutosOcultos(0);
}

void TFConsultaLE::edtInscVltChange() {
    // Only resets when rows are loaded, so typing into an empty list does not reset the model on
    // every key.
    if (FModelo->rowCount() > 0) {
        EsvaziarLista();
    }
    staRazSoc->setText(RazaoSocialDigitada(edtInscVlt->text()));
}

void TFConsultaLE::sbtPesqClick() {
    PesquisarEmpresa(edtInscVlt, staRazSoc);
}

bool TFConsultaLE::ValidarEmpresa() {
    // The company counts as given only when the name shown beside the registration is not blank,
    // not when the registration text is.
    if (Aparar(Texto(staRazSoc)).empty()) {
        CaixaInformacao("Aviso", "Informe a Empresa.");
        edtInscVlt->setFocus();
        return false;
    }
    return true;
}

void TFConsultaLE::botao5Click() {
    if (ValidarEmpresa()) {
        RecarregarProdutos(false);
    }
}

// Imprimir: the printed listing of the company, in the print preview.
void TFConsultaLE::botao6Click() {
    if (ValidarEmpresa()) {
        VisualizarRelatorio(Texto(edtInscVlt), this);
    }
}

void TFConsultaLE::RecarregarProdutos(bool aguardar) {
    // After an inclusion, the query is polled until it returns more rows than the list has, within
    // a limit, before the list is reloaded.
    if (aguardar) {
        // Bounded: when the new row does not show, the list is reloaded with what there is.
        AguardarNovoRegistro(dm_DatConn->qry_sel, SQLProdutosEmpresa(Texto(edtInscVlt)), FModelo->rowCount());
    }
    CarregarProdutos();
}

void TFConsultaLE::CarregarProdutos() {
    EsvaziarLista();
    const std::string inscricao = Texto(edtInscVlt);
    TConsulta& consulta = AbrirLista(SQLProdutosEmpresa(inscricao));
    // Field positions are looked up by name once, so the loop reads each row's values by index.
    int campos[QuantidadeColunas];
    for (int coluna = 0; coluna < QuantidadeColunas; ++coluna) {
        campos[coluna] = consulta.IndiceCampo(kColunasConsulta[coluna]);
    }
    std::vector<LinhaProduto> linhas;
    linhas.reserve(size_t(consulta.QuantidadeRegistros()));
    QSet<QString> produtos;
    produtos.reserve(consulta.QuantidadeRegistros());
    for (; !consulta.Fim(); consulta.Proximo()) {
        LinhaProduto& textos = linhas.emplace_back();
        for (int coluna = 0; coluna < QuantidadeColunas; ++coluna) {
            textos[size_t(coluna)] = TextoCelula(consulta.Valor(campos[coluna]));
        }
        // Distinct product codes are counted, since one product may fill several rows; the
        // difference from the company's total is shown as hidden products.
        produtos.insert(textos[ColCodProd]);
    }
    consulta.Fechar();
    FModelo->Definir(std::move(linhas));
    // The query's inner joins leave out products whose code, type or unit the reference
    // tables no longer hold, and list a product once for each zone product of its code.
    MostrarProdutosOcultos(QuantidadeProdutosEmpresa(inscricao) - int(produtos.size()));
}

void TFConsultaLE::MostrarProdutosOcultos(int ocultos) {
    // Zero or a negative difference clears the warning.
    if (ocultos <= 0) {
        staProdutosOcultos->clear();
    } else if (ocultos == 1) {
        staProdutosOcultos->setText("Atenção: 1 produto da listagem desta empresa não aparece na lista, porque o "
                                    "seu código, tipo ou unidade não está mais nas tabelas de referência.");
    } else {
        staProdutosOcultos->setText(QString("Atenção: %1 produtos da listagem desta empresa não aparecem na lista, "
                                            "porque o seu código, tipo ou unidade não está mais nas tabelas de "
                                            "referência.")
                                        .arg(ocultos));
    }
}

bool TFConsultaLE::SelecionarProduto() {
    // Only the first selected row is used; value(0) gives an invalid index when nothing is
    // selected.
    const QModelIndex selecionada = lvwProd->selectionModel()->selectedRows().value(0);
    if (!selecionada.isValid()) {
        CaixaAviso("Aviso", "Não há nenhum Item selecionado");
        return false;
    }
    // Kept as a persistent index so AtualizarItemProduto finds the row even after the list is
    // sorted in between.
    FLinhaProduto = selecionada;
    const LinhaProduto& linha = (*FModelo)[selecionada.row()];
    auto texto = [&linha](Coluna coluna) { return linha[coluna].toStdString(); };
    FProduto->Set_emp_inscvlt(Texto(edtInscVlt));
    FProduto->Set_exp_codprodvlt(texto(ColCodProdVlt));
    FProduto->Set_exp_ncmprod(texto(ColNCM));
    // The model is the only field trimmed before it reaches the product.
    FProduto->Set_exp_modprod(Aparar(texto(ColModelo)));
    FProduto->Set_codunid(texto(ColCodUnid));
    FProduto->Set_exp_codprod(texto(ColCodProd));
    FProduto->Set_exp_tipoprodvlt(texto(ColCodTipoProd));
    FProduto->Set_cus_codigo(texto(ColCentroCusto));
    FProduto->Set_mod_codemp(texto(ColCodModEmp));
    return true;
}

void TFConsultaLE::botao0Click() {
    if (Aparar(Texto(staRazSoc)).empty()) {
        CaixaErro("Erro", "Informe a Empresa.");
        return;
    }
    FProduto->Set_emp_inscvlt(Texto(edtInscVlt));
    // The list is reloaded only when the dialog reports the product saved, waiting for the new row
    // first.
    if (TFPropriedadeProduto::Incluir(*FProduto, this)) {
        RecarregarProdutos(true);
    }
}

void TFConsultaLE::lvwProdDblClick() {
    if (SelecionarProduto() && TFPropriedadeProduto::Alterar(*FProduto, this)) {
        // Only the edited row is rewritten from FProduto, with no reload of the query.
        AtualizarItemProduto();
    }
}

void TFConsultaLE::AtualizarItemProduto() {
    if (!FLinhaProduto.isValid()) {
        return;
    }
    const TClsLExProduto& p = *FProduto;
    LinhaProduto linha = (*FModelo)[FLinhaProduto.row()];
    linha[ColCodProdVlt] = Q8(p.exp_codprodvlt());
    linha[ColNCM] = Q8(p.exp_ncmprod());
    // The product's name is looked up from the first four characters of its Veltran code; the type
    // and unit descriptions are looked up again for the new codes.
    linha[ColDescProduto] = Q8(NomeProdutoXVM(p.exp_codprodvlt().substr(0, 4)));
    linha[ColTipoProduto] = Q8(DescricaoTipoProduto(p.exp_codprodvlt(), p.exp_tipoprodvlt()));
    linha[ColModelo] = Q8(p.exp_modprod());
    linha[ColCodUnid] = Q8(p.codunid());
    linha[ColUnidade] = Q8(DescricaoUnidade(p.codunid()));
    linha[ColCodTipoProd] = Q8(p.exp_tipoprodvlt());
    linha[ColCentroCusto] = Q8(p.cus_codigo());
    linha[ColCodModEmp] = Q8(p.mod_codemp());
    FModelo->DefinirLinha(FLinhaProduto.row(), std::move(linha));
}

void TFConsultaLE::botao3Click() {
    if (!SelecionarProduto()) {
        return;
    }
    // Any answer other than yes cancels.
    if (CaixaConfirmacao("Aviso", "Deseja realmente deletar esta Listagem?") != kBotaoSim) {
        return;
    }
    const std::string inscricao = FProduto->emp_inscvlt();
    const std::string codProd = FProduto->exp_codprod();
    try {
        // The three deletions share one transaction. If any of them throws, Confirmar is not
        // reached, the error is shown and the list keeps its rows.
        TTransacao transacao(dm_DatConn->adocon_korvex);
        ExcluiInsumosProduto(inscricao, codProd);
        ExcluiProduto(inscricao, codProd);
        ExcluiErrosProduto(inscricao, codProd);
        transacao.Confirmar();
    } catch (const std::exception& erro) {
        CaixaErroOperacao(erro.what());
        return;
    }
    // A product whose code matches several zone products has one row for each: none of
    // them may stay behind once the product is gone.
    const QString numero = QString::fromStdString(codProd);
    // Walking backwards keeps the indexes of rows still to be checked valid as rows are removed.
    for (int i = FModelo->rowCount() - 1; i >= 0; --i) {
        if ((*FModelo)[i][ColCodProd] == numero) {
            FModelo->Remover(i);
        }
    }
    FLinhaProduto = QPersistentModelIndex();
}

void TFConsultaLE::lvwProdColumnClick(int coluna) {
    // A second click on the same column reverses the direction; a new column starts ascending.
    if (coluna == g_colunaOrdenada) {
        g_ordemDescendente = !g_ordemDescendente;
    } else {
        g_colunaOrdenada = coluna;
        g_ordemDescendente = false;
    }
    // Always "ascending" for the header: the comparison itself turns the order round.
    lvwProd->header()->setSortIndicator(coluna, Qt::AscendingOrder);
    FModelo->Ordenar(coluna);
}

// Compares directly with the shared collator rather than with the model's cached keys, in the same
// direction as the list's sort.
int TFConsultaLE::CompararItens(const LinhaProduto& item1, const LinhaProduto& item2, int coluna) {
    // Column 0 is the row's caption, column n its sub-item n - 1: both are the row's text n.
    return NoSentido(Colacao().compare(item1[size_t(coluna)], item2[size_t(coluna)]));
}

void TFConsultaLE::ExportarPlanilha(bool produtoSelecionado) {
    if (!ValidarEmpresa() || (produtoSelecionado && !SelecionarProduto())) {
        return;
    }
    // The folder chosen last, for the whole run of the program.
    static QString pasta = QDir::homePath();
    const std::string inscricao = Texto(edtInscVlt);
    std::optional<std::vector<int32_t>> produtos;
    QString nome = "Listagem_" + Q8(inscricao);
    if (produtoSelecionado) {
        // A one-element list holding the selected product's code; left empty (nullopt), the whole
        // listing is exported.
        produtos.emplace(1, TextoParaInteiro(FProduto->exp_codprod()));
        nome += "_produto_" + Q8(FProduto->exp_codprod());
    }
    // The proposed name: registration 123 and product 45 give Listagem_123_produto_45.xlsx in the
    // last folder used.
    std::string caminho = QDir(pasta).filePath(nome + ".xlsx").toStdString();
    if (!EscolherArquivo(dlgPlanilha, caminho)) {
        return;
    }
    // The folder is remembered as soon as a file is chosen, so it is kept even when the write then
    // fails.
    pasta = QFileInfo(Q8(caminho)).absolutePath();
    ResumoPlanilha resumo;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor on both the normal and the exception path, before the
        // catch shows the error box.
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        resumo = GravarPlanilhaListagem(*dm_DatConn->qry_sel.Conexao(), inscricao, caminho, produtos);
    } catch (const std::exception& erro) {
        CaixaErroOperacao(erro.what());
        return;
    }
    // Reached only when the spreadsheet was written; the message is built from the path and the
    // summary that GravarPlanilhaListagem returned.
    CaixaInformacao("Informação", TextoPlanilhaGravada(caminho, resumo));
}
