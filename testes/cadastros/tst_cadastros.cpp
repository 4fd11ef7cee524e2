// The company and unit registers driven for real on the offscreen platform, over a small
// encrypted database: both list windows and both edit windows, each entry rule, a new row
// shown in the list's order only after its save, an edited row rewritten in place, the
// checks in their order, the refused deletes, and database errors rolled back and shown.

#include "apoio/AmbienteTeste.h"
#include "apoio/JanelaModal.h"
#include "apoio/JanelasAssistente.h"
#include "apoio/MensagemMotor.h"
#include "app/UJanelas.h"
#include "cadastros/UCadEmpresa.h"
#include "cadastros/UCadUnidade.h"
#include "cadastros/UManterEmpresa.h"
#include "cadastros/UManterUnidade.h"
#include "comum/CaixasRoteiro.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/DatConn.h"
#include "dados/SelAccessUsoGeral.h"
#include "ui/UCampos.h"
#include "ui/UControles.h"
#include "ui/UMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Prefix of the error box for a database operation that fails. Tests append the engine's text and
// a closing bracket: chaveExistente appends the duplicate-key message plus "]", and
// exclusaoRecusadaPeloBanco appends "registro protegido]".
const std::string kErroOperacao = "Houve um erro ao executar esta operação! \n\n[";
// The whole warning that Abrir and Excluir give when no row is selected. nenhumaLinhaSelecionada
// compares the box list with exactly this one box.
const CaixaMostrada kNenhumSelecionado{TipoCaixa::Aviso, "Aviso", "Não há nenhum Item selecionado"};

// What the tests need to know of one register.
struct Cadastro {
    // Builds a fresh list window for the register. AbrirLista stores it in janela_, which replaces
    // the window opened before it.
    std::function<std::unique_ptr<TFManterRegistro>()> criarLista;
    // lista, chave and descricao are object names that Controle looks up with findChild. A rename
    // in the windows breaks every test that uses them.
    const char* lista;
    const char* chave;
    const char* descricao;
    // Table and column names are pasted into LinhasDaTabela's SQL without quoting, so each one
    // must be a plain identifier.
    std::string tabela;
    std::string colunaChave;
    std::string colunaDescricao;
    // The texts from here on are compared whole with the boxes shown, so any change of wording in
    // the windows must be mirrored here.
    std::string perguntaExcluir;
    std::string mensagemEmUso;
    std::string erroChave;
    std::string erroDescricao;
};

// Any name other than "empresa" gives the unit register. The two static objects are built at the
// first call, and the references stay valid for the whole run.
const Cadastro& DoCadastro(const QString& nome) {
    // The messages are in the order perguntaExcluir, mensagemEmUso, erroChave, erroDescricao, as
    // the aggregate's member order requires.
    static const Cadastro empresa{
        [] { return std::make_unique<TFManterEmpresa>(); },
        "lvwEmpresa",
        "edtInscVlt",
        "edtRazSoc",
        "KX_EMPRESA",
        "emp_inscvlt",
        "emp_razao",
        "Deseja realmente deletar esta Empresa?",
        "Empresa possui Listagem de Exportação cadastrada.",
        "Informe a Inscrição Veltran!",
        "É necessário informar a Razão Social!",
    };
    static const Cadastro unidade{
        [] { return std::make_unique<TFManterUnidade>(); },
        "lvwUnid",
        "edtCodUnid",
        "edtDescUnid",
        "KXUNIDADES",
        "codunid",
        "descunid",
        "Deseja realmente deletar esta Unidade?",
        "Erro na exclusão da Unidade! Unidade esta vinculada à Listagem de Exportação cadastrada.",
        "Erro no Código da Unidade! É necessário informar o Código da Unidade!",
        "Erro na Descricao da Unidade! É necessário informar a Descricao da Unidade!",
    };
    // Each data row passes "empresa" or "unidade", so the fallback to unidade is only reached with
    // "unidade".
    return nome == "empresa" ? empresa : unidade;
}

// findChild searches all descendants by name and type. A child with the right name but another
// type counts as missing.
template <typename T = QWidget> T* Controle(QWidget* janela, const char* nome) {
    T* controle = janela->findChild<T*>(nome);
    if (!controle) {
        // qFatal ends the whole test program rather than failing one test. A missing control
        // therefore shows up at once, not as a null dereference later.
        qFatal("controle %s não encontrado", nome);
    }
    return controle;
}

// QTest clicks at the widget's centre with no position given, which reaches the button's clicked
// signal as a user's click would.
void Clicar(QWidget* janela, const char* nome) {
    QTest::mouseClick(Controle(janela, nome), Qt::LeftButton);
}

// The rows of a list as "key|description".
QStringList Linhas(QTreeWidget* lista) {
    // Reads columns 0 and 1 of the top-level items in display order. The result reflects the
    // list's own sort and any in-place edit, for example "200000002|ALFA" first among the
    // companies.
    QStringList linhas;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        linhas << lista->topLevelItem(i)->text(0) + "|" + lista->topLevelItem(i)->text(1);
    }
    return linhas;
}

// The rows of a table as "key|description", in key order.
QStringList LinhasDaTabela(const Cadastro& c) {
    // Reads through the program's main connection, so it sees exactly what the windows committed.
    // Keys sort as text, so the units come back as "1", "10", "2".
    TConsulta consulta(&dm_DatConn->adocon_korvex);
    consulta.DefinirSQL("SELECT " + c.colunaChave + " AS k, " + c.colunaDescricao + " AS d FROM " + c.tabela +
                        " ORDER BY " + c.colunaChave);
    consulta.Abrir();
    QStringList linhas;
    // Walks the query from its first row until Fim. Opening positions it at the start.
    for (; !consulta.Fim(); consulta.Proximo()) {
        linhas << QString::fromStdString(consulta.Texto("k") + "|" + consulta.Texto("d"));
    }
    return linhas;
}

