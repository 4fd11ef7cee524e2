// The Qt message boxes and folder chooser: each box is opened for real, inspected from
// a timer while it is on screen, answered by a key or a click, and its code checked.

#include "apoio/JanelaModal.h"
#include "comum/CaixasMensagem.h"
#include "comum/CaixasMensagemQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// Registers TipoCaixa with the meta-type system, which QTest::addColumn and QFETCH need.
Q_DECLARE_METATYPE(TipoCaixa)

namespace {

// What the box looked like while it was open.
struct Observado {
    // Stays false when the window that opened was not a QMessageBox, so the test fails on it.
    bool ehCaixa = false;
    QString titulo;
    QString texto;
    Qt::TextFormat formato = Qt::AutoText;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QMessageBox::StandardButtons botoes;
    QMessageBox::StandardButton padrao = QMessageBox::NoButton;
    Qt::WindowModality modalidade = Qt::NonModal;
};

// How the observer answers the box: by key, or by clicking a named button.
enum class Resposta { Enter, Escape, ClicarNao, ClicarSim };

} // namespace

Q_DECLARE_METATYPE(Resposta)

namespace {

// Shows one box through the free functions and answers it as `resposta` says.
int MostrarEResponder(TipoCaixa tipo, const QString& titulo, const QString& texto, Resposta resposta,
                      Observado& observado) {
    // The callback is registered before the box is shown, because showing the box blocks until it
    // is answered.
    QuandoModal([&observado, resposta](QWidget* janela) {
        auto* caixa = qobject_cast<QMessageBox*>(janela);
        observado.ehCaixa = caixa != nullptr;
        // A window of any other kind is closed so the blocking call returns and the test can
        // report the failure.
        if (!caixa) {
            janela->close();
            return;
        }
        observado.titulo = caixa->windowTitle();
        observado.texto = caixa->text();
        observado.formato = caixa->textFormat();
        observado.icone = caixa->icon();
        observado.botoes = caixa->standardButtons();
        // Converts the default push button back to its standard-button value, so it can be
        // compared with the data column.
        observado.padrao = caixa->standardButton(caixa->defaultButton());
        observado.modalidade = caixa->windowModality();
        switch (resposta) {
        case Resposta::Enter:
            QTest::keyClick(caixa, Qt::Key_Return);
            break;
        case Resposta::Escape:
            // Escape answers No on Confirmacao and Ok on single-button boxes, as the expected
            // codes show.
            QTest::keyClick(caixa, Qt::Key_Escape);
            break;
        case Resposta::ClicarNao:
            QTest::mouseClick(caixa->button(QMessageBox::No), Qt::LeftButton);
            break;
        case Resposta::ClicarSim:
            QTest::mouseClick(caixa->button(QMessageBox::Yes), Qt::LeftButton);
            break;
        }
    });
    // The free functions take std::string, so the title and text go through toStdString as UTF-8.
    const std::string t = titulo.toStdString();
    const std::string x = texto.toStdString();
    switch (tipo) {
    case TipoCaixa::Pergunta:
        return CaixaPergunta(t, x);
    case TipoCaixa::Informacao:
        return CaixaInformacao(t, x);
    case TipoCaixa::Confirmacao:
        return CaixaConfirmacao(t, x);
    case TipoCaixa::Aviso:
        return CaixaAviso(t, x);
    case TipoCaixa::Erro:
        return CaixaErro(t, x);
    case TipoCaixa::Simples:
        // MensagemSimples receives no title, so the test expects the application display name
        // instead.
        return MensagemSimples(x);
    }
    // Reached only for a value outside the listed cases; -1 matches none of the expected codes.
    return -1;
}

} // namespace

class TesteCaixasMensagem : public QObject {
    Q_OBJECT

    CaixasMensagemQt caixas_;

private slots:
    void cleanup() { ConferirJanelasEsperadas(); }
    void initTestCase() {
        // Gives Simples boxes a known title to compare against.
        QApplication::setApplicationDisplayName("KORVEX");
        // Makes the free box functions use this Qt implementation; cleanupTestCase removes it
        // before the member is destroyed.
        DefinirCaixasMensagem(&caixas_);
    }
    void cleanupTestCase() { DefinirCaixasMensagem(nullptr); }

