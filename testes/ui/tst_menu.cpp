// The main menu driven by the pointer at client coordinates: tiles lighting and resting,
// sub-menu strips and their links, hot regions with their pointer and clicks, and the
// working windows opened modally from the entries.

#include "apoio/JanelaModal.h"
#include "comum/CaixasRoteiro.h"
#include "ui/UControles.h"
#include "ui/UMenu.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// The box that an entry with no registered window shows; tests compare its type, title and text
// whole against what CaixasRoteiro recorded.
const CaixaMostrada kIndisponivel{TipoCaixa::Informacao, "Informação",
                                  "Este módulo ainda não está disponível nesta versão."};

} // namespace

// Receives the addresses that the menu asks the desktop to open.
class Navegador : public QObject {
    Q_OBJECT
public:
    // Addresses in the order the menu asked the desktop to open them; it stays empty until the
    // portal region is clicked.
    QList<QUrl> abertos;
public slots:
    // QDesktopServices finds this slot by the name "Abrir" given to setUrlHandler, so the name and
    // the const QUrl& signature must stay as they are for the http scheme to be caught here and
    // not handed to a browser.
    void Abrir(const QUrl& endereco) { abertos << endereco; }
};

// init gives each test a new menu and box recorder, so a lit tile, an open strip or a recorded box
// never carries over from one test to the next.
class TesteMenu : public QObject {
    Q_OBJECT

    std::unique_ptr<CaixasRoteiro> caixas;
    std::unique_ptr<TFMenu> menu;

    // Finds a child by object name at any depth below the menu. A missing name ends the whole
    // program through qFatal, because every caller uses the result without checking it.
    template <typename T = QWidget> T* Controle(const char* nome) {
        T* controle = menu->findChild<T*>(QLatin1String(nome));
        if (!controle) {
            qFatal("controle %s não encontrado", nome);
        }
        return controle;
    }
    // Coordinates are client coordinates of the 800×600 frameless menu window, and hover handling
    // is reached only through these moves.
    void Mover(int x, int y) { QTest::mouseMove(menu->windowHandle(), QPoint(x, y)); }
    void Clicar(int x, int y) {
        // Moving first lights the tile or sets the cursor as a real pointer would before the
        // click, so the click lands on the state that hovering leaves.
        Mover(x, y);
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, QPoint(x, y));
    }
    void ClicarNo(QWidget* controle) {
        // Links live inside the strips Menu1 and Menu2, which begin at y=213, so the control's
        // centre is mapped into menu coordinates before clicking.
        const QPoint centro = controle->mapTo(menu.get(), controle->rect().center());
        Clicar(centro.x(), centro.y());
    }
    // Visibility of Ligado0..2 as "010".
    QString Ligados() {
        // For example, with only the middle tile lit the result is "010".
        QString s;
        for (const char* nome : {"Ligado0", "Ligado1", "Ligado2"}) {
            s += Controle(nome)->isVisible() ? '1' : '0';
        }
        return s;
    }
    static int FaixaDoLink(const QString& link) {
        // Label3 and Label4 sit on strip 2; every other link is on strip 1.
        return link == QLatin1String("Label3") || link == QLatin1String("Label4") ? 2 : 1;
    }
    void AbrirFaixa(int indice) {
        // x=390 falls inside tile 1 (258–526) and x=660 inside tile 2 (531–798); the move lights
        // the tile and the click then opens its strip.
        const int x = indice == 1 ? 390 : 660;
        Mover(x, 300);
        Clicar(x, 300);
        QVERIFY(Controle(indice == 1 ? "Menu1" : "Menu2")->isVisible());
    }