// What an edit window looked like when the test acted on it.
struct Edicao {
    // aberta stays false when no TFCadRegistro window appeared, so a test can tell "never opened"
    // apart from "opened and refused".
    bool aberta = false;
    bool salvo = false;
    bool visivelDepois = false;
    QStringList listaDuranteEdicao;
    QString chave;
    // Starts true, so only a window that really shows its key box disabled turns it false; alterar
    // checks that it became false.
    bool chaveHabilitada = true;
    // For a new row the key box has the focus; for an existing row it is the description box, as
    // alterar checks.
    QString focoInicial; // the box that had the focus when the window opened
    QString foco;        // the box that has it after Salvar
};

QString NomeDoFoco(QWidget* janela) {
    // Gives an empty name when nothing in the window has the focus, so the comparison fails
    // instead of dereferencing null.
    return janela->focusWidget() ? janela->focusWidget()->objectName() : QString();
}

} // namespace

// One environment and one connection serve the whole program (initTestCase). Each test gets fresh
// rows, a fresh box script and its own list window (init, AbrirLista, cleanup).
class TstCadastros : public QObject {
    Q_OBJECT

    std::unique_ptr<AmbienteTeste> ambiente_;
    // Scripted message boxes for the current test: it records every box shown and answers with
    // what the test set through Responder or DefinirRespostaPadrao.
    std::unique_ptr<CaixasRoteiro> caixas_;
    // The list window under test. It is replaced by each AbrirLista and destroyed in cleanup,
    // before caixas_, so any box the window shows while closing is still scripted.
    std::unique_ptr<TFManterRegistro> janela_;

    // Runs on the global dm_DatConn, so it is only usable between initTestCase and
    // cleanupTestCase.
    void Executar(const std::string& sql) { dm_DatConn->adocon_korvex.Executar(sql); }

    // Opens the list window of a register, as the menu would show it.
    QTreeWidget* AbrirLista(const Cadastro& c) {
        // The new window is built before the old one is destroyed. This lets a test such as
        // areaDeTransferencia open a second list in the same test.
        janela_ = c.criarLista();
        janela_->show();
        // Waits for the window to be exposed so that clicks and visualItemRect work on real
        // geometry. A window that never shows ends the program.
        if (!QTest::qWaitForWindowExposed(janela_.get())) {
            qFatal("janela não exibida");
        }
        return Controle<QTreeWidget>(janela_.get(), c.lista);
    }

    void Selecionar(QTreeWidget* lista, int linha) {
        // Clicks the centre of the row's drawn rectangle, so the selection goes through the mouse
        // path a user takes. linha must be a row that exists.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(lista->topLevelItem(linha)).center());
    }

    // Clicks a button of the list window.
    std::function<void()> Botao(const char* nome) {
        // Captures this and the name pointer, so nome must outlive the call. Every caller passes a
        // string literal.
        return [this, nome] { Clicar(janela_.get(), nome); };
    }

    // Opens the edit window with `abrir`, types the key and the description (after emptying
    // the description box, if asked), presses Salvar, and closes the window if it stays open.
    // `antesDeSalvar` runs just before Salvar is pressed.
    Edicao Editar(const Cadastro& c, const std::function<void()>& abrir, const QString& chave, const QString& descricao,
                  bool limparDescricao = false, const std::function<void()>& antesDeSalvar = {}) {
        // Filled by the handler below while the edit window is up, and read by the caller after
        // abrir returns.
        Edicao edicao;
        // Registered before abrir runs, so it is in place when the button or double click opens
        // the window. Modals that are not edit windows are left alone.
        QuandoModal([&](QWidget* modal) {
            auto* cad = qobject_cast<TFCadRegistro*>(modal);
            if (!cad) {
                return;
            }
            edicao.aberta = true;
            // Taken while the edit window is still open. incluir compares it with the list before
            // Novo to show that the row is not added before its save.
            edicao.listaDuranteEdicao = Linhas(janela_->Lista());
            auto* edtChave = Controle<QLineEdit>(cad, c.chave);
            auto* edtDescricao = Controle<QLineEdit>(cad, c.descricao);
            edicao.chaveHabilitada = edtChave->isEnabled();
            edicao.focoInicial = NomeDoFoco(cad);
            // Digitar adds to what the box holds. In alterar the key typed is empty and the box is
            // disabled, so edicao.chave reads back the stored key.
            Digitar(edtChave, chave);
            // Without clearing, "zulu" would be appended to the description the window loaded for
            // the selected row.
            if (limparDescricao) {
                edtDescricao->clear();
            }
            Digitar(edtDescricao, descricao);
            edicao.chave = edtChave->text();
            // alteradoPorOutroUsuario uses this hook to change or delete the row from a second
            // connection, between the window's read and its save.
            if (antesDeSalvar) {
                antesDeSalvar();
            }
            // botao2 is Salvar. Salvo, the visibility and the focus are read right after it: a
            // refused save leaves the window open with the focus on the box that failed.
            Clicar(cad, "botao2");
            edicao.salvo = cad->Salvo();
            edicao.visivelDepois = cad->isVisible();
            edicao.foco = NomeDoFoco(cad);
            // botao9 closes the window, which a refused save left open, so abrir can return. A
            // saved window has already closed itself.
            if (cad->isVisible()) {
                Clicar(cad, "botao9");
            }
        });
        abrir();
        return edicao;
    }

private slots:
    void initTestCase() {
        // The environment is made before the connection, since Conectar opens the database that
        // the environment sets up. If this check fails, Qt Test runs none of the tests.
        ambiente_ = std::make_unique<AmbienteTeste>();
        dm_DatConn = std::make_unique<Tdm_DatConn>();
        QVERIFY(dm_DatConn->Conectar());
    }

