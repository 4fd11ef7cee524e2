#pragma once
// For window tests: a window's control by its component name, the frame's buttons, the
// items of a drop-down list, and a user's edit of a box.

#include "ui/UControles.h"
#include "ui/UModelPrincipal.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

// The control of that name and class; a missing control ends the test program, naming it.
template <typename T = QWidget> T* Controle(QWidget* janela, const char* nome) {
    T* controle = janela->findChild<T*>(nome);
    if (!controle) {
        qFatal("controle %s não encontrado", nome);
    }
    return controle;
}

// Clicks frame button N (0 to 9) of the window.
inline void ClicarBotao(QWidget* janela, int n) {
    QTest::mouseClick(Controle(janela, qPrintable(QStringLiteral("botao%1").arg(n))), Qt::LeftButton);
}

// A user's edit of a box, from the end of its text: with a null `colado` the letter x typed,
// else `colado` pasted by Ctrl+V; over the whole text when it begins with "=" (which is not
// pasted).
inline void Editar(QLineEdit* caixa, const QString& colado) {
    caixa->setFocus();
    caixa->end(false);
    if (colado.isNull()) {
        QTest::keyClick(caixa, Qt::Key_X);
        return;
    }
    if (colado.startsWith('=')) {
        caixa->selectAll();
    }
    QApplication::clipboard()->setText(colado.startsWith('=') ? colado.mid(1) : colado);
    QTest::keyClick(caixa, Qt::Key_V, Qt::ControlModifier);
}

// The texts of the list's items, in order.
inline QStringList Itens(const QComboBox* lista) {
    QStringList itens;
    for (int i = 0; i < lista->count(); ++i) {
        itens << lista->itemText(i);
    }
    return itens;
}
