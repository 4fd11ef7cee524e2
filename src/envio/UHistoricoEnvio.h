#pragma once
// TFHistoricoEnvio, the record of the send runs: every run that wrote an export file (only
// generating it or also uploading it), newest first, for one company or for all, with what went
// into the file and how the run ended. The send wizard opens it from its first page. "Abrir"
// shows the file of the selected run in the export files' viewer, when the program has one.

#include "envio/HistoricoEnvio.h"
#include "ui/UModelPrincipal.h"

#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;

// Shows an export file (full path) to the user, modally over `pai`.
using FuncaoVisualizarArquivoLE = void (*)(const std::string& caminho, QWidget* pai);
// The viewer that "Abrir" opens the file in; none (null) leaves the button disabled. The program
// registers it where it wires its windows (app/UJanelas.cpp).
void RegistrarVisualizadorArquivoLE(FuncaoVisualizarArquivoLE visualizar);

class TFHistoricoEnvio : public TFModelPrincipal {
    Q_OBJECT
public:
    enum Coluna {
        ColNumero,
        ColMomento,
        ColInscricao,
        ColResultado,
        ColArquivo,
        ColProdutos,
        ColInsumos,
        ColBytes,
        ColFalha,
        ColResposta,
        ColPasta,
        QuantidadeColunas
    };

    // The window with the runs of the company `inscricao` (all companies when empty) listed.
    explicit TFHistoricoEnvio(const std::string& inscricao = {}, QWidget* pai = nullptr);
    // Creates the window, shows it modally and frees it.
    static void Mostrar(const std::string& inscricao, QWidget* pai);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* edtInscVlt;
    QToolButton* sbtPesq;
    QLineEdit* staRazSoc;
    QTreeWidget* lvwEnvios;
    QLabel* staQuantidade; // on the status strip

protected:
    void FormShow() override;

private:
    void edtInscVltChange();
    void sbtPesqClick();
    void botao5Click();
    void botao1Click();
    void CarregarEnvios();

    std::vector<RegistroEnvio> registros_; // the listed runs, in the list's order
};
