#include "ui/UCampos.h"

#include "comum/Cp1252.h"
#include "ui/FigurasQt.h"
#include "ui/UControles.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QValidator>

#include <algorithm>
#include <memory>

namespace {

// One character of a text at position i: its code point and how many UTF-16 units it takes
// (a surrogate pair is one character, and so is the line break CR LF).
struct Caractere {
    char32_t codigo;
    int tamanho;
};

Caractere CaractereEm(const QString& texto, int i) {
    const QChar c = texto[i];
    const bool haProximo = i + 1 < texto.size();
    if (c.isHighSurrogate() && haProximo && texto[i + 1].isLowSurrogate()) {
        return {QChar::surrogateToUcs4(c, texto[i + 1]), 2};
    }
    if (c == u'\r' && haProximo && texto[i + 1] == u'\n') {
        return {U'\n', 2};
    }
    return {c.unicode(), 1};
}

// Alt without Ctrl: the key of an accelerator, not a character (Ctrl with Alt is how some
// keyboards type one).
bool TeclaDeAtalho(const QKeyEvent& tecla) {
    const Qt::KeyboardModifiers modificadores = tecla.modifiers();
    return (modificadores & Qt::AltModifier) && !(modificadores & Qt::ControlModifier) && !tecla.text().isEmpty();
}

// Line breaks, tabs and the other control characters: an edit box shows them as blanks.
bool QuebraOuControle(char32_t c) {
    return QChar::category(c) == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

class TValidadorCampo : public QValidator {
public:
    TValidadorCampo(QLineEdit* caixa, TFiltroCampo filtro, bool maiusculas, int maximo)
        : QValidator(caixa), caixa_(caixa), filtro_(filtro), maiusculas_(maiusculas), maximo_(maximo),
          anterior_(caixa->text()) {
        caixa->installEventFilter(this);
        connect(caixa, &QLineEdit::textChanged, this, [this](const QString& texto) { anterior_ = texto; });
    }

    // Alt with a letter is a window's accelerator: one that no button answers types nothing.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        return (evento->type() == QEvent::KeyPress && TeclaDeAtalho(*static_cast<QKeyEvent*>(evento))) ||
               QValidator::eventFilter(objeto, evento);
    }

    State validate(QString& texto, int& posicao) const override {
        // An edit of the user (Qt keeps it for undoing, unlike a text the program sets) that
        // puts in only characters the box drops is taken back whole, as a key press that was
        // cancelled: a selection it would have replaced stays.
        if (caixa_->isUndoAvailable() && NadaAceito(Colocado(texto))) {
            return Invalid;
        }
        QString aceito;
        aceito.reserve(texto.size());
        int novaPosicao = 0;
        for (int i = 0; i < texto.size();) {
            const Caractere lido = CaractereEm(texto, i);
            char32_t c = QuebraOuControle(lido.codigo) ? U' ' : lido.codigo;
            if (maiusculas_ && CodigoCp1252(QChar::toUpper(c)) >= 0) {
                c = QChar::toUpper(c);
            }
            if (Permitido(c)) {
                if (CodigoCp1252(c) < 0) {
                    MostrarCaractereRecusado(caixa_, c);
                    return Invalid;
                }
                aceito.append(QChar(char16_t(c)));
            }
            if (i < posicao) {
                novaPosicao = int(aceito.size());
            }
            i += lido.tamanho;
        }
        // The limit is applied to what the filter kept, so that a pasted "200.123.456" fills a
        // nine-digit box instead of being cut first.
        if (maximo_ > 0 && aceito.size() > maximo_) {
            return Invalid;
        }
        texto = aceito;
        posicao = novaPosicao;
        return Acceptable;
    }

private:
    // What the edit put in: the text between the part it kept at the start and at the end.
    QString Colocado(const QString& texto) const {
        const qsizetype menor = std::min(texto.size(), anterior_.size());
        qsizetype inicio = 0;
        while (inicio < menor && texto[inicio] == anterior_[inicio]) {
            ++inicio;
        }
        qsizetype fim = 0;
        while (fim < menor - inicio && texto[texto.size() - 1 - fim] == anterior_[anterior_.size() - 1 - fim]) {
            ++fim;
        }
        return texto.mid(inicio, texto.size() - inicio - fim);
    }

    // True when the text holds characters and the box's filter keeps none of them.
    bool NadaAceito(const QString& colocado) const {
        for (int i = 0; i < colocado.size(); i += CaractereEm(colocado, i).tamanho) {
            const char32_t c = CaractereEm(colocado, i).codigo;
            if (Permitido(QuebraOuControle(c) ? U' ' : c)) {
                return false;
            }
        }
        return !colocado.isEmpty();
    }

    bool Permitido(char32_t c) const {
        switch (filtro_) {
        case TFiltroCampo::Digitos:
            return c >= U'0' && c <= U'9';
        case TFiltroCampo::Numerico:
            return (c >= U'0' && c <= U'9') || c == U',';
        case TFiltroCampo::Livre:
            break;
        }
        return true;
    }

    QLineEdit* caixa_;
    TFiltroCampo filtro_;
    bool maiusculas_;
    int maximo_;
    QString anterior_; // the box's text before the edit being checked
};

// The keys of a report list: Enter on the current row selects it and the list reports a double
// click on it, so that every list whose double click acts answers Enter alike; the menu key
// (or Shift+F10) asks for the list's own pop-up menu at the current row.
class TTecladoLista : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) {
            return QObject::eventFilter(objeto, evento);
        }
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const Qt::KeyboardModifiers modificadores = tecla->modifiers() & ~Qt::KeypadModifier;
        const bool enter =
            (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && modificadores == Qt::NoModifier;
        const bool menu = (tecla->key() == Qt::Key_Menu && modificadores == Qt::NoModifier) ||
                          (tecla->key() == Qt::Key_F10 && modificadores == Qt::ShiftModifier);
        // A QTreeWidget reports each doubleClicked of its view as itemDoubleClicked.
        auto* lista = static_cast<QTreeView*>(objeto);
        const QModelIndex linha = lista->currentIndex();
        if (enter) {
            if (linha.isValid() && !tecla->isAutoRepeat()) {
                lista->setCurrentIndex(linha);
                emit lista->doubleClicked(linha);
            }
            return true;
        }
        if (menu && lista->contextMenuPolicy() == Qt::CustomContextMenu) {
            // The row's rectangle across its visible columns (QTreeWidget::visualItemRect).
            const QHeaderView* cabecalho = lista->header();
            const int primeira = cabecalho->logicalIndexAt(-cabecalho->offset());
            const int ultima = cabecalho->logicalIndexAt(cabecalho->length() - cabecalho->offset() - 1);
            const QRect lugar = linha.isValid() ? lista->visualRect(linha.siblingAtColumn(primeira)) |
                                                      lista->visualRect(linha.siblingAtColumn(ultima))
                                                : QRect();
            emit lista->customContextMenuRequested(
                linha.isValid() ? QPoint(lugar.left() + lugar.height(), lugar.center().y()) : QPoint());
            return true;
        }
        return QObject::eventFilter(objeto, evento);
    }
};

