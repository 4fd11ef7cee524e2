#pragma once
// The dialog that asks for the user and password when the database server wants a password that
// the connection setting, ~/.pgpass and the service file did not give. The user comes filled in and
// may be changed; the password is typed hidden and only handed to the connection, never kept.

#include <QDialog>

#include <string>

class QLineEdit;

class TFSenhaServidor : public QDialog {
    Q_OBJECT
public:
    TFSenhaServidor(const QString& servidor, const QString& usuario, QWidget* pai = nullptr);

    QString Usuario() const;
    QString Senha() const;

private:
    QLineEdit* usuario_;
    QLineEdit* senha_;
};

// What the program answers the server with (the engine's password request): the dialog, modal.
// False when the user cancelled.
bool PedirSenhaServidor(const std::string& servidor, std::string& usuario, std::string& senha);