    void cleanupTestCase() {
        // Torn down in reverse: the connection is released before the environment that holds its
        // database goes away.
        dm_DatConn.reset();
        ambiente_.reset();
    }

    // Three companies whose names sort otherwise than their registrations; 200000001 has a
    // listing product and no input, 200000003 an input and no product. Units 1, 2 and 10
    // (code order "1", "10", "2"); unit 2 is used by the product only, unit 10 by the input only.
    void init() {
        // Empties the four tables so each test starts from the same rows, whatever an earlier test
        // saved or deleted.
        for (const char* tabela : {"KX_EMPRESA", "KXUNIDADES", "KX_EXPPRODUTO", "KX_EXPINSUMO"}) {
            Executar(std::string("DELETE FROM ") + tabela);
        }
        // The razões sort BRAVO, ALFA, DELTA by registration but ALFA, BRAVO, DELTA by name, which
        // shows which order the company list uses.
        Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('200000001', 'BRAVO')");
        Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('200000002', 'ALFA')");
        Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('200000003', 'DELTA')");
        Executar("INSERT INTO KXUNIDADES (codunid, descunid) VALUES ('1', 'UNIDADE')");
        Executar("INSERT INTO KXUNIDADES (codunid, descunid) VALUES ('2', 'QUILOGRAMA')");
        Executar("INSERT INTO KXUNIDADES (codunid, descunid) VALUES ('10', 'CONJUNTO')");
        // This product ties company 200000001 and unit '2' to the listing, and the input below
        // ties company 200000003 and unit '10'. These are excluir's "in use" cases: one through a
        // product only, one through an input only.
        Executar("INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid) VALUES ('200000001', 1, '2')");
        Executar("INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid) "
                 "VALUES ('200000003', 1, 1, '10')");
        // A new script per test, so Mostradas lists only this test's boxes and no scripted answer
        // carries over.
        caixas_ = std::make_unique<CaixasRoteiro>();
    }

    void cleanup() {
        // Checks that every window the test waited for did show, then destroys the list window
        // before the box script.
        ConferirJanelasEsperadas();
        janela_.reset();
        caixas_.reset();
        // Removes the trigger that exclusaoRecusadaPeloBanco creates. IF EXISTS makes this
        // harmless after every other test.
        dm_DatConn->adocon_korvex.ExecutarNativo("DROP TRIGGER IF EXISTS recusa_exclusao");
    }

