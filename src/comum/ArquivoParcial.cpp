#include "comum/ArquivoParcial.h"

#include "comum/ArquivosPrivados.h"
#include "comum/Falhas.h"
#include "comum/Plataforma.h"

#include <cerrno>
#include <filesystem>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// A large buffer lets long lines (an input line of the export file has 4 KB) reach the disk in
// few system calls.
constexpr size_t kTamanhoBuffer = size_t{1} << 20;

} // namespace

TArquivoParcial::~TArquivoParcial() {
    Descartar();
}

void TArquivoParcial::Abrir(const std::string& caminho) {
    Descartar();
    caminho_ = caminho;
    std::string parcial;
    const int descritor = CriarArquivoExclusivo(caminho + ".parcial-", parcial);
    if (descritor < 0) {
        FalhaArquivo("criar", caminho, errno);
    }
    std::FILE* arquivo = fdopen(descritor, "wb");
    if (!arquivo) {
        const int erro = errno;
        close(descritor);
        fs::remove(parcial);
        FalhaArquivo("criar", caminho, erro);
    }
    if (!buffer_) {
        buffer_ = std::make_unique<char[]>(kTamanhoBuffer);
    }
    std::setvbuf(arquivo, buffer_.get(), _IOFBF, kTamanhoBuffer);
    arquivo_ = arquivo;
    parcial_ = parcial;
}

void TArquivoParcial::Gravar(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), arquivo_) != bytes.size()) {
        Falhar(errno);
    }
}

void TArquivoParcial::Concluir() {
    if (!arquivo_) {
        return;
    }
    std::FILE* arquivo = std::exchange(arquivo_, nullptr);
    int erro = 0;
    if (std::fflush(arquivo) != 0 || !GravarNoDisco(arquivo)) {
        erro = errno;
    }
    if (std::fclose(arquivo) != 0 && erro == 0) {
        erro = errno;
    }
    if (erro != 0) {
        Falhar(erro);
    }
    // The name itself is replaced, also when it is a link: what the link points to is not written.
    std::error_code falhaNome;
    fs::rename(parcial_, caminho_, falhaNome);
    if (falhaNome) {
        Falhar(falhaNome.value());
    }
    parcial_.clear();
}

void TArquivoParcial::Descartar() noexcept {
    if (arquivo_) {
        std::fclose(std::exchange(arquivo_, nullptr));
    }
    if (!parcial_.empty()) {
        std::error_code erro;
        fs::remove(std::exchange(parcial_, {}), erro);
    }
}

void TArquivoParcial::Falhar(int erro) {
    Descartar();
    FalhaArquivo("gravar", caminho_, erro);
}
