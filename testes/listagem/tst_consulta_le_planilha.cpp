// The listing browser's Relatórios button, over the demonstration database: its menu writes the
// company's listing, or the selected product, to a workbook or a CSV file (read here by openpyxl
// and Python's csv module), asking where through the file dialog; and tells the user when there
// is no company or no row, and when the destination cannot be written.

#include "apoio/BancoDemo.h"
#include "apoio/JanelasAssistente.h"
#include "comum/CaixasRoteiro.h"
#include "comum/EscolherArquivo.h"
#include "listagem/UConsultaLE.h"
#include "ui/UControles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTreeView>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Company with several listing products in the demonstration database; Insumos spells the same
// registration out in SQL.
const char* const kEmpresa = "200123456";
const CaixaMostrada kInformeEmpresa{TipoCaixa::Informacao, "Aviso", "Informe a Empresa."};
const CaixaMostrada kNenhumItem{TipoCaixa::Aviso, "Aviso", "Não há nenhum Item selecionado"};

// Runs a check in Python (Debian's interpreter) with the arguments; gives what it printed when it
// failed, or nothing.
QString Python(const QString& programa, const QStringList& argumentos) {
    QProcess python;
    python.start("/usr/bin/python3", QStringList{"-c", programa} + argumentos);
    // A timeout after 60 s, a crash or a non-zero exit counts as failure. The output is returned
    // with the script appended so the test message shows both; an empty result means the check
    // passed.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError()) + "\n" + programa;
    }
    return {};
}

} // namespace

// init restores the demonstration database and builds fresh scripted boxes, file dialogs and
// browser for each test. cleanup destroys them in reverse order, browser first. The database
// object lives for the whole run.
class TstConsultaLEPlanilha : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoDemo> banco_;
    std::unique_ptr<CaixasRoteiro> caixas_;
    std::unique_ptr<EscolhaArquivoRoteiro> dialogos_;
    std::unique_ptr<TFConsultaLE> janela_;

    // Clears before typing so the new registration replaces the old, then clicks Localizar (button
    // 5).
    void Localizar(const QString& inscricao) {
        janela_->edtInscVlt->clear();
        Digitar(janela_->edtInscVlt, inscricao);
        QTest::mouseClick(janela_->Botao(5), Qt::LeftButton);
    }
    // Opens the menu of Relatórios with a click, as the user does, and chooses the entry.
    void Escolher(QAction* acao) {
        QTest::mouseClick(janela_->Botao(7), Qt::LeftButton);
        // QTRY_COMPARE waits until the Relatórios menu is the active popup. Only then can the
        // action's geometry be clicked.
        QTRY_COMPARE(QApplication::activePopupWidget(), janela_->PopupRelatorios);
        QTest::mouseClick(janela_->PopupRelatorios, Qt::LeftButton, {},
                          janela_->PopupRelatorios->actionGeometry(acao).center());
    }
    // Paths inside the demonstration environment's root folder.
    std::string Caminho(const std::string& nome) const { return (banco_->Ambiente().Raiz() / nome).string(); }
    // The listing codes of the company's products, each once, in the order of the list.
    QStringList CodigosDaLista() const {
        QStringList codigos;
        const QAbstractItemModel* modelo = janela_->lvwProd->model();
        for (int i = 0; i < modelo->rowCount(); ++i) {
            const QString codigo = modelo->index(i, TFConsultaLE::ColCodProd).data().toString();
            // A product can take more than one row of the list; the workbook is compared by
            // product, so each code is kept once.
            if (!codigos.contains(codigo)) {
                codigos << codigo;
            }
        }
        return codigos;
    }
    int Insumos(const QStringList& produtos) const {
        // Counts the inputs of the given products for company 200123456. Their codes are joined
        // into the IN list.
        return std::stoi(banco_->Valor("SELECT COUNT(*) FROM KX_EXPINSUMO WHERE emp_inscvlt = '200123456' AND "
                                       "exp_codprod IN (" +
                                       produtos.join(',').toStdString() + ")"));
    }

