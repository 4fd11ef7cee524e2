// The import wizard and its progress window driven for real on the offscreen platform,
// over the demonstration database: the company typed, one product ticked with the mouse,
// the file chosen, each validation, a valid file imported from the menu, a file whose
// last line is invalid, and the confirmation answered No.

#include "apoio/AmbienteTeste.h"
#include "apoio/EstruturaPropria.h"
#include "apoio/JanelaModal.h"
#include "apoio/JanelasAssistente.h"
#include "apoio/Planilhas.h"
#include "app/UJanelas.h"
#include "comum/CaixasRoteiro.h"
#include "comum/EscolherArquivo.h"
#include "comum/clsPastas.h"
#include "dados/BancoDados.h"
#include "dados/DatConn.h"
#include "importacao/UImportEstruturaPropria.h"
#include "importacao/USplashImportEstruturaPropria.h"
#include "ui/UControles.h"
#include "ui/UMenu.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The registration typed by Listar in every test that lists products. It is nine characters, the
// maxLength checked on edtInscVlt. The same digits appear literally inside kPergunta and in the
// SQL of importaPeloMenu, so a change here must be made in all three places.
const char* const kEmpresa = "200123456";
// Boxes are compared by type, title and text against what CaixasRoteiro records, so each text must
// match exactly, down to the "\r\n" inside kPergunta and the "\n\n" before a bracketed error.
const CaixaMostrada kInformeEmpresa{TipoCaixa::Informacao, "Aviso", "Informe a Empresa."};
const CaixaMostrada kNenhumItem{TipoCaixa::Erro, "Erro", "Erro no Envio! Nenhum Item foi selecionado."};
const CaixaMostrada kSemArquivo{TipoCaixa::Erro, "Erro",
                                "Erro no Caminho de Destino! A Listagem DEVE TER algum diretório de destino."};
// The confirmation asked before anything is read. Tests queue the answer with caixas_->Responder
// before pressing Importar. The bracketed name comes from the demonstration database for kEmpresa.
const CaixaMostrada kPergunta{TipoCaixa::Pergunta, "Informação",
                              "Deseja confirmar a importação dos arquivos de Estrutura Própria \r\nda empresa "
                              "[200123456] - [ELETRÔNICA AMAZÔNIA INDÚSTRIA E COMÉRCIO LTDA]?"};
const CaixaMostrada kSucesso{TipoCaixa::Informacao, "Informação", "Operação realizada com sucesso!"};

// Three valid inputs of types N, R and E.
std::vector<std::string> LinhasValidas() {
    // The order N, R, E matters: importaPeloMenu expects these three inputs to receive the highest
    // existing code plus 1, 2 and 3 in that order, and the log to count "[3] registros". Fields
    // not named in each initializer keep the struct's defaults.
    return {
        MontarLinha(
            {.tipo = "N", .ncm = "39269010", .descricao = "Etiqueta adesiva de identificação", .codEmpresa = "ETQ-01"}),
        MontarLinha({.tipo = "R",
                     .ncm = "73181510",
                     .descricao = "Parafuso de fixação do suporte",
                     .coeficiente = "000000400000000",
                     .especificacao = "Aço zincado M4 x 12"}),
        MontarLinha({.tipo = "E",
                     .ncm = "85423110",
                     .descricao = "Microcontrolador do painel",
                     .especificacao = "Núcleo de 32 bits, 256 kB de memória"})};
}

// The log as the progress window showed it when each box came up.
class CaixasDaImportacao : public CaixasRoteiro {
public:
    // Holds one entry per box, in the order the boxes were shown, so logs[i] goes with
    // Mostradas()[i]. Tests read logs.back(), the log as it stood when the last box came up.
    std::vector<QStringList> logs;
    // Reads the log before delegating, so the scripted answer from CaixasRoteiro is still returned
    // to the window. When no progress window is open, an empty list is pushed, which keeps logs
    // aligned with Mostradas.
    int Mostrar(TipoCaixa tipo, const std::string& titulo, const std::string& texto) override {
        // Null when no progress window is open, as the check on the next line shows.
        auto* splash = JanelaAberta<TFSplashImportEstruturaPropria>();
        logs.push_back(splash ? splash->mmLog->toPlainText().split('\n') : QStringList());
        return CaixasRoteiro::Mostrar(tipo, titulo, texto);
    }
};

} // namespace

