/*
 * Shows the file dialog with Qt's QFileDialog. Escolher builds one modal dialog from a
 * DialogoArquivo: its parent is the active modal widget or window, its filters come from
 * LerFiltro, its default suffix from extensaoPadrao, changed when the user picks another filter,
 * and its starting folder from the given path. EscolherArquivo and EscolherArquivos differ only in
 * the file mode they ask for and how many chosen paths they copy back; a save dialog ignores that
 * mode and accepts any name.
 */
#include "comum/EscolherArquivoQt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// "Arquivos de Produtos|*.txt" -> "Arquivos de Produtos (*.txt)".
QStringList FiltrosQt(const std::string& filtro) {
    QStringList filtros;
    for (const ParFiltro& par : LerFiltro(filtro)) {
        QStringList mascaras;
        for (const std::string& mascara : par.mascaras) {
            mascaras << QString::fromStdString(mascara);
        }
        // The masks are joined by spaces, the form Qt reads as several masks in one filter.
        filtros << QStringLiteral("%1 (%2)").arg(QString::fromStdString(par.descricao), mascaras.join(' '));
    }
    return filtros;
}

// "*.txt", ".txt" and "txt" all mean the suffix "txt".
QString Sufixo(const std::string& extensao) {
    QString sufixo = QString::fromStdString(extensao);
    // Strips leading '*' and '.' one at a time: "*.txt" gives "txt", and "*.*" gives "*".
    while (sufixo.startsWith('*') || sufixo.startsWith('.')) {
        sufixo.remove(0, 1);
    }
    return sufixo;
}

QWidget* JanelaDona() {
    // A modal dialog already open takes precedence, so the new dialog stays above it; the result
    // is null when no window is active.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return QApplication::activeWindow();
}

// The files the user chose in the dialog (none when cancelled).
QStringList Escolher(const DialogoArquivo& dialogo, const std::string& caminho, QFileDialog::FileMode modo) {
    QFileDialog janela(JanelaDona(), QString::fromStdString(dialogo.titulo));
    janela.setObjectName(QString::fromStdString(dialogo.nome));
    janela.setAcceptMode(dialogo.salvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save dialog must accept names that do not exist yet, so it takes AnyFile whatever mode was
    // asked for.
    janela.setFileMode(dialogo.salvar ? QFileDialog::AnyFile : modo);
    const QStringList filtros = FiltrosQt(dialogo.filtro);
    janela.setNameFilters(filtros);
    janela.setDefaultSuffix(Sufixo(dialogo.extensaoPadrao));
    // A name typed without an extension takes that of the type of file chosen in the dialog.
    QObject::connect(&janela, &QFileDialog::filterSelected, &janela,
                     [&janela, filtros, pares = LerFiltro(dialogo.filtro)](const QString& filtro) {
                         // The index matches because filtros and pares both come from LerFiltro in
                         // the same order, one entry per pair. Only the first mask counts, and a
                         // suffix still holding '*', as "*.*" gives, keeps the previous default.
                         const qsizetype k = filtros.indexOf(filtro);
                         const QString sufixo = k >= 0 ? Sufixo(pares[k].mascaras.front()) : QString();
                         if (!sufixo.isEmpty() && !sufixo.contains('*')) {
                             janela.setDefaultSuffix(sufixo);
                         }
                     });

    // An existing folder opens at itself. A path whose folder exists opens there with its name
    // preselected. Anything else, the empty path included, opens in the home folder.
    const QFileInfo inicio(QString::fromStdString(caminho));
    if (!caminho.empty() && inicio.isDir()) {
        janela.setDirectory(inicio.absoluteFilePath());
    } else if (!caminho.empty() && inicio.absoluteDir().exists()) {
        janela.setDirectory(inicio.absolutePath());
        janela.selectFile(inicio.fileName());
    } else {
        janela.setDirectory(QDir::homePath());
    }
    // An empty list means the dialog was cancelled.
    return janela.exec() == QDialog::Accepted ? janela.selectedFiles() : QStringList();
}

} // namespace

bool EscolhaArquivoQt::EscolherArquivo(const DialogoArquivo& dialogo, std::string& caminho) {
    const QStringList escolhidos = Escolher(dialogo, caminho, QFileDialog::ExistingFile);
    if (escolhidos.isEmpty()) {
        return false;
    }
    // cleanPath removes doubled separators and "." and ".." parts.
    caminho = QDir::cleanPath(escolhidos.first()).toStdString();
    return true;
}

bool EscolhaArquivoQt::EscolherArquivos(const DialogoArquivo& dialogo, std::string& caminho,
                                        std::vector<std::string>& arquivos) {
    const QStringList escolhidos = Escolher(dialogo, caminho, QFileDialog::ExistingFiles);
    if (escolhidos.isEmpty()) {
        return false;
    }
    // arquivos is replaced only on confirmation; on cancel it and caminho are left as they were.
    arquivos.clear();
    for (const QString& escolhido : escolhidos) {
        arquivos.push_back(QDir::cleanPath(escolhido).toStdString());
    }
    caminho = arquivos.front();
    return true;
}
