/*
 * Builds the frameless 800x600 main menu over a background picture. It holds three tiles, each an
 * unlit picture with a hidden lit one over it, two hidden link strips for tiles 1 and 2, and hot
 * regions of the background. Hovering an unlit tile shows its lit picture, and the next move over
 * the background hides every lit picture and strip. Clicking lit tile 0 opens a window; clicking
 * tile 1 or 2 shows its strip, whose links trigger actions. Windows come from factories registered
 * by kind. The keys drive the same state: FLigado, FLigouDesde and FLink.
 */
#include "ui/UMenu.h"

#include "comum/CaixasMensagem.h"
#include "ui/FigurasQt.h"
#include "ui/UControles.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>

#include <map>

namespace {

// A hot region of the background picture, in client pixels, bounds inclusive.
struct Regiao {
    int x1, x2, y1, y2;
    bool Contem(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Help, credits and exit share one row; the portal region lies in the footer band at the same
// height as the update labels.
constexpr Regiao kAjuda{20, 66, 424, 441};
constexpr Regiao kCreditos{80, 137, 424, 441};
constexpr Regiao kSair{178, 208, 424, 441};
constexpr Regiao kPortal{185, 398, 572, 589};

// Top of every tile and strip, and the gap between neighbouring tiles.
constexpr int kTopoBlocos = 213;
constexpr int kEspacoEntreBlocos = 4;
const QColor kVerdeLink(10, 92, 70);

// A function-local static is built on first use, so RegistrarJanela works whatever the order in
// which the registry is first reached.
std::map<TFMenu::Janela, TFMenu::FabricaJanela>& Fabricas() {
    static std::map<TFMenu::Janela, TFMenu::FabricaJanela> fabricas;
    return fabricas;
}

QFont FonteTahoma(int pixels, bool negrito) {
    QFont fonte;
    // DejaVu Sans is used where Tahoma is missing. Pixel sizes keep the text fitted to the
    // fixed-size artwork.
    fonte.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    fonte.setPixelSize(pixels);
    fonte.setBold(negrito);
    return fonte;
}

} // namespace

void TFMenu::RegistrarJanela(Janela janela, FabricaJanela fabrica) {
    // Registering a kind again replaces its factory.
    Fabricas()[janela] = std::move(fabrica);
}

QUrl TFMenu::EnderecoAvisos() {
    return QUrl(QStringLiteral("http://%1/servicos/Korvex/KVX_AVISO.asp").arg(QLatin1String(kHostPortalServicos)));
}

TFMenu::TFMenu(QWidget* pai) : QWidget(pai, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FMenu"));
    setWindowTitle(QGuiApplication::applicationDisplayName());
    // The background and the hot regions are laid out in pixels of this size.
    setFixedSize(800, 600);
    // The tiles and links are pictures and labels: the menu itself takes the keys.
    setFocusPolicy(Qt::StrongFocus);

    imageMenu = new TImagem(this);
    imageMenu->setObjectName(QStringLiteral("imageMenu"));
    imageMenu->DefinirFigura(FiguraArte(QStringLiteral("menu_fundo.jpg")));
    connect(imageMenu, &TImagem::MouseMovido, this, [this](TImagem*, QPoint p) { imageMenuMouseMove(p); });
    // Clicado carries no position, so imageMenuClick uses FX and FY stored by the last move.
    connect(imageMenu, &TImagem::Clicado, this, &TFMenu::imageMenuClick);

    // The update date sits at the right end of the background's footer band.
    QPalette branco = palette();
    branco.setColor(QPalette::WindowText, Qt::white);
    lb_ultatualizacao = new QLabel(QStringLiteral("Última Atualização:"), this);
    lb_ultatualizacao->setObjectName(QStringLiteral("lb_ultatualizacao"));
    lb_dtatualizacao = new QLabel(QStringLiteral("99/99/9999"), this);
    lb_dtatualizacao->setObjectName(QStringLiteral("lb_dtatualizacao"));
    for (QLabel* rotulo : {lb_ultatualizacao, lb_dtatualizacao}) {
        rotulo->setFont(FonteTahoma(12, true));
        rotulo->setPalette(branco);
        rotulo->adjustSize();
    }
    // The width is measured on the text set above. FormShow later puts kDataAtualizacao in without
    // resizing, so that text must fit. The date ends 16 pixels from the right edge, and its
    // caption ends 4 pixels before it.
    const int larguraData = lb_dtatualizacao->width() + 8;
    lb_dtatualizacao->setGeometry(800 - 16 - larguraData, 572, larguraData, 18);
    lb_ultatualizacao->setGeometry(lb_dtatualizacao->x() - 4 - lb_ultatualizacao->width(), 572,
                                   lb_ultatualizacao->width(), 18);

    // A plain QObject parents the actions, and the menu frees them with itself.
    auto* ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    auto novaAcao = [ActionList1](const char* nome, auto manipulador, TFMenu* menu) {
        auto* acao = new QAction(ActionList1);
        acao->setObjectName(QLatin1String(nome));
        connect(acao, &QAction::triggered, menu, manipulador);
        return acao;
    };
    QAction* AcAssistEnvLE = novaAcao("AcAssistEnvLE", &TFMenu::AcAssistEnvLEExecute, this);
    QAction* AcImporArquivos = novaAcao("AcImporArquivos", &TFMenu::AcImporArquivosExecute, this);
    QAction* AcCadEmpresa = novaAcao("AcCadEmpresa", &TFMenu::AcCadEmpresaExecute, this);
    QAction* AcCadUnidade = novaAcao("AcCadUnidade", &TFMenu::AcCadUnidadeExecute, this);
    QAction* AcVisualizarArqLE = novaAcao("AcVisualizarArqLE", &TFMenu::AcVisualizarArqLEExecute, this);

    for (int i = 0; i < 3; ++i) {
        Desligado[i] = new TImagem(this);
        Desligado[i]->setObjectName(QStringLiteral("Desligado%1").arg(i));
        Desligado[i]->DefinirFigura(FiguraArte(QStringLiteral("menu_desligado%1.jpg").arg(i)));
        Desligado[i]->DefinirTag(i);
        Desligado[i]->setCursor(Qt::PointingHandCursor);
        // The Tag set above tells Desligado0MouseMove which tile to light.
        connect(Desligado[i], &TImagem::MouseMovido, this, [this](TImagem* s, QPoint) { Desligado0MouseMove(s); });
    }
    for (int i = 0; i < 3; ++i) {
        Ligado[i] = new TImagem(this);
        Ligado[i]->setObjectName(QStringLiteral("Ligado%1").arg(i));
        const QPixmap figura = FiguraArte(QStringLiteral("menu_ligado%1.jpg").arg(i));
        Ligado[i]->DefinirEsticar(true);
        Ligado[i]->DefinirFigura(figura);
        // With stretching on, DefinirFigura leaves the size alone, so it is set here. Later
        // resizes scale the picture instead of cropping it.
        Ligado[i]->resize(figura.size());
        Ligado[i]->DefinirTag(i);
        Ligado[i]->setCursor(Qt::PointingHandCursor);
        Ligado[i]->hide();
    }
    connect(Ligado[0], &TImagem::Clicado, this, &TFMenu::Ligado0Click);
    connect(Ligado[1], &TImagem::Clicado, this, &TFMenu::Ligado1Click);
    // Tiles 1 and 2 share a handler, which picks the strip by the sender's Tag.
    connect(Ligado[2], &TImagem::Clicado, this, &TFMenu::Ligado1Click);

    // Tile 0 has no sub-menu: an empty Menu0 keeps the loops over 0..2 uniform.
    Menu[0] = new QWidget(this);
    Menu[0]->setObjectName(QStringLiteral("Menu0"));
    Menu[0]->resize(0, 0);
    Menu[0]->hide();

    // The strips leave a faded panel with link rows (tools: tops 54, 100 and 146; registers:
    // 67 and 127) whose text starts 52 pixels right of the panel's edge.
    auto novaFaixa = [this](int indice, int altura, const char* figura, const char* nomeImagem) {
        auto* faixa = new QWidget(this);
        faixa->setObjectName(QStringLiteral("Menu%1").arg(indice));
        faixa->resize(800, altura);
        faixa->hide();
        auto* imagem = new TImagem(faixa);
        imagem->setObjectName(QLatin1String(nomeImagem));
        imagem->DefinirFigura(FiguraArte(QLatin1String(figura)));
        Menu[indice] = faixa;
        return imagem;
    };
    Imagem1 = novaFaixa(1, 198, "menu_faixa1.jpg", "Imagem1");
    Imagem2 = novaFaixa(2, 197, "menu_faixa2.jpg", "Imagem2");

    // Each link is sized to its text, and a click triggers its action.
    auto novoLink = [this](QWidget* faixa, const char* nome, const QString& texto, int x, int y, QAction* acao) {
        auto* link = new TRotulo(texto, faixa);
        link->setObjectName(QLatin1String(nome));
        link->setFont(FonteTahoma(15, true));
        QPalette cores = link->palette();
        cores.setColor(QPalette::WindowText, kVerdeLink);
        link->setPalette(cores);
        link->setCursor(Qt::PointingHandCursor);
        link->adjustSize();
        link->move(x, y);
        connect(link, &TRotulo::Clicado, acao, &QAction::trigger);
        return link;
    };
    Label2 = novoLink(Menu[1], "Label2", QStringLiteral("Envio da Listagem de Exportação"), 325, 54, AcAssistEnvLE);
    Label1 = novoLink(Menu[1], "Label1", QStringLiteral("Importação Arq. Estrut. Própria"), 325, 100, AcImporArquivos);
    Label5 = novoLink(Menu[1], "Label5", QStringLiteral("Visualizar Arquivo LE"), 325, 146, AcVisualizarArqLE);
    Label3 = novoLink(Menu[2], "Label3", QStringLiteral("Cadastro de Empresa"), 56, 67, AcCadEmpresa);
    Label4 = novoLink(Menu[2], "Label4", QStringLiteral("Cadastro de Unidade de Medida"), 56, 127, AcCadUnidade);
    // Row 0 is the upper link, which Up selects; Down selects row 1. Label5 is not in Links, so
    // the keys never reach it.
    Links[1][0] = Label2;
    Links[1][1] = Label1;
    Links[2][0] = Label3;
    Links[2][1] = Label4;
}

void TFMenu::showEvent(QShowEvent* evento) {
    // A restore from the task bar is not a show of the window.
    if (!evento->spontaneous()) {
        FormShow();
        // The keyboard starts on the menu, also on a desktop without a window manager.
        activateWindow();
    }
    QWidget::showEvent(evento);
}

void TFMenu::FormShow() {
    // Every non-spontaneous show starts with no tile lit.
    FLigado = kNenhumLigado;
    FLigouDesde = false;
    setFixedSize(800, 600);
    if (const QScreen* tela = screen()) {
        // On a 1920x1080 screen the centres are (959, 539) and (399, 299), so the menu lands at
        // (560, 240).
        move(tela->geometry().center() - rect().center());
    }

    // The controls of index N are found by name; each tile follows its left neighbour
    // with a 4-pixel gap (tiles 254, 269 and 268 wide give lefts 0, 258 and 531).
    for (int n = 0; n <= 2; ++n) {
        // The object names set in the constructor must match these; a renamed control makes
        // findChild return null.
        auto* faixa = findChild<QWidget*>(QStringLiteral("Menu%1").arg(n));
        auto* ligado = findChild<TImagem*>(QStringLiteral("Ligado%1").arg(n));
        auto* desligado = findChild<TImagem*>(QStringLiteral("Desligado%1").arg(n));
        faixa->move(0, kTopoBlocos);
        if (n == 0) {
            ligado->move(0, kTopoBlocos);
            desligado->move(0, kTopoBlocos);
        } else {
            auto* ligadoAnterior = findChild<TImagem*>(QStringLiteral("Ligado%1").arg(n - 1));
            auto* desligadoAnterior = findChild<TImagem*>(QStringLiteral("Desligado%1").arg(n - 1));
            ligado->move(ligadoAnterior->x() + ligadoAnterior->width() + kEspacoEntreBlocos, kTopoBlocos);
            desligado->move(desligadoAnterior->x() + desligadoAnterior->width() + kEspacoEntreBlocos, kTopoBlocos);
        }
    }
    lb_dtatualizacao->setText(QLatin1String(kDataAtualizacao));
}

void TFMenu::Desligado0MouseMove(TImagem* Sender) {
    const int indice = Sender->Tag();
    // Lighting the lit tile again does nothing, so FLigouDesde is not armed again.
    if (indice == FLigado) {
        return;
    }
    for (int n = 0; n <= 2; ++n) {
        Ligado[n]->setVisible(n == indice);
    }
    FLigado = indice;
    // This arms the reset: the next move over the background hides every lit tile and strip.
    FLigouDesde = true;
}

void TFMenu::imageMenuMouseMove(QPoint posicao) {
    FX = posicao.x();
    FY = posicao.y();
    const bool quente =
        kAjuda.Contem(FX, FY) || kCreditos.Contem(FX, FY) || kSair.Contem(FX, FY) || kPortal.Contem(FX, FY);
    setCursor(quente ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The reset runs once per lighting; later moves only set the pointer.
    if (FLigouDesde) {
        FLigouDesde = false;
        DestacarLink(-1);
        for (int n = 0; n <= 2; ++n) {
            Menu[n]->hide();
            Ligado[n]->hide();
        }
        FLigado = kNenhumLigado;
    }
}

int TFMenu::FaixaVisivel() const {
    for (int n = 1; n <= 2; ++n) {
        if (!Menu[n]->isHidden()) {
            return n;
        }
    }
    return 0;
}

void TFMenu::DestacarLink(int link) {
    const int faixa = FaixaVisivel();
    // With no strip shown, FLink is -1 and every underline is cleared. Only the selected link of
    // the visible strip is underlined.
    FLink = faixa == 0 ? -1 : link;
    for (int n = 1; n <= 2; ++n) {
        for (int i = 0; i < 2; ++i) {
            QFont fonte = Links[n][i]->font();
            fonte.setUnderline(n == faixa && i == FLink);
            Links[n][i]->setFont(fonte);
        }
    }
}

// The keyboard lights tiles as the pointer does, and presses what a click presses.
void TFMenu::keyPressEvent(QKeyEvent* evento) {
    const int faixa = FaixaVisivel();
    auto fecharFaixa = [this] {
        DestacarLink(-1);
        for (int n = 1; n <= 2; ++n) {
            Menu[n]->hide();
        }
    };
    switch (evento->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool direita = evento->key() == Qt::Key_Right;
        if (faixa != 0) {
            fecharFaixa();
        }
        // With nothing lit, Right starts from -1 and lights tile 0, and Left starts from 3 and
        // lights (3 + 2) % 3 = 2. Adding 2 modulo 3 steps left, so from tile 0 Left lights tile 2.
        const int atual = FLigado != kNenhumLigado ? FLigado : (direita ? -1 : 3);
        // This also arms FLigouDesde, so the next mouse move over the background undoes the
        // keyboard's choice.
        Desligado0MouseMove(Desligado[(atual + (direita ? 1 : 2)) % 3]);
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (faixa != 0) {
            DestacarLink(evento->key() == Qt::Key_Up ? 0 : 1);
            break;
        }
        // With no strip shown Up does nothing, and Down falls through to act as Enter.
        if (evento->key() == Qt::Key_Up) {
            break;
        }
        [[fallthrough]];
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A selected link in the visible strip comes first, then the lit tile. With nothing lit
        // the key is still taken.
        if (faixa != 0 && FLink >= 0) {
            // Emitting the label's signal triggers its action as a click would.
            emit Links[faixa][FLink]->Clicado();
        } else if (FLigado == 0) {
            Ligado0Click();
        } else if (FLigado == 1 || FLigado == 2) {
            Ligado1Click(Ligado[FLigado]);
            // A strip opened by key starts on its upper link, so a second Enter follows it.
            DestacarLink(0);
        }
        break;
    case Qt::Key_Escape:
        // The first Escape closes the strip and a second one unlights the tile; the menu itself
        // never closes.
        if (faixa != 0) {
            fecharFaixa();
        } else if (FLigado != kNenhumLigado) {
            Ligado[FLigado]->hide();
            FLigado = kNenhumLigado;
            FLigouDesde = false;
        }
        break;
    default:
        QWidget::keyPressEvent(evento);
        return;
    }
    evento->accept();
}

void TFMenu::imageMenuClick() {
    if (kAjuda.Contem(FX, FY)) {
        MensagemSimples("Acesse o manual do usuário no Portal de Serviços da Veltran!");
    } else if (kCreditos.Contem(FX, FY)) {
        // The credits caption answers nothing.
    } else if (kSair.Contem(FX, FY)) {
        if (CaixaPergunta("Observação Geral", "Desejas realmente fechar este aplicativo?") == kBotaoSim) {
            QCoreApplication::processEvents();
            close();
            QCoreApplication::quit();
        }
    }
    // This test stands on its own. The portal region shares no pixel with the other three, so at
    // most one region answers.
    if (kPortal.Contem(FX, FY)) {
        // Nothing is read back; a browser that does not open is not reported.
        QDesktopServices::openUrl(EnderecoAvisos());
    }
}

void TFMenu::Ligado0Click() {
    AbrirJanela(Janela::ConsultaLE);
}

void TFMenu::Ligado1Click(TImagem* Sender) {
    const int indice = Sender->Tag();
    for (int n = 1; n <= 2; ++n) {
        // Only the strip of the sender's Tag is shown; Tag 0 would hide both strips.
        Menu[n]->setVisible(n == indice);
    }
}

void TFMenu::AcAssistEnvLEExecute() {
    AbrirJanela(Janela::AssisEnvioLE);
}
void TFMenu::AcImporArquivosExecute() {
    AbrirJanela(Janela::ImportEstruturaPropria);
}
void TFMenu::AcCadEmpresaExecute() {
    AbrirJanela(Janela::ManterEmpresa);
}
void TFMenu::AcCadUnidadeExecute() {
    AbrirJanela(Janela::ManterUnidade);
}
void TFMenu::AcVisualizarArqLEExecute() {
    AbrirJanela(Janela::VisualizarArquivoLE);
}

void TFMenu::AvisarModuloIndisponivel() {
    CaixaInformacao("Informação", "Este módulo ainda não está disponível nesta versão.");
}

void TFMenu::AbrirJanela(Janela janela) {
    const auto fabrica = Fabricas().find(janela);
    // A kind with no factory, or an empty one, only shows the notice.
    if (fabrica == Fabricas().end() || !fabrica->second) {
        AvisarModuloIndisponivel();
        return;
    }
    // Owned by the menu, shown modally and freed on return; the menu stays as it was.
    const std::unique_ptr<QDialog> formulario = fabrica->second(this);
    formulario->exec();
}
