/*
 * Builds and runs the LE file viewer. AbrirArquivos checks each path with ConferirArquivoLE, keeps
 * the valid files in arquivos_ sorted by MaisNovoLE, and fills cmbArquivo. MostrarArquivo fills
 * the header fields and the product list for the chosen file and makes leitor_ a reader of that
 * file. Choosing a product reads its inputs through leitor_ into lvwInsumos, and choosing an input
 * shows its specification. btnImportarClick runs the import splash over every open file and shows
 * the outcome on the second tab.
 */
#include "migracao/UVisualizarArquivoLE.h"

#include "comum/CaixasMensagem.h"
#include "comum/Plataforma.h"
#include "dados/SelAccessUsoGeral.h"
#include "migracao/ImportacaoArquivoLE.h"
#include "migracao/USplashImportArquivoLE.h"
#include "ui/UCampos.h"
#include "ui/UControles.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <filesystem>

namespace {

QString Q8(const std::string& texto) {
    return QString::fromStdString(texto);
}

QString Numero(int64_t n) {
    return QString::number(n);
}

// Faults listed in an error box: the first ones, and how many more there are.
constexpr size_t kFalhasNaCaixa = 15;

// Joins at most kFalhasNaCaixa faults, each on its own line, then counts the rest. For example, 18
// faults give 15 lines and then "... e mais 3.". No faults give an empty string.
std::string ListaDeFalhas(const std::vector<TFalhaArquivoLE>& falhas) {
    std::string texto;
    for (size_t i = 0; i < falhas.size() && i < kFalhasNaCaixa; ++i) {
        texto += "\n" + falhas[i].Texto();
    }
    if (falhas.size() > kFalhasNaCaixa) {
        texto += "\n... e mais " + std::to_string(falhas.size() - kFalhasNaCaixa) + ".";
    }
    return texto;
}

// Sets up a report list with the given headers and widths and right-aligns the header of each
// column in aDireita. Row alignment is set separately wherever rows are added.
QTreeWidget* CriarLista(QWidget* pai, const char* nome, const QStringList& titulos, std::initializer_list<int> larguras,
                        std::initializer_list<int> aDireita) {
    auto* lista = new QTreeWidget(pai);
    lista->setObjectName(nome);
    PrepararListaRelatorio(lista, titulos, larguras);
    for (const int coluna : aDireita) {
        lista->headerItem()->setTextAlignment(coluna, Qt::AlignRight | Qt::AlignVCenter);
    }
    return lista;
}

} // namespace