    void caixas_data() {
        QTest::addColumn<TipoCaixa>("tipo");
        QTest::addColumn<Resposta>("resposta");
        QTest::addColumn<QMessageBox::Icon>("icone");
        QTest::addColumn<QMessageBox::StandardButtons>("botoes");
        QTest::addColumn<QMessageBox::StandardButton>("padrao");
        // Expected return codes: 6 for yes and 7 for no on two-button boxes, and 1 for every
        // single-Ok box.
        QTest::addColumn<int>("codigo");

        const QMessageBox::StandardButtons simNao = QMessageBox::Yes | QMessageBox::No;
        const QMessageBox::StandardButtons ok = QMessageBox::Ok;
        // Enter presses the default button, which is Yes here, so it answers like a click on Sim.
        QTest::newRow("Pergunta, Enter escolhe Sim")
            << TipoCaixa::Pergunta << Resposta::Enter << QMessageBox::Information << simNao << QMessageBox::Yes << 6;
        QTest::newRow("Pergunta, clique em Não") << TipoCaixa::Pergunta << Resposta::ClicarNao
                                                 << QMessageBox::Information << simNao << QMessageBox::Yes << 7;
        QTest::newRow("Confirmacao, clique em Sim")
            << TipoCaixa::Confirmacao << Resposta::ClicarSim << QMessageBox::Warning << simNao << QMessageBox::Yes << 6;
        QTest::newRow("Confirmacao, Esc responde Não")
            << TipoCaixa::Confirmacao << Resposta::Escape << QMessageBox::Warning << simNao << QMessageBox::Yes << 7;
        QTest::newRow("Informacao") << TipoCaixa::Informacao << Resposta::Enter << QMessageBox::Information << ok
                                    << QMessageBox::Ok << 1;
        QTest::newRow("Aviso, Esc") << TipoCaixa::Aviso << Resposta::Escape << QMessageBox::Warning << ok
                                    << QMessageBox::Ok << 1;
        QTest::newRow("Erro") << TipoCaixa::Erro << Resposta::Enter << QMessageBox::Critical << ok << QMessageBox::Ok
                              << 1;
        QTest::newRow("Simples") << TipoCaixa::Simples << Resposta::Enter << QMessageBox::NoIcon << ok
                                 << QMessageBox::Ok << 1;
    }

    void caixas() {
        QFETCH(TipoCaixa, tipo);
        QFETCH(Resposta, resposta);
        QFETCH(QMessageBox::Icon, icone);
        QFETCH(QMessageBox::StandardButtons, botoes);
        QFETCH(QMessageBox::StandardButton, padrao);
        QFETCH(int, codigo);

        // Plain text: the markup shows as itself and the line feed breaks the line.
        const QString texto = QString::fromUtf8("Operação <b>concluída</b>\n\n[a < b]");
        Observado visto;
        const int devolvido = MostrarEResponder(tipo, QString::fromUtf8("Informação"), texto, resposta, visto);

        QVERIFY(visto.ehCaixa);
        QCOMPARE(devolvido, codigo);
        QCOMPARE(visto.icone, icone);
        QCOMPARE(visto.botoes, botoes);
        QCOMPARE(visto.padrao, padrao);
        QCOMPARE(visto.titulo, tipo == TipoCaixa::Simples ? QString("KORVEX") : QString::fromUtf8("Informação"));
        QCOMPARE(visto.texto, texto);
        QCOMPARE(visto.formato, Qt::PlainText);
        // Every box must block the whole application, not only its parent window.
        QCOMPARE(visto.modalidade, Qt::ApplicationModal);
    }

    void escolherPasta() {
        QTemporaryDir temporaria;
        QVERIFY(temporaria.isValid());
        // cleanPath makes these paths comparable with the dialog's cleaned paths.
        const QString raiz = QDir::cleanPath(temporaria.path());
        QVERIFY(QDir(raiz).mkpath("saida/LE"));
        const QString atual = raiz + "/saida";
        const QString escolhida = raiz + "/saida/LE";

        // Starts at the current folder and gives the chosen one without trailing "/".
        QString titulo;
        QString inicio;
        QuandoModal([&](QWidget* janela) {
            auto* dialogo = qobject_cast<QFileDialog*>(janela);
            if (!dialogo) {
                janela->close();
                return;
            }
            titulo = dialogo->windowTitle();
            inicio = QDir::cleanPath(dialogo->directory().absolutePath());
            // The trailing '/' checks that the chosen folder is returned without it.
            dialogo->setDirectory(escolhida + "/");
            static_cast<QDialog*>(dialogo)->accept(); // QFileDialog::accept, through the public slot
        });
        std::string pasta = atual.toStdString();
        // The second argument is the root folder; the third holds the current text, and the dialog
        // opens there because that folder exists.
        QVERIFY(EscolherPasta("Selecionar Pasta", raiz.toStdString(), pasta));
        QCOMPARE(titulo, QString("Selecionar Pasta"));
        QCOMPARE(inicio, atual);
        QCOMPARE(QString::fromStdString(pasta), escolhida);

        // A folder text naming no folder is cleared; the chooser starts at the root
        // folder, and cancelling keeps the cleared text and answers no.
        QuandoModal([&](QWidget* janela) {
            if (auto* dialogo = qobject_cast<QFileDialog*>(janela)) {
                inicio = QDir::cleanPath(dialogo->directory().absolutePath());
            }
            // Closing the dialog without accepting counts as cancelling it.
            janela->close();
        });
        pasta = (raiz + "/nao-existe").toStdString();
        // Because the current text names a missing folder, the text is cleared, the chooser opens
        // at the root, and the cancel returns false.
        QVERIFY(!EscolherPasta("Selecionar Pasta", raiz.toStdString(), pasta));
        QCOMPARE(inicio, raiz);
        QCOMPARE(pasta, std::string());
    }
};

QTEST_MAIN(TesteCaixasMensagem)
#include "tst_caixas_mensagem.moc"
