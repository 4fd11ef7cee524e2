// The send wizard and its progress window driven for real on the offscreen platform,
// over the demonstration database and a pyftpdlib server on 127.0.0.1: the company typed
// or looked up, products listed and ticked, the file sent or only generated, each
// validation, a refused login and a product deleted after it was listed.

#include "apoio/AmbienteTeste.h"
#include "apoio/Controles.h"
#include "apoio/JanelaModal.h"
#include "apoio/JanelasAssistente.h"
#include "apoio/ServidorFTP.h"
#include "app/UJanelas.h"
#include "comum/CaixasRoteiro.h"
#include "comum/Plataforma.h"
#include "comum/clsPastas.h"
#include "dados/BancoDados.h"
#include "dados/DatConn.h"
#include "dados/SQLListas.h"
#include "envio/UAssisEnvioLE.h"
#include "envio/USplashEnvioLE.h"
#include "ui/UControles.h"
#include "ui/UMenu.h"
#include "ui/UPesquisaGerador.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Registration and company name of the demonstration company that most tests list and send; kRazao
// is the name the read-only box shows for it.
const char* const kEmpresa = "200123456";
const char* const kRazao = "ELETRÔNICA AMAZÔNIA INDÚSTRIA E COMÉRCIO LTDA";
// Expected message boxes as type, title and text, compared whole against what the recorder saw.
const CaixaMostrada kInformeEmpresa{TipoCaixa::Informacao, "Aviso", "Informe a Empresa."};
const CaixaMostrada kSemCaminho{TipoCaixa::Erro, "Erro",
                                "Erro no Caminho de Destino! A Listagem DEVE TER algum diretório de destino."};
const CaixaMostrada kNenhumItem{TipoCaixa::Erro, "Erro", "Erro no Envio! Nenhum Item foi selecionado."};
const CaixaMostrada kSucesso{TipoCaixa::Informacao, "Informação", "Operação realizada com sucesso!"};

// The message boxes, and what the progress window showed when each one came up.
class CaixasDoEnvio : public CaixasRoteiro {
public:
    // Snapshot of the progress window: its log lines, and its progress bar maximum and value. The
    // -1 defaults remain when no progress window was open.
    struct Quadro {
        QStringList log;
        int maximo = -1;
        int posicao = -1;
    };
    std::vector<Quadro> quadros;

    // Takes the snapshot before passing the box on to the base class, so each entry in quadros
    // lines up with the box shown at the same index.
    int Mostrar(TipoCaixa tipo, const std::string& titulo, const std::string& texto) override {
        Quadro quadro;
        if (auto* splash = JanelaAberta<TFSplashEnvioLE>()) {
            quadro = {splash->mmLog->toPlainText().split('\n'), splash->pbProgress->maximum(),
                      splash->pbProgress->value()};
        }
        quadros.push_back(quadro);
        return CaixasRoteiro::Mostrar(tipo, titulo, texto);
    }
};

// Reads a whole file as raw bytes, so the local file and the server's copy can be compared
// exactly.
std::string LerBytes(const fs::path& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(arquivo), {}};
}

// The LE files of a folder.
std::vector<fs::path> ArquivosLE(const fs::path& pasta) {
    std::vector<fs::path> arquivos;
    for (const auto& entrada : fs::directory_iterator(pasta)) {
        // Only names starting with LE count, so any other file in the folder is ignored.
        if (entrada.path().filename().string().starts_with("LE")) {
            arquivos.push_back(entrada.path());
        }
    }
    return arquivos;
}

// The first field of each product line ("P" lines) of a listing file, in file order.
QStringList LinhasDeProduto(const std::string& bytes) {
    QStringList linhas;
    // The file is read as Latin-1 and split on CRLF, and every line starting with P is kept whole.
    for (const QString& linha : QString::fromLatin1(bytes).split("\r\n")) {
        if (linha.startsWith('P')) {
            linhas << linha;
        }
    }
    return linhas;
}

} // namespace

// Qt Test class. initTestCase builds the demonstration database, connects the shared data module
// and starts the FTP server. init and cleanup give each test a fresh wizard, a fresh message-box
// recorder and an empty temporary folder.
class TstAssisEnvioLE : public QObject {
    Q_OBJECT

    std::unique_ptr<AmbienteTeste> ambiente_;
    std::unique_ptr<ServidorFTP> servidor_;
    std::unique_ptr<CaixasDoEnvio> caixas_;
    std::unique_ptr<TFAssisEnvioLE> janela_;

