/*
 * Builds the frame that the working windows derive from: a title band holding the title and a bar
 * of ten picture buttons, a content frame and a status strip. Each time the window is shown,
 * showEvent centres it and runs FormShow. FormShow counts the buttons, adds up the width of the
 * hidden ones, packs the visible ones against the right edge, gives the focus to the first control
 * and paints each button in its normal or disabled image. Releasing the mouse on a button lights
 * it, and the next pointer move over the bare band puts every button back to normal.
 * AguardarNovoRegistro polls a query until a saved row shows up.
 */
#include "ui/UModelPrincipal.h"

#include "dados/BancoDados.h"
#include "ui/FigurasQt.h"
#include "ui/UControles.h"
#include "ui/USkinProgress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QThread>
#include <QVBoxLayout>

namespace {

const QColor kVerdeFaixa(10, 92, 70);
const QColor kVerdeBarra(48, 130, 90);
// The bar sits on the bottom of the band, so its top is at 81 - 34 = 47.
constexpr int kAlturaFaixa = 81;
constexpr int kAlturaBarra = 34;
// The letter that each button's caption underlines: Novo, Abrir, Salvar, Excluir, Desfazer,
// Localizar, Imprimir, Relatórios, Ferramentas, Sair.
constexpr Qt::Key kAceleradores[10] = {Qt::Key_N, Qt::Key_A, Qt::Key_S, Qt::Key_E, Qt::Key_D,
                                       Qt::Key_L, Qt::Key_I, Qt::Key_T, Qt::Key_F, Qt::Key_R};

void Colorir(QWidget* widget, const QColor& cor) {
    QPalette cores = widget->palette();
    cores.setColor(QPalette::Window, cor);
    widget->setPalette(cores);
    // Without auto-fill the palette's Window colour is never painted behind the widget.
    widget->setAutoFillBackground(true);
}

// The families are tried in order, so a machine without the first one falls back to the next.
QFont Fonte(QStringList familias, int pixels, bool negrito) {
    QFont fonte;
    fonte.setFamilies(familias);
    fonte.setPixelSize(pixels);
    fonte.setBold(negrito);
    return fonte;
}

} // namespace

