// The listing browser driven for real on the offscreen platform, over the demonstration
// database: the company typed or looked up, the list loaded and sorted, products added,
// edited and deleted through the product window, deletions that the database refuses, the
// products that the listing query cannot show, and the menu's tile that opens the browser.

#include "apoio/Controles.h"
#include "apoio/JanelaModal.h"
#include "apoio/JanelaPesquisa.h"
#include "apoio/JanelasAssistente.h"
#include "apoio/TesteJanelasDemo.h"
#include "app/UJanelas.h"
#include "comum/CaixasRoteiro.h"
#include "dados/BancoDados.h"
#include "dados/DatConn.h"
#include "dados/SQLListas.h"
#include "listagem/UConsultaLE.h"
#include "listagem/UPropriedadeProduto.h"
#include "ui/UControles.h"
#include "ui/UMenu.h"
#include "ui/USkinProgress.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <memory>

namespace {

// Company whose registration is nine digits and which the demonstration data gives five listing
// products, codes 1 to 5, named by kRazao. Contagens and the KX_ERRO inserts spell the same
// registration out in SQL.
const char* const kEmpresa = "200123456";
const char* const kRazao = "ELETRÔNICA AMAZÔNIA INDÚSTRIA E COMÉRCIO LTDA";
// Localizar shows this Informação box when no company name is shown. Novo shows the same text in
// an Erro box instead.
const CaixaMostrada kInformeEmpresa{TipoCaixa::Informacao, "Aviso", "Informe a Empresa."};
const CaixaMostrada kNenhumItem{TipoCaixa::Aviso, "Aviso", "Não há nenhum Item selecionado"};
const CaixaMostrada kConfirmaExclusao{TipoCaixa::Confirmacao, "Aviso", "Deseja realmente deletar esta Listagem?"};

// A listing product of a company with the given agency code, type, model and unit; its NCM
// code ends in the product's number.
std::string Produto(const std::string& inscricao, int numero, const std::string& codigo, const std::string& tipo,
                    const std::string& modelo, const std::string& unidade = "1") {
    // The NCM is the literal '3926901' followed by the number, so product 1 gets 39269011 and
    // product 6 gets 39269016. ordenacaoPorColuna expects exactly these eight-digit codes. The
    // unit defaults to "1", a unit the reference tables hold; produtosQueAConsultaNaoMostra passes
    // "55" to get one they lack.
    return "INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt, "
           "exp_tipoprodvlt, exp_modprod) VALUES (" +
           Q(inscricao) + ", " + std::to_string(numero) + ", " + Q(unidade) + ", '3926901" + std::to_string(numero) +
           "', " + Q(codigo) + ", " + Q(tipo) + ", " + Q(modelo) + ")";
}

// Company 200777888 has no listing products in the demonstration data.
const char* const kTerceira = "200777888";

} // namespace

// Every test works on a TFConsultaLE that AbrirJanela creates from the base's start hook, and
// AoEncerrar destroys it. The demonstration database, the scripted message boxes (caixas_) and the
// modal-window helpers come from TesteJanelasDemo.
class TstConsultaLE : public TesteJanelasDemo {
    Q_OBJECT

public:
    TstConsultaLE() : TesteJanelasDemo(true) {}

private:
    // Assigning a new browser destroys the previous one. ordenacaoPorColuna relies on this to
    // check that the sort direction outlives a single window.
    std::unique_ptr<TFConsultaLE> janela_;

