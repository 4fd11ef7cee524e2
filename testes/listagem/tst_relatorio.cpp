// The printed listing, read back from the PDF with poppler's pdftotext and pdfinfo: the header
// of every page, each product's fields and the table of its inputs, a company without products,
// a product without inputs, long technical specifications with line breaks across pages, every
// letter of Windows-1252, and a destination that cannot be written; then the listing browser's
// "Imprimir", its print preview and "Salvar PDF".

#include "apoio/BancoDemo.h"
#include "apoio/JanelaModal.h"
#include "apoio/JanelasAssistente.h"
#include "comum/CaixasRoteiro.h"
#include "comum/Erros.h"
#include "comum/EscolherArquivo.h"
#include "dados/BancoDados.h"
#include "listagem/RelatorioListagemQt.h"
#include "listagem/UConsultaLE.h"
#include "ui/UControles.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

const char* const kEmpresa = "200123456";
const char* const kRazao = "ELETRÔNICA AMAZÔNIA INDÚSTRIA E COMÉRCIO LTDA";
const char* const kSemProdutos = "200777888"; // a company of the demonstration data without products

// Every letter of Windows-1252 and its other signs, in groups that a line holds.
const QString kLetras = QStringLiteral("ƒŠŒŽšœžŸªµº ÀÁÂÃÄÅÆÇÈÉÊË ÌÍÎÏÐÑÒÓÔÕÖØ ÙÚÛÜÝÞßàáâãäå "
                                       "æçèéêëìíîïðñ òóôõöøùúûüýþÿ €‚„…†‡ˆ‰‹‘’“”•–—˜™›");

// What pdftotext reads of the pages first to last (all when 0), in reading order.
QString TextoPDF(const QString& arquivo, int primeira = 0, int ultima = 0) {
    QStringList argumentos;
    if (primeira > 0) {
        argumentos << "-f" << QString::number(primeira) << "-l" << QString::number(ultima);
    }
    QProcess leitor;
    leitor.start("pdftotext", argumentos << "-enc"
                                         << "UTF-8" << arquivo << "-");
    leitor.waitForFinished(60000);
    return QString::fromUtf8(leitor.readAllStandardOutput());
}

int PaginasPDF(const QString& arquivo) {
    QProcess leitor;
    leitor.start("pdfinfo", {arquivo});
    leitor.waitForFinished(60000);
    const auto achado = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(leitor.readAllStandardOutput()));
    return achado.hasMatch() ? achado.captured(1).toInt() : -1;
}

QString SemEspacos(QString texto) {
    return texto.remove(QRegularExpression("\\s"));
}

} // namespace

class TstRelatorio : public QObject {
    Q_OBJECT

    std::unique_ptr<BancoDemo> banco_;
    std::unique_ptr<CaixasRoteiro> caixas_;
    std::unique_ptr<QTemporaryDir> pasta_;

    QString Caminho(const QString& nome) const { return pasta_->filePath(nome); }
    int Relatorio(const std::string& inscricao, const QString& arquivo) {
        PedidoListagem pedido;
        pedido.inscricao = inscricao;
        return GerarRelatorioPDF(pedido, arquivo.toStdString());
    }
    // Every page has the header: the company, its registration, the date and "Página N de M".
    void ConferirCabecalhos(const QString& arquivo, int paginas, const QString& razao, const QString& inscricao) {
        const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
        for (int n = 1; n <= paginas; ++n) {
            const QString pagina = TextoPDF(arquivo, n, n);
            QVERIFY2(pagina.contains(QStringLiteral("Página %1 de %2").arg(n).arg(paginas)), qPrintable(pagina));
            QVERIFY(pagina.contains("Listagem de Exportação"));
            QVERIFY(pagina.contains("Empresa: " + razao));
            QVERIFY(pagina.contains("Inscrição Veltran: " + inscricao));
            QVERIFY(pagina.contains("Emitido em " + hoje));
        }
    }

private slots:
    void init() {
        banco_ = std::make_unique<BancoDemo>();
        caixas_ = std::make_unique<CaixasRoteiro>();
        pasta_ = std::make_unique<QTemporaryDir>();
    }
    void cleanup() {
        caixas_.reset();
        banco_.reset();
    }