TFModelPrincipal::TFModelPrincipal(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FModelPrincipal"));
    setFixedSize(782, 520);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kAlturaFaixa);
    Colorir(Panel1, kVerdeFaixa);
    // Tracking makes Qt send MouseMove with no button held, and the event filter turns each move
    // into Panel1MouseMove.
    Panel1->setMouseTracking(true);
    Panel1->installEventFilter(this);

    LTitJan = new QLabel(QStringLiteral("Título da Janela"), Panel1);
    LTitJan->setObjectName(QStringLiteral("LTitJan"));
    LTitJan->setFont(Fonte(
        {QStringLiteral("Century Gothic"), QStringLiteral("URW Gothic"), QStringLiteral("DejaVu Sans")}, 27, true));
    QPalette branco = LTitJan->palette();
    branco.setColor(QPalette::WindowText, Qt::white);
    LTitJan->setPalette(branco);
    // Moving over the title or the button bar is not moving over the bare band.
    LTitJan->setAttribute(Qt::WA_NoMousePropagation);
    LTitJan->move(12, 6);
    LTitJan->adjustSize();

    pn_botoes = new QWidget(Panel1);
    pn_botoes->setObjectName(QStringLiteral("pn_botoes"));
    Colorir(pn_botoes, kVerdeBarra);
    pn_botoes->setAttribute(Qt::WA_NoMousePropagation);

    TImagem** botoes[10] = {&botao0, &botao1, &botao2, &botao3, &botao4, &botao5, &botao6, &botao7, &botao8, &botao9};
    for (int n = 0; n < 10; ++n) {
        // Each list is filled in button order, so image N of a list always belongs to the button
        // with tag N.
        ImageListDesligados << FiguraArte(QStringLiteral("botao_normal%1.jpg").arg(n));
        ImageListLigados << FiguraArte(QStringLiteral("botao_ligado%1.jpg").arg(n));
        ImageListDesabilitados << FiguraArte(QStringLiteral("botao_desabilitado%1.jpg").arg(n));
        auto* botao = new TImagem(pn_botoes);
        botao->setObjectName(QStringLiteral("botao%1").arg(n));
        // The tag is how botao0MouseUp finds which button was released.
        botao->DefinirTag(n);
        botao->setCursor(Qt::PointingHandCursor);
        botao->DefinirFigura(ImageListDesligados[n]);
        // Tab reaches the button, a click does not move the focus to it: a box keeps the focus
        // while the mouse presses Salvar, as before.
        botao->setFocusPolicy(Qt::TabFocus);
        // The accelerator holds only while its button is visible and enabled.
        auto* atalho = new QShortcut(QKeySequence(Qt::ALT | kAceleradores[n]), botao);
        // Holding Alt+letter presses the button once, not repeatedly.
        atalho->setAutoRepeat(false);
        connect(atalho, &QShortcut::activated, botao, &TImagem::Clicar);
        // Every button's release goes through the same handler, which lights that button and
        // unlights the others.
        connect(botao, &TImagem::MouseSolto, this, [this](TImagem* s) { botao0MouseUp(s); });
        *botoes[n] = botao;
    }
    // Only the last button has a click of its own here; the others are connected by the derived
    // window.
    connect(botao9, &TImagem::Clicado, this, &TFModelPrincipal::botao9Click);

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel3->setFont(Fonte({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")}, 12, false));

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(29);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Colorir(Panel2, kVerdeFaixa);

    layout->addWidget(Panel1);
    // The stretch gives the content frame all height left by the fixed band and strip: 520 - 81 -
    // 29 = 410.
    layout->addWidget(Panel3, 1);
    layout->addWidget(Panel2);
}

TImagem* TFModelPrincipal::Botao(int n) const {
    // Looks the button up by object name among all descendants; returns null when no such child
    // exists.
    return findChild<TImagem*>(QStringLiteral("botao%1").arg(n));
}

void TFModelPrincipal::showEvent(QShowEvent* evento) {
    // A restore from the task bar is not a show of the window.
    if (!evento->spontaneous()) {
        if (const QScreen* tela = screen()) {
            move(tela->geometry().center() - rect().center());
        }
        FormShow();
        // Runs after FormShow because a derived FormShow may change the title text and so the
        // width it needs.
        LTitJan->adjustSize();
    }
    QDialog::showEvent(evento);
}

void TFModelPrincipal::FormShow() {
    // Each show starts from a clean state, so a button lit before the window was hidden is not
    // kept.
    FBotaoLigado = kNenhumLigado;
    FLigouDesde = false;
    FQuantidadeBotoes = 0;
    FLarguraOculta = 0;
    for (TImagem* imagem : findChildren<TImagem*>()) {
        // Any TImagem descendant whose name contains "botao" in any case is counted, and the
        // hidden ones add their width.
        if (imagem->objectName().toUpper().contains(QLatin1String("BOTAO"))) {
            ++FQuantidadeBotoes;
            if (imagem->isHidden()) {
                FLarguraOculta += imagem->width();
            }
        }
    }
    // Qt paints every widget double-buffered: there is no painting mode to switch.
    PosicionarBarra();
    FocarPrimeiroControle();
    // The count of buttons and the size of the image list both bound the loop, so a name match
    // without an image is skipped.
    for (int n = 0; n < FQuantidadeBotoes && n < ImageListDesligados.size(); ++n) {
        if (TImagem* botao = Botao(n)) {
            botao->LimparFigura();
            botao->DefinirFigura(botao->isEnabled() ? ImageListDesligados[n] : ImageListDesabilitados[n]);
        }
    }
}

// The bar is as wide as the visible buttons, which follow one another in index order,
// and stays flush with the right edge of the title band.
void TFModelPrincipal::PosicionarBarra() {
    int x = 0;
    int larguraTotal = 0;
    for (int n = 0; n < 10; ++n) {
        TImagem* botao = Botao(n);
        // Adds every button, hidden or not, and then takes away the hidden width found by
        // FormShow. For example, ten buttons 70 wide with two hidden give 700 - 140 = 560, and the
        // bar starts 560 pixels from the band's right edge. Before the first show FLarguraOculta
        // is 0.
        larguraTotal += botao->width();
        if (!botao->isHidden()) {
            botao->move(x, 0);
            x += botao->width();
        }
    }
    const int largura = larguraTotal - FLarguraOculta;
    pn_botoes->setGeometry(Panel1->width() - largura, kAlturaFaixa - kAlturaBarra, largura, kAlturaBarra);
}

void TFModelPrincipal::FocarPrimeiroControle() {
    // The buttons are made before the derived window's controls, so the tab order goes round from
    // them to the window's controls and back: the first control after the last button opens with
    // the focus.
    for (QWidget* w = botao9->nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        // Only a control that Tab could reach and that is enabled and visible inside this window
        // may take the focus.
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(this)) {
            w->setFocus();
            return;
        }
    }
}

void TFModelPrincipal::keyPressEvent(QKeyEvent* evento) {
    if (!TomarEscape(evento)) {
        // Keys that TomarEscape does not take get the dialog's usual handling.
        QDialog::keyPressEvent(evento);
    }
}

bool TFModelPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Panel1) {
        if (evento->type() == QEvent::MouseMove) {
            Panel1MouseMove();
        } else if (evento->type() == QEvent::Resize) {
            PosicionarBarra();
        }
    }
    // The band still gets its own events, because the filter always hands them on.
    return QDialog::eventFilter(objeto, evento);
}