    // Finds a named child of the given window and aborts the whole run with qFatal if it is
    // missing, so a renamed control fails at once instead of being dereferenced as null.
    template <typename T = QWidget> T* Controle(QWidget* janela, const char* nome) {
        T* controle = janela->findChild<T*>(nome);
        if (!controle) {
            qFatal("controle %s não encontrado", nome);
        }
        return controle;
    }
    template <typename T = QWidget> T* Controle(const char* nome) { return Controle<T>(janela_.get(), nome); }
    QTreeWidget* Lista(QWidget* janela) { return Controle<QTreeWidget>(janela, "lvwProd"); }
    void Clicar(QWidget* janela, const char* nome) { QTest::mouseClick(Controle(janela, nome), Qt::LeftButton); }
    // Clicks the control named botao5, the button the tests use to fill the product list.
    void Localizar(QWidget* janela) { QTest::mouseClick(Controle(janela, "botao5"), Qt::LeftButton); }
    // The radio buttons of the action group are named rdgFiltro0, rdgFiltro1 and so on, and n
    // picks one.
    QRadioButton* Item(QWidget* janela, int n) {
        return Controle<QRadioButton>(janela, qPrintable(QStringLiteral("rdgFiltro%1").arg(n)));
    }
    // Types the registration, lists its products and ticks the given rows with the mouse.
    void ListarEMarcar(QWidget* janela, const QString& inscricao, std::initializer_list<int> linhas) {
        // Typing only fills in the company name; the list is filled by Localizar. Each tick is a
        // real click on the row's check box, the same as a user's.
        Digitar(Controle(janela, "edtInscVlt"), inscricao);
        Localizar(janela);
        for (int linha : linhas) {
            ClicarCaixaDaLinha(Lista(janela), Lista(janela)->topLevelItem(linha));
        }
    }
    fs::path Temporaria() const { return PastaTemporaria(); }

private slots:
    void initTestCase() {
        // Builds the environment, then loads the demonstration data by running the admin tool with
        // demo; the tool must exit with 0 before anything connects.
        ambiente_ = std::make_unique<AmbienteTeste>(AmbienteTeste::Opcoes{false, false});
        std::string saida;
        QCOMPARE(ExecutarAdmin(ambiente_->Raiz(), "demo", saida), 0);
        dm_DatConn = std::make_unique<Tdm_DatConn>();
        QVERIFY(dm_DatConn->Conectar());
        servidor_ = std::make_unique<ServidorFTP>();
        // The wizard reads the FTP server address from this environment variable, so every send
        // goes to the local server unless a test points it elsewhere.
        setenv("KORVEX_FTP_SERVIDOR", servidor_->Endereco().c_str(), 1);
        // A short double-click interval, so that the waits after each page change stay short.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(150);
    }

    void cleanupTestCase() {
        // Teardown runs in reverse order of setup: the variable first, then the server, the data
        // module and finally the environment that holds the database.
        unsetenv("KORVEX_FTP_SERVIDOR");
        servidor_.reset();
        dm_DatConn.reset();
        ambiente_.reset();
    }

    void init() {
        caixas_ = std::make_unique<CaixasDoEnvio>();
        // Wiping and recreating the temporary folder means ArquivosLE and is_empty see only what
        // the current test wrote.
        fs::remove_all(Temporaria());
        fs::create_directories(Temporaria());
        janela_ = std::make_unique<TFAssisEnvioLE>();
        janela_->show();
        // Waits until the window is actually exposed, so the clicks that follow reach it.
        QVERIFY(QTest::qWaitForWindowExposed(janela_.get()));
    }

    void cleanup() {
        // ConferirJanelasEsperadas runs while the wizard still exists; the wizard is then released
        // before the box recorder.
        ConferirJanelasEsperadas();
        janela_.reset();
        caixas_.reset();
    }

