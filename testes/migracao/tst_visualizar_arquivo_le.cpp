// The viewer of export files driven for real on the offscreen platform, over the demonstration
// database and files that korvex-admin generated from it: a file opened with the frame's Abrir
// button and walked product by product, files that cannot be read, the import from the window
// (confirmation, the name of a company the register lacks, a listing the company already has),
// Exibir and the menu's link.

#include "apoio/BancoDemo.h"
#include "apoio/Controles.h"
#include "apoio/JanelaModal.h"
#include "apoio/JanelasAssistente.h"
#include "apoio/ListagemGrande.h"
#include "app/UJanelas.h"
#include "comum/CaixasRoteiro.h"
#include "comum/EscolherArquivo.h"
#include "comum/Plataforma.h"
#include "migracao/UVisualizarArquivoLE.h"
#include "ui/UControles.h"
#include "ui/UMenu.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Collects the text of every column of one top-level row. The row must exist.
QStringList Linha(const QTreeWidget* lista, int linha) {
    QStringList textos;
    for (int c = 0; c < lista->columnCount(); ++c) {
        textos << lista->topLevelItem(linha)->text(c);
    }
    return textos;
}

// Answers the company-name dialog when it comes up: types the name and confirms, or cancels when
// the name is empty.
void ResponderRazaoSocial(const QString& razao, bool* perguntada) {
    // The lambda copies the name and the pointer, so it stays valid after this function has
    // returned and the dialog opens later.
    QuandoAbrir<QInputDialog>([=](QInputDialog* dialogo) {
        *perguntada = dialogo->objectName() == "dlgRazaoSocial" && dialogo->isModal();
        dialogo->setTextValue(razao);
        razao.isEmpty() ? dialogo->reject() : dialogo->accept();
    });
}

// The box expected after every import that succeeds.
const CaixaMostrada kSucesso{TipoCaixa::Informacao, "Informação", "Operação realizada com sucesso!"};

} // namespace

class TstVisualizarArquivoLE : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoDemo> banco_;
    // Records the message boxes that are shown and gives them scripted answers, so no box waits
    // for a user.
    std::unique_ptr<CaixasRoteiro> caixas_;
    // Answers the file dialog with scripted paths and records each request's dialog and starting
    // folder.
    std::unique_ptr<EscolhaArquivoRoteiro> arquivos_;
    std::unique_ptr<TFVisualizarArquivoLE> janela_;
    // The generated files live in this folder for the whole test case, and it is removed with the
    // object.
    QTemporaryDir pasta_;
    fs::path eletronica_, motos_;

    // Finds a child of the window by object name, so each check names the control it reads.
    template <typename T = QWidget> T* Controle(const char* nome) { return ::Controle<T>(janela_.get(), nome); }
    QTreeWidget* Produtos() { return Controle<QTreeWidget>("lvwProdutos"); }
    QTreeWidget* Insumos() { return Controle<QTreeWidget>("lvwInsumos"); }
    // The answer has to be queued before the click, because the dialog is requested during the
    // click of button 1, the Abrir button.
    void Abrir(std::vector<std::string> arquivos) {
        arquivos_->ResponderArquivos(std::move(arquivos));
        ClicarBotao(janela_.get(), 1);
    }
    void Importar() { QTest::mouseClick(Controle("btnImportar"), Qt::LeftButton); }
    // Returns the first file in the folder whose name starts with "LE" and the registration
    // number, or an empty path if there is none.
    fs::path Gerado(const fs::path& pasta, const std::string& inscricao) {
        for (const auto& entrada : fs::directory_iterator(pasta)) {
            if (entrada.path().filename().string().starts_with("LE" + inscricao)) {
                return entrada.path();
            }
        }
        return {};
    }

