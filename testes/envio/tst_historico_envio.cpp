// The record of the send runs in its window, over the demonstration data: the runs newest first,
// for every company or one, "Abrir" disabled while the program has no viewer of export files and
// handing the file to the viewer once one is registered, and the send wizard's button that opens it.

#include "apoio/BancoDemo.h"
#include "apoio/JanelaModal.h"
#include "apoio/JanelasAssistente.h"
#include "comum/CaixasRoteiro.h"
#include "dados/DatConn.h"
#include "envio/HistoricoEnvio.h"
#include "envio/UAssisEnvioLE.h"
#include "envio/UHistoricoEnvio.h"
#include "ui/UControles.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <fstream>
#include <memory>

namespace {

// Every path the test viewer receives, in order; init clears it so each test starts with none.
std::vector<std::string> g_abertos; // files given to the viewer

// Registered through RegistrarVisualizadorArquivoLE in place of a real viewer: it records the path
// and ignores the parent widget.
void VisualizadorDeTeste(const std::string& caminho, QWidget*) {
    g_abertos.push_back(caminho);
}

} // namespace

// Each test slot gets a fresh demo database and box recorder from init, with three stored runs,
// and cleanup releases them.
class TstHistoricoEnvio : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoDemo> banco_;
    // Records the message boxes the windows show; the tests read the last one through Ultima.
    std::unique_ptr<CaixasRoteiro> caixas_;
    // Folder stored as every run's pasta; init writes only the third run's file into it, so the
    // first run's file is absent.
    QTemporaryDir pasta_;

    // Stores one run. The day of momento is one more than the number of runs already stored, so
    // init's three calls give 2024-03-01, 02 and 03 at 10:15:00. The response text follows
    // sucesso, and the counts and size are fixed.
    void Registrar(const std::string& inscricao, const std::string& arquivo, bool sucesso, const std::string& falha) {
        RegistroEnvio r;
        r.momento = "2024-03-0" + std::to_string(1 + RegistrosEnvio(dm_DatConn->adocon_korvex).size()) + " 10:15:00";
        r.inscricao = inscricao;
        r.arquivo = arquivo;
        r.pasta = pasta_.path().toStdString() + "/";
        r.produtos = 2;
        r.insumos = 9;
        r.bytes = 1234;
        r.sucesso = sucesso;
        r.falha = falha;
        r.resposta = sucesso ? "226 Transfer complete." : "530 Authentication failed.";
        GravarRegistroEnvio(dm_DatConn->adocon_korvex, r);
    }
    // Texts of one column in display order, so a comparison also checks the order of the rows.
    static QStringList Coluna(const QTreeWidget* lista, int coluna) {
        QStringList textos;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            textos << lista->topLevelItem(i)->text(coluna);
        }
        return textos;
    }

