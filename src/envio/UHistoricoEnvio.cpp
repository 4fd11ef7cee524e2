/*
 * Builds and runs the modal window that lists recorded send runs: a filter box with a registration
 * field, a search button and a read-only name box, an eleven-column report list, and a count on
 * the status strip. Typing a registration refreshes the company name, "Localizar" checks the
 * registration and reloads, and the search button reloads once it reports a company found.
 * CarregarEnvios fills registros_ and the list in the same order, so a row's index is its record's
 * index; botao1Click relies on this to hand the run's file to the viewer held in g_visualizar. The
 * list loads when the window is shown, not when it is built.
 */
#include "envio/UHistoricoEnvio.h"

#include "comum/CaixasMensagem.h"
#include "comum/RotinasUteis.h"
#include "dados/DatConn.h"
#include "ui/UCampos.h"
#include "ui/UControles.h"
#include "ui/UEmpresaInscricao.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace {

// Shared by every history window; each window reads it only in its constructor, so registering
// later does not enable the button of a window already built.
FuncaoVisualizarArquivoLE g_visualizar = nullptr;

QString Q8(const std::string& texto) {
    return QString::fromStdString(texto);
}

} // namespace

void RegistrarVisualizadorArquivoLE(FuncaoVisualizarArquivoLE visualizar) {
    g_visualizar = visualizar;
}

TFHistoricoEnvio::TFHistoricoEnvio(const std::string& inscricao, QWidget* pai) : TFModelPrincipal(pai) {
    setObjectName("FHistoricoEnvio");
    setWindowTitle("Módulo - Listagem de Exportação");
    setFixedSize(980, 560);
    // Only botao1 ("Abrir") and botao5 ("Localizar") stay visible.
    for (TImagem* botao : {botao0, botao2, botao3, botao4, botao6, botao7, botao8}) {
        botao->hide();
    }
    // Until the program has a viewer of export files, "Abrir" has nowhere to open a file in.
    botao1->setEnabled(g_visualizar != nullptr);
    connect(botao1, &TImagem::Clicado, this, &TFHistoricoEnvio::botao1Click);
    connect(botao5, &TImagem::Clicado, this, &TFHistoricoEnvio::botao5Click);

    auto* conteudo = new QVBoxLayout(Panel3);
    conteudo->setContentsMargins(8, 6, 8, 8);
    conteudo->setSpacing(6);
    GroupBox1 = new QGroupBox(" Filtro de Pesquisa", Panel3);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setFixedHeight(58);
    Label1 = CriarRotulo("Insc. Veltran", GroupBox1, "Label1", {12, 26, 80, 16});
    edtInscVlt = new QLineEdit(GroupBox1);
    edtInscVlt->setObjectName("edtInscVlt");
    edtInscVlt->setGeometry(94, 22, 96, 24);
    edtInscVlt->setToolTip("Em branco: os envios de todas as empresas");
    AplicarFiltro(edtInscVlt, TFiltroCampo::Numerico, false, 9);
    sbtPesq = CriarBotaoPesquisa(GroupBox1, "sbtPesq", {194, 22, 26, 24}, "Buscar Inscrição Veltran");
    staRazSoc = CriarTextoEstatico(GroupBox1, "staRazSoc", {228, 22, 480, 24});
    conteudo->addWidget(GroupBox1);

    lvwEnvios = new QTreeWidget(Panel3);
    lvwEnvios->setObjectName("lvwEnvios");
    PrepararListaRelatorio(lvwEnvios,
                           {"Nº", "Data e Hora", "Insc. Veltran", "Resultado", "Arquivo", "Produtos", "Insumos",
                            "Bytes", "Falha", "Resposta do Servidor", "Pasta"},
                           {40, 150, 85, 115, 260, 60, 60, 70, 300, 200, 300});
    conteudo->addWidget(lvwEnvios, 1);

    auto* faixa = new QHBoxLayout(Panel2);
    faixa->setContentsMargins(10, 0, 10, 0);
    staQuantidade = new QLabel(Panel2);
    staQuantidade->setObjectName("staQuantidade");
    QPalette branco = staQuantidade->palette();
    branco.setColor(QPalette::WindowText, Qt::white);
    staQuantidade->setPalette(branco);
    faixa->addWidget(staQuantidade);

    // Connected before the setText at the end of the constructor, so the initial registration
    // fills the name box through this handler.
    connect(edtInscVlt, &QLineEdit::textChanged, this, &TFHistoricoEnvio::edtInscVltChange);
    connect(sbtPesq, &QToolButton::clicked, this, &TFHistoricoEnvio::sbtPesqClick);
    // The double-click obeys the same rule as the button, so it does nothing when no viewer is
    // registered.
    connect(lvwEnvios, &QTreeWidget::itemDoubleClicked, this, [this]() {
        if (botao1->isEnabled()) {
            botao1Click();
        }
    });
    // With an empty registration the text does not change, no textChanged is emitted, and the name
    // box stays empty.
    edtInscVlt->setText(Q8(inscricao));
}

