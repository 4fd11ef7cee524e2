/*
 * Sends every message box and the folder chooser through one installed ICaixasMensagem, kept in a
 * pointer that DefinirCaixasMensagem sets. Each free function picks a TipoCaixa and returns the
 * code of the pressed button. Calling any of them before an implementation is installed throws
 * ErroGeral.
 */
#include "comum/CaixasMensagem.h"

#include "comum/Erros.h"

#include <filesystem>

namespace {
// Not owned: the installed object must outlive its use, or be replaced by another or by nullptr
// first.
ICaixasMensagem* g_caixas = nullptr;

ICaixasMensagem& Caixas() {
    if (!g_caixas) {
        throw ErroGeral("Nenhuma implementação de caixas de mensagem foi instalada.");
    }
    return *g_caixas;
}
} // namespace

void DefinirCaixasMensagem(ICaixasMensagem* caixas) {
    g_caixas = caixas;
}
ICaixasMensagem* CaixasMensagemAtual() {
    return g_caixas;
}

int CaixaPergunta(const std::string& titulo, const std::string& texto) {
    return Caixas().Mostrar(TipoCaixa::Pergunta, titulo, texto);
}
int CaixaInformacao(const std::string& titulo, const std::string& texto) {
    return Caixas().Mostrar(TipoCaixa::Informacao, titulo, texto);
}
int CaixaConfirmacao(const std::string& titulo, const std::string& texto) {
    return Caixas().Mostrar(TipoCaixa::Confirmacao, titulo, texto);
}
int CaixaAviso(const std::string& titulo, const std::string& texto) {
    return Caixas().Mostrar(TipoCaixa::Aviso, titulo, texto);
}
int CaixaErro(const std::string& titulo, const std::string& texto) {
    return Caixas().Mostrar(TipoCaixa::Erro, titulo, texto);
}
int CaixaErroOperacao(const std::string& mensagem) {
    return CaixaErro("Erro", "Houve um erro ao executar esta operação! \n\n[" + mensagem + "]");
}
int CaixaErroGravacao(const std::exception& erro) {
    // Only ErroConcorrencia and classes derived from it become a warning box with the message
    // unchanged; every other exception becomes the error box with its text in brackets.
    if (dynamic_cast<const ErroConcorrencia*>(&erro)) {
        return CaixaAviso("Aviso", erro.what());
    }
    return CaixaErroOperacao(erro.what());
}
int MensagemSimples(const std::string& texto) {
    return Caixas().Mostrar(TipoCaixa::Simples, "", texto);
}

bool EscolherPasta(const std::string& titulo, const std::string& raiz, std::string& pasta) {
    std::error_code erro;
    // The error_code overload makes a path that cannot be inspected count as no folder instead of
    // throwing.
    if (!pasta.empty() && !std::filesystem::is_directory(pasta, erro)) {
        pasta.clear();
    }
    return Caixas().EscolherPasta(titulo, raiz, pasta);
}