// The send run leaves every file it writes in the temporary folder: the file dialog starts there.
TFVisualizarArquivoLE::TFVisualizarArquivoLE(QWidget* pai) : TFModelPrincipal(pai), pasta_(PastaTemporaria()) {
    setObjectName("FVisualizarArquivoLE");
    setWindowTitle("Módulo - Listagem de Exportação");
    // Of the inherited buttons, only botao1 stays visible, and it opens files.
    for (TImagem* botao : {botao0, botao2, botao3, botao4, botao5, botao6, botao7, botao8}) {
        botao->hide();
    }
    connect(botao1, &TImagem::Clicado, this, &TFVisualizarArquivoLE::botao1Click);

    auto* conteudo = new QVBoxLayout(Panel3);
    conteudo->setContentsMargins(8, 6, 8, 6);
    conteudo->setSpacing(6);

    gbArquivo = new QGroupBox(" Arquivo ", Panel3);
    gbArquivo->setObjectName("gbArquivo");
    auto* linhaArquivo = new QHBoxLayout(gbArquivo);
    cmbArquivo = new QComboBox(gbArquivo);
    cmbArquivo->setObjectName("cmbArquivo");
    cmbArquivo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    linhaArquivo->addWidget(cmbArquivo, 1);
    // The button stays disabled until AbrirArquivos opens at least one file.
    btnImportar = CriarBotaoTexto("&Importar para a Listagem", gbArquivo, "btnImportar", {0, 0, 200, 26});
    btnImportar->setMinimumWidth(200);
    btnImportar->setEnabled(false);
    linhaArquivo->addWidget(btnImportar);
    conteudo->addWidget(gbArquivo);

    gbEmpresa = new QGroupBox(" Informações do Arquivo ", Panel3);
    gbEmpresa->setObjectName("gbEmpresa");
    auto* grade = new QGridLayout(gbEmpresa);
    // Puts a label and a text field side by side on the grid and returns the field. Each pair
    // takes two columns, so the fields land in columns 1 and 3.
    const auto campo = [&](const char* rotulo, const char* nomeRotulo, const char* nome, int linha, int coluna) {
        grade->addWidget(CriarRotulo(rotulo, gbEmpresa, nomeRotulo, {}), linha, coluna);
        QLineEdit* texto = CriarTextoEstatico(gbEmpresa, nome, {});
        grade->addWidget(texto, linha, coluna + 1);
        return texto;
    };
    staInscVlt = campo("Insc. Veltran", "Label1", "staInscVlt", 0, 0);
    staRazSoc = campo("Razão Social", "Label2", "staRazSoc", 0, 2);
    staGeracao = campo("Gerado em", "Label3", "staGeracao", 1, 0);
    staConteudo = campo("Conteúdo", "Label4", "staConteudo", 1, 2);
    // Spare width goes to the field columns only, three parts to the right field for each part to
    // the left one.
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 3);
    conteudo->addWidget(gbEmpresa);

    pgctrlArquivo = new QTabWidget(Panel3);
    pgctrlArquivo->setObjectName("pgctrlArquivo");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    pgctrlArquivo->addTab(TabSheet1, "Produtos e Insumos");
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    pgctrlArquivo->addTab(TabSheet2, "Importação");
    conteudo->addWidget(pgctrlArquivo, 1);

    // Products, inputs and the specification share one vertical splitter, dividing its height
    // 2:3:1 by the stretch factors set below.
    auto* divisao = new QSplitter(Qt::Vertical, TabSheet1);
    divisao->setObjectName("splDivisao");
    // The right-aligned columns are the numeric ones: product code, input count and line.
    lvwProdutos = CriarLista(divisao, "lvwProdutos",
                             {"Cód. KORVEX", "Cod. Prod. Vlt", "Tipo", "NCM", "Unidade", "Modelo do Produto",
                              "Cen.Custo", "Cód.Mod.Emp", "Insumos", "Linha"},
                             {90, 90, 50, 80, 60, 330, 90, 170, 60, 60}, {ColCodProd, ColInsumos, ColLinhaProd});
    lvwInsumos = CriarLista(divisao, "lvwInsumos",
                            {"Cód. Insumo", "Tipo", "NCM", "Item", "Descrição do Insumo", "Coef. Técnico", "Unidade",
                             "Part Number", "Esp. Técnica", "Linha"},
                            {80, 90, 80, 50, 280, 120, 60, 150, 230, 50}, {ColCodIns, ColCoeficiente, ColLinhaIns});
    auto* painelEspecificacao = new QWidget(divisao);
    auto* especificacao = new QVBoxLayout(painelEspecificacao);
    especificacao->setContentsMargins(0, 0, 0, 0);
    especificacao->addWidget(CriarRotulo("Especificação Técnica", painelEspecificacao, "Label5", {}));
    mmEspecTec = new QPlainTextEdit(painelEspecificacao);
    mmEspecTec->setObjectName("mmEspecTec");
    mmEspecTec->setReadOnly(true);
    especificacao->addWidget(mmEspecTec);
    divisao->setStretchFactor(0, 2);
    divisao->setStretchFactor(1, 3);
    divisao->setStretchFactor(2, 1);
    auto* pagina1 = new QVBoxLayout(TabSheet1);
    pagina1->setContentsMargins(2, 2, 2, 2);
    pagina1->addWidget(divisao);

    mmImportacao = new QPlainTextEdit(TabSheet2);
    mmImportacao->setObjectName("mmImportacao");
    mmImportacao->setReadOnly(true);
    auto* pagina2 = new QVBoxLayout(TabSheet2);
    pagina2->setContentsMargins(2, 2, 2, 2);
    pagina2->addWidget(mmImportacao);

    auto* faixa = new QHBoxLayout(Panel2);
    faixa->setContentsMargins(10, 0, 10, 0);
    staSituacao = new QLabel("Abra um ou mais arquivos LE com o botão Abrir.", Panel2);
    staSituacao->setObjectName("staSituacao");
    QPalette branco = staSituacao->palette();
    branco.setColor(QPalette::WindowText, Qt::white);
    staSituacao->setPalette(branco);
    faixa->addWidget(staSituacao);

    // The handlers are connected only after every widget exists, since each handler touches
    // several of them.
    connect(cmbArquivo, &QComboBox::currentIndexChanged, this, &TFVisualizarArquivoLE::cmbArquivoChange);
    connect(lvwProdutos, &QTreeWidget::currentItemChanged, this, &TFVisualizarArquivoLE::lvwProdutosChange);
    connect(lvwInsumos, &QTreeWidget::currentItemChanged, this, &TFVisualizarArquivoLE::lvwInsumosChange);
    connect(btnImportar, &QPushButton::clicked, this, &TFVisualizarArquivoLE::btnImportarClick);
}

