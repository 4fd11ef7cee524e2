/*
 * Builds and shows the dialog that asks for the server's user and password. The constructor lays
 * out a label naming the server, with a generic sentence when the name is empty, a prefilled user
 * box, a hidden password box, and Connect and Cancel buttons tied to accept and reject.
 * PedirSenhaServidor runs the dialog modally over the active window. Only when the user accepts
 * does it write the trimmed user and the password, as typed, into its output arguments; on cancel
 * or close both stay as they were.
 */
#include "ui/USenhaServidor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFSenhaServidor::TFSenhaServidor(const QString& servidor, const QString& usuario, QWidget* pai) : QDialog(pai) {
    setObjectName("FSenhaServidor");
    setWindowTitle("Conexão com o servidor");
    setWindowModality(Qt::ApplicationModal);

    auto* texto = new QLabel(servidor.isEmpty() ? QString("O servidor do banco de dados pede usuário e senha.")
                                                : "O servidor " + servidor + " pede usuário e senha.",
                             this);
    texto->setObjectName("lblServidor");
    // Plain text, so a server name holding markup characters is shown exactly as given.
    texto->setTextFormat(Qt::PlainText);

    usuario_ = new QLineEdit(usuario, this);
    usuario_->setObjectName("edtUsuario");
    senha_ = new QLineEdit(this);
    senha_->setObjectName("edtSenha");
    senha_->setEchoMode(QLineEdit::Password);
    // No input method and no copy from the box: the typed password leaves only towards the server.
    senha_->setAttribute(Qt::WA_InputMethodEnabled, false);
    senha_->setContextMenuPolicy(Qt::NoContextMenu);

    auto* campos = new QFormLayout;
    campos->addRow("&Usuário:", usuario_);
    campos->addRow("&Senha:", senha_);

    auto* botoes = new QDialogButtonBox(this);
    QPushButton* conectar = botoes->addButton("&Conectar", QDialogButtonBox::AcceptRole);
    conectar->setObjectName("btnConectar");
    // As the default button, Connect is what Enter in either box presses.
    conectar->setDefault(true);
    QPushButton* cancelar = botoes->addButton("Ca&ncelar", QDialogButtonBox::RejectRole);
    cancelar->setObjectName("btnCancelar");
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texto);
    layout->addLayout(campos);
    layout->addWidget(botoes);
    setMinimumWidth(360);

    // The user is usually the one of the setting: the cursor waits in the password.
    (usuario.isEmpty() ? usuario_ : senha_)->setFocus();
}

QString TFSenhaServidor::Usuario() const {
    // Spaces around the user are dropped; the password below is returned untouched, since its
    // spaces are part of it.
    return usuario_->text().trimmed();
}

QString TFSenhaServidor::Senha() const {
    return senha_->text();
}

bool PedirSenhaServidor(const std::string& servidor, std::string& usuario, std::string& senha) {
    // The active window may be null, in which case the dialog has no parent and still blocks the
    // whole application.
    TFSenhaServidor janela(QString::fromStdString(servidor), QString::fromStdString(usuario),
                           QApplication::activeWindow());
    // Cancel, the close box and Escape all end in Rejected, leaving usuario and senha unchanged.
    if (janela.exec() != QDialog::Accepted) {
        return false;
    }
    usuario = janela.Usuario().toStdString();
    senha = janela.Senha().toStdString();
    return true;
}