    // The two list windows differ only in height, title, headers and rows. Companies list by name,
    // units by code as text ("1", "10", "2").
    void janelaDaLista_data() {
        QTest::addColumn<QString>("cadastro");
        QTest::addColumn<int>("altura");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("colunas");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("empresas") << "empresa" << 472 << "Manutenção de Empresas"
                                  << QStringList{"Insc. Veltran", "Razão Social"}
                                  << QStringList{"200000002|ALFA", "200000001|BRAVO", "200000003|DELTA"};
        QTest::newRow("unidades") << "unidade" << 520 << "Manutenção de Unidade de Medida"
                                  << QStringList{"Cód. Unidade", "Descrição"}
                                  << QStringList{"1|UNIDADE", "10|CONJUNTO", "2|QUILOGRAMA"};
    }
    void janelaDaLista() {
        QFETCH(QString, cadastro);
        QFETCH(int, altura);
        QFETCH(QString, titulo);
        QFETCH(QStringList, colunas);
        QFETCH(QStringList, linhas);
        QTreeWidget* lista = AbrirLista(DoCadastro(cadastro));
        QCOMPARE(janela_->windowTitle(), "Módulo - Listagem de Exportação");
        QCOMPARE(janela_->size(), QSize(782, altura));
        QCOMPARE(Controle<QLabel>(janela_.get(), "LTitJan")->text(), titulo);
        // Only buttons 0, 1, 3 and 9 are shown on a list window. These are the ones the tests
        // press: 0 opens a new row, 1 opens the selected row, 3 deletes, 9 closes.
        for (int n = 0; n < 10; ++n) {
            QCOMPARE(janela_->Botao(n)->isVisible(), n == 0 || n == 1 || n == 3 || n == 9);
        }
        QCOMPARE(lista->headerItem()->text(0), colunas[0]);
        QCOMPARE(lista->headerItem()->text(1), colunas[1]);
        QCOMPARE(lista->columnWidth(0), 150);
        QCOMPARE(lista->columnWidth(1), 600);
        QCOMPARE(lista->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(lista->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(lista->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(Linhas(lista), linhas);
    }

    // Both edit windows as the list's Novo opens them, and the entry rules of their boxes.
    void janelaDeEdicao_data() {
        QTest::addColumn<QString>("cadastro");
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<bool>("minimizar");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("rotulos");
        QTest::addColumn<QString>("digitadoChave");
        QTest::addColumn<QString>("chave");
        // Of "2a0,0.1 23-456789" only digits are kept, and only the first nine: the twelve digits
        // 200123456789 become 200123456. For the unit, digits and commas are kept and the letters,
        // dot and space dropped, giving "1,50123456789,".
        QTest::newRow("empresa") << "empresa" << QSize(644, 260) << true << "Cadastro de Empresas"
                                 << QStringList{"Insc. Veltran", "Razão Social"} << "2a0,0.1 23-456789"
                                 << "200123456";
        QTest::newRow("unidade") << "unidade" << QSize(517, 259) << false << "Cadastro de Unidade de Medida"
                                 << QStringList{"Cód. Unidade", "Descrição"} << "1a,5.x 0123456789,"
                                 << "1,50123456789,";
    }
    void janelaDeEdicao() {
        QFETCH(QString, cadastro);
        QFETCH(QSize, tamanho);
        QFETCH(bool, minimizar);
        QFETCH(QString, titulo);
        QFETCH(QStringList, rotulos);
        QFETCH(QString, digitadoChave);
        QFETCH(QString, chave);
        const Cadastro& c = DoCadastro(cadastro);
        AbrirLista(c);
        bool vista = false;
        QuandoModal([&](QWidget* modal) {
            // A failed check leaves the lambda early: the window still closes.
            const std::unique_ptr<QWidget, void (*)(QWidget*)> fechar(modal, [](QWidget* w) { w->close(); });
            auto* cad = qobject_cast<TFCadRegistro*>(modal);
            QVERIFY(cad);
            vista = true;
            QCOMPARE(cad->windowTitle(), "Módulo - Listagem de Exportação");
            QCOMPARE(cad->size(), tamanho);
            QCOMPARE(cad->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), minimizar);
            QCOMPARE(Controle<QLabel>(cad, "LTitJan")->text(), titulo);
            for (int n = 0; n < 10; ++n) {
                // An edit window shows only button 2 (Salvar) and button 9 (close).
                QCOMPARE(cad->Botao(n)->isVisible(), n == 2 || n == 9);
            }
            QCOMPARE(Controle<QLabel>(cad, "Label6")->text(), rotulos[0]);
            QCOMPARE(Controle<QLabel>(cad, "Label1")->text(), rotulos[1]);
            auto* edtChave = Controle<QLineEdit>(cad, c.chave);
            auto* edtDescricao = Controle<QLineEdit>(cad, c.descricao);
            QVERIFY(edtChave->isEnabled());
            // A new row starts with the focus on its key box.
            QCOMPARE(cad->focusWidget(), edtChave);
            Digitar(edtChave, digitadoChave);
            QCOMPARE(edtChave->text(), chave);
            // Upper case as typed, accents included; blanks kept where they were typed.
            Digitar(edtDescricao, QString::fromUtf8(" caixa ação"));
            QCOMPARE(edtDescricao->text(), QString::fromUtf8(" CAIXA AÇÃO"));
        });
        // botao0 opens the edit window, and the handler above runs on it and closes it unsaved.
        Clicar(janela_.get(), "botao0");
        QVERIFY(vista);
        // The window closed without a save, so the table still holds its three rows and no box was
        // shown.
        QCOMPARE(LinhasDaTabela(c).size(), 3);
        QVERIFY(caixas_->Mostradas().empty());
    }

    // The registration box keeps the clipboard away: no paste by keys or middle button,
    // no copy, no context menu. The unit code box lets those keys pass, through its rule.
    void areaDeTransferencia() {
        AbrirLista(DoCadastro("empresa"));
        QString inscricao;
        QString copiada;
        Qt::ContextMenuPolicy menu = Qt::DefaultContextMenu;
        QuandoModal([&](QWidget* modal) {
            auto* edtInscVlt = Controle<QLineEdit>(modal, "edtInscVlt");
            // The clipboard holds a valid-looking registration, so a paste that got through would
            // show up in the box's text.
            QApplication::clipboard()->setText("200.123.456");
            QTest::keyClick(edtInscVlt, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(edtInscVlt, Qt::Key_Insert, Qt::ShiftModifier);
            QTest::mouseClick(edtInscVlt, Qt::MiddleButton);
            // After the three refused pastes only the typed "2001" should be in the box.
            Digitar(edtInscVlt, "2001");
            edtInscVlt->selectAll();
            // Copy and cut on a full selection must leave both the clipboard ("200.123.456") and
            // the box ("2001") unchanged.
            QTest::keyClick(edtInscVlt, Qt::Key_C, Qt::ControlModifier);
            QTest::keyClick(edtInscVlt, Qt::Key_X, Qt::ControlModifier);
            inscricao = edtInscVlt->text();
            copiada = QApplication::clipboard()->text();
            menu = edtInscVlt->contextMenuPolicy();
            Clicar(modal, "botao9");
        });
        Clicar(janela_.get(), "botao0");
        QCOMPARE(inscricao, "2001");
        QCOMPARE(copiada, "200.123.456");
        QCOMPARE(menu, Qt::NoContextMenu);

        AbrirLista(DoCadastro("unidade"));
        QString codigo;
        QuandoModal([&](QWidget* modal) {
            auto* edtCodUnid = Controle<QLineEdit>(modal, "edtCodUnid");
            // The unit code box does take the paste, filtered by the same rule as typing: "1,5 kg"
            // becomes "1,5".
            QApplication::clipboard()->setText("1,5 kg");
            QTest::keyClick(edtCodUnid, Qt::Key_V, Qt::ControlModifier);
            codigo = edtCodUnid->text();
            Clicar(modal, "botao9");
        });
        Clicar(janela_.get(), "botao0");
        QCOMPARE(codigo, "1,5");
    }

    // A new row is not in the list while its window is open; after the save it is in the
    // table and in the list, at its place in the list's order. A unit code with a comma
    // goes into the statement quoted.
    void incluir_data() {
        // "charlie" is saved as CHARLIE and lands between BRAVO and DELTA by name. "1,5" lands
        // between "1" and "10" by text order.
        QTest::addColumn<QString>("cadastro");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QStringList>("depois");
        QTest::newRow("empresa") << "empresa"
                                 << "200000009"
                                 << "charlie"
                                 << QStringList{"200000002|ALFA", "200000001|BRAVO", "200000009|CHARLIE",
                                                "200000003|DELTA"};
        QTest::newRow("unidade com vírgula")
            << "unidade"
            << "1,5"
            << "metro" << QStringList{"1|UNIDADE", "1,5|METRO", "10|CONJUNTO", "2|QUILOGRAMA"};
    }
    void incluir() {
        QFETCH(QString, cadastro);
        QFETCH(QString, chave);
        QFETCH(QString, descricao);
        QFETCH(QStringList, depois);
        const Cadastro& c = DoCadastro(cadastro);
        QTreeWidget* lista = AbrirLista(c);
        const QStringList antes = Linhas(lista);
        const Edicao edicao = Editar(c, Botao("botao0"), chave, descricao);
        QVERIFY(edicao.aberta);
        QCOMPARE(edicao.listaDuranteEdicao, antes);
        QVERIFY(edicao.salvo);
        QVERIFY(!edicao.visivelDepois);
        QVERIFY(caixas_->Mostradas().empty());
        QCOMPARE(Linhas(lista), depois);
        // The table holds the description in upper case, as the box showed it.
        QVERIFY(LinhasDaTabela(c).contains(chave + "|" + descricao.toUpper()));
    }

    // Abrir (the button or a double click) edits the selected row: its key shows disabled;
    // after the save only its description cell changes, in place, and the list is not
    // sorted again.
    void alterar_data() {
        QTest::addColumn<QString>("cadastro");
        QTest::addColumn<bool>("duploClique");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QStringList>("depois");
        // Row 0 is the first in list order: ALFA (200000002) for companies, "1" for units. ZULU
        // stays at row 0 although by name it would sort last, since an edit is not re-sorted.
        QTest::newRow("empresa pelo botão") << "empresa" << false << 0 << "200000002"
                                            << QStringList{"200000002|ZULU", "200000001|BRAVO", "200000003|DELTA"};
        QTest::newRow("unidade por duplo clique")
            << "unidade" << true << 0 << "1" << QStringList{"1|ZULU", "10|CONJUNTO", "2|QUILOGRAMA"};
    }
    void alterar() {
        QFETCH(QString, cadastro);
        QFETCH(bool, duploClique);
        QFETCH(int, linha);
        QFETCH(QString, chave);
        QFETCH(QStringList, depois);
        const Cadastro& c = DoCadastro(cadastro);
        QTreeWidget* lista = AbrirLista(c);
        Selecionar(lista, linha);
        const auto duploCliqueNaLinha = [&] {
            // A double click at the row's centre, the other way of opening the selected row.
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {},
                               lista->visualItemRect(lista->topLevelItem(linha)).center());
        };
        const Edicao edicao =
            Editar(c, duploClique ? std::function<void()>(duploCliqueNaLinha) : Botao("botao1"), "", "zulu", true);
        QCOMPARE(edicao.focoInicial, c.descricao);
        QVERIFY(edicao.salvo);
        QVERIFY(!edicao.chaveHabilitada);
        QCOMPARE(edicao.chave, chave);
        QCOMPARE(Linhas(lista), depois);
        QVERIFY(LinhasDaTabela(c).contains(chave + "|ZULU"));
        QVERIFY(caixas_->Mostradas().empty());
    }

    // Another clerk changes or deletes the row while the window is open: the save is refused with a
    // warning that says so, nothing is written and the window stays open with the typing.
    void alteradoPorOutroUsuario_data() {
        QTest::addColumn<QString>("cadastro");
        QTest::addColumn<QString>("outro");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("empresa alterada")
            << "empresa"
            << "UPDATE KX_EMPRESA SET emp_razao = 'OUTRA' WHERE emp_inscvlt = '200000002'"
            << "Outro usuário alterou esta empresa depois que esta janela a leu. Nada foi gravado: o que você "
               "digitou continua na janela. Para ver os valores gravados pelo outro usuário, feche esta janela e "
               "abra a empresa de novo.";
        QTest::newRow("unidade excluída")
            << "unidade"
            << "DELETE FROM KXUNIDADES WHERE codunid = '1'"
            << "Outro usuário excluiu esta unidade depois que esta janela a leu. Nada foi gravado: o que você "
               "digitou continua na janela.";
    }
    void alteradoPorOutroUsuario() {
        QFETCH(QString, cadastro);
        QFETCH(QString, outro);
        QFETCH(QString, mensagem);
        const Cadastro& c = DoCadastro(cadastro);
        QTreeWidget* lista = AbrirLista(c);
        Selecionar(lista, 0);
        const QStringList antes = Linhas(lista);
        // A second connection to the same database file, apart from the one the windows use,
        // acting as the other clerk.
        TConexao outra;
        outra.Abrir(dm_DatConn->adocon_korvex.Arquivo(), kSenhaBanco);
        const Edicao edicao =
            Editar(c, Botao("botao1"), "", "zulu", true, [&] { outra.Executar(outro.toStdString()); });
        QVERIFY(!edicao.salvo);
        QVERIFY(edicao.visivelDepois);
        QCOMPARE(caixas_->Mostradas(),
                 (std::vector<CaixaMostrada>{{TipoCaixa::Aviso, "Aviso", mensagem.toStdString()}}));
        // Joining the rows finds ZULU in any cell, so no part of the refused save may have reached
        // the table.
        QVERIFY(!LinhasDaTabela(c).join(",").contains("ZULU"));
        QCOMPARE(Linhas(lista), antes);
    }

    // The checks of the edit window in their order, each with its message and focus; a
    // refused save leaves the window open and the table as it was.
    void validacao_data() {
        // The key is checked before the description: with both empty, the key's message is the one
        // shown. A description of blanks only counts as empty.
        QTest::addColumn<QString>("cadastro");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<bool>("erroNaChave");
        QTest::newRow("empresa sem inscrição") << "empresa"
                                               << ""
                                               << "NOVA" << true;
        QTest::newRow("empresa sem nada: a inscrição primeiro") << "empresa"
                                                                << ""
                                                                << "" << true;
        QTest::newRow("empresa com razão de brancos") << "empresa"
                                                      << "200000009"
                                                      << "   " << false;
        QTest::newRow("unidade sem código") << "unidade"
                                            << ""
                                            << "METRO" << true;
        QTest::newRow("unidade com descrição de brancos") << "unidade"
                                                          << "7"
                                                          << "  " << false;
    }
    void validacao() {
        QFETCH(QString, cadastro);
        QFETCH(QString, chave);
        QFETCH(QString, descricao);
        QFETCH(bool, erroNaChave);
        const Cadastro& c = DoCadastro(cadastro);
        QTreeWidget* lista = AbrirLista(c);
        const QStringList antes = Linhas(lista);
        const Edicao edicao = Editar(c, Botao("botao0"), chave, descricao);
        QVERIFY(!edicao.salvo);
        QVERIFY(edicao.visivelDepois);
        // The focus goes to the box whose check failed.
        QCOMPARE(edicao.foco, erroNaChave ? c.chave : c.descricao);
        QCOMPARE(caixas_->Mostradas(),
                 (std::vector<CaixaMostrada>{{TipoCaixa::Erro, "Erro", erroNaChave ? c.erroChave : c.erroDescricao}}));
        QCOMPARE(Linhas(lista), antes);
        QCOMPARE(LinhasDaTabela(c).size(), 3);
    }

    // A name typed with leading blanks is saved with them, and so is the list's cell.
    void brancosAEsquerdaGuardados() {
        const Cadastro& c = DoCadastro("empresa");
        QTreeWidget* lista = AbrirLista(c);
        // "  eco" keeps its two leading blanks, in the table and in the list cell, and is raised
        // to "  ECO".
        QVERIFY(Editar(c, Botao("botao0"), "200000009", "  eco").salvo);
        QVERIFY(LinhasDaTabela(c).contains("200000009|  ECO"));
        QVERIFY(Linhas(lista).contains("200000009|  ECO"));
    }

    // A registration that exists: the table refuses it (the register does not look first);
    // the duplicate key is told, with the engine's message in brackets, the window stays open
    // unsaved and nothing changes.
    void chaveExistente_data() {
        QTest::addColumn<QString>("cadastro");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("mensagem");
        // The engine's own wording varies, so the box text goes through SemMensagemDoMotor and is
        // compared with "[...]" in its place.
        const QString duplicada = "Já existe um registro com a mesma chave no banco de dados. [...]";
        QTest::newRow("empresa") << "empresa"
                                 << "200000001" << duplicada;
        QTest::newRow("unidade") << "unidade"
                                 << "10" << duplicada;
    }
    void chaveExistente() {
        QFETCH(QString, cadastro);
        QFETCH(QString, chave);
        QFETCH(QString, mensagem);
        const Cadastro& c = DoCadastro(cadastro);
        QTreeWidget* lista = AbrirLista(c);
        const QStringList antes = Linhas(lista);
        const QStringList tabela = LinhasDaTabela(c);
        const Edicao edicao = Editar(c, Botao("botao0"), chave, "OUTRA");
        QVERIFY(!edicao.salvo);
        QVERIFY(edicao.visivelDepois);
        // Exactly one box: no earlier lookup of the key warned before the insert.
        QCOMPARE(caixas_->Mostradas().size(), size_t(1));
        CaixaMostrada caixa = caixas_->Ultima();
        caixa.texto = SemMensagemDoMotor(caixa.texto);
        // The whole text is kErroOperacao, the duplicate message and the closing bracket that
        // kErroOperacao opened.
        QCOMPARE(caixa, (CaixaMostrada{TipoCaixa::Erro, "Erro", kErroOperacao + mensagem.toStdString() + "]"}));
        // The failed insert must leave no transaction open on the main connection, or later
        // statements would run inside it.
        QVERIFY(!dm_DatConn->adocon_korvex.EmTransacao());
        QCOMPARE(LinhasDaTabela(c), tabela);
        QCOMPARE(Linhas(lista), antes);
    }

    // Abrir and Excluir with no row selected only warn.
    void nenhumaLinhaSelecionada_data() {
        QTest::addColumn<QString>("cadastro");
        QTest::addColumn<QString>("botao");
        QTest::newRow("empresa abrir") << "empresa"
                                       << "botao1";
        QTest::newRow("empresa excluir") << "empresa"
                                         << "botao3";
        QTest::newRow("unidade abrir") << "unidade"
                                       << "botao1";
        QTest::newRow("unidade excluir") << "unidade"
                                         << "botao3";
    }
    void nenhumaLinhaSelecionada() {
        QFETCH(QString, cadastro);
        QFETCH(QString, botao);
        const Cadastro& c = DoCadastro(cadastro);
        AbrirLista(c);
        // Sim is the answer to any box, so a delete that wrongly went on to ask would remove a
        // row, and the three-row count would catch it.
        caixas_->DefinirRespostaPadrao(kBotaoSim);
        Clicar(janela_.get(), qPrintable(botao));
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kNenhumSelecionado});
        QCOMPARE(LinhasDaTabela(c).size(), 3);
    }

