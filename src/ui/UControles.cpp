/*
 * Implements the picture, the clickable label, the grid delegate and the page switch declared in
 * the header. TImagem paints its pixmap, either stretched or at the top left over the window
 * colour. It turns a left press and release inside itself, or Space, Enter or Select with no
 * modifier, into Clicado, and it reports every release and move. TRotulo does the same for clicks
 * on a label. TTrocaPagina shows a page and installs itself as an application-wide event filter
 * that swallows mouse presses and releases on that page until one double-click interval has
 * passed, then removes itself.
 */
#include "ui/UControles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleHints>

TImagem::TImagem(QWidget* pai) : QWidget(pai) {
    // Tracking makes MouseMovido fire with no button down; the menu lights its tiles from these
    // moves.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoMousePropagation);
    // paintEvent covers the whole rectangle in every branch, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImagem::DefinirFigura(const QPixmap& figura) {
    figura_ = figura;
    // A stretched control keeps its size. DefinirEsticar(false) alone does not resize; the next
    // DefinirFigura does.
    if (!esticar_ && !figura_.isNull()) {
        resize(figura_.size());
    }
    update();
}

void TImagem::LimparFigura() {
    figura_ = QPixmap();
    update();
}

void TImagem::DefinirEsticar(bool esticar) {
    esticar_ = esticar;
    update();
}

QSize TImagem::sizeHint() const {
    return figura_.isNull() ? QSize(0, 0) : figura_.size();
}

void TImagem::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    if (figura_.isNull()) {
        pintor.fillRect(rect(), palette().window());
    } else if (esticar_) {
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        pintor.drawPixmap(rect(), figura_);
    } else {
        pintor.fillRect(rect(), palette().window());
        pintor.drawPixmap(0, 0, figura_);
    }
    if (hasFocus()) {
        pintor.setPen(QPen(Qt::white, 1, Qt::DotLine));
        // The -4 makes up for drawRect reaching one pixel past the rectangle's right and bottom.
        // On a 100x40 control the frame runs from 3 to 96 and from 3 to 36, so it stands 3 pixels
        // in from every edge.
        pintor.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

void TImagem::Clicar() {
    emit Clicado(this);
}

void TImagem::keyPressEvent(QKeyEvent* evento) {
    const int tecla = evento->key();
    const bool aperta =
        tecla == Qt::Key_Space || tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Select;
    // The keypad flag is masked so that the keypad's Enter counts. Any other modifier sends the
    // key on to QWidget, which leaves it to the parent.
    if (!aperta || (evento->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(evento);
        return;
    }
    evento->accept();
    // A held key is taken on every repeat but clicks only once.
    if (!evento->isAutoRepeat()) {
        Clicar();
    }
}

void TImagem::mousePressEvent(QMouseEvent* evento) {
    // Once a left press is seen, a press of another button does not clear it.
    pressionado_ = pressionado_ || evento->button() == Qt::LeftButton;
    evento->accept();
}

void TImagem::mouseReleaseEvent(QMouseEvent* evento) {
    const bool clique =
        evento->button() == Qt::LeftButton && pressionado_ && rect().contains(evento->position().toPoint());
    // Only the left release ends a left press, so releasing another button while left is held
    // keeps the click possible.
    if (evento->button() == Qt::LeftButton) {
        pressionado_ = false;
    }
    evento->accept();
    // A click handler may open a modal window or even close ours: the release is
    // reported afterwards, and only while the picture still exists.
    QPointer<TImagem> vivo(this);
    if (clique) {
        emit Clicado(this);
    }
    if (vivo) {
        emit MouseSolto(this, evento->button(), evento->position().toPoint());
    }
}

void TImagem::mouseMoveEvent(QMouseEvent* evento) {
    evento->accept();
    // While a button is held Qt keeps sending moves here, so positions outside the picture can be
    // reported.
    emit MouseMovido(this, evento->position().toPoint());
}

TRotulo::TRotulo(const QString& texto, QWidget* pai) : QLabel(texto, pai) {
    setAttribute(Qt::WA_NoMousePropagation);
}

bool TomarEscape(QKeyEvent* evento) {
    if (evento->key() != Qt::Key_Escape) {
        return false;
    }
    // Accepting the key stops Qt from passing it to the parent, where a dialog would take Escape
    // as reject.
    evento->accept();
    return true;
}

void TRotulo::mousePressEvent(QMouseEvent* evento) {
    // Any press resets the flag; only a left press sets it.
    pressionado_ = evento->button() == Qt::LeftButton;
    evento->accept();
}

void TRotulo::mouseReleaseEvent(QMouseEvent* evento) {
    const bool clique =
        evento->button() == Qt::LeftButton && pressionado_ && rect().contains(evento->position().toPoint());
    pressionado_ = false;
    evento->accept();
    if (clique) {
        emit Clicado();
    }
}

void TRotulo::mouseMoveEvent(QMouseEvent* evento) {
    // Taken so that moves over the label never reach the widget beneath it.
    evento->accept();
}

void TDelegadoGrade::paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const {
    // The cell is painted first and the lines go over it. Each cell draws only its right and
    // bottom edges, so lines between neighbours are not doubled.
    QStyledItemDelegate::paint(pintor, opcao, indice);
    pintor->save();
    pintor->setPen(QColor(208, 208, 208));
    pintor->drawLine(opcao.rect.topRight(), opcao.rect.bottomRight());
    pintor->drawLine(opcao.rect.bottomLeft(), opcao.rect.bottomRight());
    pintor->restore();
}

TTrocaPagina::TTrocaPagina(QStackedWidget* paginas) : QObject(paginas), paginas_(paginas) {}

void TTrocaPagina::Mostrar(QWidget* pagina) {
    paginas_->setCurrentWidget(pagina);
    // The filter is installed only when no guard is running. A second switch within the interval
    // moves the guard to the new page and restarts the timer.
    if (!protegida_) {
        qApp->installEventFilter(this);
    }
    protegida_ = pagina;
    desde_.start();
}

bool TTrocaPagina::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    // Other events pass untouched and do not end the guard.
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonDblClick && tipo != QEvent::MouseButtonRelease) {
        return false;
    }
    // With a 400 ms interval, a press at 300 ms is dropped and a press at 450 ms removes the
    // filter and is delivered. A page that was deleted leaves protegida_ null and also ends the
    // guard.
    if (!protegida_ || desde_.elapsed() > QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        // The guard lasts one interval; the application's events go on unwatched.
        qApp->removeEventFilter(this);
        protegida_ = nullptr;
        return false;
    }
    auto* alvo = qobject_cast<QWidget*>(objeto);
    // Clicks on the page or any widget inside it are dropped; clicks elsewhere pass.
    return alvo && (alvo == protegida_ || protegida_->isAncestorOf(alvo));
}
