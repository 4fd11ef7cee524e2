/*
 * Readiness is judged the same way before and after compiling: the locale has to open with
 * newlocale and report a comma as its radix character. The lambda's result is kept in a
 * function-local static, so localedef runs at most once per process.
 */
#include "apoio/LocaleBrasileiro.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <langinfo.h>
#include <locale.h>
#include <string>

namespace {

bool LocaleComVirgula() {
    locale_t local = newlocale(LC_ALL_MASK, kLocaleBrasileiro, nullptr);
    if (!local) {
        return false;
    }
    const bool virgula = std::string(nl_langinfo_l(RADIXCHAR, local)) == ",";
    freelocale(local);
    return virgula;
}

// The compiled locale's folder, removed when the process ends.
struct PastaLocale {
    std::filesystem::path caminho;
    ~PastaLocale() {
        std::error_code erro;
        std::filesystem::remove_all(caminho, erro);
    }
};

} // namespace

bool PrepararLocaleBrasileiro() {
    static const bool pronto = [] {
        if (LocaleComVirgula()) {
            return true;
        }
        // Static, so the folder outlives the lambda and is removed only at process exit, after the
        // tests that load the locale from it.
        static PastaLocale pasta;
        std::string modelo = (std::filesystem::temp_directory_path() / "korvex-locale-XXXXXX").string();
        if (!mkdtemp(modelo.data())) {
            return false;
        }
        pasta.caminho = modelo;
        const std::string comando =
            "localedef -c -i pt_BR -f UTF-8 '" + modelo + "/" + kLocaleBrasileiro + "' >/dev/null 2>&1";
        [[maybe_unused]] const int resultado = std::system(comando.c_str()); // warnings give 1; the test below decides
        // Set after localedef so the second check, and the programs started later, look up locales
        // in the new folder.
        setenv("LOCPATH", modelo.c_str(), 1);
        return LocaleComVirgula();
    }();
    return pronto;
}
