/*
 * Holds the installed file-dialog implementation, reads filter text into description and mask
 * pairs, and provides a scripted dialog for tests. EscolherArquivo and EscolherArquivos forward to
 * the implementation set by DefinirEscolhaArquivo and throw ErroGeral when none is set.
 * EscolhaArquivoRoteiro installs itself on construction, answers each dialog from a first-in,
 * first-out queue and records every request.
 */
#include "comum/EscolherArquivo.h"

#include "comum/Erros.h"

namespace {
IEscolhaArquivo* g_escolha = nullptr;

// Keeps empty pieces: "a||b" gives {"a","","b"}, "" gives {""}, and a trailing separator adds a
// final "".
std::vector<std::string> Separar(const std::string& texto, char separador) {
    std::vector<std::string> partes;
    size_t inicio = 0;
    for (;;) {
        const size_t fim = texto.find(separador, inicio);
        partes.push_back(texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
        if (fim == std::string::npos) {
            return partes;
        }
        inicio = fim + 1;
    }
}
} // namespace

void DefinirEscolhaArquivo(IEscolhaArquivo* escolha) {
    g_escolha = escolha;
}
IEscolhaArquivo* EscolhaArquivoAtual() {
    return g_escolha;
}

bool EscolherArquivo(const DialogoArquivo& dialogo, std::string& caminho) {
    if (!g_escolha) {
        throw ErroGeral("Nenhuma implementação da escolha de arquivos foi instalada.");
    }
    return g_escolha->EscolherArquivo(dialogo, caminho);
}

bool EscolherArquivos(const DialogoArquivo& dialogo, std::string& caminho, std::vector<std::string>& arquivos) {
    if (!g_escolha) {
        throw ErroGeral("Nenhuma implementação da escolha de arquivos foi instalada.");
    }
    return g_escolha->EscolherArquivos(dialogo, caminho, arquivos);
}

// The default multi-file dialog makes the one chosen file the only entry; on cancel, arquivos is
// left as it was.
bool IEscolhaArquivo::EscolherArquivos(const DialogoArquivo& dialogo, std::string& caminho,
                                       std::vector<std::string>& arquivos) {
    if (!EscolherArquivo(dialogo, caminho)) {
        return false;
    }
    arquivos = {caminho};
    return true;
}

std::vector<ParFiltro> LerFiltro(const std::string& filtro) {
    std::vector<ParFiltro> pares;
    // An empty filter gives no pairs rather than the single empty piece that Separar would return.
    if (filtro.empty()) {
        return pares;
    }
    const std::vector<std::string> partes = Separar(filtro, '|');
    for (size_t i = 0; i + 1 < partes.size(); i += 2) {
        ParFiltro par{partes[i], {}};
        for (const std::string& mascara : Separar(partes[i + 1], ';')) {
            if (!mascara.empty()) {
                par.mascaras.push_back(mascara);
            }
        }
        if (!par.mascaras.empty()) {
            pares.push_back(std::move(par));
        }
    }
    return pares;
}

EscolhaArquivoRoteiro::EscolhaArquivoRoteiro() : anterior_(EscolhaArquivoAtual()) {
    DefinirEscolhaArquivo(this);
}

EscolhaArquivoRoteiro::~EscolhaArquivoRoteiro() {
    // Restores the previous one only while still installed, so an implementation installed later
    // is not overwritten.
    if (EscolhaArquivoAtual() == this) {
        DefinirEscolhaArquivo(anterior_);
    }
}

void EscolhaArquivoRoteiro::ResponderArquivo(std::string caminho) {
    respostas_.push_back({std::move(caminho)});
}

void EscolhaArquivoRoteiro::ResponderArquivos(std::vector<std::string> caminhos) {
    respostas_.push_back(std::move(caminhos));
}

bool EscolhaArquivoRoteiro::EscolherArquivo(const DialogoArquivo& dialogo, std::string& caminho) {
    // Recorded before answering, with caminho as it was on entry, so cancelled dialogs are
    // recorded as well.
    pedidos_.push_back({dialogo, caminho});
    if (respostas_.empty()) {
        return false;
    }
    const std::vector<std::string> resposta = std::move(respostas_.front());
    respostas_.erase(respostas_.begin());
    // An empty answer, as ResponderArquivos({}), cancels the dialog and leaves caminho unchanged.
    if (resposta.empty()) {
        return false;
    }
    caminho = resposta.front();
    return true;
}

bool EscolhaArquivoRoteiro::EscolherArquivos(const DialogoArquivo& dialogo, std::string& caminho,
                                             std::vector<std::string>& arquivos) {
    pedidos_.push_back({dialogo, caminho});
    if (respostas_.empty()) {
        return false;
    }
    std::vector<std::string> resposta = std::move(respostas_.front());
    respostas_.erase(respostas_.begin());
    if (resposta.empty()) {
        return false;
    }
    arquivos = std::move(resposta);
    caminho = arquivos.front();
    return true;
}
