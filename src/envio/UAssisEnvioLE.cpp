/*
 * Provides the wizard page where the user picks the company, ticks products and chooses between
 * sending and only generating, then hands the run to a modal progress window. The constructor adds
 * the choice group, the history button and the signal links. FormShow sets the folder button to
 * match the default choice. btnEnviarClick checks the company, the folder when only generating and
 * the ticked rows, in that order. It then fills the progress window, sets the folder in the
 * wizard's own holder before exec, and closes the wizard afterwards.
 */
#include "envio/UAssisEnvioLE.h"

#include "comum/CaixasMensagem.h"
#include "comum/Plataforma.h"
#include "comum/RotinasUteis.h"
#include "comum/clsPastas.h"
#include "envio/UHistoricoEnvio.h"
#include "envio/USplashEnvioLE.h"
#include "ui/UCampos.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

// The send list: the rows of the product list in list order, ticked or not, with exp_codprod.
std::vector<ItemListaEnvio> ListaEnvio(const TListaProdutosLE& lista) {
    // Unticked rows are kept too, so the list keeps its order; the code stays as text until
    // ProdutosMarcados converts it.
    std::vector<ItemListaEnvio> itens;
    for (int i = 0; i < lista.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lista.topLevelItem(i);
        itens.push_back({item->checkState(0) == Qt::Checked, item->text(TListaProdutosLE::ColCodProd).toStdString()});
    }
    return itens;
}

} // namespace

TFAssisEnvioLE::TFAssisEnvioLE(QWidget* pai)
    : TFAssistenteLE(pai, "Selecione as Listagens a serem enviadas", "Caminho para salvar os arquivos", "&Enviar") {
    setObjectName("FAssisEnvioLE");
    // The run takes the folder and the file name from a holder of this wizard's own.
    NovaPastas();

    // The button ids 0 and 1 are what ItemFiltro returns: 0 sends the files, 1 only generates
    // them.
    rdgFiltro = new QGroupBox("O que desejas fazer agora ?", TabSheet2);
    rdgFiltro->setObjectName("rdgFiltro");
    rdgFiltro->setGeometry(12, 30, 374, 84);
    itensFiltro_ = new QButtonGroup(this);
    const char* itens[] = {"Enviar os arquivos.", "Não quero enviar. Somente gerar os arquivos."};
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(itens[i], rdgFiltro);
        item->setObjectName(QStringLiteral("rdgFiltro%1").arg(i));
        item->move(12, 24 + 26 * i);
        item->adjustSize();
        itensFiltro_->addButton(item, i);
    }
    // Sending is the default choice.
    itensFiltro_->button(0)->setChecked(true);
    gbxCaminho->move(12, 124);

    // The record of the runs, for the company typed (all companies when none is).
    btnHistorico = CriarBotaoTexto("&Histórico de Envios", TabSheet1, "btnHistorico", {12, 368, 150, 30});
    // The typed inscription is trimmed before the history window opens.
    connect(btnHistorico, &QPushButton::clicked, this,
            [this]() { TFHistoricoEnvio::Mostrar(Aparar(edtInscVlt->text().toStdString()), this); });

    connect(itensFiltro_, &QButtonGroup::idClicked, this, &TFAssisEnvioLE::rdgFiltroClick);
    connect(btnBuscarDir, &QPushButton::clicked, this, &TFAssisEnvioLE::btnBuscarDirClick);
    connect(btnEnviar, &QPushButton::clicked, this, &TFAssisEnvioLE::btnEnviarClick);
}

int TFAssisEnvioLE::ItemFiltro() const {
    return itensFiltro_->checkedId();
}

void TFAssisEnvioLE::FormShow() {
    TFAssistenteLE::FormShow();
    LTitJan->setText("Envio da Listagem de Exportação");
    // Runs once at show time, so the folder button matches the default choice of sending.
    rdgFiltroClick();
}

// Only generating needs a folder of the user's choice.
void TFAssisEnvioLE::rdgFiltroClick() {
    btnBuscarDir->setEnabled(ItemFiltro() == 1);
}

void TFAssisEnvioLE::btnBuscarDirClick() {
    std::string pasta;
    EscolherPasta("Selecionar Pasta", "", pasta);
    // The label shows whatever the chooser left in pasta, and btnEnviarClick reads the folder back
    // from this label.
    staCaminho->setText(QString::fromStdString(pasta));
}

void TFAssisEnvioLE::btnEnviarClick() {
    if (!EmpresaInformada()) {
        return;
    }
    const bool somenteGerar = ItemFiltro() == 1;
    // Trimmed text that is not empty means the untrimmed text is not empty either, so pasta.back()
    // below has a character to read.
    if (somenteGerar && Aparar(staCaminho->text().toStdString()).empty()) {
        CaixaErro("Erro", "Erro no Caminho de Destino! A Listagem DEVE TER algum diretório de destino.");
        return;
    }
    if (!lvwProd->PrimeiroMarcado()) {
        CaixaErro("Erro", "Erro no Envio! Nenhum Item foi selecionado.");
        return;
    }

    auto splash = std::make_unique<TFSplashEnvioLE>(this);
    splash->DefinirEnvio(edtInscVlt->text().toStdString(), ListaEnvio(*lvwProd), somenteGerar);
    // A send writes into the temporary folder, and only generating writes into the chosen folder.
    // A trailing '/' is added because the run joins the folder and the file name directly, so
    // "C:/LE" becomes "C:/LE/".
    std::string pasta = PastaTemporaria();
    if (somenteGerar) {
        pasta = staCaminho->text().toStdString();
        if (pasta.back() != '/') {
            pasta += '/';
        }
    }
    // The folder must be in the wizard's own holder before exec, since the run takes it from
    // there.
    Pastas->DefinePasta(pasta);
    splash->exec();
    // The progress window is destroyed before the wizard closes.
    splash.reset();
    close();
}
