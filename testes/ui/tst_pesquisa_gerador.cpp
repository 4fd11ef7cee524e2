// The lookup dialog driven for real on the offscreen platform, over the demonstration
// database: each lookup is opened through its entry point, typed into, searched,
// chosen by double click or closed, and its answer checked.

#include "apoio/AmbienteTeste.h"
#include "apoio/JanelaModal.h"
#include "apoio/MensagemMotor.h"
#include "comum/CaixasRoteiro.h"
#include "comum/Erros.h"
#include "dados/DatConn.h"
#include "dados/SQLListas.h"
#include "ui/UAplicacao.h"
#include "ui/UPesquisaGerador.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Runs `acao` on the lookup window once it is open, then closes it if the action left
// it open, so that a failed check never leaves a test waiting.
void NaJanela(std::function<void(QWidget*)> acao) {
    // The lambda copies acao because NaJanela returns before the window opens: the lookup call
    // that follows it starts the modal loop, and only then does the callback run. If a QVERIFY or
    // QCOMPARE inside acao fails, it returns from acao early and leaves the window open, so the
    // close below ends the modal loop and the lookup call can return.
    QuandoModal([acao](QWidget* janela) {
        acao(janela);
        // A window that the action already hid, for example by a double click that chose a row, is
        // not closed a second time.
        if (janela->isVisible()) {
            janela->close();
        }
    });
}