void TFHistoricoEnvio::Mostrar(const std::string& inscricao, QWidget* pai) {
    // A stack object: exec blocks until the window closes, and the window is destroyed on return.
    TFHistoricoEnvio janela(inscricao, pai);
    janela.exec();
}

void TFHistoricoEnvio::FormShow() {
    TFModelPrincipal::FormShow();
    LTitJan->setText("Histórico de Envios da Listagem");
    CarregarEnvios();
    edtInscVlt->setFocus();
}

void TFHistoricoEnvio::edtInscVltChange() {
    staRazSoc->setText(RazaoSocialDigitada(edtInscVlt->text()));
}

void TFHistoricoEnvio::sbtPesqClick() {
    if (PesquisarEmpresa(edtInscVlt, staRazSoc)) {
        CarregarEnvios();
    }
}

// Localizar: the runs of the registration typed, or of every company when the box is empty.
void TFHistoricoEnvio::botao5Click() {
    const std::string inscricao = Aparar(edtInscVlt->text().toStdString());
    // Empty means every company; otherwise the trimmed text must be exactly 9 digits, so "12345"
    // is refused and " 123456789 " is accepted.
    if (!inscricao.empty() && (inscricao.size() != 9 || !EhInteiro(inscricao))) {
        CaixaInformacao("Aviso", "Informe a inscrição de 9 dígitos da empresa, ou deixe em branco para ver os envios "
                                 "de todas as empresas.");
        edtInscVlt->setFocus();
        return;
    }
    CarregarEnvios();
}

void TFHistoricoEnvio::CarregarEnvios() {
    lvwEnvios->clear();
    // FormShow and sbtPesqClick reach here without botao5Click's check, passing whatever trimmed
    // text the field holds.
    registros_ = RegistrosEnvio(dm_DatConn->adocon_korvex, Aparar(edtInscVlt->text().toStdString()));
    QList<QTreeWidgetItem*> linhas;
    for (const RegistroEnvio& r : registros_) {
        // Builds QuantidadeColunas (11) empty strings, indexed by the Coluna enum in the same
        // order as the headers.
        QStringList textos(QuantidadeColunas);
        textos[ColNumero] = QString::number(r.sequencia);
        textos[ColMomento] = Q8(MomentoExibicao(r.momento));
        textos[ColInscricao] = Q8(r.inscricao);
        textos[ColResultado] = Q8(ResultadoRegistroEnvio(r));
        textos[ColArquivo] = Q8(r.arquivo);
        textos[ColProdutos] = QString::number(r.produtos);
        textos[ColInsumos] = QString::number(r.insumos);
        textos[ColBytes] = QString::number(r.bytes);
        // Line breaks would break the row's single line; the full text stays in the tooltip set
        // below.
        textos[ColFalha] = Q8(r.falha).replace('\n', ' ');
        textos[ColResposta] = Q8(r.resposta);
        textos[ColPasta] = Q8(r.pasta);
        auto* linha = new QTreeWidgetItem(textos);
        for (int coluna : {ColNumero, ColProdutos, ColInsumos, ColBytes}) {
            linha->setTextAlignment(coluna, Qt::AlignRight | Qt::AlignVCenter);
        }
        linha->setToolTip(ColFalha, Q8(r.falha));
        linhas << linha;
    }
    // Added in registros_ order, which keeps row index and record index the same.
    lvwEnvios->addTopLevelItems(linhas);
    if (!linhas.isEmpty()) {
        lvwEnvios->setCurrentItem(linhas.first());
    }
    // Example: 0 gives "Nenhum envio registrado.", 1 gives "1 envio registrado.", 3 gives "3
    // envios registrados.".
    staQuantidade->setText(registros_.empty()       ? QStringLiteral("Nenhum envio registrado.")
                           : registros_.size() == 1 ? QStringLiteral("1 envio registrado.")
                                                    : QStringLiteral("%1 envios registrados.").arg(registros_.size()));
}

// Abrir: the file of the selected run in the viewer, when it is still in its folder.
void TFHistoricoEnvio::botao1Click() {
    // Gives -1 when there is no current item, and the check below then returns before
    // currentItem() is dereferenced.
    const int linha = lvwEnvios->indexOfTopLevelItem(lvwEnvios->currentItem());
    // A row can be current yet deselected; both conditions are required.
    if (linha < 0 || !lvwEnvios->currentItem()->isSelected()) {
        CaixaAviso("Aviso", "Não há nenhum Item selecionado");
        return;
    }
    const RegistroEnvio& registro = registros_[linha];
    // Joined by plain concatenation, so the recorded folder must already end with a separator.
    const std::string caminho = registro.pasta + registro.arquivo;
    std::error_code erro;
    // A run that wrote 0 bytes counts as having no file; the error_code overload reports failure
    // as false instead of throwing.
    if (registro.bytes == 0 || !std::filesystem::is_regular_file(caminho, erro)) {
        CaixaAviso("Aviso", "O arquivo " + caminho + " não está mais na pasta.");
        return;
    }
    if (g_visualizar) {
        g_visualizar(caminho, this);
    }
}