private slots:
    void initTestCase() { banco_ = std::make_unique<BancoDemo>(); }
    void cleanupTestCase() { banco_.reset(); }
    void init() {
        banco_->Restaurar();
        caixas_ = std::make_unique<CaixasRoteiro>();
        dialogos_ = std::make_unique<EscolhaArquivoRoteiro>();
        janela_ = std::make_unique<TFConsultaLE>();
        janela_->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela_.get()));
    }
    void cleanup() {
        janela_.reset();
        dialogos_.reset();
        caixas_.reset();
    }

    void botaoRelatoriosAbreOMenuDaPlanilha() {
        QVERIFY(janela_->Botao(7)->isVisible());
        QTest::mouseClick(janela_->Botao(7), Qt::LeftButton);
        QTRY_COMPARE(QApplication::activePopupWidget(), janela_->PopupRelatorios);
        QStringList textos;
        for (const QAction* acao : janela_->PopupRelatorios->actions()) {
            textos << acao->text();
        }
        QCOMPARE(textos,
                 QStringList({"Exportar planilha da listagem...", "Exportar planilha do produto selecionado..."}));
        // Escape closes the menu without choosing, and no box is shown.
        QTest::keyClick(janela_->PopupRelatorios, Qt::Key_Escape);
        QTRY_VERIFY(!janela_->PopupRelatorios->isVisible());
        QVERIFY(caixas_->Mostradas().empty());
    }

    void semEmpresaOuSemProdutoSelecionadoNadaEPerguntado() {
        Escolher(janela_->AcExportarPlanilha);
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kInformeEmpresa});
        // Focus goes back to the registration box.
        QCOMPARE(QApplication::focusWidget(), janela_->edtInscVlt);

        Localizar(kEmpresa);
        caixas_->Limpar();
        Escolher(janela_->AcExportarPlanilhaProduto);
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{kNenhumItem});
        // Neither missing-data case reaches the file dialog.
        QVERIFY(dialogos_->Pedidos().empty());
    }

    // The whole listing, typed company without a search; the products of the workbook are those of
    // the list, with all their inputs. The next export starts in the folder chosen.
    void listagemDaEmpresaEmPastaDeTrabalho() {
        // Only typed, not looked up: the export works from the registration without the list being
        // loaded.
        Digitar(janela_->edtInscVlt, kEmpresa);
        const std::string arquivo = Caminho("listagem.xlsx");
        dialogos_->ResponderArquivo(arquivo);
        Escolher(janela_->AcExportarPlanilha);
        // Expected dialog: name, title, a filter with xlsx and semicolon CSV entries, and xlsx as
        // the default extension.
        const DialogoArquivo esperado{"dlgPlanilha", "Exportar planilha",
                                      "Pasta de trabalho do Excel|*.xlsx|Texto CSV separado por ponto e vírgula|*.csv",
                                      "xlsx", true};
        QCOMPARE(dialogos_->Pedidos().size(), size_t{1});
        QVERIFY(dialogos_->Pedidos()[0].dialogo == esperado);
        // The first suggestion is in the home folder, named after the company's registration.
        QCOMPARE(dialogos_->Pedidos()[0].caminho,
                 QDir(QDir::homePath()).filePath("Listagem_200123456.xlsx").toStdString());

        // The list is loaded only now, to know which products and how many inputs the workbook
        // must hold.
        QTest::mouseClick(janela_->Botao(5), Qt::LeftButton);
        const QStringList produtos = CodigosDaLista();
        QVERIFY(produtos.size() > 1);
        const int insumos = Insumos(produtos);
        QCOMPARE(caixas_->Mostradas(), (std::vector<CaixaMostrada>{
                                           {TipoCaixa::Informacao, "Informação",
                                            "Planilha gravada em " + arquivo + ": " + std::to_string(produtos.size()) +
                                                " produtos e " + std::to_string(insumos) + " insumos."}}));
        // The script checks the Produtos sheet's codes against the list order and the Insumos row
        // count minus the header. It also checks a bold header and both sheets frozen below row 1.
        const QString erro = Python("import sys, openpyxl\n"
                                    "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                    "p, i = wb['Produtos'], wb['Insumos']\n"
                                    "codigos = [str(r[0]) for r in p.iter_rows(min_row=2, values_only=True)]\n"
                                    "assert codigos == sys.argv[2].split(','), codigos\n"
                                    "assert i.max_row - 1 == int(sys.argv[3]), i.max_row\n"
                                    "assert p['A1'].font.b and p.freeze_panes == 'A2' and i.freeze_panes == 'A2'\n",
                                    {QString::fromStdString(arquivo), produtos.join(','), QString::number(insumos)});
        QVERIFY2(erro.isEmpty(), qPrintable(erro));

        // The selected product, into the folder of the last export.
        janela_->lvwProd->setCurrentIndex(janela_->lvwProd->model()->index(0, 0));
        Escolher(janela_->AcExportarPlanilhaProduto);
        QCOMPARE(dialogos_->Pedidos().size(), size_t{2});
        // The second suggestion uses the folder of the file just written, with _produto_ and the
        // product code in the name.
        QCOMPARE(dialogos_->Pedidos()[1].caminho,
                 Caminho("Listagem_200123456_produto_" + produtos[0].toStdString() + ".xlsx"));
    }

    void produtoSelecionadoEmArquivoCSV() {
        Localizar(kEmpresa);
        janela_->lvwProd->setCurrentIndex(janela_->lvwProd->model()->index(1, 0));
        const QString produto = janela_->lvwProd->model()->index(1, TFConsultaLE::ColCodProd).data().toString();
        const std::string arquivo = Caminho("produto.csv");
        dialogos_->ResponderArquivo(arquivo);
        Escolher(janela_->AcExportarPlanilhaProduto);
        const int insumos = Insumos({produto});
        QCOMPARE(caixas_->Ultima().texto,
                 "Planilha gravada em " + arquivo + ": 1 produto e " + std::to_string(insumos) + " insumos.");
        // The file is read as UTF-8 with an optional byte-order mark, split on semicolons. Each
        // data row must begin with the product code, and the row count is max(1, inputs), so a
        // product without inputs still takes one row.
        const QString erro = Python("import sys, csv\n"
                                    "linhas = list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline=''), "
                                    "delimiter=';'))\n"
                                    "assert linhas[0][:2] == ['Cód. Produto', 'Cód. Prod. Vlt.'], linhas[0]\n"
                                    "assert len(linhas) - 1 == max(1, int(sys.argv[3])), len(linhas)\n"
                                    "assert all(l[0] == sys.argv[2] for l in linhas[1:]), linhas\n",
                                    {QString::fromStdString(arquivo), produto, QString::number(insumos)});
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }

    // A cancelled dialog does nothing; a folder that is not there is told, and no file is left.
    void dialogoCanceladoEDestinoQueNaoPodeSerGravado() {
        Localizar(kEmpresa);
        // No file is scripted for this dialog, which acts as cancelled: one request and no box.
        Escolher(janela_->AcExportarPlanilha);
        QCOMPARE(dialogos_->Pedidos().size(), size_t{1});
        QVERIFY(caixas_->Mostradas().empty());

        const std::string arquivo = Caminho("nao-existe/listagem.xlsx");
        dialogos_->ResponderArquivo(arquivo);
        Escolher(janela_->AcExportarPlanilha);
        QCOMPARE(caixas_->Mostradas(),
                 (std::vector<CaixaMostrada>{
                     {TipoCaixa::Erro, "Erro",
                      "Houve um erro ao executar esta operação! \n\n[Não foi possível gravar o arquivo " + arquivo +
                          ": o arquivo ou a pasta não existe [No such file or directory].]"}}));
        // The missing folder is not created, and no busy cursor is left overriding the
        // application's cursor.
        QVERIFY(!fs::exists(banco_->Ambiente().Raiz() / "nao-existe"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
};

QTEST_MAIN(TstConsultaLEPlanilha)

#include "tst_consulta_le_planilha.moc"