    void AbrirJanela() {
        janela_ = std::make_unique<TFConsultaLE>();
        janela_->show();
        // Waiting for exposure makes sure the clicks that follow land on mapped widgets with real
        // geometry.
        QVERIFY(QTest::qWaitForWindowExposed(janela_.get()));
    }
    QTreeView* Lista() { return janela_->lvwProd; }
    int Linhas() { return Lista()->model()->rowCount(); }
    QString Texto(int linha, int coluna) { return Lista()->model()->index(linha, coluna).data().toString(); }
    // The row's rectangle across its visible columns.
    QRect Retangulo(int linha) {
        const QAbstractItemModel* modelo = Lista()->model();
        // The union of the first cell and the unit cell spans the row's visible width. The hidden
        // columns have no rectangle to add.
        return Lista()->visualRect(modelo->index(linha, 0)) |
               Lista()->visualRect(modelo->index(linha, TFConsultaLE::ColUnidade));
    }
    // Button indices as the tests use them: 0 new product, 1 open selected, 3 delete selected, 5
    // Localizar, 6 Imprimir, 7 Relatórios.
    void Botao(int n) { QTest::mouseClick(janela_->Botao(n), Qt::LeftButton); }
    void Localizar(const QString& inscricao) {
        // Clearing first keeps Digitar from appending to a registration already typed.
        janela_->edtInscVlt->clear();
        Digitar(janela_->edtInscVlt, inscricao);
        Botao(5);
    }
    void ClicarTitulo(int coluna) {
        QHeaderView* cabecalho = Lista()->header();
        // The click falls 5 pixels inside the section's left edge and halfway down the header.
        // This reaches the section through the header's own viewport, as a user's click would.
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                          {cabecalho->sectionViewportPosition(coluna) + 5, cabecalho->height() / 2});
    }
    // Selects the row by a click on its first cell.
    void Selecionar(int linha) {
        QTest::mouseClick(Lista()->viewport(), Qt::LeftButton, {}, Retangulo(linha).topLeft() + QPoint(5, 5));
    }
    // One column of every row, in list order.
    QStringList Coluna(int coluna) {
        QStringList textos;
        for (int i = 0; i < Linhas(); ++i) {
            textos << Texto(i, coluna);
        }
        return textos;
    }
    // The eleven cells of each row of the listing query, in the list's column order.
    QList<QStringList> LinhasDaConsulta(const char* inscricao) {
        // The listing query is run directly to give the expected rows. The column names are listed
        // in the same order as the list's columns, so rows compare cell by cell, hidden key
        // columns included.
        TConsulta consulta(&dm_DatConn->adocon_korvex);
        consulta.Abrir(SQLProdutosEmpresa(inscricao));
        QList<QStringList> linhas;
        for (; !consulta.Fim(); consulta.Proximo()) {
            QStringList linha;
            for (const char* c :
                 {"exp_codprodvlt", "exp_ncmprod", "nm_produto_xvm", "prdt_desctipo", "exp_modprod", "codunid",
                  "descunid", "exp_codprod", "exp_tipoprodvlt", "cus_codigo", "mod_codemp"}) {
                linha << QString::fromStdString(consulta.Texto(c));
            }
            linhas << linha;
        }
        return linhas;
    }
    QList<QStringList> LinhasDaLista() {
        QList<QStringList> linhas;
        for (int i = 0; i < Linhas(); ++i) {
            QStringList linha;
            // QuantidadeColunas covers the hidden columns too. A comparison therefore also checks
            // product code, type code, cost centre and company model code.
            for (int c = 0; c < TFConsultaLE::QuantidadeColunas; ++c) {
                linha << Texto(i, c);
            }
            linhas << linha;
        }
        return linhas;
    }
    QString Contar(const std::string& tabela, const std::string& filtro = "") {
        // The filter is appended as given, so it must begin with a space, as " WHERE ..." does.
        // The count comes back as text.
        return QString::fromStdString(banco_->Valor("SELECT COUNT(*) FROM " + tabela + filtro));
    }
    // Rows of product 1 of the company and of the whole table, in the tables that deleting
    // a product may touch and in the lot tables, which it must not touch.
    QString Contagens() {
        // Example: "9/46" for KX_EXPINSUMO means 9 input rows belong to product 1, out of 46 in
        // the table. The whole string is compared at once, so a change in any table or in KX_LOTE
        // fails the comparison.
        const std::string produto1 = " WHERE emp_inscvlt = '200123456' AND exp_codprod = 1";
        QStringList n;
        for (const char* tabela : {"KX_EXPINSUMO", "KX_EXPPRODUTO", "KX_ERRO", "KX_PRODUTO", "KX_INSUMO"}) {
            n << Contar(tabela, produto1).append('/').append(Contar(tabela));
        }
        return n.join(' ') + " lotes " + Contar("KX_LOTE");
    }

    // Opens a browser for the test.
    void AoIniciar() override { AbrirJanela(); }
    // Destroys the browser the test used.
    void AoEncerrar() override { janela_.reset(); }

