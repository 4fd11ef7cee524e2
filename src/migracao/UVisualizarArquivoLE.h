#pragma once
// TFVisualizarArquivoLE, the viewer of export files: shows what one or more LE files hold (the
// company, the moment each was generated, its products and, under the product chosen, its inputs
// with every field), read only, and imports the files into the company's listing after the
// user's confirmation. Any window may show it a file with Exibir.

#include "comum/EscolherArquivo.h"
#include "migracao/LeitorArquivoLE.h"
#include "ui/UModelPrincipal.h"

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
struct TResultadoImportacaoLE;

class TFVisualizarArquivoLE : public TFModelPrincipal {
    Q_OBJECT
public:
    explicit TFVisualizarArquivoLE(QWidget* pai = nullptr);
    ~TFVisualizarArquivoLE() override;

    // Shows the file in the viewer, modally, over the active window (or the reasons it cannot be
    // read, in an error box, and then the empty viewer).
    static void Exibir(const std::string& caminho);

    // Opens the files in place of those open, the newest first; a file that cannot be read is left
    // out and its faults are shown in one error box. Returns how many were opened.
    int AbrirArquivos(const std::vector<std::string>& caminhos);

    // Columns of the lists.
    enum ColunaProduto {
        ColCodProd,
        ColCodProdVlt,
        ColTipoProd,
        ColNCMProd,
        ColUnidadeProd,
        ColModelo,
        ColCentroCusto,
        ColCodModEmp,
        ColInsumos,
        ColLinhaProd,
    };
    enum ColunaInsumo {
        ColCodIns,
        ColTipoIns,
        ColNCMIns,
        ColItem,
        ColDescricao,
        ColCoeficiente,
        ColUnidadeIns,
        ColPartNumber,
        ColEspecificacao,
        ColLinhaIns,
    };

    // The open-file dialog; several files may be chosen.
    const DialogoArquivo dlgArquivo{"dlgArquivo", "Abrir Arquivos LE", "Arquivos LE|LE*.TXT|Todos os arquivos|*",
                                    "*.TXT"};

    QGroupBox* gbArquivo;
    QComboBox* cmbArquivo;
    QGroupBox* gbEmpresa;
    QLineEdit* staInscVlt;
    QLineEdit* staRazSoc;
    QLineEdit* staGeracao;
    QLineEdit* staConteudo;
    QTabWidget* pgctrlArquivo;
    QWidget* TabSheet1;
    QTreeWidget* lvwProdutos;
    QTreeWidget* lvwInsumos;
    QPlainTextEdit* mmEspecTec;
    QWidget* TabSheet2;
    QPlainTextEdit* mmImportacao;
    QPushButton* btnImportar;
    // On the status strip: what Importar takes.
    QLabel* staSituacao;

protected:
    void FormShow() override;

private:
    void botao1Click();
    void cmbArquivoChange(int indice);
    void lvwProdutosChange();
    void lvwInsumosChange();
    void btnImportarClick();
    // The products of the file chosen in cmbArquivo; empty lists when none is.
    void MostrarArquivo();
    void MostrarResultado(const TResultadoImportacaoLE& resultado);

    std::vector<TArquivoLE> arquivos_;
    std::unique_ptr<TLeitorArquivoLE> leitor_; // of the file shown
    std::string pasta_;                        // where the file dialog starts: the last files' folder
};
