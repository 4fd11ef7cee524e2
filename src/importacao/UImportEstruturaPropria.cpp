/*
 * Runs the import wizard's own buttons. The constructor connects the product list's press and the
 * browse and send buttons, then adds the formats label and the template button under the file's
 * path. The send button stops at the first thing missing: the company, a ticked product, or the
 * path. Otherwise it opens the progress window as a modal dialog with the path, the registration
 * and the product's two codes. That window runs the import, and the wizard closes once the window
 * is gone, whatever the import's result.
 */
#include "importacao/UImportEstruturaPropria.h"

#include "comum/CaixasMensagem.h"
#include "comum/RotinasUteis.h"
#include "dados/DatConn.h"
#include "importacao/USplashImportEstruturaPropria.h"
#include "planilhas/ModeloPlanilha.h"
#include "ui/UCampos.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <memory>

TFImportEstruturaPropria::TFImportEstruturaPropria(QWidget* pai)
    : TFAssistenteLE(pai, "Selecione o Produto cujo os insumos serão importados",
                     "Selecione o arquivos contendo os insumo a serem importados", "&Importar") {
    setObjectName("FImportEstruturaPropria");
    connect(lvwProd, &TListaProdutosLE::MousePressionado, this, &TFImportEstruturaPropria::lvwProdMouseDown);
    connect(btnBuscarDir, &QPushButton::clicked, this, &TFImportEstruturaPropria::btnBuscarDirClick);
    connect(btnEnviar, &QPushButton::clicked, this, &TFImportEstruturaPropria::btnEnviarClick);

    // Under the file's path: what the file may be, and the way to the spreadsheet to fill in.
    lblFormatos = CriarRotulo("O arquivo pode ser de estrutura própria (.txt) ou uma planilha (.xlsx ou .csv) com as "
                              "colunas do modelo.",
                              TabSheet2, "lblFormatos", {12, 102, 374, 36});
    lblFormatos->setWordWrap(true);
    btnModeloPlanilha =
        CriarBotaoTexto("&Gerar modelo de planilha...", TabSheet2, "btnModeloPlanilha", {12, 142, 200, 28});
    connect(btnModeloPlanilha, &QPushButton::clicked, this, &TFImportEstruturaPropria::btnModeloPlanilhaClick);
}

void TFImportEstruturaPropria::FormShow() {
    TFAssistenteLE::FormShow();
    LTitJan->setText("Importar Arquivos de Estrutura Própria");
}

void TFImportEstruturaPropria::lvwProdMouseDown(QTreeWidgetItem* linha) {
    // A press that leaves the row unticked does nothing, so unticking the only ticked product
    // leaves none ticked.
    if (!linha || linha->checkState(0) != Qt::Checked) {
        return;
    }
    for (int i = 0; i < lvwProd->topLevelItemCount(); ++i) {
        QTreeWidgetItem* outra = lvwProd->topLevelItem(i);
        if (outra != linha && outra->checkState(0) == Qt::Checked) {
            outra->setCheckState(0, Qt::Unchecked);
        }
    }
}

void TFImportEstruturaPropria::btnBuscarDirClick() {
    std::string caminho = staCaminho->text().toStdString();
    if (EscolherArquivo(dlgCaminho, caminho)) {
        staCaminho->setText(QString::fromStdString(caminho));
    }
}

void TFImportEstruturaPropria::btnModeloPlanilhaClick() {
    std::string caminho = Aparar(staCaminho->text().toStdString());
    // replace_filename("") keeps the folder with its trailing separator: "C:/dados/insumos.txt"
    // becomes "C:/dados/", so the suggestion is "C:/dados/modelo_insumos.xlsx". An empty path
    // suggests the bare file name.
    caminho = caminho.empty() ? std::string() : std::filesystem::path(caminho).replace_filename("").string();
    caminho += "modelo_insumos.xlsx";
    if (!EscolherArquivo(dlgModelo, caminho)) {
        return;
    }
    try {
        // The template is written through the listing connection. A failure shows the operation
        // error box and skips the information box.
        GravarModeloPlanilha(caminho, dm_DatConn->adocon_korvex);
    } catch (const std::exception& e) {
        CaixaErroOperacao(e.what());
        return;
    }
    CaixaInformacao("Informação", "Modelo de planilha gravado em " + caminho +
                                      ".\n\nPreencha a aba \"Insumos\" a partir da linha 3 (a linha 2 é um exemplo) e "
                                      "escolha o arquivo aqui para importá-lo.");
}

void TFImportEstruturaPropria::btnEnviarClick() {
    if (!EmpresaInformada()) {
        return;
    }
    const QTreeWidgetItem* produto = lvwProd->PrimeiroMarcado();
    // Having no ticked product is refused before the path is checked, so the user sees this error
    // first.
    if (!produto) {
        CaixaErro("Erro", "Erro no Envio! Nenhum Item foi selecionado.");
        return;
    }
    if (Aparar(staCaminho->text().toStdString()).empty()) {
        CaixaErro("Erro", "Erro no Caminho de Destino! A Listagem DEVE TER algum diretório de destino.");
        return;
    }

    // The window is owned here. reset destroys it after the modal run has ended and before the
    // wizard closes.
    auto splash = std::make_unique<TFSplashImportEstruturaPropria>(this);
    splash->DefinirImportacao(staCaminho->text().toStdString(), edtInscVlt->text().toStdString(),
                              produto->text(TListaProdutosLE::ColCodProd).toStdString(),
                              produto->text(TListaProdutosLE::ColCodProdVlt).toStdString());
    splash->exec();
    splash.reset();
    close();
}
