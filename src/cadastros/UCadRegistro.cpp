/*
 * Builds and runs a register's shared edit window from its TDefinicaoCad. The constructor lays out
 * the key and description boxes, MostrarRegistro fills them in edit mode, and Executar shows the
 * window modally. Salvar calls ValidarCampos, which hands the texts to the subclass's
 * GuardarCampos, then calls the subclass's Gravar in a transaction on the data module's
 * connection. Only a confirmed transaction sets the saved flag and closes the window.
 */
#include "cadastros/UCadRegistro.h"

#include "comum/CaixasMensagem.h"
#include "comum/RotinasUteis.h"
#include "dados/DatConn.h"
#include "ui/UControles.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

// The parent is whichever window is active when the register opens, so the dialog sits over it.
TFCadRegistro::TFCadRegistro(const TDefinicaoCad& definicao, bool novo)
    : TFModelPrincipal(QApplication::activeWindow()), definicao_(definicao), novo_(novo) {
    setObjectName(definicao_.nomeJanela);
    setWindowTitle("Módulo - Listagem de Exportação");
    setFixedSize(definicao_.tamanho);
    setWindowFlag(Qt::WindowMinimizeButtonHint, definicao_.minimizar);
    // Of the numbered buttons only botao2 stays visible, and it is wired to Salvar below.
    for (TImagem* botao : {botao0, botao1, botao3, botao4, botao5, botao6, botao7, botao8}) {
        botao->hide();
    }

    Label6 = CriarRotulo(definicao_.rotuloChave, Panel3, "Label6", {16, 14, 200, 16});
    caixaChave = new QLineEdit(Panel3);
    caixaChave->setObjectName(definicao_.nomeChave);
    caixaChave->setGeometry(16, 32, 120, 24);
    AplicarFiltro(caixaChave, definicao_.filtroChave, false, definicao_.tamanhoChave);
    if (definicao_.chaveSemAreaTransferencia) {
        RecusarAreaTransferencia(caixaChave);
    }

    Label1 = CriarRotulo(definicao_.rotuloDescricao, Panel3, "Label1", {16, 68, 200, 16});
    caixaDescricao = new QLineEdit(Panel3);
    caixaDescricao->setObjectName(definicao_.nomeDescricao);
    // The box spans the client width less 36 pixels, leaving 16 on the left and 20 on the right;
    // for example, 644 wide gives 608.
    caixaDescricao->setGeometry(16, 86, definicao_.tamanho.width() - 36, 24);
    AplicarFiltro(caixaDescricao, TFiltroCampo::Livre, true);

    connect(botao2, &TImagem::Clicado, this, &TFCadRegistro::botao2Click);
}

void TFCadRegistro::MostrarRegistro(const std::string& chave, const std::string& descricao) {
    caixaChave->setText(QString::fromStdString(chave));
    // Disabling the key box keeps an existing row's key fixed; FormShow then finds it disabled and
    // focuses the description.
    caixaChave->setEnabled(false);
    caixaDescricao->setText(QString::fromStdString(descricao));
    descricaoLida_ = descricao;
}

bool TFCadRegistro::Executar() {
    exec();
    return salvo_;
}

void TFCadRegistro::FormShow() {
    TFModelPrincipal::FormShow();
    LTitJan->setText(definicao_.titulo);
    (caixaChave->isEnabled() ? caixaChave : caixaDescricao)->setFocus();
}

bool TFCadRegistro::ValidarCampos() {
    const std::string chave = caixaChave->text().toStdString();
    const std::string descricao = caixaDescricao->text().toStdString();
    // Blank means empty after trimming, so a key of only spaces fails here while the untrimmed
    // text is what gets stored.
    if (Aparar(chave).empty()) {
        CaixaErro("Erro", definicao_.erroChave);
        caixaChave->setFocus();
        return false;
    }
    if (Aparar(descricao).empty()) {
        CaixaErro("Erro", definicao_.erroDescricao);
        caixaDescricao->setFocus();
        return false;
    }
    GuardarCampos(chave, descricao);
    return true;
}

void TFCadRegistro::botao2Click() {
    if (!ValidarCampos()) {
        return;
    }
    try {
        // A throw from Gravar skips Confirmar and lands in the handler. The error is shown, salvo_
        // stays false and the window stays open.
        TTransacao transacao(dm_DatConn->adocon_korvex);
        Gravar();
        transacao.Confirmar();
    } catch (const std::exception& erro) {
        CaixaErroGravacao(erro);
        return;
    }
    // The flag is set before accept so that Executar, returning from exec, reports the save.
    salvo_ = true;
    accept();
}
