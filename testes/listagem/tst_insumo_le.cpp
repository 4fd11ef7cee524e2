// The input list of a product driven for real on the offscreen platform over the
// demonstration database: the two tabs and their columns, the actions on the active tab,
// the rows rewritten after an edit and reloaded after a new or replicated input, the
// pop-up menu, the double click and the deletion.

#include "apoio/Controles.h"
#include "apoio/JanelaModal.h"
#include "apoio/JanelasAssistente.h"
#include "apoio/ListagemInsumos.h"
#include "apoio/TesteJanelasDemo.h"
#include "comum/CaixasRoteiro.h"
#include "dados/BancoDados.h"
#include "dados/DatConn.h"
#include "listagem/UInsumoLE.h"
#include "listagem/UPropriedadeInsumo.h"
#include "listagem/UPropriedadeInsumoPadrao.h"
#include "ui/UCampos.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// Warning box every action must show when the active tab has no selected row;
// semLinhaSelecionadaAvisa expects it as the only box shown.
const CaixaMostrada kNenhumSelecionado{TipoCaixa::Aviso, "Aviso", "Não há nenhum Item selecionado"};
// Confirmation box shown before any deletion; excluir expects it first on each of its delete
// attempts, whether the deletion then happens or not.
const CaixaMostrada kConfirmaExclusao{TipoCaixa::Confirmacao, "Aviso", "Deseja realmente deletar este Insumo?"};

// Actions driven by Agir; the data table of semLinhaSelecionadaAvisa stores them as int and the
// test casts them back with Acao(acao).
enum Acao { Abrir, Excluir, Replicar };

// Texts of one column read top to bottom over the top-level rows only, so a whole column compares
// to one literal list; a list with no rows gives an empty list.
QStringList Coluna(QTreeWidget* lista, int coluna) {
    QStringList textos;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        textos << lista->topLevelItem(i)->text(coluna);
    }
    return textos;
}

// All column texts of one row in column order, so a row of the twelve-column lists compares whole
// to a literal of twelve strings.
QStringList Linha(QTreeWidgetItem* item) {
    QStringList textos;
    for (int c = 0; c < item->columnCount(); ++c) {
        textos << item->text(c);
    }
    return textos;
}

} // namespace

// Tests of the product's input list; the slots that use Mostrar keep the window in janela_ so the
// helpers below can reach its lists, tabs and actions.
class TstInsumoLE : public TesteJanelasDemo {
    Q_OBJECT

    TClsLExProduto produto_;
    // Owns the non-modal window; each Mostrar replaces it, destroying the one before, and
    // AoEncerrar releases the last one.
    std::unique_ptr<TFInsumoLE> janela_;

    // The list window of a product, loaded and shown as Exibir does, but not modally.
    void Mostrar(const TClsLExProduto& produto) {
        // Stored before the window is built, so the window is made from the member and later
        // checks such as InsumosGravados(produto_) query the same product.
        produto_ = produto;
        janela_ = std::make_unique<TFInsumoLE>(produto_);
        // Both tabs are loaded before show, so the lists are already filled when the window is
        // exposed.
        janela_->CarregarPadrao();
        janela_->CarregarOutras();
        janela_->show();
        // Waits for the window to be exposed, so the rectangles that Selecionar and
        // ReplicarPeloMenu click on belong to rows actually on screen.
        QVERIFY(QTest::qWaitForWindowExposed(janela_.get()));
    }

    // Tab 0 is the standard list; any other index gives the other list.
    QTreeWidget* Lista(int aba) const { return aba == 0 ? janela_->lvwInsPadrao : janela_->lvwInsOutros; }

    // Selects the row by mouse on its tab, which becomes the active one.
    void Selecionar(int aba, int linha) {
        // The tab is switched before the click, so the target list is the visible one and the
        // mouse can reach its row.
        janela_->pgctrlListasIns->setCurrentIndex(aba);
        ClicarLinha(Lista(aba), Lista(aba)->topLevelItem(linha));
    }