TFVisualizarArquivoLE::~TFVisualizarArquivoLE() = default;

// The window is owned here and destroyed when exec returns. If the file fails, the error box
// appears first and the viewer then opens empty.
void TFVisualizarArquivoLE::Exibir(const std::string& caminho) {
    auto janela = std::make_unique<TFVisualizarArquivoLE>(QApplication::activeWindow());
    janela->AbrirArquivos({caminho});
    janela->exec();
}

void TFVisualizarArquivoLE::FormShow() {
    // The viewer, with its frame, fills the screen's work area.
    if (const QScreen* tela = screen()) {
        // The frame is subtracted from the work area, so the window plus its frame fills the area
        // exactly. Before a native window exists, no frame is taken off.
        const QMargins moldura = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        const QRect area = tela->availableGeometry();
        setFixedSize(area.marginsRemoved(moldura).size());
        move(area.topLeft());
    }
    TFModelPrincipal::FormShow();
    LTitJan->setText("Visualizar Arquivo LE");
}

int TFVisualizarArquivoLE::AbrirArquivos(const std::vector<std::string>& caminhos) {
    std::vector<TArquivoLE> abertos;
    std::vector<TFalhaArquivoLE> falhas;
    // Valid files are collected apart, and the faults of every invalid file go into one list, so a
    // single box reports them all.
    for (const std::string& caminho : caminhos) {
        TArquivoLE arquivo = ConferirArquivoLE(caminho);
        if (arquivo.Valido()) {
            abertos.push_back(std::move(arquivo));
        } else {
            falhas.insert(falhas.end(), arquivo.falhas.begin(), arquivo.falhas.end());
        }
    }
    if (!falhas.empty()) {
        // The lead sentence is singular only when exactly one path was given, even if several
        // failed.
        CaixaErro("Erro", (caminhos.size() == 1 ? "O arquivo não pode ser lido como um arquivo da listagem de "
                                                  "exportação (LE):\n"
                                                : "Estes arquivos não podem ser lidos como arquivos da listagem de "
                                                  "exportação (LE):\n") +
                              ListaDeFalhas(falhas));
    }
    // When nothing opens, the files already open stay as they were, along with their reader and
    // lists.
    if (abertos.empty()) {
        return 0;
    }
    // stable_sort keeps the given order among files that MaisNovoLE ranks as equal. The first file
    // after sorting is the one shown and sets the folder for the next dialog.
    std::stable_sort(abertos.begin(), abertos.end(), MaisNovoLE);
    pasta_ = std::filesystem::path(abertos.front().caminho).parent_path().string();
    leitor_.reset(); // it reads one of the files it would outlive
    arquivos_ = std::move(abertos);
    mmImportacao->clear();
    pgctrlArquivo->setCurrentWidget(TabSheet1);
    // The combo's signals are blocked while it is refilled, so clear and addItem do not call
    // MostrarArquivo on every change. MostrarArquivo is called once, below.
    const QSignalBlocker bloqueio(cmbArquivo);
    cmbArquivo->clear();
    for (const TArquivoLE& a : arquivos_) {
        cmbArquivo->addItem(Q8(a.caminho));
    }
    cmbArquivo->setCurrentIndex(0);
    MostrarArquivo();
    btnImportar->setEnabled(true);
    staSituacao->setText(arquivos_.size() == 1
                             ? QStringLiteral("Importar traz para a listagem os produtos e insumos do arquivo.")
                             : QStringLiteral("%1 arquivos abertos: Importar traz para a listagem os produtos e "
                                              "insumos de todos eles (o de cada produto vem do mais novo).")
                                   .arg(arquivos_.size()));
    return static_cast<int>(arquivos_.size());
}

