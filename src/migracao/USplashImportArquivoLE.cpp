/*
 * Runs one import of LE files inside the progress window. Executar builds a TImportacaoArquivoLE
 * on the korvex connection and hooks its callbacks to the window's log, progress bar and event
 * loop. It keeps what Importar returns in resultado_, which Resultado exposes. When a company is
 * missing from the register, the import calls PedirRazaoSocial, which asks for the name in a modal
 * input dialog.
 */
#include "migracao/USplashImportArquivoLE.h"

#include "comum/RotinasUteis.h"
#include "dados/DatConn.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>

TFSplashImportArquivoLE::TFSplashImportArquivoLE(std::vector<std::string> arquivos, QWidget* pai)
    : TFSplashLE(pai, "FSplashImportArquivoLE", "Importação de Arquivos LE", {420, 240}),
      arquivos_(std::move(arquivos)) {}

std::optional<std::string> TFSplashImportArquivoLE::PedirRazaoSocial(const std::string& inscricao) {
    // The dialog is parented to the modal widget active at the time, so it opens over the window
    // that is running the import.
    QInputDialog dialogo(QApplication::activeModalWidget());
    dialogo.setObjectName("dlgRazaoSocial");
    dialogo.setWindowTitle("Empresa não cadastrada");
    dialogo.setLabelText(QString::fromStdString("A empresa " + inscricao +
                                                " não está no cadastro de empresas.\nInforme a razão social para "
                                                "cadastrá-la com a importação:"));
    dialogo.setOkButtonText("OK");
    dialogo.setCancelButtonText("Cancelar");
    if (dialogo.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const std::string razao = Aparar(dialogo.textValue().toStdString());
    // The answer is trimmed first, so an answer of only spaces counts the same as giving up.
    return razao.empty() ? std::nullopt : std::optional<std::string>(razao);
}

void TFSplashImportArquivoLE::Executar() {
    TImportacaoArquivoLE importacao(dm_DatConn->adocon_korvex);
    importacao.AoRegistrar = [this](const std::string& linha) { Registrar(linha); };
    importacao.AoIniciarProgresso = [this](int maximo) { IniciarProgresso(maximo); };
    importacao.AoAvancarProgresso = [this]() { AvancarProgresso(); };
    // Processing events keeps the log and the bar painted during the run, but user input is
    // excluded, so clicks and keys cannot act mid-import.
    importacao.AoProcessarEventos = []() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    importacao.AoPedirRazaoSocial = &TFSplashImportArquivoLE::PedirRazaoSocial;
    TParametrosImportacaoLE parametros;
    parametros.arquivos = arquivos_;
    resultado_ = importacao.Importar(parametros);
}