    // Excluir asks first; a row that the export listing uses, by a product or only by an
    // input, is refused with the register's message; the product table is looked at first.
    void excluir_data() {
        QTest::addColumn<QString>("cadastro");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("emUso");
        QTest::addColumn<QString>("ultimaVerificacao");
        QTest::addColumn<bool>("excluida");
        QTest::newRow("empresa com produtos e sem insumos")
            << "empresa"
            << "200000001" << kBotaoSim << true << "KX_EXPPRODUTO" << false;
        QTest::newRow("empresa só com insumos") << "empresa"
                                                << "200000003" << kBotaoSim << true << "KX_EXPINSUMO" << false;
        QTest::newRow("empresa livre, resposta Não") << "empresa"
                                                     << "200000002" << kBotaoNao << false << "" << false;
        QTest::newRow("empresa livre") << "empresa"
                                       << "200000002" << kBotaoSim << false << "KX_EXPINSUMO" << true;
        QTest::newRow("unidade de um produto") << "unidade"
                                               << "2" << kBotaoSim << true << "KX_EXPPRODUTO" << false;
        QTest::newRow("unidade só de um insumo") << "unidade"
                                                 << "10" << kBotaoSim << true << "KX_EXPINSUMO" << false;
        QTest::newRow("unidade livre") << "unidade"
                                       << "1" << kBotaoSim << false << "KX_EXPINSUMO" << true;
    }
    void excluir() {
        QFETCH(QString, cadastro);
        QFETCH(QString, chave);
        QFETCH(int, resposta);
        QFETCH(bool, emUso);
        QFETCH(QString, ultimaVerificacao);
        QFETCH(bool, excluida);
        const Cadastro& c = DoCadastro(cadastro);
        QTreeWidget* lista = AbrirLista(c);
        const QStringList antes = Linhas(lista);
        // The row's place in the list, found by its key prefix. Companies list by name, so
        // 200000002 is row 0.
        const int linha =
            int(std::find_if(antes.begin(), antes.end(), [&](const QString& l) { return l.startsWith(chave + "|"); }) -
                antes.begin());
        Selecionar(lista, linha);
        // Emptying the shared query's SQL means that after the click SQL() names only the last
        // in-use check this delete ran, or neither table when the answer was Não and no check ran.
        SelAccessUsoGeral::Consulta()->DefinirSQL("");
        // The answer given to the delete's confirmation box.
        caixas_->Responder(resposta);
        Clicar(janela_.get(), "botao3");

        // The confirmation always comes first, and the in-use error follows it only when a check
        // finds the row.
        std::vector<CaixaMostrada> esperadas{{TipoCaixa::Confirmacao, "Aviso", c.perguntaExcluir}};
        if (emUso) {
            esperadas.push_back({TipoCaixa::Erro, "Erro", c.mensagemEmUso});
        }
        QCOMPARE(caixas_->Mostradas(), esperadas);
        const QString ultima = QString::fromStdString(SelAccessUsoGeral::Consulta()->SQL());
        // A row used by a product stops at the product check. A row used only by an input, and a
        // free row, go on to the input check.
        QCOMPARE(ultima.contains("KX_EXPPRODUTO"), ultimaVerificacao == "KX_EXPPRODUTO");
        QCOMPARE(ultima.contains("KX_EXPINSUMO"), ultimaVerificacao == "KX_EXPINSUMO");
        QStringList depois = antes;
        if (excluida) {
            depois.removeAt(linha);
        }
        QCOMPARE(Linhas(lista), depois);
        // antes[linha] is the "key|description" text of the chosen row, compared with the table's
        // rows in the same form.
        QCOMPARE(LinhasDaTabela(c).contains(antes[linha]), !excluida);
        QVERIFY(!dm_DatConn->adocon_korvex.EmTransacao());
    }