    // Tours both pages without sending. Only buttons 5 and 9 of the ten are visible, focus starts
    // in the registration box and the list has seven columns with the last hidden. The folder
    // button is enabled only while "only generate" is chosen.
    void paginasEControles() {
        QCOMPARE(janela_->windowTitle(), "Módulo - Listagem de Exportação");
        QCOMPARE(janela_->size(), QSize(621, 522));
        QCOMPARE(Controle<QLabel>("LTitJan")->text(), "Envio da Listagem de Exportação");
        for (int n = 0; n < 10; ++n) {
            QCOMPARE(janela_->Botao(n)->isVisible(), n == 5 || n == 9);
        }
        QCOMPARE(Controle<QLabel>("imgLateral")->width(), 217);
        auto* paginas = Controle<QStackedWidget>("pgCtrlEnvioLE");
        QCOMPARE(paginas->currentWidget(), Controle("TabSheet1"));
        QCOMPARE(janela_->focusWidget(), Controle("edtInscVlt"));
        QCOMPARE(Controle<QLabel>("lbPassos")->text(), "Passos: 1 de 2");
        QVERIFY(Controle<QLabel>("lbPassos")->font().italic());
        QCOMPARE(Controle<QGroupBox>("GroupBox1")->title(), "Empresa");
        QCOMPARE(Controle<QLabel>("Label6")->text(), "Insc. Veltran");
        QCOMPARE(Controle<QLabel>("Label2")->text(), "Empresa");
        QCOMPARE(Controle<QLabel>("Label1")->text(), "Selecione as Listagens a serem enviadas");
        QCOMPARE(Controle<QLineEdit>("edtInscVlt")->maxLength(), 9);
        // The box is plain text, but a character that Windows-1252 cannot hold stays out.
        Digitar(Controle("edtInscVlt"), QString::fromUtf8("é\u0142€"));
        // Of the three characters typed, only the middle one is refused.
        QCOMPARE(Controle<QLineEdit>("edtInscVlt")->text(), QString::fromUtf8("é€"));
        Controle<QLineEdit>("edtInscVlt")->clear();
        QCOMPARE(Controle("SpeedButton1")->toolTip(), "Buscar Inscrição Veltran");
        auto* razao = Controle<QLineEdit>("staRazSoc");
        QVERIFY(razao->isReadOnly());
        QCOMPARE(razao->palette().color(QPalette::Base), QColor(224, 224, 224));

        auto* lista = Lista(janela_.get());
        const QStringList colunas{"Cod.Prod.Vlt.", "Cod. NCM", "Descrição do Produto", "Tipo",
                                  "Modelo",        "Unidade",  "exp_codprod"};
        // Widths of the six visible columns; the hidden seventh column is not checked.
        const int larguras[] = {90, 100, 300, 100, 250, 80};
        QCOMPARE(lista->columnCount(), 7);
        for (int c = 0; c < 7; ++c) {
            QCOMPARE(lista->headerItem()->text(c), colunas[c]);
            QCOMPARE(lista->isColumnHidden(c), c == 6);
            if (c < 6) {
                QCOMPARE(lista->columnWidth(c), larguras[c]);
            }
        }
        QCOMPARE(lista->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(lista->selectionBehavior(), QAbstractItemView::SelectRows);
        Capturar("envio_pagina1_vazia");

        // Avançar moves to page 2 with no validation, even when nothing has been listed.
        TrocarPagina(Controle(janela_.get(), "btAvancar"));
        QCOMPARE(paginas->currentWidget(), Controle("TabSheet2"));
        QCOMPARE(Controle<QLabel>("Label3")->text(), "Passos: 2 de 2");
        QCOMPARE(Controle<QGroupBox>("rdgFiltro")->title(), "O que desejas fazer agora ?");
        QCOMPARE(Item(janela_.get(), 0)->text(), "Enviar os arquivos.");
        QCOMPARE(Item(janela_.get(), 1)->text(), "Não quero enviar. Somente gerar os arquivos.");
        QVERIFY(Item(janela_.get(), 0)->isChecked());
        QCOMPARE(Controle<QGroupBox>("gbxCaminho")->title(), "Caminho para salvar os arquivos");
        QVERIFY(Controle<QLineEdit>("staCaminho")->text().isEmpty());
        QCOMPARE(Controle<QPushButton>("btnEnviar")->text(), "&Enviar");
        QCOMPARE(Controle<QPushButton>("btnVoltar")->text(), "&Voltar");
        QVERIFY(!Controle("btnBuscarDir")->isEnabled());
        // Choosing "only generate" enables the folder button, and choosing send disables it again.
        QTest::mouseClick(Item(janela_.get(), 1), Qt::LeftButton);
        QVERIFY(Controle("btnBuscarDir")->isEnabled());
        QTest::mouseClick(Item(janela_.get(), 0), Qt::LeftButton);
        QVERIFY(!Controle("btnBuscarDir")->isEnabled());
        TrocarPagina(Controle(janela_.get(), "btnVoltar"));
        QCOMPARE(paginas->currentWidget(), Controle("TabSheet1"));
        // No step of the tour showed a message box.
        QVERIFY(caixas_->Mostradas().empty());
    }

    // Each row pairs what is typed with the name expected. Eight digits, a letter, an unknown
    // registration or a leading sign all leave the name empty. Ten digits are cut to nine by the
    // box's length and match the registered company, and the apostrophe row checks that a quoted
    // name is found.
    void inscricaoMostraAEmpresa_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("razao");
        QTest::newRow("cadastrada") << kEmpresa << kRazao;
        QTest::newRow("com apóstrofo") << "200777888"
                                       << "RELOJOARIA D'ÁGUA DA AMAZÔNIA LTDA";
        QTest::newRow("oito dígitos") << "20012345"
                                      << "";
        QTest::newRow("com letra") << "20012345a"
                                   << "";
        QTest::newRow("não cadastrada") << "999999999"
                                        << "";
        QTest::newRow("sinal") << "+20012345"
                               << "";
        QTest::newRow("dez dígitos cortados em nove") << "2001234567" << kRazao;
    }
    void inscricaoMostraAEmpresa() {
        QFETCH(QString, digitado);
        QFETCH(QString, razao);
        Digitar(Controle("edtInscVlt"), digitado);
        QCOMPARE(Controle<QLineEdit>("staRazSoc")->text(), razao);
    }

