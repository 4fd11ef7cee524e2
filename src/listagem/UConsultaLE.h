#pragma once
// TFConsultaLE, the listing browser: the user names a company by its registration, lists
// the company's listing products and from that list adds a product, opens one for editing
// (and from there its inputs) or deletes one with everything that hangs on it.

#include "comum/EscolherArquivo.h"
#include "ui/UModelPrincipal.h"

#include <QPersistentModelIndex>
#include <QString>

#include <array>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeView;
class TClsLExProduto;
class TModeloProdutosLE;

class TFConsultaLE : public TFModelPrincipal {
    Q_OBJECT
public:
    // Columns of lvwProd. Those of width 0 are hidden but carry what opening a product needs.
    enum Coluna {
        ColCodProdVlt,
        ColNCM,
        ColDescProduto,
        ColTipoProduto,
        ColModelo,
        ColCodUnid,
        ColUnidade,
        ColCodProd,
        ColCodTipoProd,
        ColCentroCusto,
        ColCodModEmp,
        QuantidadeColunas
    };

    // A row of lvwProd: its text in each column.
    using LinhaProduto = std::array<QString, QuantidadeColunas>;

    explicit TFConsultaLE(QWidget* pai = nullptr);
    ~TFConsultaLE() override;

    // The sort comparison of two rows on a column: the case-insensitive text comparison of
    // the Brazilian locale, negated while the sort is descending.
    static int CompararItens(const LinhaProduto& item1, const LinhaProduto& item2, int coluna);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* edtInscVlt;
    QToolButton* sbtPesq;
    QLineEdit* staRazSoc;
    // The product list: a view over the rows that Localizar read (TModeloProdutosLE).
    QTreeView* lvwProd;
    // On the status strip: how many of the company's listing products the list cannot show.
    QLabel* staProdutosOcultos;
    // The menu of botao7 (Relatórios): the listing, or the selected product, out to a spreadsheet.
    QMenu* PopupRelatorios;
    QAction* AcExportarPlanilha;
    QAction* AcExportarPlanilhaProduto;
    const DialogoArquivo dlgPlanilha{"dlgPlanilha", "Exportar planilha",
                                     "Pasta de trabalho do Excel|*.xlsx|Texto CSV separado por ponto e vírgula|*.csv",
                                     "xlsx", true};

protected:
    void FormShow() override;

private:
    void edtInscVltChange();
    void sbtPesqClick();
    void botao5Click();
    void botao6Click();
    void botao0Click();
    void lvwProdDblClick();
    void botao3Click();
    void lvwProdColumnClick(int coluna);
    void ExportarPlanilha(bool produtoSelecionado);

    bool ValidarEmpresa();
    bool SelecionarProduto();
    void CarregarProdutos();
    void RecarregarProdutos(bool aguardar);
    void AtualizarItemProduto();
    void EsvaziarLista();
    void MostrarProdutosOcultos(int ocultos);

    // The current product: the record that the product window fills and saves, and the
    // list row it was taken from.
    std::unique_ptr<TClsLExProduto> FProduto;
    QPersistentModelIndex FLinhaProduto;
    TModeloProdutosLE* FModelo;
};