    // Replicates the selected row of the active tab through the list's pop-up menu.
    void ReplicarPeloMenu(int aba, int linha) {
        Selecionar(aba, linha);
        QTreeWidget* lista = Lista(aba);
        // The menu event is built at the row's centre in viewport coordinates, with the global
        // position mapped from the same viewport, as a real right click would give.
        const QPoint ponto = lista->visualItemRect(lista->topLevelItem(linha)).center();
        QContextMenuEvent evento(QContextMenuEvent::Mouse, ponto, lista->viewport()->mapToGlobal(ponto));
        QApplication::sendEvent(lista->viewport(), &evento);
        // Polls until the pop-up menu shows, proving the right click opens it; the menu is then
        // hidden and its action triggered directly, with the row still selected.
        QTRY_VERIFY(janela_->PopupMenu1->isVisible());
        janela_->PopupMenu1->hide();
        janela_->Replicar1->trigger();
    }

    // Open is frame button 1 and Delete frame button 3; Replicate has no button and is reached
    // only through the pop-up menu's action.
    void Agir(Acao acao) {
        switch (acao) {
        case Abrir:
            ClicarBotao(janela_.get(), 1);
            break;
        case Excluir:
            ClicarBotao(janela_.get(), 3);
            break;
        case Replicar:
            janela_->Replicar1->trigger();
            break;
        }
    }

    // Releases the window kept by Mostrar.
    void AoEncerrar() override { janela_.reset(); }

private slots:

    // Through Exibir: the window over the screen's work area, its tabs and columns, and the
    // rows of each tab with the coefficient in short form.
    void exibeAsDuasListas() {
        // The inserted input has no type, no item and no specification, and its unit "77" is
        // absent from the unit register; it becomes the seventh row of the other tab.
        TClsLExProduto produto = NovoProduto(1, true);
        InserirInsumo(produto,
                      {0, std::nullopt, "39269010", std::nullopt, "Sem tipo", std::nullopt, 0.1234567, "77", {}});
        // The checks run inside the modal window that Exibir opens at the end of the test; button
        // 9 closes it so that Exibir returns.
        NaJanelaModal([](QWidget* modal) {
            auto* j = qobject_cast<TFInsumoLE*>(modal);
            QVERIFY(j);
            QCOMPARE(j->windowTitle(), "FInsumoLE");
            QCOMPARE(j->LTitJan->text(), "Propriedades do Insumo");
            // The window's frame fills exactly the work area of its screen.
            QCOMPARE(j->frameGeometry(), j->screen()->availableGeometry());
            for (int n = 0; n < 10; ++n) {
                // Only buttons 0, 1, 3 and 9 show.
                QCOMPARE(j->Botao(n)->isVisible(), n <= 1 || n == 3 || n == 9);
            }
            QCOMPARE(j->pgctrlListasIns->currentIndex(), 0);
            QCOMPARE(j->pgctrlListasIns->tabText(0), "Listagem Padrão");
            QCOMPARE(j->pgctrlListasIns->tabText(1), "Outras");
            QCOMPARE(j->Panel4->text(), " Obs: Clique com o botão direito do mouse para replicar o Insumo");
            QCOMPARE(j->Replicar1->text(), "Replicar");
            QCOMPARE(j->PopupMenu1->actions(), QList<QAction*>{j->Replicar1});

            const QStringList titulos{
                "Tipo",    "NCM",         "Item",   "Descrição do Insumo", "Esp. Técnica", "Coef. Técnico", "CodUnid",
                "Unidade", "Cód. Insumo", "Status", "Cód.Ins.Empresa",     "tipo_ins"};
            // A width of 0 marks a hidden column: the standard tab hides Tipo and shows Item, the
            // other tab the reverse; both hide CodUnid, Status and tipo_ins.
            const int larguras[2][12] = {{0, 60, 40, 350, 200, 80, 0, 150, 80, 0, 100, 0},
                                         {100, 60, 0, 350, 150, 80, 0, 150, 80, 0, 100, 0}};
            for (int aba = 0; aba < 2; ++aba) {
                QTreeWidget* lista = aba == 0 ? j->lvwInsPadrao : j->lvwInsOutros;
                QCOMPARE(lista->columnCount(), 12);
                QVERIFY(!lista->isSortingEnabled());
                QCOMPARE(lista->editTriggers(), QAbstractItemView::NoEditTriggers);
                for (int c = 0; c < 12; ++c) {
                    QCOMPARE(lista->headerItem()->text(c), titulos[c]);
                    QCOMPARE(lista->isColumnHidden(c), larguras[aba][c] == 0);
                    if (larguras[aba][c]) {
                        QCOMPARE(lista->columnWidth(c), larguras[aba][c]);
                    }
                }
                // Only the first row's coefficient is checked for right alignment.
                const auto direita = lista->topLevelItem(0)->textAlignment(TFInsumoLE::ColCoeficiente);
                QVERIFY(direita & Qt::AlignRight);
            }
            // The standard tab holds inputs 1 to 3 in number order.
            QCOMPARE(Coluna(j->lvwInsPadrao, TFInsumoLE::ColCodInsumo), QStringList({"1", "2", "3"}));
            QCOMPARE(Linha(j->lvwInsPadrao->topLevelItem(2)),
                     QStringList({"Padrao", "73182230", "0002", "Painel frontal - Arruelas de ferro ou aço",
                                  "Módulo de alimentação chaveada 110/220 V, 150 W", "1,00", "2", "QUILOGRAMA", "3",
                                  "0", "PN-TV-0003", "P"}));
            // The other tab groups the typed inputs two by two, Estrangeiro, Nacional then
            // Regional, with the untyped input last and an empty type text.
            QCOMPARE(Coluna(j->lvwInsOutros, TFInsumoLE::ColTipo),
                     QStringList({"Estrangeiro", "Estrangeiro", "Nacional", "Nacional", "Regional", "Regional", ""}));
            // The stored 0.1234567 shows in short form as "0,12": two decimals with a comma.
            QCOMPARE(Coluna(j->lvwInsOutros, TFInsumoLE::ColCoeficiente),
                     QStringList({"1,00", "1,00", "0,01", "1,00", "1,50", "1,00", "0,12"}));
            // A unit missing from the register leaves its description empty.
            QCOMPARE(Linha(j->lvwInsOutros->topLevelItem(6)),
                     QStringList({"", "39269010", "", "Sem tipo", "", "0,12", "77", "", "10", "0", "", ""}));
            // Screenshots of both tabs; the second is taken after switching to the other tab.
            Capturar("insumo_le_padrao");
            j->pgctrlListasIns->setCurrentIndex(1);
            Capturar("insumo_le_outras");
            ClicarBotao(j, 9);
        });
        TFInsumoLE::Exibir(produto);
        // Showing the window raised no message box.
        QVERIFY(caixas_->Mostradas().empty());
    }