// The environment, the demonstration database and conexao_ are created once for the whole run.
// Imports from earlier tests therefore stay in the tables. Each test compares inputs against a
// snapshot taken before its own import, not against absolute counts.
class TstImportEstruturaPropria : public QObject {
    Q_OBJECT

    std::unique_ptr<AmbienteTeste> ambiente_;
    // Recreated in init, so Mostradas, logs and the queued answers start empty in each test.
    std::unique_ptr<CaixasDaImportacao> caixas_;
    std::unique_ptr<EscolhaArquivoRoteiro> arquivos_;
    // The wizard under test. importaPeloMenu and janelaDeProgresso destroy it, and
    // importaUmaPlanilha replaces it mid-test, so cleanup may find it already null.
    std::unique_ptr<TFImportEstruturaPropria> janela_;
    // The temporary folder for the text files and workbooks written by the tests. QTemporaryDir
    // removes it when the test object is destroyed.
    QTemporaryDir pasta_;
    // The test's own connection, used only to read inputs before and after an import. It is opened
    // in initTestCase and closed before dm_DatConn is reset.
    TConexao conexao_;

    // Looks up a descendant by object name. qFatal aborts the whole run rather than failing one
    // test, so a renamed control stops everything, with its name printed.
    template <typename T = QWidget> T* Controle(QWidget* janela, const char* nome) {
        T* controle = janela->findChild<T*>(nome);
        if (!controle) {
            qFatal("controle %s não encontrado", nome);
        }
        return controle;
    }
    // Only valid while janela_ holds a window. Code that drives the wizard opened from the menu
    // passes that window explicitly.
    template <typename T = QWidget> T* Controle(const char* nome) { return Controle<T>(janela_.get(), nome); }
    // The product list. Its hidden seventh column, index 6, is where the tests read the product
    // code used in the database queries.
    QTreeWidget* Lista(QWidget* janela) { return Controle<QTreeWidget>(janela, "lvwProd"); }
    // A real left-button press and release on the widget, at QTest's default position, its centre.
    void Clicar(QWidget* janela, const char* nome) { QTest::mouseClick(Controle(janela, nome), Qt::LeftButton); }
    // Typing the registration and then pressing botao5 fills the list. With an empty registration,
    // botao5 shows kInformeEmpresa instead, as validacoesNaOrdem checks.
    void Listar(QWidget* janela) {
        Digitar(Controle(janela, "edtInscVlt"), kEmpresa);
        QTest::mouseClick(Controle(janela, "botao5"), Qt::LeftButton);
    }
    // Ticks a row with the keyboard: a cell of the row other than the first becomes current
    // and Space ticks the row.
    void MarcarPeloTeclado(QTreeWidget* lista, int linha) {
        // Setting the current item directly, rather than clicking, avoids the mouse rule that
        // unticks the other rows.
        lista->setCurrentItem(lista->topLevelItem(linha), TListaProdutosLE::ColNCM);
        QTest::keyClick(lista, Qt::Key_Space);
    }
    // Chooses the file with the dialog, goes to page 2 and presses Importar.
    void Importar(QWidget* janela, const std::filesystem::path& arquivo) {
        // The file answer is queued before btnBuscarDir is clicked, and each click uses up one
        // answer. The caller must already have queued the confirmation answer, because btnEnviar
        // asks it.
        TrocarPagina(Controle(janela, "btAvancar"));
        arquivos_->ResponderArquivo(arquivo.string());
        Clicar(janela, "btnBuscarDir");
        Clicar(janela, "btnEnviar");
    }
    // Writes the lines as an input file inside pasta_ and returns its path. Repeated calls within
    // one test go through the same helper and folder.
    std::filesystem::path Arquivo(const std::vector<std::string>& linhas) {
        return GravarArquivoEstruturaPropria(pasta_.path().toStdString(), linhas);
    }

private slots:
    void initTestCase() {
        // The environment is built before the database is created and before any connection is
        // opened.
        ambiente_ = std::make_unique<AmbienteTeste>(AmbienteTeste::Opcoes{false, false});
        std::string saida;
        // A non-zero exit code fails the setup, and every test depends on the demonstration
        // products. The tool's output is collected in saida.
        QCOMPARE(ExecutarAdmin(ambiente_->Raiz(), "demo", saida), 0);
        // dm_DatConn is the connection the application windows use. It is created only after the
        // database exists.
        dm_DatConn = std::make_unique<Tdm_DatConn>();
        QVERIFY(dm_DatConn->Conectar());
        ambiente_->Conectar(conexao_);
        // A short double-click interval, so that the waits after each page change stay short.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(150);
    }