// Eats the copy, paste and cut key presses of one box, and the middle-button release that
// pastes the selection.
class TFiltroAreaTransferencia : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            if (tecla->matches(QKeySequence::Copy) || tecla->matches(QKeySequence::Paste) ||
                tecla->matches(QKeySequence::Cut)) {
                return true;
            }
        } else if (evento->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent*>(evento)->button() == Qt::MiddleButton) {
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }
};

} // namespace

void RecusarAreaTransferencia(QLineEdit* caixa) {
    caixa->installEventFilter(new TFiltroAreaTransferencia(caixa));
    caixa->setContextMenuPolicy(Qt::NoContextMenu);
    caixa->setAcceptDrops(false);
}

void AplicarFiltro(QLineEdit* caixa, TFiltroCampo filtro, bool maiusculas, int maximo) {
    // New rules replace the box's old ones whole.
    delete dynamic_cast<const TValidadorCampo*>(caixa->validator());
    caixa->setValidator(new TValidadorCampo(caixa, filtro, maiusculas, maximo));
}

void AoMudarTexto(QLineEdit* caixa, QObject* contexto, std::function<void()> passo) {
    // Qt reports a change whenever an edit ran, also when the filter took back all it added.
    auto anterior = std::make_shared<QString>(caixa->text());
    QObject::connect(caixa, &QLineEdit::textChanged, contexto, [anterior, passo](const QString& texto) {
        if (texto == *anterior) {
            return;
        }
        *anterior = texto;
        passo();
    });
}

