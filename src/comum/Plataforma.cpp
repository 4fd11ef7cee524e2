/*
 * Maps the program's fixed Windows locations onto a root folder on this machine. It also picks
 * where the listing database lives, forces written bytes to disk, and switches the thread's
 * numeric locale to "C" while a TNumerosComPonto lives. Every path helper builds on RaizKorvex, so
 * one environment variable moves them all.
 */
#include "comum/Plataforma.h"

#include <csignal>

#include <cstdlib>
#include <fstream>

#ifdef _WIN32
#include <io.h>
#include <locale.h>
#else
#include <locale.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

fs::path RaizKorvex() {
    // Empty variables count as unset; with neither KORVEX_RAIZ nor HOME set, the current folder
    // becomes the root.
    if (const char* raiz = std::getenv("KORVEX_RAIZ"); raiz && *raiz) {
        return fs::path(raiz);
    }
    if (const char* casa = std::getenv("HOME"); casa && *casa) {
        return fs::path(casa);
    }
    return fs::current_path();
}

fs::path CaminhoBancoListagem() {
    return RaizKorvex() / "VELTRAN" / "KORVEX" / "TABELA" / "KORVEX.db";
}

fs::path ArquivoConfiguracaoBanco() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        return fs::path(xdg) / "korvex" / "banco.conf";
    }
    const char* casa = std::getenv("HOME");
    // Without HOME the path is relative, .config/korvex/banco.conf under the current folder.
    return fs::path(casa ? casa : "") / ".config" / "korvex" / "banco.conf";
}

std::string LocalBancoListagem() {
    // Spaces, tabs and CR are trimmed at both ends, so a line ending in CR LF reads like one
    // ending in LF; an all-blank text becomes empty.
    const auto aparar = [](std::string t) {
        const size_t a = t.find_first_not_of(" \t\r");
        return a == std::string::npos ? std::string() : t.substr(a, t.find_last_not_of(" \t\r") - a + 1);
    };
    if (const char* banco = std::getenv("KORVEX_BANCO"); banco && !aparar(banco).empty()) {
        return aparar(banco);
    }
    // A missing or unreadable settings file gives no lines and falls through to the listing file
    // path.
    std::ifstream arquivo(ArquivoConfiguracaoBanco());
    for (std::string linha; std::getline(arquivo, linha);) {
        linha = aparar(linha);
        if (!linha.empty() && linha[0] != '#') {
            return linha;
        }
    }
    return CaminhoBancoListagem().string();
}

fs::path CaminhoArquivoReferencia() {
    return RaizKorvex() / "VELTRAN" / "TABELA" / "DRQ_VELTRAN.MDB";
}

std::string PastaTemporaria() {
    return (RaizKorvex() / "VELTRAN" / "KORVEX" / "TEMP").string() + "/";
}

bool GravarNoDisco(std::FILE* arquivo) {
#ifdef _WIN32
    return _commit(_fileno(arquivo)) == 0;
#else
    return fsync(fileno(arquivo)) == 0;
#endif
}

#ifdef _WIN32
struct TNumerosComPonto::Estado {
    int modo;           // the thread's locale mode before
    std::string numero; // its numbers' locale before
};

TNumerosComPonto::TNumerosComPonto()
    : estado_(new Estado{_configthreadlocale(_ENABLE_PER_THREAD_LOCALE), setlocale(LC_NUMERIC, nullptr)}) {
    setlocale(LC_NUMERIC, "C");
}

TNumerosComPonto::~TNumerosComPonto() {
    // Restored in reverse order: the numeric locale while still per-thread, then the earlier mode.
    setlocale(LC_NUMERIC, estado_->numero.c_str());
    _configthreadlocale(estado_->modo);
}
#else
struct TNumerosComPonto::Estado {
    locale_t local = nullptr;    // the thread's locale while the object lives
    locale_t anterior = nullptr; // the one it had before
};

TNumerosComPonto::TNumerosComPonto() : estado_(new Estado) {
    // The thread's locale as it is, with only the numbers taken from "C".
    if (locale_t base = duplocale(uselocale(nullptr))) {
        // If any step fails, local stays null, the thread's locale is left untouched and the
        // destructor does nothing.
        if ((estado_->local = newlocale(LC_NUMERIC_MASK, "C", base))) {
            estado_->anterior = uselocale(estado_->local);
        } else {
            freelocale(base);
        }
    }
}

TNumerosComPonto::~TNumerosComPonto() {
    if (estado_->local) {
        // The previous locale is put back before local is freed, since a locale still in use by
        // the thread must not be freed.
        uselocale(estado_->anterior);
        freelocale(estado_->local);
    }
}
#endif

void IgnorarSinalTamanhoArquivo() {
    std::signal(SIGXFSZ, SIG_IGN);
}