// Types the text key by key; characters beyond ASCII go as key events of their own.
void Digitar(QWidget* destino, const QString& texto) {
    for (const QChar c : texto) {
        // Characters below 0x80 go through keyClick, which derives a key code from the character.
        // The others are sent with Key_unknown and the character as the event text, which the line
        // edit still inserts. For "peça", p, e and a are key clicks and ç is a text-only event.
        if (c.unicode() < 0x80) {
            QTest::keyClick(destino, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, destino, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Logs the object name and returns null when no child of type T carries that name, so a renamed
// control is named in the test log.
template <typename T> T* Controle(QWidget* janela, const char* nome) {
    T* controle = janela->findChild<T*>(nome);
    if (!controle) {
        qWarning("controle %s não encontrado", nome);
    }
    return controle;
}

// Chooses the search type, the chooser entry and the text, then presses Enter.
void Buscar(QWidget* janela, int tipoBusca, int entrada, const QString& texto) {
    auto* grupo = Controle<QGroupBox>(janela, "grprdTipoPesq");
    // The radio buttons are taken in findChildren order, which the window test pins as 0 "Início
    // do campo" and 2 "Qualquer parte do campo". The expected statements show index 0 giving LIKE
    // 'TEXT%' and index 2 giving LIKE '%TEXT%'.
    grupo->findChildren<QRadioButton*>().at(tipoBusca)->click();
    Controle<QComboBox>(janela, "cmbSelItemPesq")->setCurrentIndex(entrada);
    auto* edt = Controle<QLineEdit>(janela, "edtTextPesq");
    // Clearing first keeps text from an earlier search out of this one. The box upper-cases what
    // is typed, so "kg" reads back as "KG".
    edt->clear();
    Digitar(edt, texto);
    // Enter in the search box starts the search, as a click on btPesq does.
    QTest::keyClick(edt, Qt::Key_Return);
}

void ClicarDuasVezes(QTreeWidget* lista, QTreeWidgetItem* item) {
    // visualItemRect is in viewport coordinates, so both clicks go to the viewport. The single
    // click makes the row current before the double click chooses it.
    const QPoint centro = lista->visualItemRect(item).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, centro);
}

// Turns the NAME=VALUE lines into a QStringList, so that QCOMPARE can compare whole lists in
// order.
QStringList Linhas(const TListaNomeValor& lista) {
    QStringList linhas;
    for (const auto& l : lista.Linhas()) {
        linhas << QString::fromStdString(l);
    }
    return linhas;
}

// Builds a parameter list from NAME=VALUE strings, one line per entry, in the given order.
TListaNomeValor Lista(const QStringList& linhas) {
    TListaNomeValor lista;
    for (const auto& l : linhas) {
        lista.Adicionar(l.toStdString());
    }
    return lista;
}

} // namespace

// The data module and the environment are built once for all test functions, so each test leaves
// the demonstration data as it found it.
class TstPesquisaGerador : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this after every test function, failed ones included, so the window check runs
    // once per test.
    void cleanup() { ConferirJanelasEsperadas(); }
    void initTestCase() {
        // ExecutarAdmin must report 0 for "demo" before the data module connects. The
        // demonstration rows it loads fix counts such as the 12 units seen below.
        ambiente_ = std::make_unique<AmbienteTeste>(AmbienteTeste::Opcoes{false, false});
        std::string saida;
        QCOMPARE(ExecutarAdmin(ambiente_->Raiz(), "demo", saida), 0);
        dm_DatConn = std::make_unique<Tdm_DatConn>();
        QVERIFY(dm_DatConn->Conectar());
    }

    void cleanupTestCase() {
        // The connection is dropped before the environment it was opened in.
        dm_DatConn.reset();
        ambiente_.reset();
    }

    // Clearing the recorded boxes lets each test count only the boxes that it caused itself.
    void init() { caixas_.Limpar(); }

    // The window as stored, a search of everything, blank text, the exact statement of
    // a search and the close box, on the unit lookup.
    void janelaBuscaEFecharSemEscolher() {
        // The preset lines show that a lookup closed without a choice leaves the caller's list as
        // it was.
        TListaNomeValor retorno({"CODUNID=77", "OUTRO=fica"});
        NaJanela([](QWidget* janela) {
            QVERIFY(qobject_cast<TFPesquisaGerador*>(janela));
            QCOMPARE(janela->windowTitle(), "FPesquisaGerador");
            QCOMPARE(janela->size(), QSize(627, 519));
            for (const char* nome : {"imgCabecalho", "imgCorpo", "imgRodape", "GroupBox1", "GroupBox2", "Label1"}) {
                QVERIFY2(janela->findChild<QWidget*>(nome), nome);
            }
            QCOMPARE(Controle<QLabel>(janela, "LTitJanela")->text(), "Pesquisa: Unidade");
            QCOMPARE(Controle<QLabel>(janela, "Label1")->text(), "Para pesquisar todos os registros utilize (%)");
            QCOMPARE(Controle<QPushButton>(janela, "btPesq")->text(), " &Pesquisar");
            auto* grupo = Controle<QGroupBox>(janela, "grprdTipoPesq");
            QCOMPARE(grupo->title(), "Localizar por");
            const auto opcoes = grupo->findChildren<QRadioButton*>();
            QCOMPARE(opcoes.size(), 3);
            QCOMPARE(opcoes[0]->text(), "Início do campo");
            QCOMPARE(opcoes[2]->text(), "Qualquer parte do campo");
            QVERIFY(opcoes[0]->isChecked());
            auto* cmb = Controle<QComboBox>(janela, "cmbSelItemPesq");
            QVERIFY(!cmb->isEditable());
            QCOMPARE(cmb->count(), 2);
            QCOMPARE(cmb->itemText(1), "Desc. Unidade");
            QCOMPARE(cmb->currentIndex(), 0);
            auto* edt = Controle<QLineEdit>(janela, "edtTextPesq");
            QCOMPARE(janela->focusWidget(), edt);
            auto* lvw = Controle<QTreeWidget>(janela, "lvwResultPeq");
            QCOMPARE(lvw->headerItem()->text(0), "Código Unidade");
            QCOMPARE(lvw->columnWidth(1), 400);
            QCOMPARE(lvw->selectionMode(), QAbstractItemView::SingleSelection);
            QCOMPARE(lvw->editTriggers(), QAbstractItemView::NoEditTriggers);

            // Entry 1 is "Desc. Unidade", and "%" matches every row: 12 units, the first with code
            // 1 and description UNIDADE.
            Buscar(janela, 0, 1, "%");
            QCOMPARE(lvw->topLevelItemCount(), 12);
            QCOMPARE(lvw->topLevelItem(0)->text(0), "1");
            QCOMPARE(lvw->topLevelItem(0)->text(1), "UNIDADE");

            // Blanks only: nothing is searched, the list stays.
            Buscar(janela, 0, 1, "   ");
            // A click on btPesq with blank text is ignored just as Enter is.
            QTest::mouseClick(Controle<QPushButton>(janela, "btPesq"), Qt::LeftButton);
            QCOMPARE(lvw->topLevelItemCount(), 12);

            Buscar(janela, 0, 1, "kg");
            QCOMPARE(edt->text(), "KG");
            // The statement lists the chooser's columns, puts the chosen column in the WHERE
            // clause, and compares it with the upper-cased text plus a trailing % for "Início do
            // campo".
            QCOMPARE(TPesquisaGerador::Consulta()->SQL(),
                     " SELECT  CODUNID, DESCUNID FROM KXUNIDADES WHERE DESCUNID LIKE 'KG%'");
            QCOMPARE(lvw->topLevelItemCount(), 0);

            // A row is chosen only by double click; the close box cancels.
            Buscar(janela, 0, 1, "litro");
            QCOMPARE(lvw->topLevelItemCount(), 1);
            janela->close();
        });
        // Kind 4 is the unit lookup. Closing the window gives false.
        QVERIFY(!TFPesquisaGerador::Pesquisar(4, retorno));
        QCOMPARE(Linhas(retorno), QStringList({"CODUNID=77", "OUTRO=fica"}));
        QVERIFY(caixas_.Mostradas().empty());
    }

    // Every lookup that a window of the program opens, searched with accented text and
    // chosen by double click: the caller gets the row's NAME=VALUE lines.
    void escolherPorCadaChamador_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("parametros");
        QTest::addColumn<int>("tipoBusca");
        QTest::addColumn<int>("entrada");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("retorno");

        // The apostrophe in "d'água" is doubled inside the literal, and search type 2 wraps the
        // text in % on both sides.
        QTest::newRow("empresa") << 0 << QStringList() << 2 << 0 << "d'água"
                                 << " SELECT  EMP_RAZAO, EMP_INSCVLT FROM KX_EMPRESA WHERE EMP_RAZAO LIKE "
                                    "'%D''ÁGUA%'"
                                 << QStringList({"OUTRO=fica", "EMP_RAZAO=RELOJOARIA D'ÁGUA DA AMAZÔNIA LTDA",
                                                 "EMP_INSCVLT=200777888"});
        QTest::newRow("unidade") << 4 << QStringList() << 0 << 1 << "peça"
                                 << " SELECT  CODUNID, DESCUNID FROM KXUNIDADES WHERE DESCUNID LIKE 'PEÇA%'"
                                 << QStringList({"OUTRO=fica", "CODUNID=5", "DESCUNID=PEÇA"});
        // The lookup searches a subquery that cuts the product code to 4 characters, so the code
        // that comes back is "0410".
        QTest::newRow("produto") << 5 << QStringList() << 0 << 1 << "câmera"
                                 << " SELECT  CD_PRODUTO_XVM, NM_PRODUTO_XVM FROM ( SELECT       "
                                    "mid(cd_produto_xvm,1,4) AS cd_produto_xvm ,     nm_produto_xvm  FROM   T_PROXVM) "
                                    "WHERE NM_PRODUTO_XVM LIKE 'CÂMERA%'"
                                 << QStringList({"OUTRO=fica", "CD_PRODUTO_XVM=0410",
                                                 "NM_PRODUTO_XVM=Câmera fotográfica digital"});
        // The statement selects NPS_CODTIPO, but the expected lines hold no NPS_CODTIPO entry.
        QTest::newRow("ncm do produto")
            << 6 << QStringList({"CodPrdVlt=0401", "TipoPrdVlt=001"}) << 2 << 1 << "elétricos"
            << " SELECT  NCM_CODIGO, NCM_DESCRICAO, NPS_CODTIPO, UNI_CODIGO FROM (" +
                   QString::fromStdString(SQLNCMsProduto("0401", "001")) + ") WHERE NCM_DESCRICAO LIKE '%ELÉTRICOS%'"
            << QStringList({"OUTRO=fica", "NCM_CODIGO=85444920",
                            "NCM_DESCRICAO=Outros condutores elétricos - para montagem industrial", "UNI_CODIGO=3"});
        QTest::newRow("ncm dos itens")
            << 7 << QStringList({"CodPrdVlt=0401"}) << 0 << 1 << "condutores elétricos"
            << " SELECT  NCM_CODIGO, NCM_DESCRICAO, VTNCM_DETALHE, UNI_CODIGO FROM (" +
                   QString::fromStdString(SQLNCMsItem("0401")) + ") WHERE NCM_DESCRICAO LIKE 'CONDUTORES ELÉTRICOS%'"
            << QStringList({"OUTRO=fica", "NCM_CODIGO=85444290",
                            "NCM_DESCRICAO=Condutores elétricos com peças de conexão - outros", "UNI_CODIGO=3"});
        QTest::newRow("ncm") << 8 << QStringList() << 2 << 1 << "potência até 20 w - reforç"
                             << " SELECT  NCM_CODIGO, NCM_DESCRICAO, UNI_CODIGO FROM PRJ_NCM WHERE NCM_DESCRICAO "
                                "LIKE '%POTÊNCIA ATÉ 20 W - REFORÇ%'"
                             << QStringList({"OUTRO=fica", "NCM_CODIGO=85332130",
                                             "NCM_DESCRICAO=Resistores fixos de potência até 20 W - reforçados",
                                             "UNI_CODIGO=9"});
    }

    void escolherPorCadaChamador() {
        QFETCH(int, tipo);
        QFETCH(QStringList, parametros);
        QFETCH(int, tipoBusca);
        QFETCH(int, entrada);
        QFETCH(QString, texto);
        QFETCH(QString, sql);
        QFETCH(QStringList, retorno);

        // OUTRO=fica stays first, and the chosen row's values are added after it in column order.
        TListaNomeValor lista({"OUTRO=fica"});
        NaJanela([&](QWidget* janela) {
            Buscar(janela, tipoBusca, entrada, texto);
            QCOMPARE(Controle<QLineEdit>(janela, "edtTextPesq")->text(), texto.toUpper());
            QCOMPARE(QString::fromStdString(TPesquisaGerador::Consulta()->SQL()), sql);
            auto* lvw = Controle<QTreeWidget>(janela, "lvwResultPeq");
            QCOMPARE(lvw->topLevelItemCount(), 1);
            // Columns of width 0 are hidden; their values still come back.
            for (int i = 0; i < lvw->columnCount(); ++i) {
                QCOMPARE(lvw->isColumnHidden(i), lvw->headerItem()->text(i) == "Cod. Unid");
            }
            ClicarDuasVezes(lvw, lvw->topLevelItem(0));
            QVERIFY(!janela->isVisible());
        });
        // Rows without parameters go through Pesquisar; the others build their parameter list from
        // the row's strings.
        const bool escolheu = parametros.isEmpty()
                                  ? TFPesquisaGerador::Pesquisar(tipo, lista)
                                  : TFPesquisaGerador::PesquisarComParametros(tipo, Lista(parametros), lista);
        QVERIFY(escolheu);
        QCOMPARE(Linhas(lista), retorno);
        QVERIFY(caixas_.Mostradas().empty());
    }

    // By keyboard alone: Escape closes nothing (the close box cancels), the down arrow goes from
    // the search box to the results, and Enter on a row chooses it.
    void escolherPeloTeclado() {
        // Traced: "%" lists 12 units, Down moves the focus to the first row, and a second Down
        // makes row 1 current. Enter then returns CODUNID=2 and QUILOGRAMA.
        TListaNomeValor retorno;
        NaJanela([](QWidget* janela) {
            auto* edt = Controle<QLineEdit>(janela, "edtTextPesq");
            Digitar(edt, "%");
            QTest::keyClick(edt, Qt::Key_Escape);
            QTest::qWait(20);
            QVERIFY(janela->isVisible());
            QCOMPARE(edt->text(), "%");
            QTest::keyClick(edt, Qt::Key_Return);
            auto* lvw = Controle<QTreeWidget>(janela, "lvwResultPeq");
            QCOMPARE(lvw->topLevelItemCount(), 12);
            QTest::keyClick(edt, Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), lvw);
            QCOMPARE(lvw->currentItem(), lvw->topLevelItem(0));
            QTest::keyClick(lvw, Qt::Key_Down);
            QTest::keyClick(lvw, Qt::Key_Escape);
            QVERIFY(janela->isVisible());
            QTest::keyClick(lvw, Qt::Key_Return);
            QVERIFY(!janela->isVisible());
        });
        QVERIFY(TFPesquisaGerador::Pesquisar(4, retorno));
        QCOMPARE(Linhas(retorno), QStringList({"CODUNID=2", "DESCUNID=QUILOGRAMA"}));
    }

    // Kinds that an entry point does not open give false at once, with no window.
    void tipoDesconhecidoNaoAbreJanela() {
        // Each call runs on this thread without an event loop unless it opens a modal window. The
        // timer can therefore fire only inside such a window, which it records and closes so the
        // test cannot hang.
        bool apareceu = false;
        QTimer guarda;
        guarda.setSingleShot(true);
        connect(&guarda, &QTimer::timeout, [&apareceu]() {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                apareceu = true;
                modal->close();
            }
        });
        guarda.start(200);
        TListaNomeValor retorno({"A=1"});
        // Kinds 6 and 7 need parameters, so the plain entry point refuses them just as it refuses
        // the out-of-range values.
        for (int tipo : {-1, 6, 7, 9, 12, 13, 255}) {
            QVERIFY2(!TFPesquisaGerador::Pesquisar(tipo, retorno), qPrintable(QString::number(tipo)));
        }
        // The parameter entry point likewise refuses kinds that only Pesquisar opens, such as 0,
        // 4, 5 and 8.
        for (int tipo : {-1, 0, 4, 5, 8, 13}) {
            QVERIFY2(!TFPesquisaGerador::PesquisarComParametros(tipo, {}, retorno), qPrintable(QString::number(tipo)));
        }
        // A product code that is not a number never reaches the statement.
        QVERIFY_THROWS_EXCEPTION(
            ErroBanco, TFPesquisaGerador::PesquisarComParametros(10, TListaNomeValor({"CodPrd=1 OR 1=1"}), retorno));
        // No window appeared, and retorno was untouched by any of the refused or failed calls.
        QVERIFY(!apareceu);
        QCOMPARE(Linhas(retorno), QStringList({"A=1"}));
    }

    // A row whose first returned value is empty cannot be chosen: the window stays open.
    void linhaSemValorNaoEscolhe() {
        TConexao& conexao = dm_DatConn->adocon_korvex;
        // A country row with an empty code, the only row that the search for "país" finds.
        conexao.Executar("INSERT INTO KX_PAIS (PAI_CODIGO, PAI_DESC) VALUES ('', 'PAÍS SEM CÓDIGO')");
        TListaNomeValor retorno({"PAI_DESC=antes"});
        NaJanela([](QWidget* janela) {
            Buscar(janela, 0, 1, "país");
            auto* lvw = Controle<QTreeWidget>(janela, "lvwResultPeq");
            QCOMPARE(lvw->topLevelItemCount(), 1);
            ClicarDuasVezes(lvw, lvw->topLevelItem(0));
            QVERIFY(janela->isVisible());
        });
        const bool escolheu = TFPesquisaGerador::Pesquisar(1, retorno);
        // Every KX_PAIS row is deleted before the checks. A failing QVERIFY returns at once and
        // would otherwise leave the row for later tests.
        conexao.Executar("DELETE FROM KX_PAIS");
        QVERIFY(!escolheu);
        QCOMPARE(Linhas(retorno), QStringList({"PAI_DESC=antes"}));
    }

    // A database error during a search goes to the program's handling of unexpected
    // errors; the window stays open and can search again.
    void erroDoBancoDeixaAJanelaAberta() {
        TConexao& conexao = dm_DatConn->adocon_korvex;
        TListaNomeValor retorno;
        NaJanela([&](QWidget* janela) {
            // Renaming the table inside the open window makes the next search fail. Renaming it
            // back at once lets the second search succeed and keeps the table there for later
            // tests.
            conexao.ExecutarNativo("ALTER TABLE KX_MOEDA RENAME TO KX_MOEDA_FORA");
            Buscar(janela, 0, 1, "real");
            conexao.ExecutarNativo("ALTER TABLE KX_MOEDA_FORA RENAME TO KX_MOEDA");
            QCOMPARE(caixas_.Mostradas().size(), size_t(1));
            CaixaMostrada caixa = caixas_.Ultima();
            // The database engine's own wording is stripped, so the comparison depends only on the
            // program's text.
            caixa.texto = SemMensagemDoMotor(caixa.texto);
            QCOMPARE(caixa,
                     (CaixaMostrada{TipoCaixa::Erro, "Erro", "O banco de dados recusou a instrução SQL. [...]"}));
            // The error box has gone, and the lookup window is again the active modal.
            QCOMPARE(QApplication::activeModalWidget(), janela);
            QVERIFY(janela->isVisible());

            QTest::mouseClick(Controle<QPushButton>(janela, "btPesq"), Qt::LeftButton);
            // With the table restored, the repeated search shows no further box.
            QCOMPARE(caixas_.Mostradas().size(), size_t(1));
        });
        // Kind 3 searches KX_MOEDA. Closing the window gives false and adds nothing to the empty
        // list.
        QVERIFY(!TFPesquisaGerador::Pesquisar(3, retorno));
        QVERIFY(retorno.Linhas().empty());
    }

private:
    // Created in initTestCase and released in cleanupTestCase after the data module.
    std::unique_ptr<AmbienteTeste> ambiente_;
    // Records the message boxes that the program shows, which Mostradas and Ultima read back.
    CaixasRoteiro caixas_;
};

int main(int argc, char* argv[]) {
    // A TAplicacao is built in place of the plain application that QTEST_MAIN would create, so the
    // lookups run under the program's own application object.
    TAplicacao app(argc, argv);
    TstPesquisaGerador teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_pesquisa_gerador.moc"
