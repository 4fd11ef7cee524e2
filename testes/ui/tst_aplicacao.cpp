// Errors that escape event handlers: each is shown in the error box "Erro" with its
// message, and the application goes on handling events; and the titles that the
// application leaves to its windows.

#include "apoio/JanelaModal.h"
#include "apoio/LocaleBrasileiro.h"
#include "comum/CaixasRoteiro.h"
#include "comum/Erros.h"
#include "comum/Numeros.h"
#include "ui/UAplicacao.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <cstdlib>
#include <stdexcept>

namespace {

// Raises whatever it is told to when it receives an event of its own.
class Lancador : public QObject {
public:
    std::function<void()> lancar;
    int recebidos = 0;

protected:
    void customEvent(QEvent*) override {
        ++recebidos;
        if (lancar) {
            lancar();
        }
    }
};

bool g_brasileiro = false;

} // namespace

class TesteAplicacao : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ConferirJanelasEsperadas(); }
    // Qt takes the user's locale for the C library too; the program's numbers in statements and
    // files keep their decimal point, and its own Brazilian formats stay as they are.
    void NumerosComPontoSobConfiguracoesBrasileiras() {
        if (!g_brasileiro) {
            QSKIP("sem o locale pt_BR.UTF-8 (pacote locales)");
        }
        QCOMPARE(QString(std::setlocale(LC_CTYPE, nullptr)), QString(kLocaleBrasileiro));
        QCOMPARE(QString(std::setlocale(LC_NUMERIC, nullptr)), QStringLiteral("C"));
        QCOMPARE(std::strtod("1.5", nullptr), 1.5);
        QCOMPARE(TextoParaNumero("1234,5"), 1234.5);
        QCOMPARE(FormatoGeral(1234.5), std::string("1234,5"));
    }

    void ErroDeUmManipuladorViraCaixaEOProgramaSegue() {
        CaixasRoteiro caixas;
        Lancador lancador;
        const std::pair<std::function<void()>, std::string> casos[] = {
            {[] { throw ErroBanco("no such table: KX_EMPRESA"); }, "no such table: KX_EMPRESA"},
            {[] { throw ErroGeral("Houve um erro ao executar esta operação! \n\n[falhou]"); },
             "Houve um erro ao executar esta operação! \n\n[falhou]"},
            {[] { throw std::out_of_range("vector::at"); }, "vector::at"},
            {[] { throw 42; }, "Ocorreu um erro inesperado durante a operação."},
        };
        for (const auto& [lancar, mensagem] : casos) {
            caixas.Limpar();
            lancador.lancar = lancar;
            QCoreApplication::postEvent(&lancador, new QEvent(QEvent::User));
            QCoreApplication::processEvents();
            QCOMPARE(caixas.Mostradas(), (std::vector<CaixaMostrada>{{TipoCaixa::Erro, "Erro", mensagem}}));
        }
        // The loop is still alive: a later event is handled normally.
        caixas.Limpar();
        lancador.lancar = nullptr;
        QCoreApplication::postEvent(&lancador, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(lancador.recebidos, 5);
        QVERIFY(caixas.Mostradas().empty());
    }

    void ErroNoCliqueDeUmBotaoEmUmTimer() {
        CaixasRoteiro caixas;
        QPushButton botao(QStringLiteral("Salvar"));
        connect(&botao, &QPushButton::clicked, [] { throw ErroGeral("Salvamento recusado."); });
        botao.show();
        QVERIFY(QTest::qWaitForWindowExposed(&botao));
        QTest::mouseClick(botao.windowHandle(), Qt::LeftButton, {}, botao.rect().center());
        QCOMPARE(caixas.Mostradas(), (std::vector<CaixaMostrada>{{TipoCaixa::Erro, "Erro", "Salvamento recusado."}}));

        // A timer whose handler fails does not stop the event loop that runs it.
        caixas.Limpar();
        bool depois = false;
        QTimer::singleShot(0, [] { throw ErroGeral("Falha no temporizador."); });
        QTimer::singleShot(20, [&] { depois = true; });
        QTRY_VERIFY(depois);
        QCOMPARE(caixas.Mostradas(), (std::vector<CaixaMostrada>{{TipoCaixa::Erro, "Erro", "Falha no temporizador."}}));
        QVERIFY(botao.isVisible());
    }

    // The program has a name but no display name of its own, which Qt would append to every
    // window's and message box's title (" — KORVEX"): each window gives its title whole.
    void TitulosSemONomeDoPrograma() {
        QCOMPARE(QGuiApplication::applicationName(), QStringLiteral("KORVEX"));
        QGuiApplication::setApplicationName(QStringLiteral("OUTRO"));
        const QString exibido = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationName(QStringLiteral("KORVEX"));
        QCOMPARE(exibido, QStringLiteral("OUTRO"));
    }

    // When the active window closes, the keyboard goes back to the window under it (a desktop
    // without a window manager gives it to none): the modal window left open, else the owner.
    void TecladoVoltaAJanelaDeBaixo() {
        QWidget dono;
        dono.show();
        QVERIFY(QTest::qWaitForWindowActive(&dono));
        QDialog modal(&dono);
        NaJanelaModal([&modal](QWidget*) {
            // A window shown over the modal one closes: the modal one gets the keyboard back.
            QDialog espera;
            espera.show();
            QVERIFY(QTest::qWaitForWindowActive(&espera));
            espera.close();
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&modal));
            modal.accept();
        });
        modal.exec();
        QTRY_COMPARE(QApplication::activeWindow(), &dono);
    }

    void SemCaixasInstaladasMostraUmaCaixaCritica() {
        QVERIFY(CaixasMensagemAtual() == nullptr);
        QString titulo, texto;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        QuandoModal([&](QWidget* w) {
            if (auto* caixa = qobject_cast<QMessageBox*>(w)) {
                titulo = caixa->windowTitle();
                texto = caixa->text();
                icone = caixa->icon();
            }
            QTest::keyClick(w, Qt::Key_Escape);
        });
        Lancador lancador;
        lancador.lancar = [] { throw ErroGeral("Arquivo não encontrado."); };
        QCoreApplication::postEvent(&lancador, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(titulo, QStringLiteral("KORVEX"));
        QCOMPARE(texto, QStringLiteral("Arquivo não encontrado."));
        QCOMPARE(icone, QMessageBox::Critical);
    }
};

int main(int argc, char* argv[]) {
    // The program meets the settings of a Brazilian desktop.
    g_brasileiro = PrepararLocaleBrasileiro() && setenv("LC_ALL", kLocaleBrasileiro, 1) == 0;
    TAplicacao app(argc, argv);
    TesteAplicacao teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_aplicacao.moc"