QString MensagemCaractereRecusado(char32_t caractere) {
    return QString("O caractere \"%1\" não é aceito:\no programa grava só os caracteres do padrão Windows-1252 "
                   "(letras acentuadas do português incluídas).")
        .arg(QString::fromUcs4(&caractere, 1));
}

void MostrarCaractereRecusado(QWidget* caixa, char32_t caractere) {
    const QPoint ponto = caixa->mapToGlobal(QPoint(0, caixa->height()));
    QToolTip::showText(ponto, MensagemCaractereRecusado(caractere), caixa);
    // Qt puts a tip that does not fit right of its point on the point's left, as far as the
    // screen's edge: the message belongs under the box it speaks of.
    const QScreen* tela = caixa->screen();
    for (QWidget* dica : QApplication::topLevelWidgets()) {
        if (tela && dica->inherits("QTipLabel") && dica->isVisible()) {
            const QRect area = tela->geometry();
            const int x = std::max(area.left(), std::min(ponto.x(), area.right() + 1 - dica->width()));
            dica->move(x, ponto.y() + 2);
        }
    }
}

QLineEdit* CriarCaixaTexto(QWidget* pai, const char* nome, const QRect& lugar, TFiltroCampo filtro, bool maiusculas,
                           int maximo) {
    auto* caixa = new QLineEdit(pai);
    caixa->setObjectName(nome);
    caixa->setGeometry(lugar);
    AplicarFiltro(caixa, filtro, maiusculas, maximo);
    return caixa;
}

QLabel* CriarRotulo(const QString& texto, QWidget* pai, const char* nome, const QRect& lugar) {
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(nome);
    rotulo->setGeometry(lugar);
    return rotulo;
}

QLineEdit* CriarTextoEstatico(QWidget* pai, const char* nome, const QRect& lugar) {
    auto* texto = new QLineEdit(pai);
    texto->setObjectName(nome);
    texto->setGeometry(lugar);
    texto->setReadOnly(true);
    texto->setFocusPolicy(Qt::ClickFocus);
    // A text longer than the box shows its beginning, not its end: setText puts the cursor at
    // the end, even when the text stays the same. The user who clicked into it moves freely.
    QObject::connect(texto, &QLineEdit::cursorPositionChanged, texto, [texto] {
        if (!texto->hasFocus()) {
            texto->setCursorPosition(0);
        }
    });
    QPalette cores = texto->palette();
    cores.setColor(QPalette::Base, QColor(224, 224, 224));
    texto->setPalette(cores);
    return texto;
}

QPushButton* CriarBotaoTexto(const QString& texto, QWidget* pai, const char* nome, const QRect& lugar) {
    auto* botao = new QPushButton(texto, pai);
    botao->setObjectName(nome);
    botao->setGeometry(lugar);
    botao->setAutoDefault(false);
    return botao;
}

QToolButton* CriarBotaoPesquisa(QWidget* pai, const char* nome, const QRect& lugar, const QString& dica) {
    auto* botao = new QToolButton(pai);
    botao->setObjectName(nome);
    botao->setGeometry(lugar);
    botao->setAutoRaise(true);
    botao->setCursor(Qt::PointingHandCursor);
    botao->setIcon(QIcon(FiguraArte("binoculos.jpg")));
    botao->setIconSize({16, 15});
    if (!dica.isEmpty()) {
        botao->setToolTip(dica);
    }
    return botao;
}

