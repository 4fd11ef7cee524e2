/*
 * Builds a Qt print preview of one company's listing. A PedidoListagem that carries only the
 * registration goes to ImprimirRelatorio each time the preview repaints. An extra toolbar action
 * sends the same request to GerarRelatorioPDF. Both paths catch exceptions and show them in an
 * error box, so the dialog stays open after a failure.
 */
#include "listagem/UVisualizarRelatorio.h"

#include "comum/CaixasMensagem.h"
#include "comum/EscolherArquivo.h"
#include "listagem/RelatorioListagemQt.h"

#include <QAction>
#include <QDir>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

#include <exception>

namespace {

void SalvarPDF(const PedidoListagem& pedido) {
    std::string caminho =
        (QDir::homePath() + "/LISTAGEM-" + QString::fromStdString(pedido.inscricao) + ".pdf").toStdString();
    // When the file chooser returns false, the function ends here and no PDF is generated.
    if (!EscolherArquivo({"dlgSalvarPDF", "Salvar PDF", "Documentos PDF|*.pdf", "pdf", true}, caminho)) {
        return;
    }
    try {
        const int paginas = GerarRelatorioPDF(pedido, caminho);
        CaixaInformacao("Informação", "Relatório gravado em " + caminho + " (" + std::to_string(paginas) +
                                          (paginas == 1 ? " página)." : " páginas)."));
    } catch (const std::exception& erro) {
        CaixaErro("Erro", erro.what());
    }
}

} // namespace

void VisualizarRelatorio(const std::string& inscricao, QWidget* pai) {
    PedidoListagem pedido;
    pedido.inscricao = inscricao;

    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 10, 12, 10),
                                         QPageLayout::Millimeter));
    impressora.setDocName(QStringLiteral("Listagem de Exportação - ") + QString::fromStdString(inscricao));
    QPrintPreviewDialog dialogo(&impressora, pai);
    dialogo.setObjectName(QStringLiteral("FVisualizarRelatorio"));
    dialogo.setWindowTitle(QStringLiteral("Relatório da Listagem de Exportação - ") +
                           QString::fromStdString(inscricao));
    // The preview paints the report again whenever the user changes the page setup.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo, [&pedido](QPrinter* destino) {
        try {
            ImprimirRelatorio(pedido, *destino);
        } catch (const std::exception& erro) {
            CaixaErro("Erro", erro.what());
        }
    });
    // The preview's own toolbar is looked up among its children. If none is found, the dialog
    // still works, only without the PDF action.
    if (auto* barra = dialogo.findChild<QToolBar*>()) {
        barra->addSeparator();
        QAction* salvar = barra->addAction(QStringLiteral("Salvar PDF"));
        salvar->setObjectName(QStringLiteral("AcSalvarPDF"));
        QObject::connect(salvar, &QAction::triggered, &dialogo, [&pedido]() { SalvarPDF(pedido); });
    }
    dialogo.resize(900, 700);
    dialogo.exec();
}