void TFModelPrincipal::botao9Click() {
    close();
}

void TFModelPrincipal::botao0MouseUp(TImagem* Sender) {
    const int indice = Sender->Tag();
    // A release on the button that is already lit changes nothing and repaints nothing.
    if (indice == FBotaoLigado) {
        return;
    }
    for (int n = 0; n < FQuantidadeBotoes && n < ImageListLigados.size(); ++n) {
        TImagem* botao = Botao(n);
        // Disabled buttons keep their disabled image.
        if (!botao || !botao->isEnabled()) {
            continue;
        }
        botao->LimparFigura();
        if (n == indice) {
            botao->DefinirFigura(ImageListLigados[n]);
            FBotaoLigado = n;
            // Arms Panel1MouseMove, so the next move over the bare band undoes the lighting.
            FLigouDesde = true;
        } else {
            botao->DefinirFigura(ImageListDesligados[n]);
        }
    }
}

void TFModelPrincipal::Panel1MouseMove() {
    // Only the first move after a button was lit repaints; later moves return here at once.
    if (!FLigouDesde) {
        return;
    }
    FLigouDesde = false;
    for (int n = 0; n < FQuantidadeBotoes && n < ImageListDesligados.size(); ++n) {
        TImagem* botao = Botao(n);
        if (botao && botao->isEnabled()) {
            botao->LimparFigura();
            botao->DefinirFigura(ImageListDesligados[n]);
        }
    }
    FBotaoLigado = kNenhumLigado;
}

bool TFModelPrincipal::AguardarNovoRegistro(TConsulta& consulta, const std::string& sql, int quantidadeLista) {
    TFSkinProgress espera;
    espera.show();
    espera.pgb->setMaximum(10);
    espera.pgb->setValue(0);
    // The list had quantidadeLista rows before the save, so one more means the new row is there.
    // For example, a list of 12 waits for 13 rows.
    const int alvo = quantidadeLista + 1;
    for (int rodada = 1; rodada <= kRodadasAguardarRegistro; ++rodada) {
        consulta.Abrir(sql);
        consulta.Ultimo();
        consulta.Primeiro();
        const int linhas = consulta.QuantidadeRegistros();
        espera.Avancar();
        // Lets the busy window paint and pending events run while this loop holds the thread.
        QCoreApplication::processEvents();
        // The bar starts again from 0 once it reaches its maximum of 10, so it keeps moving
        // through all 50 rounds.
        if (espera.pgb->value() >= 10) {
            espera.pgb->setValue(0);
        }
        // Returns as soon as the row is there, without pausing; otherwise each round waits
        // kPausaAguardarRegistroMs before querying again.
        if (linhas >= alvo) {
            return true;
        }
        QThread::msleep(kPausaAguardarRegistroMs);
    }
    return false;
}