    void localizarListaOsProdutosDaEmpresa() {
        // With the box empty, Localizar only warns and lists nothing.
        Localizar(janela_.get());
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kInformeEmpresa});
        QCOMPARE(Lista(janela_.get())->topLevelItemCount(), 0);

        caixas_->Limpar();
        ListarEMarcar(janela_.get(), kEmpresa, {});
        // A separate connection runs the same product query the wizard uses, and each row's seven
        // columns must match it in order.
        TConexao conexao;
        ambiente_->Conectar(conexao);
        TConsulta esperado(&conexao);
        esperado.DefinirSQL(SQLProdutosEmpresa(kEmpresa));
        esperado.Abrir();
        auto* lista = Lista(janela_.get());
        // The demonstration company has five products, all listed unticked.
        QCOMPARE(lista->topLevelItemCount(), 5);
        for (int i = 0; i < lista->topLevelItemCount(); ++i, esperado.Proximo()) {
            QTreeWidgetItem* item = lista->topLevelItem(i);
            int c = 0;
            for (const char* coluna : {"exp_codprodvlt", "exp_ncmprod", "nm_produto_xvm", "prdt_desctipo",
                                       "exp_modprod", "descunid", "exp_codprod"}) {
                QCOMPARE(item->text(c++), QString::fromStdString(esperado.Texto(coluna)));
            }
            QCOMPARE(item->checkState(0), Qt::Unchecked);
        }
        QCOMPARE(lista->topLevelItem(0)->text(0), "0401");
        QCOMPARE(lista->topLevelItem(4)->text(0), "0412");

        // Ticks by mouse and keyboard; several rows may be ticked.
        ClicarCaixaDaLinha(lista, lista->topLevelItem(1));
        ClicarCaixaDaLinha(lista, lista->topLevelItem(3));
        // Marcas gives one character per row, 1 for ticked. Ticking rows 1 and 3 gives 01010, and
        // clicking row 3 again unticks it.
        QCOMPARE(Marcas(lista), "01010");
        ClicarCaixaDaLinha(lista, lista->topLevelItem(3));
        QCOMPARE(Marcas(lista), "01000");
        Capturar("envio_pagina1_lista");

        // Localizar again lists anew, unticked; typing a registration empties the list.
        Localizar(janela_.get());
        QCOMPARE(Marcas(lista), "00000");
        // Deleting a digit changes the registration, which empties the list and the name. With no
        // company shown, Localizar then warns as if the box were empty.
        QTest::keyClick(Controle("edtInscVlt"), Qt::Key_Backspace);
        QCOMPARE(lista->topLevelItemCount(), 0);
        QVERIFY(Controle<QLineEdit>("staRazSoc")->text().isEmpty());
        Localizar(janela_.get());
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kInformeEmpresa});
        QCOMPARE(lista->topLevelItemCount(), 0);
    }

    void pesquisaDeEmpresaEsvaziaALista() {
        ListarEMarcar(janela_.get(), kEmpresa, {0});
        // The handler runs while the lookup is open modally. It searches by registration, picks
        // the single result and double-clicks it, and calls close only if the double-click left
        // the window open.
        QuandoModal([this](QWidget* pesquisa) {
            QVERIFY(qobject_cast<TFPesquisaGerador*>(pesquisa));
            Controle<QComboBox>(pesquisa, "cmbSelItemPesq")->setCurrentIndex(1); // "Insc. Vlt."
            auto* texto = Controle(pesquisa, "edtTextPesq");
            Digitar(texto, "200654321");
            QTest::keyClick(texto, Qt::Key_Return);
            auto* resultado = Controle<QTreeWidget>(pesquisa, "lvwResultPeq");
            QCOMPARE(resultado->topLevelItemCount(), 1);
            const QPoint centro = resultado->visualItemRect(resultado->topLevelItem(0)).center();
            // The single click makes the row current before the double-click chooses it.
            QTest::mouseClick(resultado->viewport(), Qt::LeftButton, {}, centro);
            QTest::mouseDClick(resultado->viewport(), Qt::LeftButton, {}, centro);
            if (pesquisa->isVisible()) {
                pesquisa->close();
            }
        });
        QTest::mouseClick(Controle("SpeedButton1"), Qt::LeftButton);
        QCOMPARE(Controle<QLineEdit>("edtInscVlt")->text(), "200654321");
        QCOMPARE(Controle<QLineEdit>("staRazSoc")->text(), "MOTOS DO NORTE MONTADORA S.A.");
        // Choosing a company by lookup empties the list until Localizar is pressed again; this
        // company has three products.
        QCOMPARE(Lista(janela_.get())->topLevelItemCount(), 0);
        Localizar(janela_.get());
        QCOMPARE(Lista(janela_.get())->topLevelItemCount(), 3);

        // Closing the lookup without choosing changes nothing.
        QuandoModal([](QWidget* pesquisa) { pesquisa->close(); });
        QTest::mouseClick(Controle("SpeedButton1"), Qt::LeftButton);
        QCOMPARE(Controle<QLineEdit>("edtInscVlt")->text(), "200654321");
        QCOMPARE(Lista(janela_.get())->topLevelItemCount(), 3);
        QVERIFY(caixas_->Mostradas().empty());
    }

    void validacoesNaOrdem() {
        QWidget* janela = janela_.get();
        auto* paginas = Controle<QStackedWidget>("pgCtrlEnvioLE");
        // The validations run in this order: company, then folder when only generating, then
        // ticked products. Each click on Enviar shows only the first check that fails.
        TrocarPagina(Controle(janela, "btAvancar"));
        Clicar(janela, "btnEnviar");
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kInformeEmpresa});

        TrocarPagina(Controle(janela, "btnVoltar"));
        ListarEMarcar(janela, kEmpresa, {});
        TrocarPagina(Controle(janela, "btAvancar"));
        // Choosing "only generate" with no folder gives the folder error although nothing is
        // ticked either, so the folder is checked before the items.
        QTest::mouseClick(Item(janela, 1), Qt::LeftButton);
        caixas_->Limpar();
        Clicar(janela, "btnEnviar");
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kSemCaminho});

        // A folder chosen, nothing ticked.
        QTemporaryDir saida;
        // The recorder answers the folder chooser with this path. The chooser was asked once,
        // titled Selecionar Pasta, with two empty values.
        caixas_->ResponderPasta(saida.path().toStdString());
        Clicar(janela, "btnBuscarDir");
        QCOMPARE(caixas_->PastasPedidas(), (std::vector<PastaPedida>{{"Selecionar Pasta", "", ""}}));
        QCOMPARE(Controle<QLineEdit>("staCaminho")->text(), saida.path());
        caixas_->Limpar();
        Clicar(janela, "btnEnviar");
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kNenhumItem});
        QCOMPARE(paginas->currentWidget(), Controle("TabSheet2"));
        QVERIFY(janela->isVisible());

        // Cancelling the chooser empties the folder; sending needs none.
        Clicar(janela, "btnBuscarDir");
        QVERIFY(Controle<QLineEdit>("staCaminho")->text().isEmpty());
        QTest::mouseClick(Item(janela, 0), Qt::LeftButton);
        caixas_->Limpar();
        Clicar(janela, "btnEnviar");
        // Sending ignores the empty folder but still stops at "no items ticked", and no LE file
        // was written.
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kNenhumItem});
        QVERIFY(janela->isVisible());
        QVERIFY(ArquivosLE(Temporaria()).empty());
    }

    // From the menu, as a user: the wizard opens modally, the products go to the agency.
    void enviaPeloMenu() {
        // The fixture's wizard is released so that the wizard found later can only be the one the
        // menu opens.
        janela_.reset();
        RegistrarJanelas();
        TFMenu menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QStringList marcasAoEnviar;
        bool eraOAssistente = false;
        // The wizard is modal, so the menu click blocks. Everything the user does in the wizard
        // runs in this handler, which closes the wizard if the send left it open.
        QuandoModal([&](QWidget* assistente) {
            eraOAssistente = qobject_cast<TFAssisEnvioLE*>(assistente) != nullptr;
            if (eraOAssistente) {
                ListarEMarcar(assistente, kEmpresa, {0, 2, 4});
                marcasAoEnviar << Marcas(Lista(assistente));
                TrocarPagina(Controle(assistente, "btAvancar"));
                Capturar("envio_pagina2");
                bool capturado = false;
                // When the progress window opens, a screenshot is taken the first time its log
                // contains the sending line; capturado limits it to one.
                QuandoAbrir<TFSplashEnvioLE>([&capturado](TFSplashEnvioLE* splash) {
                    connect(splash->mmLog, &QPlainTextEdit::textChanged, splash, [splash, &capturado]() {
                        if (!capturado && splash->mmLog->toPlainText().contains("Enviando arquivo")) {
                            capturado = true;
                            Capturar("envio_progresso");
                        }
                    });
                });
                Clicar(assistente, "btnEnviar");
            }
            if (assistente->isVisible()) {
                assistente->close();
            }
        });
        auto mover = [&menu](QPoint p) { QTest::mouseMove(menu.windowHandle(), p); };
        // The menu window first gets a move and a click at a fixed point. The link label's centre
        // is then mapped into menu coordinates and clicked there, as a user would.
        mover({390, 300});
        QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, {}, {390, 300});
        auto* link = menu.findChild<QLabel*>("Label2");
        QCOMPARE(link->text(), "Envio da Listagem de Exportação");
        const QPoint centro = link->mapTo(&menu, link->rect().center());
        mover(centro);
        QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, {}, centro);

        QVERIFY(eraOAssistente);
        // Rows 0, 2 and 4 ticked read as 10101.
        QCOMPARE(marcasAoEnviar, QStringList{"10101"});
        QVERIFY(!JanelaAberta<TFAssisEnvioLE>());
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kSucesso});
        // The last snapshot was taken when the success box came up, so it holds the finished log
        // and progress. The fifth log line depends on the file size and is checked below against
        // the real byte count.
        const auto& quadro = caixas_->quadros.back();
        QCOMPARE(quadro.log, (QStringList{"Início do Envio da LE.", "Exportando informações dos Produtos e Insumos.",
                                          "Conectando com servidor.", "Iniciando envio do arquivo via FTP.",
                                          quadro.log.value(4), "Transferencia concluída.", "Fim do Envio da LE."}));
        // Three progress steps when sending, against two when only generating.
        QCOMPARE(quadro.maximo, 3);
        QCOMPARE(quadro.posicao, 3);

        const auto arquivos = ArquivosLE(Temporaria());
        QCOMPARE(arquivos.size(), size_t(1));
        const QString nome = QString::fromStdString(arquivos[0].filename().string());
        // The name is LE, the registration, two digits, three capital letters, ten digits and
        // .TXT.
        QVERIFY2(QRegularExpression("^LE200123456\\d\\d[A-Z]{3}\\d{10}\\.TXT$").match(nome).hasMatch(),
                 qPrintable(nome));
        const std::string local = LerBytes(arquivos[0]);
        QCOMPARE(quadro.log.value(4), QStringLiteral("Enviando arquivo de %1 bytes ...").arg(local.size()));
        // The server's folder holds a byte-identical copy under the same name.
        QCOMPARE(LerBytes(servidor_->Pasta() / arquivos[0].filename()), local);
        QVERIFY(local.starts_with("VERSAO 07/11/2018\r\n"));
        // Products 0401 (code 1), 0406 and 0412 in list order; 0412 has no inputs.
        const QStringList produtos = LinhasDeProduto(local);
        // The file has three P lines, one for each ticked product.
        QCOMPARE(produtos.size(), 3);
    }

    void somenteGeraNaPastaEscolhida() {
        QTemporaryDir saida;
        // The server's command count is taken before the run, to show afterwards that only
        // generating never contacts the server.
        const auto comandosAntes = servidor_->Comandos().size();
        QWidget* janela = janela_.get();
        ListarEMarcar(janela, kEmpresa, {4, 1});
        TrocarPagina(Controle(janela, "btAvancar"));
        QTest::mouseClick(Item(janela, 1), Qt::LeftButton);
        caixas_->ResponderPasta(saida.path().toStdString()); // given without the trailing "/"
        Clicar(janela, "btnBuscarDir");
        Clicar(janela, "btnEnviar");

        QVERIFY(!janela->isVisible());
        // The chosen folder is stored with a slash appended.
        QCOMPARE(Pastas->Pasta(), saida.path().toStdString() + "/");
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kSucesso});
        QCOMPARE(caixas_->quadros.back().log,
                 (QStringList{"Início do Envio da LE.", "Exportando informações dos Produtos e Insumos.",
                              "Fim do Envio da LE."}));
        // Two steps, and no connecting or transfer lines in the log.
        QCOMPARE(caixas_->quadros.back().maximo, 2);
        QCOMPARE(servidor_->Comandos().size(), comandosAntes);
        QVERIFY(ArquivosLE(Temporaria()).empty());
        const auto arquivos = ArquivosLE(saida.path().toStdString());
        QCOMPARE(arquivos.size(), size_t(1));
        QCOMPARE(LinhasDeProduto(LerBytes(arquivos[0])).size(), 2);
    }

    void senhaErradaMostraARecusaEGuardaOArquivo() {
        // A local server that expects a different password. The variable points at it only for
        // this send and is restored right after the click.
        ServidorFTP recusa({.senha = "outra"});
        setenv("KORVEX_FTP_SERVIDOR", recusa.Endereco().c_str(), 1);
        QWidget* janela = janela_.get();
        ListarEMarcar(janela, kEmpresa, {3});
        TrocarPagina(Controle(janela, "btAvancar"));
        Clicar(janela, "btnEnviar");
        setenv("KORVEX_FTP_SERVIDOR", servidor_->Endereco().c_str(), 1);

        QVERIFY(!janela->isVisible());
        // Two boxes appear: the FTP refusal in Portuguese, then the general send error.
        QCOMPARE(
            caixas_->Mostradas(),
            (std::vector<CaixaMostrada>{
                {TipoCaixa::Erro, "Erro", "O servidor FTP recusou o usuário ou a senha. [530 Authentication failed.]"},
                {TipoCaixa::Informacao, "Erro",
                 "Erro no Envio do arquivo via FTP! Favor verificar o log de exceções para apurar o erro."}}));
        // The log goes from the connecting line straight to the end line.
        QCOMPARE(caixas_->quadros.back().log,
                 (QStringList{"Início do Envio da LE.", "Exportando informações dos Produtos e Insumos.",
                              "Conectando com servidor.", "Fim do Envio da LE."}));
        const auto arquivos = ArquivosLE(Temporaria());
        QCOMPARE(arquivos.size(), size_t(1));
        QCOMPARE(LinhasDeProduto(LerBytes(arquivos[0])).size(), 1);
        // The file stays in the temporary folder with the one ticked product, and nothing reached
        // the refusing server.
        QVERIFY(!fs::exists(recusa.Pasta() / arquivos[0].filename()));
    }

    // A ticked product deleted after the list was loaded stops the run: one error box, no
    // outcome, and both windows go away.
    void produtoExcluidoDepoisDeListarInformaOErroUmaVez() {
        TConexao conexao;
        ambiente_->Conectar(conexao);
        // Adds a product for the apostrophe company whose model holds an escaped quote; the list
        // must show it unescaped.
        conexao.Executar("INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt, "
                         "exp_tipoprodvlt, exp_modprod) VALUES ('200777888', 1, '1', '39269010', '0405', '001', "
                         "'RELÓGIO D''ÁGUA')");
        QWidget* janela = janela_.get();
        ListarEMarcar(janela, "200777888", {0});
        QCOMPARE(Lista(janela)->topLevelItem(0)->text(4), "RELÓGIO D'ÁGUA");
        // Deleting the product after listing leaves a tick that the generator can no longer find.
        conexao.Executar("DELETE FROM KX_EXPPRODUTO WHERE emp_inscvlt = '200777888'");
        TrocarPagina(Controle(janela, "btAvancar"));
        Clicar(janela, "btnEnviar");

        QVERIFY(!janela->isVisible());
        QVERIFY(!JanelaAberta<TFSplashEnvioLE>());
        QCOMPARE(caixas_->Mostradas(),
                 (std::vector<CaixaMostrada>{
                     {TipoCaixa::Erro, "Erro",
                      "O produto 1 não está mais na listagem da empresa 200777888: foi excluído depois que a lista de "
                      "produtos foi carregada. Localize os produtos novamente e repita o envio."}}));
        // The log ends after the export line, before any connection.
        QCOMPARE(caixas_->quadros.back().log,
                 (QStringList{"Início do Envio da LE.", "Exportando informações dos Produtos e Insumos."}));
        // The file cut short by the error is not left behind.
        QVERIFY(fs::is_empty(Temporaria()));
    }

    // A double-click on Avançar: its second click lands where Enviar now stands and must not
    // send. Nor does the second click on Voltar reach page 1.
    void duploCliqueNaoChegaAPaginaMostrada() {
        QWidget* janela = janela_.get();
        auto* paginas = Controle<QStackedWidget>("pgCtrlEnvioLE");
        ListarEMarcar(janela, kEmpresa, {0});
        const auto comandosAntes = servidor_->Comandos().size();

        // An unchanged server command count, no progress window, no boxes and an empty folder
        // together show that no send started.
        DuploCliqueNaJanela(Controle("btAvancar"));
        QCOMPARE(paginas->currentWidget(), Controle("TabSheet2"));
        QVERIFY(janela->isVisible());
        QVERIFY(!JanelaAberta<TFSplashEnvioLE>());
        QVERIFY(caixas_->Mostradas().empty());
        QVERIFY(fs::is_empty(Temporaria()));
        QCOMPARE(servidor_->Comandos().size(), comandosAntes);
        Capturar("envio_duplo_clique_avancar");

        // ContaCliques counts the clicks that reach page 1; the second click on Voltar must not
        // add any.
        ContaCliques pagina1(Controle("TabSheet1"));
        // Waiting past the double-click interval keeps the next double-click from joining the
        // previous clicks.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        DuploCliqueNaJanela(Controle("btnVoltar"));
        QCOMPARE(paginas->currentWidget(), Controle("TabSheet1"));
        QCOMPARE(pagina1.cliques, 0);
        // The earlier tick survives the round trip between pages.
        QCOMPARE(Marcas(Lista(janela)), "10000");
    }

    // Space ticks and unticks the current row, whichever of its cells the user clicked.
    void espacoMarcaALinhaCorrente() {
        ListarEMarcar(janela_.get(), kEmpresa, {});
        auto* lista = Lista(janela_.get());
        // Clicking the NCM cell, away from the check box, still makes the row current.
        const QRect ncm = lista->visualRect(lista->model()->index(2, TListaProdutosLE::ColNCM));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, ncm.center());
        QCOMPARE(lista->currentItem(), lista->topLevelItem(2));
        QTest::keyClick(lista, Qt::Key_Space);
        QCOMPARE(Marcas(lista), "00100");
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Space);
        QCOMPARE(Marcas(lista), "00110");
        Capturar("envio_espaco_marca");
        QTest::keyClick(lista, Qt::Key_Space);
        QCOMPARE(Marcas(lista), "00100");
    }

    // The wizard closes by Sair or the close box only: Escape does nothing on either page.
    void escapeNaoFechaOAssistente() {
        QWidget* janela = janela_.get();
        ListarEMarcar(janela, kEmpresa, {1});
        // Escape is pressed in both the registration box and the list on page 1.
        for (const char* controle : {"edtInscVlt", "lvwProd"}) {
            QTest::keyClick(Controle(controle), Qt::Key_Escape);
            QVERIFY2(janela->isVisible(), controle);
        }
        TrocarPagina(Controle("btAvancar"));
        QTest::keyClick(Controle("btnEnviar"), Qt::Key_Escape);
        QVERIFY(janela->isVisible());
        QCOMPARE(Marcas(Lista(janela)), "01000");
        Capturar("envio_escape_pagina2");
        // Button 9 closes the wizard.
        QTest::mouseClick(janela_->Botao(9), Qt::LeftButton);
        QVERIFY(!janela->isVisible());
    }

    // A key or a paste that leaves the registration as it was (the same registration pasted
    // over it, a character the box refuses) keeps the list and its ticks.
    void teclaQueNaoMudaAInscricaoGuardaALista() {
        QWidget* janela = janela_.get();
        ListarEMarcar(janela, kEmpresa, {1});
        auto* edt = Controle<QLineEdit>("edtInscVlt");
        // Editar puts = before the registration. The = is then selected and an emoji is typed over
        // it, after which the box must hold just the registration and the tick on row 1 must
        // remain.
        Editar(edt, QString("=") + kEmpresa);
        edt->setSelection(0, 1);
        QTest::sendKeyEvent(QTest::Click, edt, Qt::Key_unknown, QString::fromUcs4(U"\U0001F600"), Qt::NoModifier);
        QCOMPARE(edt->text(), kEmpresa);
        QCOMPARE(Marcas(Lista(janela)), "01000");
    }

    // The progress window: its look, the run a second after it is up, no way to close it
    // before the run ends, and it closes itself afterwards.
    void janelaDeProgressoSoFechaAoFimDaExecucao() {
        janela_.reset();
        QTemporaryDir saida;
        // The progress window runs on its own, with the output folder set directly rather than
        // through the wizard.
        NovaPastas().DefinePasta(saida.path().toStdString() + "/");
        TFSplashEnvioLE splash;
        // DefinirEnvio gets the registration, one unticked and one ticked product, and true.
        splash.DefinirEnvio(kEmpresa, {{false, "1"}, {true, "2"}}, true);
        QCOMPARE(splash.windowTitle(), "FSplashEnvioLE");
        QCOMPARE(splash.size(), QSize(363, 225));
        // The title bar has no close button.
        QVERIFY(!(splash.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(Controle<QLabel>(&splash, "Label1")->text(), "Progresso");
        QCOMPARE(Controle<QLabel>(&splash, "Label2")->text(), "Acompanhamento");
        QVERIFY(splash.mmLog->isReadOnly());
        QCOMPARE(splash.tmSplash->interval(), 1000);
        QCOMPARE(Controle(&splash, "pnlCorpo")->geometry(), QRect(0, 0, 363, 225));

        QElapsedTimer relogio;
        relogio.start();
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        // Escape and close() are both ignored while the run has not finished.
        QTest::keyClick(&splash, Qt::Key_Escape);
        splash.close();
        QVERIFY(splash.isVisible());
        QVERIFY(splash.mmLog->toPlainText().isEmpty());
        // The timer starts the run about a second after showing, and the window then closes
        // itself. The elapsed time of at least 900 ms shows it did not start at once.
        QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 5000);
        QVERIFY(relogio.elapsed() >= 900);
        // Three log lines, progress of 1 of 1, and the success box.
        QCOMPARE(splash.mmLog->toPlainText().split('\n').size(), 3);
        QCOMPARE(splash.pbProgress->maximum(), 1);
        QCOMPARE(splash.pbProgress->value(), 1);
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kSucesso});
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstAssisEnvioLE)
#include "tst_assis_envio_le.moc"
