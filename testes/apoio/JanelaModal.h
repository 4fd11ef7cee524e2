#pragma once
// For window tests: acts on a window from a timer while the call that shows it runs (a modal
// window's exec()). A window that a test waits for and that never shows fails that test.

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace janela_modal {

// A window that a test waits for: the timer that looks for it, what it is, and the test.
struct Espera {
    QPointer<QTimer> timer;
    QString oQue;
    QString teste;
};

// The running test function and its data row.
inline QString TesteAtual() {
    const QString funcao = QString::fromLatin1(QTest::currentTestFunction());
    const char* linha = QTest::currentDataTag();
    return linha ? funcao + "(" + QString::fromUtf8(linha) + ")" : funcao;
}

// The waits whose window has not shown yet. One still here when the program ends makes the
// program fail, for a test class that does not check its waits at each test's end.
struct TEsperas {
    QList<Espera> esperas;
    ~TEsperas() {
        for (const Espera& espera : esperas) {
            std::fprintf(stderr, "FAIL!  : %s não apareceu durante o teste %s\n", qPrintable(espera.oQue),
                         qPrintable(espera.teste));
        }
        if (!esperas.isEmpty()) {
            std::_Exit(1);
        }
    }
};

inline QList<Espera>& Pendentes() {
    static TEsperas esperas;
    return esperas.esperas;
}

inline void Encerrar(QTimer* timer) {
    Pendentes().removeIf([timer](const Espera& espera) { return espera.timer == timer; });
    timer->stop();
    timer->deleteLater();
}

} // namespace janela_modal

// Runs `acao` on the window that `procurar` finds, as soon as it finds one. A window that does
// not show fails the test that waited for it, naming `oQue`: when `limiteMs` have passed (a
// loaded machine may be slow to show it), when that test ends (ConferirJanelasEsperadas, or
// else as soon as the next test runs), or at the latest when the test program ends.
inline void QuandoAparecer(std::function<QWidget*()> procurar, std::function<void(QWidget*)> acao, QString oQue,
                           int limiteMs = 20000) {
    auto* timer = new QTimer;
    const QString teste = janela_modal::TesteAtual();
    janela_modal::Pendentes() << janela_modal::Espera{timer, oQue, teste};
    auto relogio = std::make_shared<QElapsedTimer>();
    relogio->start();
    QObject::connect(timer, &QTimer::timeout, [timer, relogio, procurar, acao, oQue, teste, limiteMs]() {
        if (janela_modal::TesteAtual() != teste) {
            janela_modal::Encerrar(timer);
            QTest::qFail(qPrintable(oQue + " não apareceu durante o teste " + teste), __FILE__, __LINE__);
            return;
        }
        QWidget* janela = procurar();
        if (!janela && relogio->elapsed() < limiteMs) {
            return;
        }
        janela_modal::Encerrar(timer);
        if (!janela) {
            QTest::qFail(qPrintable(oQue + " não apareceu"), __FILE__, __LINE__);
            return;
        }
        acao(janela);
    });
    timer->start(10);
}

// Runs `acao` on the modal window as soon as one is open.
inline void QuandoModal(std::function<void(QWidget*)> acao) {
    QuandoAparecer([] { return QApplication::activeModalWidget(); }, std::move(acao), "a janela modal esperada");
}

// As QuandoModal, once the window is also the active one (so that focus moves, and leaving
// a box, happen as for a user), and closes the window afterwards if `acao` left it open, so
// that a check that failed inside `acao` never leaves the test waiting on the window.
inline void NaJanelaModal(std::function<void(QWidget*)> acao) {
    QuandoModal([acao](QWidget* janela) {
        if (!QTest::qWaitForWindowActive(janela)) {
            qWarning("a janela %s não ficou ativa", qPrintable(janela->objectName()));
        }
        acao(janela);
        if (janela->isVisible()) {
            janela->close();
        }
    });
}

// For a test's end (cleanup): a window still awaited never showed during the test, which
// then fails (unless it failed already); the wait is dropped, so that it cannot act on a
// window of the next test.
inline void ConferirJanelasEsperadas() {
    QStringList faltas;
    for (const janela_modal::Espera& espera : janela_modal::Pendentes()) {
        faltas << espera.oQue;
        delete espera.timer.data();
    }
    janela_modal::Pendentes().clear();
    if (!faltas.isEmpty() && !QTest::currentTestFailed()) {
        QTest::qFail(qPrintable(faltas.join(", ") + " não apareceu durante o teste"), __FILE__, __LINE__);
    }
}