    // A delete that the database refuses is rolled back and shown; the row stays.
    void exclusaoRecusadaPeloBanco() {
        // An SQLite trigger that aborts every delete on KX_EMPRESA with the message "registro
        // protegido". cleanup drops it.
        dm_DatConn->adocon_korvex.ExecutarNativo(
            "CREATE TRIGGER recusa_exclusao BEFORE DELETE ON KX_EMPRESA BEGIN SELECT RAISE(ABORT, 'registro "
            "protegido'); END");
        const Cadastro& c = DoCadastro("empresa");
        QTreeWidget* lista = AbrirLista(c);
        const QStringList antes = Linhas(lista);
        Selecionar(lista, 0);
        caixas_->Responder(kBotaoSim);
        Clicar(janela_.get(), "botao3");
        // The trigger's message appears in brackets after kErroOperacao.
        QCOMPARE(caixas_->Ultima(), (CaixaMostrada{TipoCaixa::Erro, "Erro", kErroOperacao + "registro protegido]"}));
        QCOMPARE(Linhas(lista), antes);
        QCOMPARE(LinhasDaTabela(c).size(), 3);
        // The refused delete must not leave a transaction open.
        QVERIFY(!dm_DatConn->adocon_korvex.EmTransacao());
    }

    // A character that Windows-1252 cannot hold never enters a box: it is refused with a
    // message beside the box, and the saved text is what the box kept.
    void caractereForaDoWindows1252() {
        const Cadastro& c = DoCadastro("unidade");
        QTreeWidget* lista = AbrirLista(c);
        QString dica;
        QuandoModal([&](QWidget* modal) {
            Digitar(Controle(modal, c.chave), "7");
            auto* edtDescUnid = Controle<QLineEdit>(modal, c.descricao);
            // ³ and µ fit Windows-1252; the check mark U+2713 does not and is dropped between its
            // two blanks.
            Digitar(edtDescUnid, QString::fromUtf8("m³ ✓ µ"));
            // Read while the edit window is still up, before the tip can disappear.
            dica = QToolTip::text();
            Clicar(modal, "botao2");
        });
        Clicar(janela_.get(), "botao0");
        QCOMPARE(dica, MensagemCaractereRecusado(U'\u2713'));
        // The saved text is what the box kept, so the dropped check mark leaves two blanks between
        // M³ and µ.
        QVERIFY(LinhasDaTabela(c).contains(QString::fromUtf8("7|M³  µ")));
        // Three rows from init plus the new unit.
        QCOMPARE(lista->topLevelItemCount(), 4);
    }