    // Open, Delete and Replicate act on the active tab only and need a selected row there.
    void semLinhaSelecionadaAvisa_data() {
        QTest::addColumn<int>("aba");
        QTest::addColumn<int>("acao");
        QTest::addColumn<bool>("selecionarNaOutra");
        for (int aba : {0, 1}) {
            const char* nomeAba = aba == 0 ? "padrão" : "outras";
            QTest::addRow("abrir, %s", nomeAba) << aba << int(Abrir) << false;
            QTest::addRow("excluir, %s", nomeAba) << aba << int(Excluir) << false;
            QTest::addRow("replicar, %s", nomeAba) << aba << int(Replicar) << false;
            // These rows select a row only on the opposite tab, proving a selection does not carry
            // over when the tab changes.
            QTest::addRow("abrir com linha só na outra aba, %s", nomeAba) << aba << int(Abrir) << true;
            QTest::addRow("excluir com linha só na outra aba, %s", nomeAba) << aba << int(Excluir) << true;
        }
    }
    void semLinhaSelecionadaAvisa() {
        QFETCH(int, aba);
        QFETCH(int, acao);
        QFETCH(bool, selecionarNaOutra);
        Mostrar(NovoProduto(1, true));
        if (selecionarNaOutra) {
            // 1 - aba gives the opposite tab: 0 becomes 1 and 1 becomes 0.
            Selecionar(1 - aba, 0);
        }
        // Set after the selection, so the action runs on a tab that has no selected row.
        janela_->pgctrlListasIns->setCurrentIndex(aba);
        Agir(Acao(acao));
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kNenhumSelecionado});
        // All nine inputs of the product are still stored (three standard plus six others), so the
        // failed action deleted nothing.
        QCOMPARE(InsumosGravados(produto_).size(), size_t(9));

        // A product without inputs shows two empty lists.
        Mostrar(NovoProduto());
        QCOMPARE(janela_->lvwInsPadrao->topLevelItemCount() + janela_->lvwInsOutros->topLevelItemCount(), 0);
    }

    // An input opened and saved unchanged keeps its full coefficient; after an edit only
    // the edited row changes, in place.
    void abrirReescreveSoALinha() {
        TClsLExProduto produto = NovoProduto(1, true);
        // With nine inputs already in the product, this one gets code 10 and becomes row 6 of the
        // other tab.
        InserirInsumo(produto, {0, "N", "39269010", std::nullopt, "Fita adesiva", "Dupla face", 0.1234567, "3", "FT"});
        Mostrar(produto);
        QTreeWidget* outras = janela_->lvwInsOutros;
        const QStringList antes = Linha(outras->topLevelItem(6));
        // The list shows two decimals, while the database keeps 0.1234567.
        QCOMPARE(antes[TFInsumoLE::ColCoeficiente], "0,12");
        Selecionar(1, 6);
        NaJanelaModal([](QWidget* modal) {
            auto* j = qobject_cast<TFPropriedadeInsumo*>(modal);
            QVERIFY(j);
            QCOMPARE(j->Modo(), miAlterar);
            // The edit window shows the full stored precision, not the list's rounded text, so
            // saving it unchanged keeps 0.1234567 rather than 0.12.
            QCOMPARE(j->edtCoefTec->text(), "0,1234567");
            ClicarBotao(j, 2);
        });
        // The double click opens the row in edit mode, as button 1 does below.
        QTest::mouseDClick(outras->viewport(), Qt::LeftButton, {},
                           outras->visualItemRect(outras->topLevelItem(6)).center());
        QCOMPARE(Linha(outras->topLevelItem(6)), antes);
        QCOMPARE(InsumoGravadoDe(produto, 10).coeficiente, 0.1234567);

        // An edit of another row: the row shows the new values, its unit's description
        // included; the other rows and their order stay.
        const QStringList linhaZero = Linha(outras->topLevelItem(0));
        Selecionar(1, 2);
        NaJanelaModal([](QWidget* modal) {
            auto* j = qobject_cast<TFPropriedadeInsumo*>(modal);
            // Type index 3 is R, the "Regional" shown in the row.
            j->cmbSelTipoIns->setCurrentIndex(3);
            j->edtDescIns->setText("Parafuso M4");
            // Focus moves into the unit box and then away from it, because leaving the unit box is
            // what fills the unit's description ("PEÇA" for 5).
            j->edtCodUnid->setFocus();
            j->edtCodUnid->setText("5");
            j->edtCoefTec->setFocus();
            // "1234,5" comes back in the list as "1.234,50": a dot for thousands and two decimals.
            j->edtCoefTec->setText("1234,5");
            ClicarBotao(j, 2);
        });
        // Button 1 opens the row selected by Selecionar(1, 2), row 2 of the other tab.
        ClicarBotao(janela_.get(), 1);
        QCOMPARE(Linha(outras->topLevelItem(2)),
                 QStringList({"Regional", "85423920", "", "Parafuso M4", "Aço carbono zincado, cabeça Phillips",
                              "1.234,50", "5", "PEÇA", "6", "0", "PN-TV-0200", "R"}));
        // Row 0 is unchanged and the row count is still seven, so only the edited row was
        // rewritten.
        QCOMPARE(Linha(outras->topLevelItem(0)), linhaZero);
        QCOMPARE(outras->topLevelItemCount(), 7);

        // A standard-list row opens in its own window; closing without saving changes nothing.
        const QStringList padrao = Linha(janela_->lvwInsPadrao->topLevelItem(1));
        // A row of the standard tab opens TFPropriedadeInsumoPadrao instead of
        // TFPropriedadeInsumo.
        Selecionar(0, 1);
        NaJanelaModal([](QWidget* modal) {
            auto* j = qobject_cast<TFPropriedadeInsumoPadrao*>(modal);
            QVERIFY(j);
            QCOMPARE(j->cmbDescIns->currentIndex(), 0);
            j->cmbDescIns->setCurrentIndex(1);
            // Button 9 closes the window without saving, so the choice made in the combo is never
            // written.
            ClicarBotao(j, 9);
        });
        ClicarBotao(janela_.get(), 1);
        QCOMPARE(Linha(janela_->lvwInsPadrao->topLevelItem(1)), padrao);
        QVERIFY(caixas_->Mostradas().empty());
    }

    // By keyboard alone: Enter on a row opens it as a double click does, the menu key opens the
    // pop-up menu that replicates it, and Escape closes no window.
    void tecladoAbreEReplica() {
        TClsLExProduto produto = NovoProduto(1, true);
        Mostrar(produto);
        QTreeWidget* padrao = janela_->lvwInsPadrao;
        // Gives the list keyboard focus; after the Down key row 1 is current, as the NCM compared
        // below shows.
        padrao->setFocus(Qt::TabFocusReason);
        QTest::keyClick(padrao, Qt::Key_Down);
        // Starts from miIncluir, so reading miAlterar later proves that the opened window set its
        // own mode.
        TModoInsumo modo = miIncluir;
        QString ncm;
        NaJanelaModal([&](QWidget* modal) {
            auto* j = qobject_cast<TFPropriedadeInsumoPadrao*>(modal);
            QVERIFY(j);
            modo = j->Modo();
            ncm = j->edtCodNCM->text();
            // Escape inside the edit window must not close it; the short wait lets any pending
            // close run before visibility is checked.
            QTest::keyClick(j->edtCodNCM, Qt::Key_Escape);
            QTest::qWait(20);
            QVERIFY(j->isVisible());
        });
        // Return on the current row opens it, as a double click does.
        QTest::keyClick(padrao, Qt::Key_Return);
        QCOMPARE(modo, miAlterar);
        QCOMPARE(ncm, padrao->topLevelItem(1)->text(TFInsumoLE::ColNCM));

        QTest::keyClick(padrao, Qt::Key_Menu);
        QTRY_VERIFY(janela_->PopupMenu1->isVisible());
        // Registered before the menu action, so it records the mode of the window the action
        // opens.
        NaJanelaModal([&modo](QWidget* modal) { modo = qobject_cast<TFPropriedadeInsumoBase*>(modal)->Modo(); });
        // Down moves to the menu's single action, Replicar, and Return triggers it.
        QTest::keyClick(janela_->PopupMenu1, Qt::Key_Down);
        QTest::keyClick(janela_->PopupMenu1, Qt::Key_Return);
        // Polls until the replicate window has opened and reported miReplicar.
        QTRY_COMPARE(modo, miReplicar);
        // Escape on the list leaves the list window open.
        QTest::keyClick(padrao, Qt::Key_Escape);
        QVERIFY(janela_->isVisible());
        QVERIFY(caixas_->Mostradas().empty());
    }

    // New and replicated inputs reload their tab in input-number order; a copy saved
    // unchanged is refused and reloads nothing; the replicated input stays as it was.
    void novoEReplicarRecarregam() {
        TClsLExProduto produto = NovoProduto(1, true);
        Mostrar(produto);
        // With the other tab active, button 0 creates an input of that tab and opens
        // TFPropriedadeInsumo in include mode.
        janela_->pgctrlListasIns->setCurrentIndex(1);
        NaJanelaModal([](QWidget* modal) {
            auto* j = qobject_cast<TFPropriedadeInsumo*>(modal);
            QVERIFY(j);
            QCOMPARE(j->Modo(), miIncluir);
            // Index 2 is type N; the NCM alone fills the description and the unit.
            j->cmbSelTipoIns->setCurrentIndex(2);
            j->edtCodNCM->setText("39269010");
            j->edtCoefTec->setText("3");
            ClicarBotao(j, 2);
        });
        ClicarBotao(janela_.get(), 0);
        // The tab is reloaded in input-number order, with the new input 10 last.
        QCOMPARE(Coluna(janela_->lvwInsOutros, TFInsumoLE::ColCodInsumo),
                 QStringList({"4", "5", "6", "7", "8", "9", "10"}));
        // The new input took its description from the NCM.
        QCOMPARE(janela_->lvwInsOutros->topLevelItem(6)->text(TFInsumoLE::ColDescricao),
                 "Outras obras de plástico - de uso geral");

        // The first copy is saved unchanged: the duplicate error shows inside the modal window,
        // which stays open until button 9 closes it.
        NaJanelaModal([this](QWidget* modal) {
            QCOMPARE(qobject_cast<TFPropriedadeInsumoPadrao*>(modal)->Modo(), miReplicar);
            ClicarBotao(modal, 2);
            QCOMPARE(caixas_->Mostradas(),
                     (std::vector<CaixaMostrada>{{TipoCaixa::Erro, "Erro", "Erro no Insumo! Insumo JA cadastrado"}}));
            ClicarBotao(modal, 9);
        });
        ReplicarPeloMenu(0, 0);
        // The refused copy added no row to the standard tab.
        QCOMPARE(janela_->lvwInsPadrao->topLevelItemCount(), 3);

        NaJanelaModal([](QWidget* modal) {
            auto* j = qobject_cast<TFPropriedadeInsumoPadrao*>(modal);
            j->mmEspecTec->setPlainText("Placa de revisão B");
            ClicarBotao(j, 2);
        });
        ReplicarPeloMenu(0, 0);
        // The copy with another specification is saved as input 11 and reloads the standard tab
        // with it last.
        QCOMPARE(Coluna(janela_->lvwInsPadrao, TFInsumoLE::ColCodInsumo), QStringList({"1", "2", "3", "11"}));
        QCOMPARE(Coluna(janela_->lvwInsPadrao, TFInsumoLE::ColEspecificacao).last(), "Placa de revisão B");
        // Input 1, the one replicated, keeps its own specification.
        QCOMPARE(InsumoGravadoDe(produto, 1).especificacao,
                 std::optional<std::string>("Placa principal com processador de vídeo, 4 camadas, montagem SMD"));
    }

    // Deleting asks first and removes exactly the selected input; a failed delete keeps it.
    void excluir() {
        TClsLExProduto produto = NovoProduto(1, true);
        Mostrar(produto);
        Selecionar(1, 1);
        // With no answer prepared, the confirmation does not lead to a deletion: the other tab
        // keeps its six rows.
        ClicarBotao(janela_.get(), 3);
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kConfirmaExclusao});
        QCOMPARE(janela_->lvwInsOutros->topLevelItemCount(), 6);

        TConexao& conexao = dm_DatConn->adocon_korvex;
        // An SQLite trigger aborts every delete on the input table, so this attempt fails with the
        // trigger's message.
        conexao.ExecutarNativo("CREATE TRIGGER recusa BEFORE DELETE ON KX_EXPINSUMO "
                               "BEGIN SELECT RAISE(ABORT, 'banco somente leitura'); END");
        // Clears the boxes recorded so far and prepares a Yes for the next confirmation.
        caixas_->Limpar();
        caixas_->Responder(kBotaoSim);
        ClicarBotao(janela_.get(), 3);
        // Dropped right after the failed attempt, so the next delete can succeed.
        conexao.ExecutarNativo("DROP TRIGGER recusa");
        // The database's message ends the error box text, in brackets after two line breaks.
        QCOMPARE(caixas_->Mostradas(), (std::vector<CaixaMostrada>{
                                           kConfirmaExclusao,
                                           {TipoCaixa::Erro, "Erro",
                                            "Houve um erro ao executar esta operação! \n\n[banco somente leitura]"}}));
        QCOMPARE(janela_->lvwInsOutros->topLevelItemCount(), 6);

        // A Yes is prepared again for this attempt.
        caixas_->Responder(kBotaoSim);
        ClicarBotao(janela_.get(), 3);
        // Row 1 of the other tab held input 5; it is the only one removed.
        QCOMPARE(Coluna(janela_->lvwInsOutros, TFInsumoLE::ColCodInsumo), QStringList({"4", "6", "7", "8", "9"}));
        // No row is left selected after the deletion.
        QVERIFY(janela_->lvwInsOutros->selectedItems().isEmpty());
        std::vector<int> restantes;
        for (const auto& g : InsumosGravados(produto)) {
            restantes.push_back(g.codins);
        }
        // The database agrees with the list: only input 5 is gone.
        QCOMPARE(restantes, (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9}));
        TConsulta consulta(&conexao);
        consulta.Abrir("SELECT * FROM KX_EXPPRODUTO WHERE emp_inscvlt = '200123456' AND exp_codprod = " +
                       produto.exp_codprod());
        // The product row itself is still there after its input is deleted.
        QCOMPARE(consulta.QuantidadeRegistros(), 1);
    }
};

QTEST_MAIN(TstInsumoLE)
#include "tst_insumo_le.moc"
