#pragma once
// TArquivoParcial: a file that the program writes and that takes its final name only when it
// is complete. Until Concluir it is written under "<caminho>.parcial-XXXXXX" in the same folder
// (a new file of a name of its own, for its owner only: ArquivosPrivados.h), so a file under its
// final name is always whole: a run that fails, or a machine that stops, leaves nothing behind
// that a user might take for a finished file (and upload or hand on).

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class TArquivoParcial {
public:
    TArquivoParcial() = default;
    // A file still open is discarded.
    ~TArquivoParcial();
    TArquivoParcial(const TArquivoParcial&) = delete;
    TArquivoParcial& operator=(const TArquivoParcial&) = delete;

    // Creates "<caminho>.parcial-XXXXXX", empty (a file being written is discarded first); a file
    // named `caminho` that is already there stays until the new one is complete. Throws
    // ErroEntradaSaida naming `caminho` and the cause when it cannot be created.
    void Abrir(const std::string& caminho);
    bool Aberto() const { return arquivo_ != nullptr; }
    // The final name given to Abrir.
    const std::string& Caminho() const { return caminho_; }

    // Appends the bytes, through a 1 MiB buffer. Throws ErroEntradaSaida naming the file and
    // the cause (a full disk, a file too large) after removing it; the file must be open.
    void Gravar(std::string_view bytes);
    // Flushes the file onto the disk, closes it and gives it its final name, replacing any file
    // of that name in one step; nothing happens when none is open. Throws ErroEntradaSaida when
    // the last bytes cannot be written, after removing the file.
    void Concluir();
    // Closes and removes the file being written; a file under the final name stays as it was.
    void Descartar() noexcept;

private:
    [[noreturn]] void Falhar(int erro);

    std::FILE* arquivo_ = nullptr;
    std::string caminho_;
    std::string parcial_;
    std::unique_ptr<char[]> buffer_;
};