    // The description holds one line: pasted tabs and line breaks are stored as the spaces the
    // box shows, so the list draws the row one line high.
    void descricaoDeUmaLinha_data() {
        QTest::addColumn<QString>("cadastro");
        QTest::newRow("empresa") << "empresa";
        QTest::newRow("unidade") << "unidade";
    }
    void descricaoDeUmaLinha() {
        QFETCH(QString, cadastro);
        const Cadastro& c = DoCadastro(cadastro);
        QTreeWidget* lista = AbrirLista(c);
        NaJanelaModal([&](QWidget* modal) {
            Digitar(Controle(modal, c.chave), "77");
            auto* descricao = Controle<QLineEdit>(modal, c.descricao);
            // A tab, a CR LF pair and a lone LF each become one space, giving "NOVA LINHA DE
            // TESTE".
            QApplication::clipboard()->setText("NOVA\tLINHA\r\nDE\nTESTE");
            descricao->paste();
            QCOMPARE(descricao->text(), "NOVA LINHA DE TESTE");
            Clicar(modal, "botao2");
        });
        Clicar(janela_.get(), "botao0");
        QVERIFY(LinhasDaTabela(c).contains("77|NOVA LINHA DE TESTE"));
        QVERIFY(Linhas(lista).contains("77|NOVA LINHA DE TESTE"));
    }