    void cleanupTestCase() {
        // Tears down in reverse order of creation: the test connection, then the application one,
        // then the environment.
        conexao_.Fechar();
        dm_DatConn.reset();
        ambiente_.reset();
    }

    void init() {
        // Fresh collaborators for each test. The wizard is shown and exposed before any event is
        // sent, so that the first clicks reach a mapped window.
        caixas_ = std::make_unique<CaixasDaImportacao>();
        arquivos_ = std::make_unique<EscolhaArquivoRoteiro>();
        janela_ = std::make_unique<TFImportEstruturaPropria>();
        janela_->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela_.get()));
    }

    void cleanup() {
        ConferirJanelasEsperadas();
        // The wizard goes first, before the file and box scripts it may still call are destroyed.
        janela_.reset();
        arquivos_.reset();
        caixas_.reset();
    }

    void paginasEControles() {
        QCOMPARE(janela_->windowTitle(), "Módulo - Listagem de Exportação");
        QCOMPARE(janela_->size(), QSize(621, 522));
        QCOMPARE(Controle<QLabel>("LTitJan")->text(), "Importar Arquivos de Estrutura Própria");
        // Of the ten buttons only 5 and 9 are shown. Button 5 is the one Listar presses.
        for (int n = 0; n < 10; ++n) {
            QCOMPARE(janela_->Botao(n)->isVisible(), n == 5 || n == 9);
        }
        QCOMPARE(Controle<QStackedWidget>("pgCtrlEnvioLE")->currentWidget(), Controle("TabSheet1"));
        QCOMPARE(janela_->focusWidget(), Controle("edtInscVlt"));
        QCOMPARE(Controle<QLabel>("Label1")->text(), "Selecione o Produto cujo os insumos serão importados");
        QCOMPARE(Controle<QLineEdit>("edtInscVlt")->maxLength(), 9);
        QCOMPARE(Lista(janela_.get())->columnCount(), 7);
        QVERIFY(Lista(janela_.get())->isColumnHidden(6));
        // The filter radio group is not part of this wizard.
        QVERIFY(!janela_->findChild<QWidget*>("rdgFiltro"));
        Capturar("importacao_pagina1_vazia");

        TrocarPagina(Controle(janela_.get(), "btAvancar"));
        QCOMPARE(Controle<QStackedWidget>("pgCtrlEnvioLE")->currentWidget(), Controle("TabSheet2"));
        QCOMPARE(Controle<QLabel>("Label3")->text(), "Passos: 2 de 2");
        QCOMPARE(Controle<QGroupBox>("gbxCaminho")->title(),
                 "Selecione o arquivos contendo os insumo a serem importados");
        QCOMPARE(Controle<QPushButton>("btnEnviar")->text(), "&Importar");
        QVERIFY(Controle("btnBuscarDir")->isEnabled());
        // Only the first filter pair is checked: the description, then the text, CSV and workbook
        // patterns.
        QCOMPARE(LerFiltro(janela_->dlgCaminho.filtro).front(),
                 (ParFiltro{"Arquivos de Produtos", {"*.txt", "*.csv", "*.xlsx"}}));
        QCOMPARE(Controle<QPushButton>("btnModeloPlanilha")->text(), "&Gerar modelo de planilha...");
        QVERIFY(Controle("btnModeloPlanilha")->isVisible());

        // The file dialog: a chosen file fills the path, a cancelled one keeps it.
        arquivos_->ResponderArquivo("/dados/insumos.txt");
        Clicar(janela_.get(), "btnBuscarDir");
        QCOMPARE(Controle<QLineEdit>("staCaminho")->text(), "/dados/insumos.txt");
        Clicar(janela_.get(), "btnBuscarDir");
        QCOMPARE(Controle<QLineEdit>("staCaminho")->text(), "/dados/insumos.txt");
        // Each click is recorded as a request. The first carries an empty path and the second
        // carries the path then shown. So the dialog opens on the current path, and the cancelled
        // second request left it unchanged.
        QCOMPARE(arquivos_->Pedidos().size(), size_t(2));
        QCOMPARE(arquivos_->Pedidos()[0].caminho, "");
        QCOMPARE(arquivos_->Pedidos()[1].caminho, "/dados/insumos.txt");
        Capturar("importacao_pagina2");
        TrocarPagina(Controle(janela_.get(), "btnVoltar"));
        QCOMPARE(Controle<QStackedWidget>("pgCtrlEnvioLE")->currentWidget(), Controle("TabSheet1"));
        QVERIFY(caixas_->Mostradas().empty());
    }

    // With the mouse at most one product is ticked; the keyboard may tick more.
    void umSoProdutoMarcadoPeloMouse() {
        Listar(janela_.get());
        auto* lista = Lista(janela_.get());
        // Marcas gives one character per row, '1' for ticked. The demonstration data lists five
        // products for kEmpresa.
        QCOMPARE(lista->topLevelItemCount(), 5);
        ClicarCaixaDaLinha(lista, lista->topLevelItem(0));
        QCOMPARE(Marcas(lista), "10000");
        ClicarCaixaDaLinha(lista, lista->topLevelItem(2));
        QCOMPARE(Marcas(lista), "00100");
        ClicarLinha(lista, lista->topLevelItem(3)); // a row that is not ticked: nothing changes
        QCOMPARE(Marcas(lista), "00100");
        MarcarPeloTeclado(lista, 4);
        QCOMPARE(Marcas(lista), "00101");
        ClicarLinha(lista, lista->topLevelItem(4)); // a ticked row: the others go
        QCOMPARE(Marcas(lista), "00001");
        ClicarCaixaDaLinha(lista, lista->topLevelItem(4)); // unticking leaves none
        QCOMPARE(Marcas(lista), "00000");
        // Leaves row 1 ticked, so the screenshot shows a list with one tick.
        ClicarCaixaDaLinha(lista, lista->topLevelItem(1));
        Capturar("importacao_pagina1_lista");

        // Another registration empties the list: the import never goes to a product listed
        // for another company.
        QTest::keyClick(Controle("edtInscVlt"), Qt::Key_Backspace);
        // One Backspace leaves eight digits, and that alone clears both the list and the company
        // name field.
        QCOMPARE(lista->topLevelItemCount(), 0);
        QVERIFY(Controle<QLineEdit>("staRazSoc")->text().isEmpty());
        QVERIFY(caixas_->Mostradas().empty());
    }

    // The second click of a double-click on Avançar lands where Importar now stands: it must not
    // press it (here it would ask for the company); nor does the one on Voltar reach page 1.
    // Escape closes the wizard on neither page.
    void duploCliqueEEscapeNaoAgem() {
        QWidget* janela = janela_.get();
        auto* paginas = Controle<QStackedWidget>("pgCtrlEnvioLE");
        DuploCliqueNaJanela(Controle("btAvancar"));
        QCOMPARE(paginas->currentWidget(), Controle("TabSheet2"));
        QVERIFY(caixas_->Mostradas().empty());
        QTest::keyClick(Controle("btnBuscarDir"), Qt::Key_Escape);
        QVERIFY(janela->isVisible());
        Capturar("importacao_duplo_clique_avancar");

        // Counts any click that reaches page 1's widget while it exists.
        ContaCliques pagina1(Controle("TabSheet1"));
        // Waits 200 ms, the 150 ms interval set in initTestCase plus 50. This keeps the next
        // double-click from being joined to the earlier one on Avançar.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        DuploCliqueNaJanela(Controle("btnVoltar"));
        QCOMPARE(paginas->currentWidget(), Controle("TabSheet1"));
        QCOMPARE(pagina1.cliques, 0);
        QTest::keyClick(Controle("edtInscVlt"), Qt::Key_Escape);
        QVERIFY(janela->isVisible());
        QVERIFY(caixas_->Mostradas().empty());
    }

    void validacoesNaOrdem() {
        QWidget* janela = janela_.get();
        TrocarPagina(Controle(janela, "btAvancar"));
        Clicar(janela, "btnEnviar");
        // The company is checked first: with nothing listed and no file chosen, only
        // kInformeEmpresa appears.
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kInformeEmpresa});
        QTest::mouseClick(Controle(janela, "botao5"), Qt::LeftButton);
        // Pressing botao5 with an empty registration gives the same box, so two are now recorded.
        QCOMPARE(caixas_->Mostradas(), (std::vector<CaixaMostrada>{kInformeEmpresa, kInformeEmpresa}));

        TrocarPagina(Controle(janela, "btnVoltar"));
        Listar(janela);
        TrocarPagina(Controle(janela, "btAvancar"));
        // Clears the recorded boxes, so each comparison covers only the box from its own step.
        caixas_->Limpar();
        Clicar(janela, "btnEnviar");
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kNenhumItem});

        TrocarPagina(Controle(janela, "btnVoltar"));
        // One product is ticked but no file has been chosen, so the third check, the destination
        // path, is the one that fires.
        ClicarCaixaDaLinha(Lista(janela), Lista(janela)->topLevelItem(0));
        TrocarPagina(Controle(janela, "btAvancar"));
        caixas_->Limpar();
        Clicar(janela, "btnEnviar");
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kSemArquivo});
        // A failed validation keeps the wizard open, unlike a confirmed or refused import.
        QVERIFY(janela->isVisible());
    }

    // From the menu, as a user: the inputs of a valid file go to the upper of the ticked
    // products, with consecutive codes after its highest.
    void importaPeloMenu() {
        // Only the wizard opened from the menu should exist. After this reset, cleanup has nothing
        // to destroy.
        janela_.reset();
        RegistrarJanelas();
        auto arquivos = std::make_unique<EscolhaArquivoRoteiro>();
        // Queued before the menu opens. It is used up by the btnBuscarDir click inside the modal
        // callback.
        arquivos->ResponderArquivo(Arquivo(LinhasValidas()).string());
        TFMenu menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        bool eraOAssistente = false;
        std::string codProd, codProdOutro;
        std::vector<std::string> antes, antesOutro;
        // The callback receives the modal window opened from the menu. It drives that window as a
        // user would and closes it if it is still shown, so the menu's click can return.
        QuandoModal([&](QWidget* assistente) {
            eraOAssistente = qobject_cast<TFImportEstruturaPropria*>(assistente) != nullptr;
            if (eraOAssistente) {
                Listar(assistente);
                auto* lista = Lista(assistente);
                // Row 3 is ticked with the mouse and row 1 with the keyboard, so two products are
                // ticked. Row 1 is the upper one and should receive the inputs.
                ClicarCaixaDaLinha(lista, lista->topLevelItem(3));
                MarcarPeloTeclado(lista, 1);
                codProd = lista->topLevelItem(1)->text(6).toStdString();
                codProdOutro = lista->topLevelItem(3)->text(6).toStdString();
                // The snapshots are taken after ticking and before the import, from the test's own
                // connection.
                antes = InsumosDoProduto(conexao_, codProd);
                antesOutro = InsumosDoProduto(conexao_, codProdOutro);
                caixas_->Responder(kBotaoSim);
                // Hooks the progress window when it opens. A screenshot is taken once its log
                // shows the receiving line, while the run is still in progress.
                QuandoAbrir<TFSplashImportEstruturaPropria>([](TFSplashImportEstruturaPropria* splash) {
                    QObject::connect(splash->mmLog, &QPlainTextEdit::textChanged, splash, [splash]() {
                        if (splash->mmLog->toPlainText().contains("Recebendo arquivo")) {
                            Capturar("importacao_progresso");
                        }
                    });
                });
                TrocarPagina(Controle(assistente, "btAvancar"));
                Clicar(assistente, "btnBuscarDir");
                Clicar(assistente, "btnEnviar");
            }
            // A successful import closes the wizard, so close is only needed when the window is
            // still shown, as for any other modal.
            if (assistente->isVisible()) {
                assistente->close();
            }
        });
        auto mover = [&menu](QPoint p) { QTest::mouseMove(menu.windowHandle(), p); };
        mover({390, 300});
        QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, {}, {390, 300});
        auto* link = menu.findChild<QLabel*>("Label1");
        QCOMPARE(link->text(), "Importação Arq. Estrut. Própria");
        // The click is sent to the menu's window handle, so the label's centre is mapped into menu
        // coordinates first.
        const QPoint centro = link->mapTo(&menu, link->rect().center());
        mover(centro);
        QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, {}, centro);

        QVERIFY(eraOAssistente);
        QVERIFY(!JanelaAberta<TFImportEstruturaPropria>());
        // Only the question and the success box appear, and the log is read when the success box
        // came up.
        QCOMPARE(caixas_->Mostradas(), (std::vector<CaixaMostrada>{kPergunta, kSucesso}));
        QCOMPARE(caixas_->logs.back(),
                 (QStringList{"Início da Importação dos arquivos de Estrutura Própria", "",
                              "Recebendo arquivo de insumo - [3] registros", "", "Fim da Importação."}));
        QVERIFY(!antes.empty());
        const auto depois = InsumosDoProduto(conexao_, codProd);
        // Exactly three rows are added, and the old rows come first and are unchanged.
        QCOMPARE(depois.size(), antes.size() + 3);
        QVERIFY(std::equal(antes.begin(), antes.end(), depois.begin()));
        // The lower ticked product keeps its inputs.
        QCOMPARE(InsumosDoProduto(conexao_, codProdOutro), antesOutro);

        // The new rows come after the old ones, with the highest code before the import plus 1, 2 and 3.
        TConsulta q(&conexao_);
        // The rows are ordered by code, so the old inputs come first and the three new ones last.
        q.DefinirSQL("SELECT exp_codins, exp_tipoins, exp_descins FROM KX_EXPINSUMO WHERE emp_inscvlt = '200123456'"
                     " AND exp_codprod = " +
                     codProd + " ORDER BY exp_codins");
        q.Abrir();
        QStringList codigos;
        for (; !q.Fim(); q.Proximo()) {
            codigos << QString::fromStdString(q.Texto("exp_codins") + " " + q.Texto("exp_tipoins") + " " +
                                              q.Texto("exp_descins"));
        }
        // The highest code before the import is the first field of the last old row. For example,
        // with four old rows and index 3 reading "17 N …", maior is 17 and the new rows must be
        // 18, 19 and 20.
        const int maior = codigos.at(int(antes.size()) - 1).section(' ', 0, 0).toInt();
        QCOMPARE(codigos.mid(int(antes.size())),
                 (QStringList{QStringLiteral("%1 N Etiqueta adesiva de identificação").arg(maior + 1),
                              QStringLiteral("%1 R Parafuso de fixação do suporte").arg(maior + 2),
                              QStringLiteral("%1 E Microcontrolador do painel").arg(maior + 3)}));
    }

    void ultimaLinhaInvalidaNaoGuardaNada() {
        auto linhas = LinhasValidas();
        // A fourth line whose type does not exist, after three valid ones.
        linhas.push_back(MontarLinha({.tipo = "X", .ncm = "39269010", .descricao = "Tipo que não existe"}));
        Listar(janela_.get());
        ClicarCaixaDaLinha(Lista(janela_.get()), Lista(janela_.get())->topLevelItem(2));
        const std::string codProd = Lista(janela_.get())->topLevelItem(2)->text(6).toStdString();
        const auto antes = InsumosDoProduto(conexao_, codProd);
        caixas_->Responder(kBotaoSim);
        Importar(janela_.get(), Arquivo(linhas));

        // The wizard is hidden after the error, as after a success.
        QVERIFY(!janela_->isVisible());
        QCOMPARE(caixas_->Mostradas(),
                 (std::vector<CaixaMostrada>{kPergunta,
                                             {TipoCaixa::Erro, "Erro",
                                              "Houve um erro ao executar esta operação! \n\n[Erro no Tipo do Insumo! "
                                              "Tipo do Insumo [X] não existe.]"}}));
        // All four lines are counted as received, but "Fim da Importação." never appears.
        QCOMPARE(caixas_->logs.back(), (QStringList{"Início da Importação dos arquivos de Estrutura Própria", "",
                                                    "Recebendo arquivo de insumo - [4] registros", ""}));
        // None of the three valid lines were kept: the product's inputs equal the snapshot.
        QCOMPARE(InsumosDoProduto(conexao_, codProd), antes);
    }

    // A workbook goes through the same wizard, confirmation and log; a bad row names its row and
    // column, and nothing is kept.
    void importaUmaPlanilha() {
        const std::string insumos = (pasta_.path() + "/insumos.xlsx").toStdString();
        // Python statements appending rows to the sheet: a header, then two inputs. The
        // coefficient is text "0,25" on one row and the number 0.5 on the other, and the second
        // specification holds a line break.
        const std::string codigo =
            "ws.append(['Tipo', 'NCM', 'Detalhe', 'Descrição', 'Coeficiente Técnico', "
            "'Unidade', 'Especificação Técnica'])\n"
            "ws.append(['N', '39269010', None, 'Etiqueta adesiva', '0,25', '1', None])\n"
            "ws.append(['E', '85423110', None, 'Microcontrolador', 0.5, '1', 'Linha 1\\nLinha 2'])\n";
        GravarPlanilhaOpenpyxl(insumos, codigo);
        Listar(janela_.get());
        ClicarCaixaDaLinha(Lista(janela_.get()), Lista(janela_.get())->topLevelItem(2));
        const std::string codProd = Lista(janela_.get())->topLevelItem(2)->text(6).toStdString();
        const auto antes = InsumosDoProduto(conexao_, codProd);
        caixas_->Responder(kBotaoSim);
        Importar(janela_.get(), insumos);
        QCOMPARE(caixas_->Mostradas(), (std::vector<CaixaMostrada>{kPergunta, kSucesso}));
        // The log names "Sheet", openpyxl's default sheet title, and counts two records, since the
        // header is not counted.
        QCOMPARE(caixas_->logs.back(),
                 (QStringList{"Início da Importação dos arquivos de Estrutura Própria", "",
                              "Lendo planilha .xlsx, aba \"Sheet\".", "Recebendo arquivo de insumo - [2] registros", "",
                              "Fim da Importação."}));
        const auto depois = InsumosDoProduto(conexao_, codProd);
        QCOMPARE(depois.size(), antes.size() + 2);
        // The number 0.5 is kept as "0,5" and the line break as "\r\n".
        QVERIFY(QString::fromStdString(depois.back()).contains("|Microcontrolador|Linha 1\r\nLinha 2|0,5|"));

        // The import closed the previous wizard, so a new one is shown for the second workbook.
        janela_ = std::make_unique<TFImportEstruturaPropria>();
        janela_->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela_.get()));
        GravarPlanilhaOpenpyxl(insumos, "ws.append(['Tipo', 'NCM', 'Detalhe', 'Descrição', 'Coeficiente Técnico', "
                                        "'Unidade', 'Especificação Técnica'])\n"
                                        "ws.append(['N', '39269010', None, 'Porca', 1, '77', None])\n");
        Listar(janela_.get());
        ClicarCaixaDaLinha(Lista(janela_.get()), Lista(janela_.get())->topLevelItem(2));
        caixas_->Responder(kBotaoSim);
        Importar(janela_.get(), insumos);
        QCOMPARE(caixas_->Mostradas().back(),
                 (CaixaMostrada{TipoCaixa::Erro, "Erro",
                                "Houve um erro ao executar esta operação! \n\n[Linha 2 da planilha, coluna "
                                "\"Unidade\": Erro na Unidade! Unidade [77] referente ao Insumo do Tipo [Nacional] "
                                "e NCM [39269010] não encontrada em KX_UNIDADES.\rFavor providenciar atualização da "
                                "tabela KX_UNIDADES, ou corrigir o campo CODUNID no cadastro de produtos.]"}));
        // Nothing from the bad workbook was kept: the inputs equal those after the first import.
        QCOMPARE(InsumosDoProduto(conexao_, codProd), depois);
    }

    // The template button: asks where, writes the workbook there, tells where it went; a cancelled
    // dialog writes nothing, and a folder that cannot take it gets the error box.
    void gravaOModeloDePlanilha() {
        TrocarPagina(Controle(janela_.get(), "btAvancar"));
        const std::string modelo = (pasta_.path() + "/meu modelo.xlsx").toStdString();
        arquivos_->ResponderArquivo(modelo);
        Clicar(janela_.get(), "btnModeloPlanilha");
        // The save dialog is requested with its own name, title, filter and default extension.
        QCOMPARE(arquivos_->Pedidos().back().dialogo,
                 (DialogoArquivo{"dlgModelo", "Salvar modelo de planilha", "Planilhas do Excel|*.xlsx", "xlsx", true}));
        // The path offered is the default file name, while the scripted answer is the chosen path
        // with a space in it.
        QCOMPARE(arquivos_->Pedidos().back().caminho, "modelo_insumos.xlsx");
        QVERIFY(std::filesystem::is_regular_file(modelo));
        QCOMPARE(caixas_->Mostradas().back(),
                 (CaixaMostrada{TipoCaixa::Informacao, "Informação",
                                "Modelo de planilha gravado em " + modelo +
                                    ".\n\nPreencha a aba \"Insumos\" a partir da linha 3 (a linha 2 é um exemplo) e "
                                    "escolha o arquivo aqui para importá-lo."}));
        QVERIFY(janela_->isVisible());

        // No answer is queued for this click, so the dialog counts as cancelled: no box is shown
        // and nothing is written.
        const size_t caixas = caixas_->Mostradas().size();
        Clicar(janela_.get(), "btnModeloPlanilha");
        QCOMPARE(caixas_->Mostradas().size(), caixas);

        // A path inside a folder that does not exist.
        const std::string semPasta = (pasta_.path() + "/nao-existe/modelo.xlsx").toStdString();
        arquivos_->ResponderArquivo(semPasta);
        Clicar(janela_.get(), "btnModeloPlanilha");
        QCOMPARE(caixas_->Mostradas().back().tipo, TipoCaixa::Erro);
        QVERIFY(QString::fromStdString(caixas_->Mostradas().back().texto)
                    .startsWith(QString::fromStdString("Houve um erro ao executar esta operação! \n\n[Não foi "
                                                       "possível gravar o arquivo " +
                                                       semPasta)));
        QVERIFY(!std::filesystem::exists(semPasta));
    }

    void respostaNaoNaoGuardaNada() {
        Listar(janela_.get());
        ClicarCaixaDaLinha(Lista(janela_.get()), Lista(janela_.get())->topLevelItem(3));
        const std::string codProd = Lista(janela_.get())->topLevelItem(3)->text(6).toStdString();
        const auto antes = InsumosDoProduto(conexao_, codProd);
        // The confirmation is refused.
        caixas_->Responder(kBotaoNao);
        Importar(janela_.get(), Arquivo(LinhasValidas()));

        QVERIFY(!janela_->isVisible());
        // The progress window is gone after the refusal.
        QVERIFY(!JanelaAberta<TFSplashImportEstruturaPropria>());
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kPergunta});
        // This log is non-empty, so the progress window was already open when the question was
        // asked. It shows only the opening line.
        QCOMPARE(caixas_->logs.back(), (QStringList{"Início da Importação dos arquivos de Estrutura Própria", ""}));
        QCOMPARE(InsumosDoProduto(conexao_, codProd), antes);
    }

    // The progress window: its look, no way to close it before the run ends.
    void janelaDeProgresso() {
        janela_.reset();
        // A progress window on its own, with no wizard behind it.
        TFSplashImportEstruturaPropria splash;
        QCOMPARE(splash.windowTitle(), "Importação Estrutura Própria");
        QCOMPARE(splash.size(), QSize(347, 187));
        QVERIFY(!(splash.windowFlags() & Qt::WindowCloseButtonHint));
        for (const char* nome : {"pnlCorpo", "Label1", "pbProgress", "Label2", "mmLog", "tmSplash"}) {
            QVERIFY2(splash.findChild<QObject*>(nome), nome);
        }
        const std::string arquivo = (pasta_.path() + "/nao-existe.txt").toStdString();
        // The file does not exist, so the run must end in an error.
        splash.DefinirImportacao(arquivo, kEmpresa, "1", "0401");
        QCOMPARE(Pastas->ArquivoImportacao(), arquivo); // the window's folder holder keeps the file's path
        // Yes is queued because the run asks the same confirmation before reading the file.
        caixas_->Responder(kBotaoSim);
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        // Escape does not close the window while the run is in progress.
        QTest::keyClick(&splash, Qt::Key_Escape);
        QVERIFY(splash.isVisible());
        // The window closes itself, within five seconds, once the run fails on the missing file.
        QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 5000);
        // The confirmation and then the error box, with the message wrapped in the usual prefix.
        QCOMPARE(caixas_->Mostradas().size(), size_t(2));
        QCOMPARE(caixas_->Mostradas()[1].tipo, TipoCaixa::Erro);
        QVERIFY(caixas_->Mostradas()[1].texto.starts_with("Houve um erro ao executar esta operação! \n\n["));
    }
};

// Creates the application and runs the private slots in declaration order, with init and cleanup
// around each test.
QTEST_MAIN(TstImportEstruturaPropria)
#include "tst_import_estrutura_propria.moc"
