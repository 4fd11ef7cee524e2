// The window-test helpers fail a test whose awaited window never shows, or shows as another
// window: each such case runs as a test program of its own (this program, called with the
// case), whose failure and message are checked.

#include "apoio/JanelaModal.h"
#include "apoio/JanelasInsumo.h"

#include <QDialog>
#include <QProcess>
#include <QTest>

#include <cstring>

namespace {

// A properties window whose class operation opens another window instead.
class JanelaEsperada : public QDialog {
    Q_OBJECT
public:
    static bool Incluir(TClsLExProduto&) {
        QDialog outra;
        outra.setObjectName("outra");
        outra.exec();
        return false;
    }
    static bool Alterar(TClsLExProduto&, TclsLExInsumo&) { return false; }
    static bool Replicar(TClsLExProduto&, TclsLExInsumo&) { return false; }
};

} // namespace

// Cases that must fail, in a class that checks its waits at each test's end.
class Casos : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ConferirJanelasEsperadas(); }
    void nenhumaJanela() {
        NaJanelaModal([](QWidget*) {});
    }
    void foraDoPrazo() {
        QuandoAparecer([] { return static_cast<QWidget*>(nullptr); }, [](QWidget*) {}, "a janela de teste", 50);
        QTest::qWait(200);
    }
    void outraJanela() {
        TClsLExProduto produto;
        AbrirPropriedades<JanelaEsperada>(miIncluir, produto, nullptr, [](JanelaEsperada*) {});
    }
};

// The same case in a class that does not check its waits: the next test fails, or else the
// program at its end.
class CasosSemConferencia : public QObject {
    Q_OBJECT

private slots:
    void nenhumaJanela() {
        QuandoModal([](QWidget*) {});
    }
    void seguinte() { QTest::qWait(100); }
};

class TstApoioJanelas : public QObject {
    Q_OBJECT

private slots:
    void falhaSemAJanelaEsperada_data() {
        QTest::addColumn<QStringList>("caso");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("nenhuma janela") << QStringList{"Casos", "nenhumaJanela"}
                                        << "a janela modal esperada não apareceu durante o teste";
        QTest::newRow("fora do prazo") << QStringList{"Casos", "foraDoPrazo"} << "a janela de teste não apareceu";
        QTest::newRow("outra janela") << QStringList{"Casos", "outraJanela"}
                                      << "abriu-se a janela outra em vez de JanelaEsperada";
        QTest::newRow("no teste seguinte")
            << QStringList{"CasosSemConferencia", "nenhumaJanela", "seguinte"}
            << "FAIL!  : CasosSemConferencia::seguinte() a janela modal esperada não apareceu durante o teste "
               "nenhumaJanela";
        QTest::newRow("no fim do programa") << QStringList{"CasosSemConferencia", "nenhumaJanela"}
                                            << "a janela modal esperada não apareceu durante o teste nenhumaJanela";
    }
    void falhaSemAJanelaEsperada() {
        QFETCH(QStringList, caso);
        QFETCH(QString, mensagem);
        QProcess programa;
        programa.setProcessChannelMode(QProcess::MergedChannels);
        programa.start(QCoreApplication::applicationFilePath(), QStringList{"--caso"} + caso);
        QVERIFY(programa.waitForFinished(60000));
        const QString saida = QString::fromUtf8(programa.readAll());
        QVERIFY2(programa.exitStatus() == QProcess::NormalExit && programa.exitCode() != 0, qPrintable(saida));
        QVERIFY2(saida.contains(mensagem), qPrintable(saida));
    }
};

int main(int argc, char** argv) {
    QApplication aplicacao(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--caso") == 0) {
        // The case's class, then its test functions, as QtTest takes them.
        QStringList argumentos{QString::fromLocal8Bit(argv[0])};
        for (int i = 3; i < argc; ++i) {
            argumentos << QString::fromLocal8Bit(argv[i]);
        }
        Casos casos;
        CasosSemConferencia semConferencia;
        QObject* alvo = std::strcmp(argv[2], "Casos") == 0 ? static_cast<QObject*>(&casos) : &semConferencia;
        return QTest::qExec(alvo, argumentos);
    }
    TstApoioJanelas teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_apoio_janelas.moc"