    // By keyboard alone: Enter on a row opens it as a double click does; Escape closes neither
    // window, and the edit window saves by Alt+S.
    void tecladoAbreESalva() {
        const Cadastro& c = DoCadastro("unidade");
        QTreeWidget* lista = AbrirLista(c);
        // The list gets the focus, and Down then makes the first row ("1") current without opening
        // it.
        lista->setFocus(Qt::TabFocusReason);
        QTest::keyClick(lista, Qt::Key_Down);
        QString chave;
        // Registered before Return is pressed, so it runs on the window that Return opens.
        NaJanelaModal([&](QWidget* modal) {
            auto* descricao = Controle<QLineEdit>(modal, c.descricao);
            chave = Controle<QLineEdit>(modal, c.chave)->text();
            // An existing row opens with the focus on its description, as a double click would.
            QCOMPARE(modal->focusWidget(), descricao);
            descricao->selectAll();
            Digitar(descricao, "NOVA");
            QTest::keyClick(descricao, Qt::Key_Escape);
            // The short wait lets any deferred close from Escape take effect before visibility is
            // checked.
            QTest::qWait(20);
            QVERIFY(modal->isVisible());
            // Alt+S saves and closes the window, as pressing Salvar does.
            QTest::keyClick(descricao, Qt::Key_S, Qt::AltModifier);
            QVERIFY(!modal->isVisible());
        });
        QTest::keyClick(lista, Qt::Key_Return);
        // The current row's description cell shows the new text in place.
        QCOMPARE(lista->currentItem()->text(1), "NOVA");
        QVERIFY(LinhasDaTabela(c).contains(chave + "|NOVA"));
        // Escape on the list must not close the list window either.
        QTest::keyClick(lista, Qt::Key_Escape);
        QVERIFY(janela_->isVisible());
    }

    // The menu's links open the two list windows.
    void abertasPeloMenu_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("janela");
        QTest::newRow("empresas") << "Label3"
                                  << "FManterEmpresa";
        QTest::newRow("unidades") << "Label4"
                                  << "FManterUnidade";
    }
    void abertasPeloMenu() {
        QFETCH(QString, link);
        QFETCH(QString, janela);
        // Called before the menu is created.
        RegistrarJanelas();
        TFMenu menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QString aberta;
        int linhas = -1;
        QuandoModal([&](QWidget* modal) {
            aberta = modal->objectName();
            if (auto* lista = modal->findChild<QTreeWidget*>()) {
                linhas = lista->topLevelItemCount();
            }
            Clicar(modal, "botao9");
        });
        // Invokes the label's Clicado member through Qt's meta-object system instead of a mouse
        // click. Clicado must therefore be a signal, slot or invokable of TRotulo.
        QMetaObject::invokeMethod(Controle<TRotulo>(&menu, qPrintable(link)), "Clicado");
        QCOMPARE(aberta, janela);
        // Three rows: the list opened from the menu reads the same rows that init wrote.
        QCOMPARE(linhas, 3);
        QVERIFY(caixas_->Mostradas().empty());
    }
};

// Creates the application and runs every private slot of TstCadastros, with init and cleanup
// around each test and each _data row.
QTEST_MAIN(TstCadastros)
#include "tst_cadastros.moc"