void TFVisualizarArquivoLE::botao1Click() {
    std::string caminho = pasta_;
    std::vector<std::string> caminhos;
    // The dialog starts in pasta_, and files are opened only when the user chose some.
    if (EscolherArquivos(dlgArquivo, caminho, caminhos)) {
        AbrirArquivos(caminhos);
    }
}

void TFVisualizarArquivoLE::cmbArquivoChange(int) {
    MostrarArquivo();
}

// The lists are cleared and the reader dropped first, so leitor_ never serves a file other than
// the one shown. An index out of range, such as -1 for an empty combo, also clears the header
// fields and leaves leitor_ empty.
void TFVisualizarArquivoLE::MostrarArquivo() {
    lvwInsumos->clear();
    mmEspecTec->clear();
    lvwProdutos->clear();
    leitor_.reset();
    const int indice = cmbArquivo->currentIndex();
    if (indice < 0 || indice >= static_cast<int>(arquivos_.size())) {
        for (QLineEdit* texto : {staInscVlt, staRazSoc, staGeracao, staConteudo}) {
            texto->clear();
        }
        return;
    }
    const TArquivoLE& a = arquivos_[static_cast<size_t>(indice)];
    leitor_ = std::make_unique<TLeitorArquivoLE>(a);
    staInscVlt->setText(Q8(a.inscricao));
    // The company name is looked up only when the file has a registration. If the lookup gives
    // empty text, the placeholder shows and marks the company as unregistered.
    staRazSoc->setText(a.inscricao.empty() ? QString() : Q8(RazaoSocialEmpresa(a.inscricao)));
    staRazSoc->setPlaceholderText(a.inscricao.empty() ? QString() : "(empresa não cadastrada)");
    staGeracao->setText(a.doNome ? Q8(a.doNome->momento.Texto()) : "(o nome do arquivo não traz o momento da geração)");
    staConteudo->setText(Q8(ProdutosEInsumosLE(static_cast<int64_t>(a.produtos.size()), a.insumos)));
    // Rows are gathered first and added in one call. Each row's position matches the product's
    // index in a.produtos, which lvwProdutosChange uses to find the product.
    QList<QTreeWidgetItem*> linhas;
    for (const TProdutoArquivoLE& p : a.produtos) {
        const ProdutoListagem& v = p.produto;
        linhas << new QTreeWidgetItem(QStringList{Numero(v.exp_codprod), Q8(v.exp_codprodvlt), Q8(v.exp_tipoprodvlt),
                                                  Q8(v.exp_ncmprod), Q8(v.codunid), Q8(v.exp_modprod), Q8(v.cus_codigo),
                                                  Q8(v.mod_codemp), Numero(p.insumos), Numero(p.linha)});
        for (const int coluna : {ColCodProd, ColInsumos, ColLinhaProd}) {
            linhas.back()->setTextAlignment(coluna, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    lvwProdutos->addTopLevelItems(linhas);
    if (!linhas.isEmpty()) {
        // Setting the current item fires lvwProdutosChange, which fills the inputs of the first
        // product.
        lvwProdutos->setCurrentItem(linhas.front());
    }
}

void TFVisualizarArquivoLE::lvwProdutosChange() {
    lvwInsumos->clear();
    mmEspecTec->clear();
    QTreeWidgetItem* atual = lvwProdutos->currentItem();
    if (!atual || !leitor_) {
        return;
    }
    // The row's top-level index is used as the product's index in the reader, so the rows must
    // stay in the order MostrarArquivo added them.
    const auto indice = static_cast<size_t>(lvwProdutos->indexOfTopLevelItem(atual));
    QList<QTreeWidgetItem*> linhas;
    try {
        leitor_->LerInsumos(indice, [&linhas](int linha, const InsumoListagem& i) {
            auto* item = new QTreeWidgetItem(QStringList{Numero(i.exp_codins), Q8(NomeTipoInsumoLE(i.exp_tipoins)),
                                                         Q8(i.exp_ncmins), Q8(i.exp_detinsvlt), Q8(i.exp_descins),
                                                         Q8(CoeficienteLE(i.exp_coeftec)), Q8(i.codunid),
                                                         Q8(i.ins_codemp), Q8(i.exp_espetec), Numero(linha)});
            for (const int coluna : {ColCodIns, ColCoeficiente, ColLinhaIns}) {
                item->setTextAlignment(coluna, Qt::AlignRight | Qt::AlignVCenter);
            }
            linhas << item;
        });
    } catch (const std::exception& erro) {
        // Rows built before the failure are deleted and none is shown, so the list never holds
        // only part of a product's inputs.
        qDeleteAll(linhas);
        CaixaErro("Erro", erro.what());
        return;
    }
    lvwInsumos->addTopLevelItems(linhas);
    if (!linhas.isEmpty()) {
        lvwInsumos->setCurrentItem(linhas.front());
    }
}

void TFVisualizarArquivoLE::lvwInsumosChange() {
    const QTreeWidgetItem* atual = lvwInsumos->currentItem();
    // The specification is read back from the selected row's cell, not from the file again.
    mmEspecTec->setPlainText(atual ? atual->text(ColEspecificacao) : QString());
}

void TFVisualizarArquivoLE::btnImportarClick() {
    if (arquivos_.empty()) {
        CaixaInformacao("Aviso", "Abra um arquivo LE antes de importar.");
        return;
    }
    std::vector<std::string> caminhos;
    // The import receives only the paths, in the order held here, newest first.
    for (const TArquivoLE& a : arquivos_) {
        caminhos.push_back(a.caminho);
    }
    // The splash is owned here and runs modally. Its result is read before it is destroyed at the
    // end of the method.
    auto splash = std::make_unique<TFSplashImportArquivoLE>(caminhos, this);
    splash->exec();
    MostrarResultado(splash->Resultado());
    // The company may have just been created.
    MostrarArquivo();
}

// A cancelled import leaves the import tab and its text untouched. Every other outcome replaces
// the text and brings that tab forward.
void TFVisualizarArquivoLE::MostrarResultado(const TResultadoImportacaoLE& resultado) {
    QStringList linhas;
    switch (resultado.situacao) {
    case TSituacaoImportacaoLE::Cancelada:
        return;
    case TSituacaoImportacaoLE::Concluida:
        linhas << Q8("Importação concluída: " + ProdutosEInsumosLE(resultado.produtos, resultado.insumos) +
                     " gravados na listagem da empresa " + resultado.inscricao + ".");
        // One line per file, listing the codes of the products it supplied as ranges. In brackets
        // come the codes of its products that were taken from a newer file instead.
        for (const TFornecimentoLE& f : resultado.fornecimentos) {
            QString linha = Q8(f.arquivo) + ": " +
                            (f.produtos.empty() ? QStringLiteral("nenhum produto")
                                                : QStringLiteral("produtos ") + Q8(FaixasDeCodigos(f.produtos)));
            if (!f.substituidos.empty()) {
                linha +=
                    QStringLiteral(" (vieram de um arquivo mais novo: ") + Q8(FaixasDeCodigos(f.substituidos)) + ")";
            }
            linhas << linha;
        }
        break;
    case TSituacaoImportacaoLE::Recusada:
        // The noun follows the count: 1 falha, 2 falhas.
        linhas << QStringLiteral("Importação recusada: nada foi gravado. %1 %2:")
                      .arg(resultado.falhas.size())
                      .arg(resultado.falhas.size() == 1 ? "falha" : "falhas");
        for (const TFalhaArquivoLE& falha : resultado.falhas) {
            linhas << Q8(falha.Texto());
        }
        break;
    case TSituacaoImportacaoLE::Falhou:
        // The import's own message follows on a separate line.
        linhas << QStringLiteral("Importação não realizada: nada foi gravado.") << Q8(resultado.mensagem);
        break;
    }
    mmImportacao->setPlainText(linhas.join('\n'));
    pgctrlArquivo->setCurrentWidget(TabSheet2);
}
