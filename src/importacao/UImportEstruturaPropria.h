#pragma once
// TFImportEstruturaPropria, the import wizard: the user picks a company, ticks the one
// product that receives the inputs and chooses the file (own-structure, CSV or .xlsx); the
// import runs in its progress window and the wizard closes after it. Beside the file's path a
// button writes the empty spreadsheet to fill in.

#include "comum/EscolherArquivo.h"
#include "ui/UAssistenteLE.h"

class QLabel;
class QPushButton;

class TFImportEstruturaPropria : public TFAssistenteLE {
    Q_OBJECT
public:
    explicit TFImportEstruturaPropria(QWidget* pai = nullptr);

    // The open-file dialog of the file of inputs.
    const DialogoArquivo dlgCaminho{"dlgCaminho", "Abrir",
                                    "Arquivos de Produtos|*.txt;*.csv;*.xlsx|Arquivos de Estrutura Própria|*.txt|"
                                    "Planilhas|*.xlsx;*.csv|Todos os arquivos|*",
                                    "*.txt"};
    // The save dialog of the empty spreadsheet.
    const DialogoArquivo dlgModelo{"dlgModelo", "Salvar modelo de planilha", "Planilhas do Excel|*.xlsx", "xlsx", true};

    QLabel* lblFormatos;
    QPushButton* btnModeloPlanilha;

protected:
    void FormShow() override;

private:
    // With the mouse at most one product is ticked: a press on a ticked row unticks the others.
    void lvwProdMouseDown(QTreeWidgetItem* linha);
    void btnBuscarDirClick();
    // Asks where to save the empty spreadsheet and writes it there.
    void btnModeloPlanilhaClick();
    void btnEnviarClick();
};