    void ListagemDaEmpresaComOsCamposDeCadaProdutoEATabelaDosInsumos() {
        const QString arquivo = Caminho("listagem.pdf");
        const int paginas = Relatorio(kEmpresa, arquivo);
        QCOMPARE(PaginasPDF(arquivo), paginas);
        QCOMPARE(paginas, 2);
        ConferirCabecalhos(arquivo, paginas, kRazao, kEmpresa);
        const QString texto = TextoPDF(arquivo);
        for (const char* esperado :
             {"Produto 1", "Produto Veltran:", "0401 - Televisor em cores com tela de cristal líquido",
              "Tipo do Produto:", "001 - Modelo padrão", "TV LED 43\" 4K SMART", "NCM:", "39269010",
              "Unidade:", "1 - UNIDADE", "Centro de Custo:", "CC-0101", "Cód. do Modelo na Empresa:", "TV43-4K-SMT",
              "Cód.", "Tipo", "Det.", "Descrição", "Especificação Técnica", "Coeficiente", "Part Number", "Estrangeiro",
              "Painel de cristal líquido de 43 polegadas", "Painel LCD 43\", resolução 3840x2160, retroiluminação LED",
              "0,0125000", "1,5000000", "QUILOGRAMA", "PN-TV-0100", "Padrao", "0001",
              // The product without inputs.
              "NOTEBOOK 14\" SEM INSUMOS CADASTRADOS", "Este produto não tem insumos."}) {
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
        }
        // The products in the order of the product list.
        QVERIFY(texto.indexOf("Produto 1") < texto.indexOf("Produto 2"));
        QVERIFY(texto.indexOf("Produto 4") < texto.indexOf("Produto 5"));
        for (const auto& item : fs::directory_iterator(fs::path(arquivo.toStdString()).parent_path())) {
            QVERIFY2(item.path().string().find(".parcial") == std::string::npos, item.path().c_str());
        }
    }

    void EmpresaSemProdutosTemUmaPaginaQueODiz() {
        const QString arquivo = Caminho("vazia.pdf");
        QCOMPARE(Relatorio(kSemProdutos, arquivo), 1);
        QCOMPARE(PaginasPDF(arquivo), 1);
        const QString razao = QString::fromStdString(
            banco_->Valor(std::string("SELECT emp_razao FROM KX_EMPRESA WHERE emp_inscvlt = '") + kSemProdutos + "'"));
        ConferirCabecalhos(arquivo, 1, razao, kSemProdutos);
        QVERIFY(TextoPDF(arquivo).contains("A empresa não tem produtos na listagem de exportação."));
    }

    // Many inputs and technical specifications of 3,723 characters with line breaks: the table goes on
    // over pages with its header repeated, no row that fits a page is cut, a specification longer than a
    // page goes on in the next one, and every letter of Windows-1252 comes out as it went in.
    void TabelaLongaComEspecificacoesDeMilharesDeCaracteres() {
        // Short lines, more than a page holds, and a paragraph of one line.
        QString longa;
        int linhasLonga = 0;
        while (longa.size() < 3600) {
            longa += QStringLiteral("Linha %1 ç\n").arg(++linhasLonga, 3, 10, QChar('0'));
        }
        longa += QString(3723 - longa.size(), QChar('x'));
        QString corrida = QStringLiteral("Especificação corrida ") + kLetras + " ";
        while (corrida.size() < 3723) {
            corrida += QStringLiteral("palavra%1 ").arg(corrida.size());
        }
        corrida.truncate(3723);
        banco_->Executar("UPDATE KX_EXPPRODUTO SET exp_modprod = " + Q(kLetras.toStdString()) +
                         " WHERE emp_inscvlt = '" + kEmpresa + "' AND exp_codprod = 5");
        for (int i = 1; i <= 60; ++i) {
            const std::string espetec = (i == 7    ? longa
                                         : i == 30 ? corrida
                                                   : QStringLiteral("Spec %1").arg(i))
                                            .toStdString();
            banco_->Executar("INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, "
                             "exp_ncmins, exp_descins, exp_espetec, exp_coeftec, ins_codemp) VALUES ('" +
                             std::string(kEmpresa) + "', 5, " + std::to_string(i) + ", '1', 'N', '39269090', " +
                             Q(QStringLiteral("Insumo número %1 %2").arg(i).arg(i == 3 ? kLetras : "").toStdString()) +
                             ", " + Q(espetec) + ", 0.0000001, " + Q("PN-" + std::to_string(1000 + i)) + ")");
        }
        const QString arquivo = qEnvironmentVariableIsSet("KORVEX_GUARDAR_PDF")
                                    ? qEnvironmentVariable("KORVEX_GUARDAR_PDF")
                                    : Caminho("longa.pdf");
        const int paginas = Relatorio(kEmpresa, arquivo);
        QCOMPARE(PaginasPDF(arquivo), paginas);
        QVERIFY2(paginas >= 7, qPrintable(QString::number(paginas)));
        ConferirCabecalhos(arquivo, paginas, kRazao, kEmpresa);

        // Every row that fits a page is on one page: its code, description and part number together.
        int primeiraDoProduto = 0;
        for (int n = 1; n <= paginas; ++n) {
            const QString pagina = TextoPDF(arquivo, n, n);
            if (primeiraDoProduto == 0 && pagina.contains("Produto 5")) {
                primeiraDoProduto = n;
            }
            for (int i = 1; i <= 60; ++i) {
                const bool descricao =
                    pagina.contains(QRegularExpression(QStringLiteral("Insumo número %1(?!\\d)").arg(i)));
                QCOMPARE(pagina.contains(QStringLiteral("PN-%1").arg(1000 + i)), descricao);
            }
            // The table's header is on each page of the product after its first.
            if (primeiraDoProduto > 0 && n > primeiraDoProduto) {
                QVERIFY2(pagina.contains("Produto 5 (0412 - Computador portátil) - continuação dos insumos"),
                         qPrintable(QString::number(n)));
                QVERIFY(pagina.contains("Part Number") && pagina.contains("Especificação Técnica"));
            }
        }
        QVERIFY(primeiraDoProduto > 0);

        // The long specifications whole and in order, over the pages they take (between the pages of one,
        // the next page's header).
        const QString texto = TextoPDF(arquivo);
        QVERIFY(SemEspacos(texto).contains(SemEspacos(longa.mid(longa.lastIndexOf('\n')))));
        QVERIFY(SemEspacos(texto).contains(SemEspacos(corrida)));
        int anterior = -1;
        for (int linha = 1; linha <= linhasLonga; ++linha) {
            const int onde = texto.indexOf(QStringLiteral("Linha %1 ç").arg(linha, 3, 10, QChar('0')));
            QVERIFY2(onde > anterior, qPrintable(QString::number(linha)));
            anterior = onde;
        }
        // Every letter, in the model, a description and a specification.
        QCOMPARE(SemEspacos(texto).count(SemEspacos(kLetras)), 3);
        QVERIFY(texto.contains("0,0000001"));
    }