private slots:
    // Runs the admin tool once per company against the demo database. The folder is quoted so a
    // path with spaces stays one argument. Exit code 0 is required before any file is looked for.
    void initTestCase() {
        banco_ = std::make_unique<BancoDemo>();
        std::string saida;
        for (const char* inscricao : {"200123456", "200654321"}) {
            QCOMPARE(
                ExecutarAdmin(banco_->Ambiente().Raiz(),
                              std::string("gerar-le ") + inscricao + " --pasta '" + pasta_.path().toStdString() + "'",
                              saida),
                0);
        }
        eletronica_ = Gerado(pasta_.path().toStdString(), "200123456");
        motos_ = Gerado(pasta_.path().toStdString(), "200654321");
    }

    void cleanupTestCase() { banco_.reset(); }

    void init() {
        // The database is restored before each test, so rows deleted or changed by one test do not
        // reach the next.
        banco_->Restaurar();
        caixas_ = std::make_unique<CaixasRoteiro>();
        arquivos_ = std::make_unique<EscolhaArquivoRoteiro>();
        janela_ = std::make_unique<TFVisualizarArquivoLE>();
        janela_->show();
        // Clicks and screenshots need the window to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(janela_.get()));
    }

    void cleanup() {
        // Resets in the reverse order of init, so the window goes before the scripted boxes and
        // file dialog it uses.
        janela_.reset();
        arquivos_.reset();
        caixas_.reset();
    }

    void mostraOArquivoProdutoAProduto() {
        QCOMPARE(janela_->windowTitle(), "Módulo - Listagem de Exportação");
        QCOMPARE(Controle<QLabel>("LTitJan")->text(), "Visualizar Arquivo LE");
        for (int n = 0; n < 10; ++n) {
            // Of the ten frame buttons, only 1 and 9 are shown.
            QCOMPARE(janela_->Botao(n)->isVisible(), n == 1 || n == 9);
        }
        QVERIFY(!Controle("btnImportar")->isEnabled());
        QCOMPARE(Produtos()->topLevelItemCount(), 0);
        QCOMPARE(Controle<QLabel>("staSituacao")->text(), "Abra um ou mais arquivos LE com o botão Abrir.");

        Abrir({eletronica_.string()});
        QCOMPARE(arquivos_->Pedidos().size(), size_t(1));
        QCOMPARE(arquivos_->Pedidos()[0].dialogo, janela_->dlgArquivo);
        // With no file opened yet, the first dialog starts in the temporary folder.
        QCOMPARE(arquivos_->Pedidos()[0].caminho, PastaTemporaria());
        QCOMPARE(Controle<QComboBox>("cmbArquivo")->currentText(), QString::fromStdString(eletronica_.string()));
        QCOMPARE(Controle<QLineEdit>("staInscVlt")->text(), "200123456");
        QCOMPARE(Controle<QLineEdit>("staRazSoc")->text(), "ELETRÔNICA AMAZÔNIA INDÚSTRIA E COMÉRCIO LTDA");
        const std::string nome = eletronica_.filename().string();
        // "LE" plus the 9-digit registration number takes 11 characters, so substr(11, 2) is the
        // day. A file of 07NOV2018 would have to show a date starting "07/".
        QCOMPARE(Controle<QLineEdit>("staGeracao")->text().left(3), QString::fromStdString(nome.substr(11, 2) + "/"));
        // The counts come from the whole file: 5 products and 28 inputs.
        QCOMPARE(Controle<QLineEdit>("staConteudo")->text(), "5 produtos e 28 insumos");
        QCOMPARE(Produtos()->topLevelItemCount(), 5);
        QCOMPARE(Linha(Produtos(), 0), (QStringList{"1", "0401", "001", "39269010", "1", "TV LED 43\" 4K SMART",
                                                    "CC-0101", "TV43-4K-SMT", "9", "2"}));
        // The first product's inputs, the first one chosen, its whole specification below.
        QCOMPARE(Insumos()->topLevelItemCount(), 9);
        QCOMPARE(
            Linha(Insumos(), 0),
            (QStringList{"4", "Estrangeiro", "73182240", "", "Painel de cristal líquido de 43 polegadas", "1,0000000",
                         "2", "PN-TV-0100", "Painel LCD 43\", resolução 3840x2160, retroiluminação LED", "3"}));
        QCOMPARE(Controle<QPlainTextEdit>("mmEspecTec")->toPlainText(),
                 "Painel LCD 43\", resolução 3840x2160, retroiluminação LED");
        // The coefficient is shown with a decimal comma and seven decimals.
        QCOMPARE(Linha(Insumos(), 3).mid(0, 6),
                 (QStringList{"6", "Nacional", "85423920", "", "Parafuso auto-atarraxante M3 x 8", "0,0125000"}));
        QCOMPARE(Linha(Insumos(), 4).mid(0, 4), (QStringList{"1", "Padrao", "39269010", "0001"}));
        QCOMPARE(Linha(Insumos(), 7)[1], "Regional");
        // Choosing another input replaces the specification text below the list.
        Insumos()->setCurrentItem(Insumos()->topLevelItem(3));
        QCOMPARE(Controle<QPlainTextEdit>("mmEspecTec")->toPlainText(), "Aço carbono zincado, cabeça Phillips");
        // Saves a screenshot of the window in this state under the given name.
        Capturar("visualizar_arquivo_le");

        // Another product shows its own inputs; the notebook has none.
        Produtos()->setCurrentItem(Produtos()->topLevelItem(4));
        QCOMPARE(Produtos()->currentItem()->text(TFVisualizarArquivoLE::ColModelo),
                 "NOTEBOOK 14\" SEM INSUMOS CADASTRADOS");
        QCOMPARE(Insumos()->topLevelItemCount(), 0);
        QCOMPARE(Controle<QPlainTextEdit>("mmEspecTec")->toPlainText(), "");
        QVERIFY(Controle<QPlainTextEdit>("mmEspecTec")->isReadOnly());

        // Two files: the newest comes first, each is shown when chosen; the next dialog starts in
        // the files' folder.
        Abrir({eletronica_.string(), motos_.string()});
        // The second request starts in the folder of the file opened before.
        QCOMPARE(arquivos_->Pedidos()[1].caminho, eletronica_.parent_path().string());
        auto* combo = Controle<QComboBox>("cmbArquivo");
        QCOMPARE(combo->count(), 2);
        QVERIFY(Controle<QLabel>("staSituacao")->text().startsWith("2 arquivos abertos: Importar traz"));
        // Chooses a file by its full path, because the order in the combo follows the files' age
        // and not the order they were given in.
        combo->setCurrentIndex(combo->findText(QString::fromStdString(motos_.string())));
        QCOMPARE(Controle<QLineEdit>("staInscVlt")->text(), "200654321");
        QCOMPARE(Produtos()->topLevelItemCount(), 3);
        // Nothing in this walk shows a message box.
        QVERIFY(caixas_->Mostradas().empty());
    }

    void arquivoQueNaoELENaoAbre() {
        const fs::path editado = fs::path(pasta_.path().toStdString()) / "editado.TXT";
        {
            std::ofstream saida(editado, std::ios::binary);
            for (const std::string& linha : LinhasDoArquivo(motos_)) {
                saida << linha << "\n";
            }
        }
        Abrir({editado.string()});
        QCOMPARE(caixas_->Mostradas().size(), size_t(1));
        QCOMPARE(caixas_->Ultima().tipo, TipoCaixa::Erro);
        QCOMPARE(caixas_->Ultima().texto,
                 "O arquivo não pode ser lido como um arquivo da listagem de exportação (LE):\n\neditado.TXT, linha 1: "
                 "as linhas do arquivo terminam só com LF, sem o CR: o arquivo foi editado num editor de texto que "
                 "trocou o fim de linha CR LF por LF. Use o arquivo original, como o programa o gerou.");
        QCOMPARE(Produtos()->topLevelItemCount(), 0);
        // After a failed open, the lists stay empty and Importar stays disabled.
        QVERIFY(!Controle("btnImportar")->isEnabled());

        // With a good file the good one opens.
        Abrir({editado.string(), motos_.string()});
        // When only some files fail, the box lists them and the readable ones still open. Only the
        // readable one reaches the combo.
        QVERIFY(caixas_->Ultima().texto.starts_with("Estes arquivos não podem ser lidos"));
        QCOMPARE(Controle<QComboBox>("cmbArquivo")->count(), 1);
        QCOMPARE(Produtos()->topLevelItemCount(), 3);
    }

    void importaOArquivoDeUmaEmpresaNova() {
        // Deletes the company's inputs, then its products, then the company itself, so the file
        // belongs to a company the register lacks.
        for (const char* sql : {"DELETE FROM KX_EXPINSUMO WHERE emp_inscvlt = '200654321'",
                                "DELETE FROM KX_EXPPRODUTO WHERE emp_inscvlt = '200654321'",
                                "DELETE FROM KX_EMPRESA WHERE emp_inscvlt = '200654321'"}) {
            banco_->Executar(sql);
        }
        Abrir({motos_.string()});
        QCOMPARE(Controle<QLineEdit>("staRazSoc")->text(), "");
        QCOMPARE(Controle<QLineEdit>("staRazSoc")->placeholderText(), "(empresa não cadastrada)");

        // Giving up at the name stores nothing and asks nothing more.
        bool perguntada = false;
        // Cancelling with an empty name must stop the import before any confirmation box or write.
        ResponderRazaoSocial("", &perguntada);
        Importar();
        QVERIFY(perguntada);
        QVERIFY(caixas_->Mostradas().empty());
        QCOMPARE(banco_->Valor("SELECT count(*) FROM KX_EMPRESA WHERE emp_inscvlt = '200654321'"), "0");

        perguntada = false;
        ResponderRazaoSocial("Motos do Norte Montadora S.A.", &perguntada);
        // The scripted Sim must be queued before the click, because the confirmation box is asked
        // during it.
        caixas_->Responder(kBotaoSim);
        Importar();
        QVERIFY(perguntada);
        QCOMPARE(caixas_->Mostradas(),
                 (std::vector<CaixaMostrada>{
                     {TipoCaixa::Pergunta, "Informação",
                      "Deseja confirmar a importação dos 3 produtos e 18 insumos do arquivo para a listagem da "
                      "empresa [200654321] - [MOTOS DO NORTE MONTADORA S.A.]?"},
                     kSucesso}));
        // The name typed in mixed case is stored in uppercase, as the confirmation text shows too.
        QCOMPARE(banco_->Valor("SELECT emp_razao FROM KX_EMPRESA WHERE emp_inscvlt = '200654321'"),
                 "MOTOS DO NORTE MONTADORA S.A.");
        QCOMPARE(banco_->Valor("SELECT count(*) FROM KX_EXPINSUMO WHERE emp_inscvlt = '200654321'"), "18");
        // After a successful import, the window switches to the second tab, where the log is.
        QCOMPARE(Controle<QTabWidget>("pgctrlArquivo")->currentWidget(), Controle("TabSheet2"));
        QCOMPARE(Controle<QPlainTextEdit>("mmImportacao")->toPlainText(),
                 "Importação concluída: 3 produtos e 18 insumos gravados na listagem da empresa 200654321.\n" +
                     QString::fromStdString(motos_.filename().string()) + ": produtos 1-3");
        // The company is now in the register.
        QCOMPARE(Controle<QLineEdit>("staRazSoc")->text(), "MOTOS DO NORTE MONTADORA S.A.");
        Capturar("visualizar_arquivo_le_importado");
    }

    void listagemQueAEmpresaTemSoESubstituidaComConfirmacao() {
        // Marks the company's current products, so it can be seen whether they were replaced.
        banco_->Executar("UPDATE KX_EXPPRODUTO SET exp_modprod = 'ALTERADO' WHERE emp_inscvlt = '200654321'");
        Abrir({motos_.string()});
        const CaixaMostrada substituir{TipoCaixa::Confirmacao, "Aviso",
                                       "A empresa 200654321 já tem uma listagem de exportação, com 3 produtos. Deseja "
                                       "substituí-la pelos 3 produtos e 18 insumos do arquivo? A listagem atual será "
                                       "excluída."};
        // Answering Não keeps the old listing and leaves the window on the first tab.
        caixas_->Responder(kBotaoNao);
        Importar();
        QCOMPARE(caixas_->Mostradas(), std::vector<CaixaMostrada>{substituir});
        QCOMPARE(banco_->Valor("SELECT count(*) FROM KX_EXPPRODUTO WHERE exp_modprod = 'ALTERADO'"), "3");
        QCOMPARE(Controle<QTabWidget>("pgctrlArquivo")->currentWidget(), Controle("TabSheet1"));

        // Clears the recorded boxes, so the next comparison sees only this attempt.
        caixas_->Limpar();
        caixas_->Responder(kBotaoSim);
        Importar();
        QCOMPARE(caixas_->Mostradas(), (std::vector<CaixaMostrada>{substituir, kSucesso}));
        QCOMPARE(banco_->Valor("SELECT count(*) FROM KX_EXPPRODUTO WHERE exp_modprod = 'ALTERADO'"), "0");
        // Product 3 now carries the model from the file.
        QCOMPARE(banco_->Valor("SELECT exp_modprod FROM KX_EXPPRODUTO WHERE emp_inscvlt = '200654321' AND "
                               "exp_codprod = 3"),
                 "BICICLETA ARO 29");
    }

    void importacaoRecusadaListaAsFalhas() {
        banco_->Executar("DELETE FROM KX_EXPINSUMO WHERE emp_inscvlt = '200654321'");
        banco_->Executar("DELETE FROM KX_EXPPRODUTO WHERE emp_inscvlt = '200654321'");
        // Removing these rows makes the import refuse product 3. The log below names that product,
        // and nothing is written.
        banco_->Executar("DELETE FROM T_PROXVM WHERE cd_produto_xvm LIKE '0404%'");
        Abrir({motos_.string()});
        caixas_->Responder(kBotaoSim);
        Importar();
        QCOMPARE(caixas_->Ultima().tipo, TipoCaixa::Erro);
        const QString texto = Controle<QPlainTextEdit>("mmImportacao")->toPlainText();
        QVERIFY2(texto.startsWith("Importação recusada: nada foi gravado. 1 falha:\n" +
                                  QString::fromStdString(motos_.filename().string()) + ", linha "),
                 qPrintable(texto));
        // One failure is reported, and the log ends with the product and the message of the
        // refusal.
        QVERIFY(texto.endsWith("produto 3: Erro no Produto! O Produto proposto DEVE TER algum código"));
        QCOMPARE(banco_->Valor("SELECT count(*) FROM KX_EXPPRODUTO WHERE emp_inscvlt = '200654321'"), "0");
    }

    void exibirEOMenuAbremOVisualizador() {
        // The test's own window is closed, so the only modal that appears is the one opened by
        // Exibir.
        janela_.reset();
        bool mostrado = false;
        // The handler checks that the modal is the viewer with the file's 3 products loaded, then
        // closes it so Exibir can return.
        QuandoModal([&](QWidget* modal) {
            auto* visualizador = qobject_cast<TFVisualizarArquivoLE*>(modal);
            mostrado = visualizador && visualizador->findChild<QTreeWidget*>("lvwProdutos")->topLevelItemCount() == 3;
            modal->close();
        });
        TFVisualizarArquivoLE::Exibir(motos_.string());
        QVERIFY(mostrado);

        // Registers the windows before building the menu, so the link has a window to open.
        RegistrarJanelas();
        TFMenu menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QTest::mouseMove(menu.windowHandle(), QPoint(390, 300));
        // After a click at point (390, 300) of the menu, the Label5 link must be visible.
        QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, {}, QPoint(390, 300));
        auto* link = menu.findChild<QLabel*>("Label5");
        QVERIFY(link && link->isVisible());
        QCOMPARE(link->text(), "Visualizar Arquivo LE");
        QString aberta;
        QuandoModal([&](QWidget* modal) {
            aberta = modal->objectName();
            modal->close();
        });
        // Clicking the link must open the viewer, which is recognized by its object name.
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(aberta, "FVisualizarArquivoLE");
    }
};

// Runs the slots above in declaration order, with init and cleanup around each one.
QTEST_MAIN(TstVisualizarArquivoLE)
#include "tst_visualizar_arquivo_le.moc"
