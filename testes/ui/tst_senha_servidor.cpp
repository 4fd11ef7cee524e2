// The dialog that asks for the server's password: what it hands back when the user connects or gives
// up, and the program's start-up against a server that asks a role for its password.

#include "apoio/AmbienteTeste.h"
#include "apoio/JanelaModal.h"
#include "apoio/ServidorPostgres.h"
#include "comum/CaixasRoteiro.h"
#include "dados/DatConn.h"
#include "dados/motor/MotorPostgres.h"
#include "ui/USenhaServidor.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

namespace {

const std::string kErroConexao = "Ocorreu um erro ao tentar efetuar a conexão com o banco!\nDescrição do erro:\n\n";

// Types the user (when given) and the password into the open dialog and presses one of its buttons.
void Responder(const QString& usuario, const QString& senha, const QString& botao) {
    NaJanelaModal([=](QWidget* janela) {
        QCOMPARE(janela->objectName(), QStringLiteral("FSenhaServidor"));
        auto* caixaUsuario = janela->findChild<QLineEdit*>("edtUsuario");
        auto* caixaSenha = janela->findChild<QLineEdit*>("edtSenha");
        QCOMPARE(caixaSenha->echoMode(), QLineEdit::Password);
        if (!usuario.isNull()) {
            caixaUsuario->clear();
            QTest::keyClicks(caixaUsuario, usuario);
        }
        QTest::keyClicks(caixaSenha, senha);
        QTest::mouseClick(janela->findChild<QPushButton*>(botao), Qt::LeftButton);
    });
}

} // namespace

class TesteSenhaServidor : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        ConferirJanelasEsperadas();
        DefinirPedidoSenhaServidor(nullptr);
        unsetenv("KORVEX_BANCO");
    }

    void UsuarioPreenchidoPodeMudarESenhaSoAoConectar() {
        std::string usuario = "ana", senha;
        NaJanelaModal([](QWidget* janela) {
            QCOMPARE(janela->findChild<QLineEdit*>("edtUsuario")->text(), QStringLiteral("ana"));
            QCOMPARE(janela->findChild<QPushButton*>("btnConectar")->text().remove('&'), QStringLiteral("Conectar"));
            QCOMPARE(janela->findChild<QPushButton*>("btnCancelar")->text().remove('&'), QStringLiteral("Cancelar"));
            // The cursor waits in the password, the user being usually the one of the setting.
            auto* caixaSenha = janela->findChild<QLineEdit*>("edtSenha");
            QCOMPARE(janela->focusWidget(), caixaSenha);
            QTest::keyClicks(caixaSenha, "s3nh@ ");
            caixaSenha->insert("ção"); // QTest types ASCII only
            QTest::keyClick(caixaSenha, Qt::Key_Return);
        });
        QVERIFY(PedirSenhaServidor("servidor", usuario, senha));
        QCOMPARE(usuario, std::string("ana"));
        QCOMPARE(senha, std::string("s3nh@ ção"));

        Responder("bruno", "x", "btnConectar");
        QVERIFY(PedirSenhaServidor("servidor", usuario, senha));
        QCOMPARE(usuario, std::string("bruno"));

        // Giving up hands back nothing, by the button or by Esc.
        std::string nada;
        Responder({}, "digitada", "btnCancelar");
        QVERIFY(!PedirSenhaServidor("servidor", usuario, nada));
        QVERIFY(nada.empty());
        NaJanelaModal([](QWidget* janela) { QTest::keyClick(janela, Qt::Key_Escape); });
        QVERIFY(!PedirSenhaServidor("servidor", usuario, nada));
        QVERIFY(nada.empty());
    }

    // The program's start-up on a server that asks the clerk's role for its password: the dialog's answer
    // opens the connection and, kept in memory only, the lists' own connection too without asking again.
    void InicioPedeASenhaUmaVez() {
        ServidorPostgres& servidor = ServidorPostgres::DaExecucao();
        AmbienteTeste ambiente({false, true});
        const std::string banco = servidor.CriarBancoDaListagem();
        const std::string conexao = servidor.CriarFuncionario(banco, "ana", "s3cr3t@");
        setenv("KORVEX_BANCO", conexao.c_str(), 1);
        DefinirPedidoSenhaServidor(PedirSenhaServidor);
        CaixasRoteiro caixas;
        Responder({}, "s3cr3t@", "btnConectar");
        {
            Tdm_DatConn dm;
            QVERIFY(dm.Conectar());
            QCOMPARE(caixas.Mostradas().size(), size_t(0));
            int pedidos = 0;
            DefinirPedidoSenhaServidor([&pedidos](const std::string&, std::string&, std::string&) {
                ++pedidos;
                return false;
            });
            dm.adocon_korvex.Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('200123456', 'A')");
            dm.qry_sel.DefinirSQL("SELECT * FROM KX_EMPRESA");
            dm.qry_sel.Abrir();
            QCOMPARE(dm.qry_sel.QuantidadeRegistros(), 1);
            QCOMPARE(pedidos, 0);
        }
        servidor.RemoverBanco(banco);
    }

    // Giving up, or a wrong password, ends the start-up as a refused login does.
    void CancelarOuSenhaErradaMostramErroConexao_data() {
        QTest::addColumn<QString>("papel");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("botao");
        QTest::newRow("cancelar") << "bia"
                                  << "s3cr3t@"
                                  << "btnCancelar";
        QTest::newRow("senha errada") << "caio"
                                      << "outra"
                                      << "btnConectar";
    }
    void CancelarOuSenhaErradaMostramErroConexao() {
        QFETCH(QString, papel);
        QFETCH(QString, senha);
        QFETCH(QString, botao);
        ServidorPostgres& servidor = ServidorPostgres::DaExecucao();
        AmbienteTeste ambiente({false, true});
        const std::string banco = servidor.CriarBancoDaListagem();
        const std::string conexao = servidor.CriarFuncionario(banco, papel.toStdString(), "s3cr3t@");
        setenv("KORVEX_BANCO", conexao.c_str(), 1);
        DefinirPedidoSenhaServidor(PedirSenhaServidor);
        CaixasRoteiro caixas;
        Responder({}, senha, botao);
        {
            Tdm_DatConn dm;
            QVERIFY(!dm.Conectar());
        }
        const auto mostradas = caixas.Mostradas();
        QCOMPARE(mostradas.size(), size_t(1));
        QCOMPARE(mostradas[0].tipo, TipoCaixa::Erro);
        QCOMPARE(mostradas[0].titulo, std::string("Erro conexão"));
        QVERIFY2(mostradas[0].texto.rfind(kErroConexao, 0) == 0 && mostradas[0].texto.size() > kErroConexao.size(),
                 mostradas[0].texto.c_str());
        servidor.RemoverBanco(banco);
    }
};

QTEST_MAIN(TesteSenhaServidor)
#include "tst_senha_servidor.moc"