    void DestinoQueNaoPodeSerGravadoDizPorqueENaoDeixaArquivo() {
        const QString semPasta = Caminho("não existe/listagem.pdf");
        try {
            Relatorio(kEmpresa, semPasta);
            QFAIL("o relatório foi gravado");
        } catch (const ErroEntradaSaida& erro) {
            QCOMPARE(QString::fromUtf8(erro.what()),
                     "Não foi possível criar o arquivo " + semPasta +
                         ": o arquivo ou a pasta não existe [No such file or directory].");
        }
        // A folder where the file should be: the report is refused and the folder stays as it was.
        const QString pasta = Caminho("pasta.pdf");
        QVERIFY(QDir().mkdir(pasta));
        QVERIFY_THROWS_EXCEPTION(ErroEntradaSaida, Relatorio(kEmpresa, pasta));
        QVERIFY(fs::is_directory(pasta.toStdString()));
        QCOMPARE(QDir(pasta_->path()).entryList(QDir::Files), QStringList());
    }

    void ImprimirMostraAVisualizacaoESalvaPDF() {
        TFConsultaLE janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QVERIFY(janela.Botao(6)->isVisible());

        // Without a company the report has nothing to show.
        QTest::mouseClick(janela.Botao(6), Qt::LeftButton);
        QCOMPARE(caixas_->Ultima(), (CaixaMostrada{TipoCaixa::Informacao, "Aviso", "Informe a Empresa."}));

        Digitar(janela.edtInscVlt, kEmpresa);
        EscolhaArquivoRoteiro arquivos;
        const QString arquivo = Caminho("salvo.pdf");
        arquivos.ResponderArquivo(arquivo.toStdString());
        int paginasVistas = 0;
        NaJanelaModal([&](QWidget* modal) {
            auto* visualizacao = qobject_cast<QPrintPreviewDialog*>(modal);
            QVERIFY(visualizacao);
            auto* paginas = visualizacao->findChild<QPrintPreviewWidget*>();
            QVERIFY(paginas);
            paginasVistas = paginas->pageCount();
            auto* salvar = visualizacao->findChild<QAction*>("AcSalvarPDF");
            QVERIFY(salvar);
            QCOMPARE(salvar->text(), "Salvar PDF");
            salvar->trigger();
        });
        QTest::mouseClick(janela.Botao(6), Qt::LeftButton);

        QCOMPARE(paginasVistas, 2);
        QCOMPARE(arquivos.Pedidos().size(), size_t(1));
        QVERIFY(arquivos.Pedidos()[0].dialogo.salvar);
        QCOMPARE(caixas_->Ultima(), (CaixaMostrada{TipoCaixa::Informacao, "Informação",
                                                   "Relatório gravado em " + arquivo.toStdString() + " (2 páginas)."}));
        QCOMPARE(PaginasPDF(arquivo), 2);
        QVERIFY(TextoPDF(arquivo).contains("Empresa: " + QString(kRazao)));
    }
};

QTEST_MAIN(TstRelatorio)
#include "tst_relatorio.moc"
