#include "ui/UAplicacao.h"

#include "comum/CaixasMensagem.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtGlobal>

#include <clocale>
#include <exception>

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {
    // Qt has just taken the user's locale for the C library too: under Brazilian settings its
    // strtod would read "1.5" as 1 and printf write "1,5", in statements and files whose numbers
    // have a decimal point. Texts shown to the user keep their own Brazilian formats.
    std::setlocale(LC_NUMERIC, "C");
    // The name only: a display name would be appended to every window's and message box's
    // title (" — KORVEX"), and each window gives its own title in full.
    setApplicationName("KORVEX");
    // The platform's own dialogs (file and folder choosers) speak Portuguese too.
    if (traducaoQt_.load("qtbase_pt_BR", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(&traducaoQt_);
    }
}

bool TAplicacao::notify(QObject* destino, QEvent* evento) {
    if (evento->type() == QEvent::Hide && !evento->spontaneous() && destino->isWidgetType()) {
        DevolverTeclado(static_cast<QWidget*>(destino));
    }
    try {
        return QApplication::notify(destino, evento);
    } catch (const std::exception& erro) {
        MostrarErro(erro.what());
    } catch (...) {
        MostrarErro("Ocorreu um erro inesperado durante a operação.");
    }
    return false;
}

void TAplicacao::DevolverTeclado(QWidget* janela) {
    const Qt::WindowType tipo = janela->windowType();
    if (!janela->isWindow() || (tipo != Qt::Dialog && tipo != Qt::Window)) {
        return;
    }
    QPointer<QWidget> dono = janela->parentWidget() ? janela->parentWidget()->window() : nullptr;
    // After the hide has run its course: the window manager, where there is one, has chosen.
    QTimer::singleShot(0, this, [dono] {
        if (const QWidget* ativa = activeWindow(); ativa && ativa->isVisible()) {
            return;
        }
        QWidget* alvo = activeModalWidget() ? activeModalWidget() : dono.data();
        if (alvo && alvo->isVisible()) {
            alvo->activateWindow();
        }
    });
}

void TAplicacao::MostrarErro(const std::string& mensagem) {
    // The report itself must not throw back into the event loop.
    try {
        if (CaixasMensagemAtual()) {
            CaixaErro("Erro", mensagem);
        } else {
            QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), QString::fromStdString(mensagem));
        }
    } catch (const std::exception& erro) {
        qCritical("%s (%s)", mensagem.c_str(), erro.what());
    } catch (...) {
        qCritical("%s", mensagem.c_str());
    }
}