private slots:

    void janelaEColunas() {
        QCOMPARE(janela_->windowTitle(), "Módulo - Listagem de Exportação");
        QCOMPARE(janela_->LTitJan->text(), "Manutenção da Listagem de Exportação");
        // The window is expected to fill the screen's available area exactly.
        QCOMPARE(janela_->frameGeometry(), janela_->screen()->availableGeometry());
        // Imprimir (6) shows the printed listing.
        for (int n = 0; n < 10; ++n) {
            QCOMPARE(janela_->Botao(n)->isVisible(),
                     n == 0 || n == 1 || n == 3 || n == 5 || n == 6 || n == 7 || n == 9);
        }
        QCOMPARE(janela_->GroupBox1->title(), " Filtro de Pesquisa");
        QCOMPARE(janela_->Label1->text(), "Insc. Veltran");
        QCOMPARE(janela_->focusWidget(), janela_->edtInscVlt);
        QCOMPARE(janela_->sbtPesq->toolTip(), "Buscar Inscrição Veltran");
        QVERIFY(janela_->staRazSoc->isReadOnly());

        const QStringList titulos{"Cod. Prod. Vlt",    "NCM",       "Desc. do Produto", "Tipo do Produto",
                                  "Modelo do Produto", "CodUnid",   "Unidade",          "Cod. KORVEX",
                                  "Cod Tipo Prod",     "Cen.Custo", "Cód.Mod.Emp"};
        const int larguras[] = {90, 80, 300, 300, 150, 0, 150, 0, 0, 0, 0};
        QCOMPARE(Lista()->model()->columnCount(), 11);
        for (int c = 0; c < 11; ++c) {
            QCOMPARE(Lista()->model()->headerData(c, Qt::Horizontal).toString(), titulos[c]);
            // A width of 0 in larguras stands for a hidden column; widths are only compared for
            // visible columns.
            QCOMPARE(Lista()->isColumnHidden(c), larguras[c] == 0);
            if (larguras[c] > 0) {
                QCOMPARE(Lista()->columnWidth(c), larguras[c]);
            }
            // Only the CodUnid and Cod. KORVEX headers are right-aligned; every other header must
            // not be.
            const bool direita = c == TFConsultaLE::ColCodUnid || c == TFConsultaLE::ColCodProd;
            QCOMPARE(
                bool(Lista()->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight),
                direita);
        }
        QCOMPARE(Lista()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(Lista()->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(Lista()->viewport()->cursor().shape(), Qt::PointingHandCursor);
    }

    void inscricaoMostraAEmpresa_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("razao");
        // Eight digits find no company, so no name is shown.
        QTest::newRow("oito dígitos") << "20012345"
                                      << "";
        QTest::newRow("nove dígitos") << kEmpresa << kRazao;
        QTest::newRow("não cadastrada") << "999999999"
                                        << "";
        // The comma is accepted into the box, but the text is still no company's registration.
        QTest::newRow("vírgula") << "20012345,"
                                 << "";
        // The letter is dropped, leaving 200123456, so the company's name appears.
        QTest::newRow("letra descartada") << "2001x23456" << kRazao;
        // The tenth digit is refused, so the nine-digit registration stays and names the company.
        QTest::newRow("décimo dígito recusado") << "2001234567" << kRazao;
    }
    void inscricaoMostraAEmpresa() {
        QFETCH(QString, digitado);
        QFETCH(QString, razao);
        Digitar(janela_->edtInscVlt, digitado);
        QCOMPARE(janela_->staRazSoc->text(), razao);
        Botao(5);
        // With no name, Localizar shows exactly one box and loads nothing. With a name, it shows
        // no box and loads the five products.
        QCOMPARE(caixas_->Mostradas().size(), razao.isEmpty() ? 1u : 0u);
        QCOMPARE(Linhas(), razao.isEmpty() ? 0 : 5);
    }

    void localizarListaNaOrdemDaConsulta() {
        // With the registration empty, Localizar only tells the user and puts focus back in the
        // box.
        Botao(5);
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kInformeEmpresa});
        QCOMPARE(janela_->focusWidget(), janela_->edtInscVlt);

        caixas_->Limpar();
        Localizar(kEmpresa);
        QVERIFY(caixas_->Mostradas().empty());
        QCOMPARE(LinhasDaLista(), LinhasDaConsulta(kEmpresa));
        // The list keeps the query's order on loading, with no row selected, and the
        // hidden-products strip stays empty because every product is shown.
        QCOMPARE(Coluna(TFConsultaLE::ColCodProd), (QStringList{"1", "2", "3", "4", "5"}));
        QVERIFY(Lista()->selectionModel()->selectedRows().isEmpty());
        QVERIFY(janela_->staProdutosOcultos->text().isEmpty());
        Capturar("consulta_lista");

        // Every keystroke in the registration empties the list.
        QTest::keyClick(janela_->edtInscVlt, Qt::Key_6);
        // The registration already has nine digits, so the tenth keystroke is refused and the text
        // is unchanged.
        QCOMPARE(janela_->edtInscVlt->text(), kEmpresa);
        Botao(5);
        QCOMPARE(Linhas(), 5);
        QTest::keyClick(janela_->edtInscVlt, Qt::Key_Backspace);
        QCOMPARE(Linhas(), 0);
    }

    // A key or a paste that the registration box refuses leaves the text as it was, and so the
    // loaded list too; a real change empties it.
    void teclaRecusadaNaoEsvaziaALista() {
        Localizar(kEmpresa);
        QCOMPARE(Linhas(), 5);
        auto* edt = janela_->edtInscVlt;
        // The three pastes are an empty text, letters, and a text ten characters long. Each is
        // refused, so neither the registration, the name nor the loaded list may change.
        for (const QString& colado : {QString(), QString("abc"), QString("=") + kEmpresa}) {
            Editar(edt, colado);
        }
        QCOMPARE(edt->text(), kEmpresa);
        QCOMPARE(Linhas(), 5);
        QCOMPARE(janela_->staRazSoc->text(), kRazao);
        QTest::keyClick(edt, Qt::Key_Backspace);
        QCOMPARE(Linhas(), 0);
    }

    // By keyboard alone: Localizar by its accelerator, the list by Tab, and Enter on a row opens
    // its product as a double click does. Escape closes no window.
    void produtoAbertoPeloTeclado() {
        Digitar(janela_->edtInscVlt, kEmpresa);
        // Alt+L triggers Localizar while focus stays in the registration box.
        QTest::keyClick(janela_->edtInscVlt, Qt::Key_L, Qt::AltModifier);
        QCOMPARE(Linhas(), 5);
        Lista()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Lista(), Qt::Key_Down);
        QString aberto;
        // This runs inside the modal product window once it opens. Escape there must leave the
        // window open after a 20 ms wait, and the model text it shows is kept to identify which
        // row was opened.
        NaJanelaModal([&aberto](QWidget* janela) {
            QTest::keyClick(janela->focusWidget(), Qt::Key_Escape);
            QTest::qWait(20);
            QVERIFY(janela->isVisible());
            if (auto* j = qobject_cast<TFPropriedadeProduto*>(janela)) {
                aberto = j->edtDescModelo->text();
            }
        });
        QTest::keyClick(Lista(), Qt::Key_Return);
        QCOMPARE(aberto, Texto(1, TFConsultaLE::ColModelo));
        // Escape in the list must not close the browser either.
        QTest::keyClick(Lista(), Qt::Key_Escape);
        QVERIFY(janela_->isVisible());
    }

    void pesquisaDeEmpresa() {
        Localizar(kEmpresa);
        PesquisaVista vista;
        // The lookup result is installed here and consumed by the click on sbtPesq below.
        EscolherNaPesquisa(1, "200654321", "MOTOS DO NORTE MONTADORA S.A.", &vista);
        QTest::mouseClick(janela_->sbtPesq, Qt::LeftButton);
        QCOMPARE(vista.titulo, "Pesquisa: Empresa");
        QCOMPARE(janela_->edtInscVlt->text(), "200654321");
        QCOMPARE(janela_->staRazSoc->text(), "MOTOS DO NORTE MONTADORA S.A.");
        // A company chosen in the lookup fills the registration and the name but does not load its
        // list; the list loads only on Localizar, here with three products.
        QCOMPARE(Linhas(), 0);
        Botao(5);
        QCOMPARE(Linhas(), 3);

        // Closed without a choice: nothing changes.
        EscolherNaPesquisa(0, "%", "");
        QTest::mouseClick(janela_->sbtPesq, Qt::LeftButton);
        QCOMPARE(janela_->edtInscVlt->text(), "200654321");
        QCOMPARE(Linhas(), 3);
        QVERIFY(caixas_->Mostradas().empty());
    }

    // The lookup's registration goes through the change handling before the name is shown,
    // so a registration shorter than nine characters keeps its name; typed, it shows none.
    void registroCurtoSoPelaPesquisa() {
        // Company registered under five characters, with a single listing product whose model is
        // "X".
        banco_->Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('12345', 'EMPRESA ANTIGA LTDA')");
        banco_->Executar(Produto("12345", 1, "0401", "001", "X"));
        EscolherNaPesquisa(0, "EMPRESA ANTIGA", "EMPRESA ANTIGA LTDA");
        QTest::mouseClick(janela_->sbtPesq, Qt::LeftButton);
        QCOMPARE(janela_->edtInscVlt->text(), "12345");
        QCOMPARE(janela_->staRazSoc->text(), "EMPRESA ANTIGA LTDA");
        QCOMPARE(Linhas(), 0);
        Botao(5);
        QCOMPARE(Coluna(TFConsultaLE::ColModelo), QStringList{"X"});

        // Typed instead, the short registration gets no name, so Localizar asks for the company
        // and loads nothing.
        Localizar("12345");
        QVERIFY(janela_->staRazSoc->text().isEmpty());
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kInformeEmpresa});
        QCOMPARE(Linhas(), 0);
    }

    // Textual and case-insensitive, ascending then descending; the direction belongs to the
    // program, not to one window.
    void ordenacaoPorColuna() {
        // The six models test the ordering: "10" before "9" because the comparison is textual, and
        // A, á, b, C mixed in case. The insertion order puts them in the query as b, A, 10, 9, C,
        // á.
        for (auto [numero, modelo] : {std::pair{1, "b"}, {2, "A"}, {3, "10"}, {4, "9"}, {5, "C"}, {6, "á"}}) {
            banco_->Executar(Produto(kTerceira, numero, "0401", "001", modelo));
        }
        Localizar(kTerceira);
        QCOMPARE(Coluna(TFConsultaLE::ColModelo), (QStringList{"b", "A", "10", "9", "C", "á"}));
        // Whatever the last sort of an earlier test, the model column is not the last sorted now.
        ClicarTitulo(TFConsultaLE::ColNCM);
        ClicarTitulo(TFConsultaLE::ColModelo);
        // Ascending order is 10, 9, A, á, b, C. Row 2 selected next is "A".
        QCOMPARE(Coluna(TFConsultaLE::ColModelo), (QStringList{"10", "9", "A", "á", "b", "C"}));
        Selecionar(2);
        ClicarTitulo(TFConsultaLE::ColModelo);
        // The second click turns the direction, and the selection follows its row: the selected
        // row is still "A", now at index 3.
        QCOMPARE(Coluna(TFConsultaLE::ColModelo), (QStringList{"C", "b", "á", "A", "9", "10"}));
        QCOMPARE(Texto(Lista()->selectionModel()->selectedRows().value(0).row(), TFConsultaLE::ColModelo), "A");
        ClicarTitulo(TFConsultaLE::ColNCM);
        QCOMPARE(Coluna(TFConsultaLE::ColNCM),
                 (QStringList{"39269011", "39269012", "39269013", "39269014", "39269015", "39269016"}));
        ClicarTitulo(TFConsultaLE::ColModelo);
        // After sorting by NCM, clicking the model column starts ascending again.
        QCOMPARE(Coluna(TFConsultaLE::ColModelo).first(), "10");

        // A new browser: the first click on the column sorted last turns its direction.
        AbrirJanela();
        Localizar(kTerceira);
        // A new browser loads in query order, without applying the remembered sort.
        QCOMPARE(Coluna(TFConsultaLE::ColModelo).first(), "b");
        ClicarTitulo(TFConsultaLE::ColModelo);
        // The first click here sorts descending, because the program still remembers the ascending
        // sort on the model column.
        QCOMPARE(Coluna(TFConsultaLE::ColModelo), (QStringList{"C", "b", "á", "A", "9", "10"}));

        // A sorted list with a row deleted sorts the rows left.
        Selecionar(3);
        caixas_->Responder(kBotaoSim);
        Botao(3);
        QCOMPARE(Coluna(TFConsultaLE::ColModelo), (QStringList{"C", "b", "á", "9", "10"}));
        ClicarTitulo(TFConsultaLE::ColModelo);
        QCOMPARE(Coluna(TFConsultaLE::ColModelo), (QStringList{"10", "9", "á", "b", "C"}));
    }

    void novoProduto() {
        Botao(0);
        // Without a company, Novo reports the missing company in an Erro box and opens no product
        // window.
        QCOMPARE(caixas_->Mostradas(), (std::vector<CaixaMostrada>{{TipoCaixa::Erro, "Erro", "Informe a Empresa."}}));
        QVERIFY(!JanelaAberta<TFPropriedadeProduto>());

        caixas_->Limpar();
        Localizar(kEmpresa);
        // The list is sorted before the cancelled dialog, so that its unchanged order is part of
        // what is compared.
        ClicarTitulo(TFConsultaLE::ColModelo);
        // Closed without saving: the list stays as it was.
        const QList<QStringList> antes = LinhasDaLista();
        NaJanelaModal([](QWidget* janela) {
            auto* j = qobject_cast<TFPropriedadeProduto*>(janela);
            QVERIFY(j);
            QCOMPARE(j->LTitJan->text(), "Propriedades do Produto (NOVO)");
            QCOMPARE(j->staInscVlt->text(), kEmpresa);
            j->close();
        });
        Botao(0);
        QCOMPARE(LinhasDaLista(), antes);

        // Saved: the wait for the new row, then the whole list in the query's order.
        NaJanelaModal([](QWidget* janela) {
            auto* j = qobject_cast<TFPropriedadeProduto*>(janela);
            QVERIFY(j);
            Digitar(j->edtCodProdVlt, "0406");
            j->cmbTipoProd->setCurrentIndex(1);
            j->edtDescModelo->setText("CELULAR DOBRÁVEL");
            Digitar(j->edtCodNCM, "85340090");
            // botao2 saves the new product and closes the window.
            QTest::mouseClick(j->botao2, Qt::LeftButton);
        });
        bool esperou = false;
        QTimer vigia;
        // A zero-interval timer keeps firing inside the nested event loops while Botao(0) runs. It
        // records whether the progress window (TFSkinProgress) was ever open during the reload.
        connect(&vigia, &QTimer::timeout, [&esperou] { esperou = esperou || JanelaAberta<TFSkinProgress>(); });
        vigia.start(0);
        Botao(0);
        vigia.stop();
        QVERIFY(caixas_->Mostradas().empty());
        QVERIFY(esperou);
        QCOMPARE(LinhasDaLista(), LinhasDaConsulta(kEmpresa));
        QCOMPARE(Linhas(), 6);
        // After a save the list is reloaded in the query's order, not resorted. The new product
        // got code 6 and the query puts it between 3 and 4.
        QCOMPARE(Coluna(TFConsultaLE::ColCodProd).join(','), "1,2,3,6,4,5");
    }

    void abrirProduto() {
        Localizar(kEmpresa);
        // Abrir with nothing selected shows the no-item warning; it stays the only box for the
        // rest of the test.
        Botao(1);
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kNenhumItem});

        // Clicking NCM first makes the model click sort ascending, whatever the earlier sort was.
        ClicarTitulo(TFConsultaLE::ColNCM);
        ClicarTitulo(TFConsultaLE::ColModelo);
        const QStringList ordem = Coluna(TFConsultaLE::ColCodProd);
        const int linha = ordem.indexOf("3");
        Selecionar(linha);
        NaJanelaModal([](QWidget* janela) {
            auto* j = qobject_cast<TFPropriedadeProduto*>(janela);
            QVERIFY(j);
            QCOMPARE(j->LTitJan->text(), "Propriedades do Produto");
            QCOMPARE(j->edtCodProdVlt->text(), "0406");
            QCOMPARE(j->cmbTipoProd->currentText(), "001 Modelo padrão");
            QCOMPARE(j->edtDescModelo->text(), "SMARTPHONE AÇAÍ 128 GB");
            QCOMPARE(j->edtCodNCM->text(), "48191040");
            QCOMPARE(j->edtCentroCusto->text(), "CC-0202");
            QCOMPARE(j->edtCodModEmp->text(), "CEL-ACAI-128");
            // Another type, NCM and unit, and a model that sorts first.
            j->cmbTipoProd->setCurrentIndex(1);
            Digitar(j->edtCodNCM, "85365010");
            // The unit lookup returns DÚZIA, stored as unit code 12.
            EscolherNaPesquisa(1, "DÚZIA", "12");
            QTest::mouseClick(j->btnUnidPesq, Qt::LeftButton);
            // The surrounding spaces are stripped before saving, as the list row and the database
            // value below show.
            j->edtDescModelo->setText("  AAA CELULAR  ");
            j->edtCentroCusto->setText("CC-9");
            QTest::mouseClick(j->botao2, Qt::LeftButton);
        });
        const QPoint centro = Retangulo(linha).center();
        QTest::mouseClick(Lista()->viewport(), Qt::LeftButton, {}, centro);
        // The double click opens the selected product; NaJanelaModal above edits and saves it.
        QTest::mouseDClick(Lista()->viewport(), Qt::LeftButton, {}, centro);
        // After saving, the row is updated in place: the row order is the same as before.
        QCOMPARE(Coluna(TFConsultaLE::ColCodProd), ordem);
        QCOMPARE(LinhasDaLista()[linha],
                 (QStringList{"0406", "85365010", "Telefone celular", "Modelo luxo", "AAA CELULAR", "12", "DÚZIA", "3",
                              "002", "CC-9", "CEL-ACAI-128"}));
        // Sorted again, the row goes by its new texts.
        ClicarTitulo(TFConsultaLE::ColModelo);
        // The earlier model sort was ascending, so this click sorts descending and "AAA CELULAR"
        // goes last.
        QCOMPARE(Coluna(TFConsultaLE::ColModelo).last(), "AAA CELULAR");
        ClicarTitulo(TFConsultaLE::ColNCM);
        QStringList ncms = Coluna(TFConsultaLE::ColNCM);
        std::sort(ncms.begin(), ncms.end());
        QCOMPARE(Coluna(TFConsultaLE::ColNCM), ncms);
        // The stored model, type code and unit code concatenated: "AAA CELULAR" + "002" + "12".
        QCOMPARE(QString::fromStdString(banco_->Valor(
                     "SELECT exp_modprod || exp_tipoprodvlt || codunid FROM KX_EXPPRODUTO WHERE exp_codprod = 3 AND "
                     "emp_inscvlt = '200123456'")),
                 "AAA CELULAR00212");
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kNenhumItem});
    }

    // Deleting removes the product's inputs, the product and its error rows, and nothing else.
    void excluirProduto() {
        // Product 1 gets two error rows; product 2's single error row must survive the deletion.
        banco_->Executar("INSERT INTO KX_ERRO (emp_inscvlt, exp_codprod, err_sequencia, err_descricao) VALUES "
                         "('200123456', 1, 1, 'erro 1'), ('200123456', 1, 2, 'erro 2'), ('200123456', 2, 1, 'outro')");
        banco_->Executar("INSERT INTO KX_LOTE (emp_inscvlt, lot_numero, lot_ehkit) VALUES ('200123456', 'L1', '0')");
        // The KX_PRODUTO and KX_INSUMO rows of product 1 belong to lot L1. They and the lot must
        // outlive the deletion.
        banco_->Executar("INSERT INTO KX_PRODUTO (emp_inscvlt, exp_codprod, lot_numero) VALUES ('200123456', 1, 'L1')");
        banco_->Executar("INSERT INTO KX_INSUMO (emp_inscvlt, exp_codprod, exp_codins, lot_numero) VALUES "
                         "('200123456', 1, 1, 'L1')");
        const QString antes = Contagens();
        // Before deletion, product 1 has 9 of 46 inputs, 1 of 8 products, 2 of 3 errors, and the
        // lot-side rows 1/1 and 1/1.
        QCOMPARE(antes, "9/46 1/8 2/3 1/1 1/1 lotes 1");

        Localizar(kEmpresa);
        Botao(3);
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kNenhumItem});

        caixas_->Limpar();
        Selecionar(0);
        caixas_->Responder(kBotaoNao);
        // Answering Não shows the confirmation and leaves every table and the list untouched.
        Botao(3);
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kConfirmaExclusao});
        QCOMPARE(Contagens(), antes);
        QCOMPARE(Linhas(), 5);

        caixas_->Responder(kBotaoSim);
        Botao(3);
        // Afterwards 46−9=37 inputs, 7 products and 1 error row remain, and the lot-side tables
        // are unchanged.
        QCOMPARE(Contagens(), "0/37 0/7 0/1 1/1 1/1 lotes 1");
        QCOMPARE(Coluna(TFConsultaLE::ColCodProd), (QStringList{"2", "3", "4", "5"}));
        // The two boxes are the Não and the Sim confirmations; a successful deletion adds no
        // further box.
        QCOMPARE(caixas_->Mostradas().size(), 2u);
    }

    void exclusaoTudoOuNada_data() {
        QTest::addColumn<QString>("tabela");
        QTest::newRow("insumos") << "KX_EXPINSUMO";
        QTest::newRow("produto") << "KX_EXPPRODUTO";
        QTest::newRow("erros") << "KX_ERRO";
    }
    void exclusaoTudoOuNada() {
        QFETCH(QString, tabela);
        banco_->Executar("INSERT INTO KX_ERRO (emp_inscvlt, exp_codprod, err_sequencia, err_descricao) VALUES "
                         "('200123456', 1, 1, 'erro 1')");
        // The trigger aborts any delete on the one table named by the data row. Whichever of the
        // three tables refuses, the counts must be as before, so a deletion is all or nothing.
        banco_->ExecutarNativo("CREATE TRIGGER recusa BEFORE DELETE ON " + tabela.toStdString() +
                               " BEGIN SELECT RAISE(ABORT, 'exclusão recusada'); END;");
        const QString antes = Contagens();
        Localizar(kEmpresa);
        Selecionar(0);
        caixas_->Responder(kBotaoSim);
        Botao(3);
        QCOMPARE(caixas_->Mostradas(),
                 (std::vector<CaixaMostrada>{
                     kConfirmaExclusao,
                     {TipoCaixa::Erro, "Erro", "Houve um erro ao executar esta operação! \n\n[exclusão recusada]"}}));
        QCOMPARE(Contagens(), antes);
        // No transaction is left open after the failure, and the list keeps product 1 in row 0.
        QVERIFY(!dm_DatConn->adocon_korvex.EmTransacao());
        QCOMPARE(Linhas(), 5);
        QCOMPARE(Texto(0, TFConsultaLE::ColCodProd), "1");
    }

    // The listing query leaves out products whose unit, code or type the reference tables
    // lack: the list stays as the query gives it, and the status strip says how many are
    // missing. A code that matches two zone products lists its product twice.
    void produtosQueAConsultaNaoMostra() {
        banco_->Executar(Produto(kTerceira, 1, "0401", "001", "VISÍVEL"));
        // Unit "55", type "009" and code "0499" are the three products the listing query must not
        // show.
        banco_->Executar(Produto(kTerceira, 2, "0401", "001", "SEM UNIDADE", "55"));
        banco_->Executar(Produto(kTerceira, 3, "0401", "009", "TIPO INEXISTENTE"));
        banco_->Executar(Produto(kTerceira, 4, "0499", "001", "CÓDIGO INEXISTENTE"));
        Localizar(kTerceira);
        QCOMPARE(Coluna(TFConsultaLE::ColModelo), QStringList{"VISÍVEL"});
        QCOMPARE(janela_->staProdutosOcultos->text(),
                 "Atenção: 3 produtos da listagem desta empresa não aparecem na lista, porque o seu código, tipo ou "
                 "unidade não está mais nas tabelas de referência.");
        Capturar("consulta_produtos_ocultos");
        // A real change to the registration also clears the hidden-products strip.
        QTest::keyClick(janela_->edtInscVlt, Qt::Key_Backspace);
        QVERIFY(janela_->staProdutosOcultos->text().isEmpty());

        banco_->Executar("DELETE FROM KX_EXPPRODUTO WHERE emp_inscvlt = '200777888' AND exp_codprod > 2");
        // This second reference row for the product code gives product 1 two rows, with the
        // descriptions compared below. Product 2, with unit 55, stays hidden, so one product is
        // counted as missing.
        banco_->Executar("INSERT INTO T_PROXVM (cd_produto_xvm, nm_produto_xvm) VALUES ('040102', 'Televisor "
                         "portátil')");
        Localizar(kTerceira);
        QCOMPARE(Coluna(TFConsultaLE::ColDescProduto),
                 (QStringList{"Televisor em cores com tela de cristal líquido", "Televisor portátil"}));
        QCOMPARE(janela_->staProdutosOcultos->text(),
                 "Atenção: 1 produto da listagem desta empresa não aparece na lista, porque o seu código, tipo ou "
                 "unidade não está mais nas tabelas de referência.");
        // Deleting the product takes both of its rows out of the list.
        Selecionar(1);
        caixas_->Responder(kBotaoSim);
        Botao(3);
        // Both rows belong to product 1, so the list empties. Only product 2 is left in the
        // database.
        QCOMPARE(Linhas(), 0);
        QCOMPARE(Contar("KX_EXPPRODUTO", " WHERE emp_inscvlt = '200777888'"), "1");
    }

    void primeiroQuadroDoMenuAbreONavegador() {
        // The test's own browser is destroyed first, so the only TFConsultaLE that can appear is
        // the one the menu opens.
        janela_.reset();
        RegistrarJanelas();
        TFMenu menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        bool abriu = false;
        NaJanelaModal([&abriu](QWidget* janela) {
            // The menu must open the browser as a modal window.
            abriu = qobject_cast<TFConsultaLE*>(janela) && janela->isModal();
            janela->close();
        });
        QTest::mouseMove(menu.windowHandle(), {100, 300});
        QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, {}, {100, 300});
        QVERIFY(abriu);
        QVERIFY(caixas_->Mostradas().empty());
    }
};

QTEST_MAIN(TstConsultaLE)
#include "tst_consulta_le.moc"