private slots:
    // Three runs, oldest first, for two companies; the middle one fails with the 530 login
    // refusal.
    void init() {
        banco_ = std::make_unique<BancoDemo>();
        caixas_ = std::make_unique<CaixasRoteiro>();
        Registrar("200123456", "LE20012345601MAR2024101500.TXT", true, "");
        Registrar("200654321", "LE20065432102MAR2024101500.TXT", false,
                  "O servidor FTP recusou o usuário ou a senha. [530 Authentication failed.]");
        Registrar("200123456", "LE20012345603MAR2024101500.TXT", true, "");
        // Only the newest run of 200123456 has a file on disk, which the Abrir test relies on.
        std::ofstream(pasta_.filePath("LE20012345603MAR2024101500.TXT").toStdString()) << "VERSAO 07/11/2018\r\n";
        g_abertos.clear();
    }
    // Removes the viewer so the next test starts without one, and drops the box recorder before
    // the database.
    void cleanup() {
        RegistrarVisualizadorArquivoLE(nullptr);
        caixas_.reset();
        banco_.reset();
    }

    void ListaOsEnviosDoMaisRecenteFiltradosPorEmpresa() {
        TFHistoricoEnvio janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QTreeWidget* lista = janela.lvwEnvios;
        // Newest first, so the numbers run 3, 2, 1, the reverse of the order the runs were stored
        // in.
        QCOMPARE(Coluna(lista, TFHistoricoEnvio::ColNumero), (QStringList{"3", "2", "1"}));
        QCOMPARE(Coluna(lista, TFHistoricoEnvio::ColMomento),
                 (QStringList{"03/03/2024 10:15:00", "02/03/2024 10:15:00", "01/03/2024 10:15:00"}));
        QCOMPARE(Coluna(lista, TFHistoricoEnvio::ColResultado), (QStringList{"Enviado", "Falha", "Enviado"}));
        QCOMPARE(lista->topLevelItem(1)->text(TFHistoricoEnvio::ColFalha),
                 "O servidor FTP recusou o usuário ou a senha. [530 Authentication failed.]");
        QCOMPARE(lista->topLevelItem(1)->text(TFHistoricoEnvio::ColResposta), "530 Authentication failed.");
        QCOMPARE(janela.staQuantidade->text(), "3 envios registrados.");

        // A valid registration shows the company name, and button 5 keeps only its two runs, still
        // newest first.
        Digitar(janela.edtInscVlt, "200123456");
        QCOMPARE(janela.staRazSoc->text(), "ELETRÔNICA AMAZÔNIA INDÚSTRIA E COMÉRCIO LTDA");
        QTest::mouseClick(janela.Botao(5), Qt::LeftButton);
        QCOMPARE(Coluna(lista, TFHistoricoEnvio::ColNumero), (QStringList{"3", "1"}));
        QCOMPARE(Coluna(lista, TFHistoricoEnvio::ColInscricao), (QStringList{"200123456", "200123456"}));

        // A registration that is not one: the list stays, the user is told what to type.
        janela.edtInscVlt->clear();
        // Four digits are not a registration: an "Aviso" box appears and the earlier filter stays.
        Digitar(janela.edtInscVlt, "2001");
        QTest::mouseClick(janela.Botao(5), Qt::LeftButton);
        QCOMPARE(caixas_->Ultima().titulo, "Aviso");
        QCOMPARE(Coluna(lista, TFHistoricoEnvio::ColNumero), (QStringList{"3", "1"}));
        janela.edtInscVlt->clear();
        // An empty field with button 5 clears the filter and all three runs return.
        QTest::mouseClick(janela.Botao(5), Qt::LeftButton);
        QCOMPARE(lista->topLevelItemCount(), 3);
    }

    void AbrirEntregaOArquivoAoVisualizadorQuandoHaUm() {
        {
            // The block destroys this window before the viewer is registered.
            TFHistoricoEnvio semVisualizador;
            semVisualizador.show();
            QVERIFY(QTest::qWaitForWindowExposed(&semVisualizador));
            // Abrir is disabled without a viewer, and a double click on the newest run hands
            // nothing over either.
            QVERIFY(!semVisualizador.Botao(1)->isEnabled());
            QTest::mouseDClick(
                semVisualizador.lvwEnvios->viewport(), Qt::LeftButton, {},
                semVisualizador.lvwEnvios->visualItemRect(semVisualizador.lvwEnvios->topLevelItem(0)).center());
            QVERIFY(g_abertos.empty());
        }
        RegistrarVisualizadorArquivoLE(VisualizadorDeTeste);
        // Opened for one company, the list holds only that company's two runs.
        TFHistoricoEnvio janela("200123456");
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QVERIFY(janela.Botao(1)->isEnabled());
        QCOMPARE(janela.lvwEnvios->topLevelItemCount(), 2);
        // With no row chosen, Abrir hands over the newest run's file, the one init wrote.
        QTest::mouseClick(janela.Botao(1), Qt::LeftButton);
        QCOMPARE(g_abertos,
                 (std::vector<std::string>{pasta_.filePath("LE20012345603MAR2024101500.TXT").toStdString()}));

        // The file of the older run is no longer in its folder.
        janela.lvwEnvios->setCurrentItem(janela.lvwEnvios->topLevelItem(1));
        // The older run's file was never written, so nothing new reaches the viewer and a box
        // names the full path.
        QTest::mouseClick(janela.Botao(1), Qt::LeftButton);
        QCOMPARE(g_abertos.size(), size_t(1));
        QCOMPARE(caixas_->Ultima(),
                 (CaixaMostrada{TipoCaixa::Aviso, "Aviso",
                                "O arquivo " + pasta_.filePath("LE20012345601MAR2024101500.TXT").toStdString() +
                                    " não está mais na pasta."}));
    }

    void AssistenteDeEnvioAbreOHistoricoDaEmpresaDigitada() {
        TFAssisEnvioLE assistente;
        assistente.show();
        QVERIFY(QTest::qWaitForWindowExposed(&assistente));
        Digitar(assistente.edtInscVlt, "200654321");
        QString inscricao;
        int linhas = -1;
        // The callback runs on the modal window opened by the click; the values are captured by
        // reference and checked after the click returns.
        NaJanelaModal([&](QWidget* modal) {
            auto* historico = qobject_cast<TFHistoricoEnvio*>(modal);
            QVERIFY(historico);
            inscricao = historico->edtInscVlt->text();
            linhas = historico->lvwEnvios->topLevelItemCount();
        });
        QTest::mouseClick(assistente.btnHistorico, Qt::LeftButton);
        QCOMPARE(inscricao, "200654321");
        // Company 200654321 has one run, the failed one.
        QCOMPARE(linhas, 1);
        // The wizard stays open after the history window closes.
        QVERIFY(assistente.isVisible());
    }
};

QTEST_MAIN(TstHistoricoEnvio)
#include "tst_historico_envio.moc"