private slots:
    void init() {
        caixas = std::make_unique<CaixasRoteiro>();
        menu = std::make_unique<TFMenu>();
        menu->show();
        // Waiting for exposure gives the menu a window handle, which Mover and Clicar send their
        // events to.
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    }

    void cleanup() {
        // Checked first, so a wait left open by QuandoModal fails this test while the menu still
        // exists; the menu is then freed before the recorder.
        ConferirJanelasEsperadas();
        menu.reset();
        caixas.reset();
    }

    void FormaAoMostrar() {
        QCOMPARE(menu->size(), QSize(800, 600));
        QVERIFY(menu->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(Controle("imageMenu")->geometry(), QRect(0, 0, 800, 600));
        // Tiles span x 0–253, 258–526 and 531–798, which leaves background gaps at 254–257 and
        // 527–530.
        const QRect blocos[3] = {{0, 213, 254, 197}, {258, 213, 269, 197}, {531, 213, 268, 197}};
        for (int n = 0; n < 3; ++n) {
            auto* desligado = Controle<TImagem>(qPrintable(QStringLiteral("Desligado%1").arg(n)));
            auto* ligado = Controle<TImagem>(qPrintable(QStringLiteral("Ligado%1").arg(n)));
            QCOMPARE(desligado->geometry(), blocos[n]);
            QCOMPARE(ligado->geometry(), blocos[n]);
            QCOMPARE(desligado->Tag(), n);
            QCOMPARE(ligado->Tag(), n);
            QCOMPARE(desligado->cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(ligado->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(desligado->isVisible());
            QVERIFY(!ligado->isVisible());
            QVERIFY(!Controle(qPrintable(QStringLiteral("Menu%1").arg(n)))->isVisible());
        }
        // The two strips differ in height, 198 against 197.
        QCOMPARE(Controle("Menu1")->geometry(), QRect(0, 213, 800, 198));
        QCOMPARE(Controle("Menu2")->geometry(), QRect(0, 213, 800, 197));
        QCOMPARE(Controle<QLabel>("lb_ultatualizacao")->text(), QStringLiteral("Última Atualização:"));
        QCOMPARE(Controle<QLabel>("lb_dtatualizacao")->text(), QStringLiteral("07/11/2018"));
        // The update date stays clear of the service-portal link and inside the window.
        for (const char* nome : {"lb_ultatualizacao", "lb_dtatualizacao"}) {
            const QRect r = Controle(nome)->geometry();
            // x=398 is the last column of the portal region, so the date starts past it; it must
            // also end before the right edge at 800 and begin no higher than y=560.
            QVERIFY2(r.left() > 398 && r.right() < 800 && r.top() >= 560, nome);
            QVERIFY(Controle(nome)->isVisible());
        }

        const std::pair<const char*, QString> links[] = {
            {"Label2", QStringLiteral("Envio da Listagem de Exportação")},
            {"Label1", QStringLiteral("Importação Arq. Estrut. Própria")},
            {"Label5", QStringLiteral("Visualizar Arquivo LE")},
            {"Label3", QStringLiteral("Cadastro de Empresa")},
            {"Label4", QStringLiteral("Cadastro de Unidade de Medida")},
        };
        for (const auto& [nome, texto] : links) {
            auto* link = Controle<QLabel>(nome);
            QCOMPARE(link->text(), texto);
            QCOMPARE(link->font().pixelSize(), 15);
            QVERIFY(link->font().bold());
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(10, 92, 70));
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(!link->autoFillBackground());
            // The whole text fits in its strip, beside the strip's lit tile.
            const QRect r = link->geometry();
            QVERIFY2(QRect(QPoint(0, 0), link->parentWidget()->size()).contains(r), nome);
            QVERIFY2(link->sizeHint().width() <= r.width(), nome);
            const bool naFaixa1 = link->parentWidget()->objectName() == QLatin1String("Menu1");
            // Strip 1 links must start right of x=269, and strip 2 links must end before x=531,
            // where tile 2 begins.
            QVERIFY2(naFaixa1 ? r.left() > 269 : r.right() < 531, nome);
        }
    }

    void BlocosAcendemERepousamSobreOFundo() {
        // Tile 0 lights on entry, so the first result is "100".
        Mover(100, 300);
        QCOMPARE(Ligados(), QStringLiteral("100"));
        Mover(200, 350); // within the lit tile: nothing happens
        QCOMPARE(Ligados(), QStringLiteral("100"));
        Mover(255, 300); // the 4-pixel gap is background: back to resting
        QCOMPARE(Ligados(), QStringLiteral("000"));
        Mover(258, 300);
        QCOMPARE(Ligados(), QStringLiteral("010"));
        Mover(529, 300); // the second gap (527-530)
        QCOMPARE(Ligados(), QStringLiteral("000"));
        Mover(531, 300);
        QCOMPARE(Ligados(), QStringLiteral("001"));

        // From the lit tile 0 straight onto the faded tile 2, without crossing the background.
        Mover(300, 500);
        // A move event jumps straight from tile 0 to x=700 with no point in a gap between, so the
        // menu must switch tiles directly and not wait for a background move.
        Mover(100, 300);
        QCOMPARE(Ligados(), QStringLiteral("100"));
        Mover(700, 300);
        QCOMPARE(Ligados(), QStringLiteral("001"));
    }

    void FaixasAbremNoCliqueEFechamSobreOFundo() {
        AbrirFaixa(1);
        QVERIFY(!Controle("Menu2")->isVisible());
        // The strip spans the full 800-pixel width below y=213, so a point over its picture counts
        // as the strip, not as background.
        Mover(700, 300); // over the strip's picture: it stays
        QVERIFY(Controle("Menu1")->isVisible());
        Mover(700, 500); // background: resting again
        QVERIFY(!Controle("Menu1")->isVisible());
        QCOMPARE(Ligados(), QStringLiteral("000"));

        AbrirFaixa(2);
        QVERIFY(!Controle("Menu1")->isVisible());
        // Label3 is the topmost child at its own centre, so nothing else in strip 2 covers it.
        QCOMPARE(Controle("Menu2")->childAt(Controle("Label3")->geometry().center()), Controle("Label3"));
        QVERIFY(caixas->Mostradas().empty());
    }

    void PonteiroNasRegioesQuentes_data() {
        QTest::addColumn<QPoint>("ponto");
        QTest::addColumn<bool>("mao");
        // Each row pairs a point with whether the hand cursor shows, at both edges of each region:
        // help spans x 20–66 and sair x 178–208, both over y 424–441; the portal spans x 185–398
        // and ends at y=589.
        const std::tuple<const char*, QPoint, bool> casos[] = {
            {"ajuda canto superior", {20, 424}, true},
            {"ajuda canto inferior", {66, 441}, true},
            {"ao lado da ajuda", {67, 441}, false},
            {"antes da ajuda", {19, 430}, false},
            {"créditos", {80, 424}, true},
            {"fim dos créditos", {137, 441}, true},
            {"entre créditos e sair", {150, 430}, false},
            {"sair", {178, 424}, true},
            {"fim do sair", {208, 441}, true},
            {"depois do sair", {209, 441}, false},
            {"abaixo do sair", {190, 442}, false},
            {"portal início", {185, 572}, true},
            {"portal fim", {398, 589}, true},
            {"depois do portal", {399, 589}, false},
            {"fundo", {300, 500}, false},
        };
        for (const auto& [nome, ponto, mao] : casos) {
            QTest::newRow(nome) << ponto << mao;
        }
    }
    void PonteiroNasRegioesQuentes() {
        QFETCH(QPoint, ponto);
        QFETCH(bool, mao);
        Mover(ponto.x(), ponto.y());
        // Regions are not child widgets, so the menu window's own cursor carries the shape.
        QCOMPARE(menu->cursor().shape(), mao ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    void CliquesNasRegioes() {
        Navegador navegador;
        // Registering this object for the http scheme captures the portal click as a recorded
        // address.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &navegador, "Abrir");

        // Neither the background nor the credits region shows a box or opens an address.
        Clicar(300, 500); // outside every region
        Clicar(100, 430); // credits
        QVERIFY(caixas->Mostradas().empty());
        QVERIFY(navegador.abertos.isEmpty());

        // The help region shows a plain box with an empty title and opens nothing.
        Clicar(40, 430);
        QCOMPARE(caixas->Mostradas(),
                 (std::vector<CaixaMostrada>{
                     {TipoCaixa::Simples, "", "Acesse o manual do usuário no Portal de Serviços da Veltran!"}}));
        QVERIFY(navegador.abertos.isEmpty());

        Clicar(250, 580);
        QCOMPARE(navegador.abertos,
                 QList<QUrl>{QUrl(QStringLiteral("http://www.veltran.gov.br/servicos/Korvex/KVX_AVISO.asp"))});
        // The recorder is not cleared after the help click, so one box here means the portal click
        // showed none of its own.
        QCOMPARE(caixas->Mostradas().size(), size_t(1));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }

    void SairPerguntaAntes() {
        const CaixaMostrada pergunta{TipoCaixa::Pergunta, "Observação Geral",
                                     "Desejas realmente fechar este aplicativo?"};
        Mover(100, 300);
        // The recorded answer decides the question: No keeps the menu shown, and Yes, given next,
        // hides it.
        caixas->Responder(kBotaoNao);
        Clicar(190, 430);
        QCOMPARE(caixas->Mostradas(), std::vector<CaixaMostrada>{pergunta});
        QVERIFY(menu->isVisible());

        caixas->Responder(kBotaoSim);
        Clicar(190, 430);
        QCOMPARE(caixas->Mostradas(), (std::vector<CaixaMostrada>{pergunta, pergunta}));
        QVERIFY(!menu->isVisible());
    }

    void EntradasSemJanelaAvisamQueOModuloNaoExiste() {
        Mover(100, 300);
        Clicar(100, 300);
        QCOMPARE(caixas->Mostradas(), std::vector<CaixaMostrada>{kIndisponivel});

        for (const char* nome : {"Label2", "Label1", "Label5", "Label3", "Label4"}) {
            caixas->Limpar();
            // Each link is reached from a resting menu, since the Mover(700, 500) at the end of
            // each pass puts the menu to rest before the next strip opens.
            AbrirFaixa(FaixaDoLink(QLatin1String(nome)));
            ClicarNo(Controle(nome));
            QCOMPARE(caixas->Mostradas(), std::vector<CaixaMostrada>{kIndisponivel});
            Mover(700, 500);
        }
    }

    // The keyboard walks the entries as the pointer does: the arrows light the tiles in turn,
    // Enter does what a click on the lit tile does, the arrows choose a link of the strip shown
    // (underlined) and Enter opens it; Escape closes the strip, then puts the menu to rest.
    void TecladoPercorreAsEntradas() {
        // Keys go to the menu widget itself.
        auto tecla = [this](Qt::Key k) { QTest::keyClick(menu.get(), k); };
        auto sublinhados = [this] {
            QString s;
            // Label5 is left out, so "0010" means Label3 alone is underlined.
            for (const char* nome : {"Label2", "Label1", "Label3", "Label4"}) {
                s += Controle<QLabel>(nome)->font().underline() ? '1' : '0';
            }
            return s;
        };
        tecla(Qt::Key_Right);
        QCOMPARE(Ligados(), QStringLiteral("100"));
        tecla(Qt::Key_Right);
        QCOMPARE(Ligados(), QStringLiteral("010"));
        // Two Lefts from tile 1 pass tile 0 and wrap to tile 2; the next Right wraps from 2 back
        // to 0.
        tecla(Qt::Key_Left);
        tecla(Qt::Key_Left);
        QCOMPARE(Ligados(), QStringLiteral("001"));
        tecla(Qt::Key_Right);
        QCOMPARE(Ligados(), QStringLiteral("100"));
        tecla(Qt::Key_Return); // the listing browser, which this test registers none for
        QCOMPARE(caixas->Mostradas(), std::vector<CaixaMostrada>{kIndisponivel});

        caixas->Limpar();
        // Left from tile 0 wraps to tile 2, and Enter then opens strip 2 with Label3, its first
        // link, already chosen.
        tecla(Qt::Key_Left);
        tecla(Qt::Key_Return);
        QVERIFY(Controle("Menu2")->isVisible());
        QCOMPARE(sublinhados(), QStringLiteral("0010"));
        tecla(Qt::Key_Down);
        QCOMPARE(sublinhados(), QStringLiteral("0001"));
        tecla(Qt::Key_Return);
        QCOMPARE(caixas->Mostradas(), std::vector<CaixaMostrada>{kIndisponivel});
        // The first Escape closes the strip but keeps tile 2 lit; only the second one rests the
        // menu.
        tecla(Qt::Key_Escape);
        QVERIFY(!Controle("Menu2")->isVisible());
        QCOMPARE(Ligados(), QStringLiteral("001"));
        QCOMPARE(sublinhados(), QStringLiteral("0000"));
        tecla(Qt::Key_Escape);
        QCOMPARE(Ligados(), QStringLiteral("000"));

        // A strip that the mouse opened takes the keys too; the pointer over the background rests all.
        AbrirFaixa(1);
        // In a strip opened by the mouse, one Down underlines Label1.
        tecla(Qt::Key_Down);
        QCOMPARE(sublinhados(), QStringLiteral("0100"));
        Mover(700, 500);
        QCOMPARE(sublinhados(), QStringLiteral("0000"));
        QCOMPARE(Ligados(), QStringLiteral("000"));
    }

    void EntradaAbreSuaJanelaModalELibera_data() {
        QTest::addColumn<int>("janela");
        QTest::addColumn<QString>("controle");
        // An empty control name means the entry is tile 0 itself, clicked directly, not a link in
        // a strip.
        QTest::newRow("listagem") << int(TFMenu::Janela::ConsultaLE) << QString();
        QTest::newRow("envio") << int(TFMenu::Janela::AssisEnvioLE) << QStringLiteral("Label2");
        QTest::newRow("importação") << int(TFMenu::Janela::ImportEstruturaPropria) << QStringLiteral("Label1");
        QTest::newRow("empresas") << int(TFMenu::Janela::ManterEmpresa) << QStringLiteral("Label3");
        QTest::newRow("unidades") << int(TFMenu::Janela::ManterUnidade) << QStringLiteral("Label4");
        QTest::newRow("arquivo LE") << int(TFMenu::Janela::VisualizarArquivoLE) << QStringLiteral("Label5");
    }
    void EntradaAbreSuaJanelaModalELibera() {
        QFETCH(int, janela);
        QFETCH(QString, controle);
        QPointer<QDialog> criada;
        int criadas = 0;
        // The factory counts its calls and gives the dialog the menu as owner; the QPointer turns
        // null once the menu frees the dialog after it closes.
        TFMenu::RegistrarJanela(static_cast<TFMenu::Janela>(janela), [&](QWidget* dono) {
            ++criadas;
            auto formulario = std::make_unique<QDialog>(dono);
            criada = formulario.get();
            return formulario;
        });
        QWidget* vista = nullptr;
        QWidget* dono = nullptr;
        bool modal = false;
        // The check runs while the dialog is open, then rejects it so exec returns.
        QuandoModal([&](QWidget* w) {
            vista = w;
            dono = w->parentWidget();
            // True only when the open modal window is the very dialog the factory made.
            modal = w->isModal() && w == criada.data();
            static_cast<QDialog*>(w)->reject();
        });

        if (controle.isEmpty()) {
            Mover(100, 300);
            Clicar(100, 300);
        } else {
            AbrirFaixa(FaixaDoLink(controle));
            ClicarNo(Controle(qPrintable(controle)));
        }
        // Unregistering restores the unavailable box for later tests that expect it from the same
        // entry.
        TFMenu::RegistrarJanela(static_cast<TFMenu::Janela>(janela), nullptr);

        QCOMPARE(criadas, 1);
        QVERIFY(vista != nullptr);
        QVERIFY(modal);
        QCOMPARE(dono, menu.get());
        QVERIFY(criada.isNull()); // freed on return
        QVERIFY(caixas->Mostradas().empty());
        // The menu stays as it was behind the window.
        if (controle.isEmpty()) {
            // The lit tile or the open strip must still be as the click left it once the dialog
            // closes.
            QCOMPARE(Ligados(), QStringLiteral("100"));
        } else {
            QVERIFY(Controle(FaixaDoLink(controle) == 1 ? "Menu1" : "Menu2")->isVisible());
        }
    }
};

// QTEST_MAIN creates the application object that every TFMenu needs, then runs the tests.
QTEST_MAIN(TesteMenu)
#include "tst_menu.moc"