void PrepararListaRelatorio(QTreeView* lista, const QStringList& titulos, std::initializer_list<int> larguras) {
    lista->setRootIsDecorated(false);
    lista->setItemsExpandable(false);
    lista->setUniformRowHeights(true);
    lista->setAllColumnsShowFocus(true);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setItemDelegate(new TDelegadoGrade(lista));
    lista->header()->setStretchLastSection(false);
    lista->header()->setSectionsMovable(false);
    lista->installEventFilter(new TTecladoLista(lista));
    if (auto* arvore = qobject_cast<QTreeWidget*>(lista); arvore && !titulos.isEmpty()) {
        arvore->setHeaderLabels(titulos);
    }
    int coluna = 0;
    for (int largura : larguras) {
        lista->setColumnWidth(coluna, largura);
        lista->setColumnHidden(coluna, largura == 0);
        ++coluna;
    }
}

void DefinirOrdemTab(std::initializer_list<QWidget*> controles) {
    QWidget* anterior = nullptr;
    for (QWidget* controle : controles) {
        if (anterior) {
            QWidget::setTabOrder(anterior, controle);
        }
        anterior = controle;
    }
}

int CaracteresMemo(const QString& texto) {
    int quantidade = 0;
    for (const QChar c : texto) {
        quantidade += (c == u'\n' || c == QChar::ParagraphSeparator) ? 2 : 1;
    }
    return quantidade;
}

TMemoLimitado::TMemoLimitado(QWidget* pai, const char* nome, int limite) : QPlainTextEdit(pai), limite_(limite) {
    setObjectName(nome);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

std::string TMemoLimitado::Texto() const {
    return toPlainText().replace(u'\n', QStringLiteral("\r\n")).toStdString();
}

void TMemoLimitado::DefinirTexto(const std::string& texto) {
    setPlainText(
        QString::fromStdString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
}

void TMemoLimitado::keyPressEvent(QKeyEvent* evento) {
    // Enter gives a plain line break whatever the modifiers (never a soft line separator).
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        Inserir(QStringLiteral("\n"));
        evento->accept();
        return;
    }
    const QString texto = evento->text();
    const bool imprimivel =
        !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isPrint() || c == u'\t'; });
    if (TeclaDeAtalho(*evento)) {
        evento->accept();
        return;
    }
    // Ctrl with a key is a shortcut.
    const Qt::KeyboardModifiers teclas = evento->modifiers();
    const bool atalho = (teclas & Qt::ControlModifier) && !(teclas & Qt::AltModifier);
    if (imprimivel && !atalho) {
        Inserir(texto);
        evento->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(evento);
}

void TMemoLimitado::insertFromMimeData(const QMimeData* origem) {
    if (origem && origem->hasText()) {
        Inserir(origem->text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
    }
}

void TMemoLimitado::inputMethodEvent(QInputMethodEvent* evento) {
    if (evento->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(evento);
        return;
    }
    Inserir(evento->commitString());
    evento->accept();
}

void TMemoLimitado::Inserir(QString texto) {
    if (isReadOnly()) {
        return;
    }
    QTextCursor cursor = textCursor();
    int espaco = limite_ - CaracteresMemo(toPlainText()) + CaracteresMemo(cursor.selectedText());
    QString aceito;
    for (int i = 0; i < texto.size(); i += CaractereEm(texto, i).tamanho) {
        const char32_t c = CaractereEm(texto, i).codigo;
        if (CodigoCp1252(c) < 0) {
            MostrarCaractereRecusado(this, c);
            continue;
        }
        const int custo = c == U'\n' ? 2 : 1;
        if (custo > espaco) {
            break;
        }
        espaco -= custo;
        aceito.append(QChar(char16_t(c)));
    }
    if (aceito.isEmpty()) {
        return;
    }
    cursor.insertText(aceito);
    setTextCursor(cursor);
    ensureCursorVisible();
}
