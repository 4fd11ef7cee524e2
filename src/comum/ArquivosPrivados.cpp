/*
 * Creates files and folders that only their owner can use, copies a file into such a file, and
 * removes temporaries left behind. CriarArquivoExclusivo is the core: it makes a file under a name
 * no one can foresee, sets mode 0600 and takes an exclusive flock on it. CopiarArquivoPrivado
 * writes into that file and returns the same locked descriptor. RemoverTemporariosAntigos deletes
 * a matching file only when it can take that lock, so a caller must keep the descriptor open for
 * as long as the file is in use.
 */
#include "comum/ArquivosPrivados.h"

#include "comum/Erros.h"
#include "comum/Falhas.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Applied again after creation through fchmod or chmod, because the mode given at creation passes
// through the umask.
constexpr mode_t kModoArquivo = 0600;
constexpr mode_t kModoPasta = 0700;

} // namespace

// The template is built in a vector because mkostemp rewrites the six trailing X in place and
// needs a writable, NUL-terminated buffer: with base "/dados/lista.txt.parcial-" the file gets
// that text plus six generated characters.
int CriarArquivoExclusivo(const std::string& base, std::string& nome) {
    std::vector<char> modelo(base.begin(), base.end());
    for (char c : std::string_view("XXXXXX")) {
        modelo.push_back(c);
    }
    modelo.push_back('\0');
    // O_CREAT | O_EXCL: a name where anything stands, a link included, is never used.
    const int descritor = mkostemp(modelo.data(), O_CLOEXEC);
    if (descritor < 0) {
        return -1;
    }
    // Whatever the umask left of its mode; and in use until closed.
    if (fchmod(descritor, kModoArquivo) != 0 || flock(descritor, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved first because unlink and close may overwrite it, and the caller reads
        // errno after -1; the half-made file is removed so a failure leaves nothing on disk.
        const int erro = errno;
        unlink(modelo.data());
        close(descritor);
        errno = erro;
        return -1;
    }
    // nome is written only on success, so on failure the caller's previous value stays as it was.
    nome = modelo.data();
    return descritor;
}

bool CriarArquivoPrivado(const std::string& caminho) {
    // O_EXCL with O_NOFOLLOW makes the call fail when anything, a link included, already stands at
    // caminho, so false also means the name was taken.
    const int descritor = open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kModoArquivo);
    if (descritor < 0) {
        return false;
    }
    fchmod(descritor, kModoArquivo);
    close(descritor);
    return true;
}

bool CriarPastas(const fs::path& pasta, std::error_code& erro) {
    erro.clear();
    // An empty path counts as done, which also ends the recursion for a relative path: "a/b"
    // climbs to "a" and then to "", which is taken as existing.
    if (pasta.empty() || fs::is_directory(pasta, erro)) {
        erro.clear();
        return true;
    }
    const fs::path acima = pasta.parent_path();
    // The check acima != pasta ends the recursion at the root, whose parent_path is itself ("/"
    // gives "/").
    if (acima != pasta && !CriarPastas(acima, erro)) {
        return false;
    }
    // On EEXIST, a folder at the name means another process created it meanwhile, which counts as
    // success; anything else at the name is reported as ENOTDIR.
    if (mkdir(pasta.c_str(), kModoPasta) == 0) {
        // The umask may have taken from the owner too.
        chmod(pasta.c_str(), kModoPasta);
    } else if (errno != EEXIST || !fs::is_directory(pasta, erro)) {
        erro = std::error_code(errno == EEXIST ? ENOTDIR : errno, std::system_category());
        return false;
    }
    erro.clear();
    return true;
}

void GarantirPastas(const fs::path& pasta) {
    std::error_code erro;
    if (!CriarPastas(pasta, erro)) {
        throw ErroEntradaSaida("Não foi possível criar a pasta " + pasta.string() + ": " +
                               DescreverErroSistema(erro.value()) + ".");
    }
}

int CopiarArquivoPrivado(const fs::path& origem, const std::string& base, std::string& nome, FalhaCopia& falha) {
    falha = {};
    const int entrada = open(origem.c_str(), O_RDONLY | O_CLOEXEC);
    if (entrada < 0) {
        falha = {errno, true};
        return -1;
    }
    const int saida = CriarArquivoExclusivo(base, nome);
    if (saida < 0) {
        falha = {errno, false};
        close(entrada);
        return -1;
    }
    // One 1 MiB buffer (1 << 20 bytes), reused for every read.
    std::vector<char> bloco(size_t{1} << 20);
    for (;;) {
        const ssize_t lidos = read(entrada, bloco.data(), bloco.size());
        if (lidos < 0) {
            // A read interrupted by a signal is retried rather than treated as a failure of the
            // origin.
            if (errno == EINTR) {
                continue;
            }
            falha = {errno, true};
            break;
        }
        if (lidos == 0) {
            // At the end of the origin, fsync forces the copy onto the disk before its descriptor
            // is returned; a failed fsync counts as a failure of the copy (naOrigem false).
            if (fsync(saida) != 0) {
                falha = {errno, false};
            }
            break;
        }
        // Repeats partial writes until the whole block is written, retrying EINTR, and stops as
        // soon as a failure is recorded.
        for (ssize_t feito = 0; feito < lidos && falha.erro == 0;) {
            const ssize_t escritos = write(saida, bloco.data() + feito, static_cast<size_t>(lidos - feito));
            if (escritos < 0 && errno != EINTR) {
                falha = {errno, false};
            } else if (escritos > 0) {
                feito += escritos;
            }
        }
        if (falha.erro != 0) {
            break;
        }
    }
    // The origin is closed on both paths. On failure the copy is removed by name before its
    // descriptor is closed, and nome is cleared so the caller keeps no name of a removed file.
    close(entrada);
    if (falha.erro != 0) {
        unlink(nome.c_str());
        close(saida);
        nome.clear();
        return -1;
    }
    return saida;
}

std::string LiteralRegex(const std::string& texto) {
    std::string saida;
    for (char c : texto) {
        // A backslash goes before each regex metacharacter: "a.b(1)" gives "a\.b\(1\)".
        if (std::string_view(R"(\^$.|?*+()[]{})").find(c) != std::string_view::npos) {
            saida += '\\';
        }
        saida += c;
    }
    return saida;
}

void RemoverTemporariosAntigos(const fs::path& pasta, const std::regex& padrao, std::time_t inicio) {
    std::error_code erro;
    // The error_code overloads keep the scan from throwing; an error opening the folder or
    // advancing ends it without a word.
    for (fs::directory_iterator it(pasta, erro), fim; !erro && it != fim; it.increment(erro)) {
        const fs::path caminho = it->path();
        if (!std::regex_match(caminho.filename().string(), padrao)) {
            continue;
        }
        struct stat estado {};
        // lstat does not follow links, so a link with a matching name is skipped. Files of other
        // users and files changed at or after inicio, which a run now going may be writing, also
        // stay.
        if (lstat(caminho.c_str(), &estado) != 0 || !S_ISREG(estado.st_mode) || estado.st_uid != geteuid() ||
            estado.st_mtime >= inicio) {
            continue;
        }
        // O_NOFOLLOW refuses a link put in place of the file between lstat and open.
        const int descritor = open(caminho.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (descritor < 0) {
            continue;
        }
        // A run still writing it holds its lock.
        if (flock(descritor, LOCK_EX | LOCK_NB) == 0) {
            // The lock was granted, so no descriptor from CriarArquivoExclusivo holds the file;
            // the close below releases it after the unlink.
            unlink(caminho.c_str());
        }
        close(descritor);
    }
}
