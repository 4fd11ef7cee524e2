#include "envio/GeracaoLE.h"

#include "comum/ArquivosPrivados.h"
#include "comum/CaixasMensagem.h"
#include "comum/Erros.h"
#include "comum/Numeros.h"
#include "comum/RotinasUteis.h"
#include "dados/BancoDados.h"
#include "dados/FonteListagem.h"
#include "envio/HistoricoEnvio.h"
#include "envio/LexItemListagem.h"

#include <cstdio>
#include <filesystem>
#include <regex>

namespace {

// The codes of the ticked rows, in the list's order.
std::vector<int32_t> ProdutosMarcados(const std::vector<ItemListaEnvio>& lista) {
    std::vector<int32_t> codigos;
    for (const ItemListaEnvio& item : lista) {
        if (!item.marcado) {
            continue;
        }
        try {
            codigos.push_back(TextoParaInteiro(item.exp_codprod));
        } catch (const ErroConversao&) {
            throw ErroGeral("Código de produto inválido na lista de envio: \"" + item.exp_codprod + "\".");
        }
    }
    return codigos;
}

// The upload step, after the file is written: true when the file reached the server. A failure
// has shown its error box "Erro" with the failure's text. The outcome goes into the run's record.
bool EnviarArquivo(const std::string& caminho, const FuncaoRegistro& registrar, const OpcoesFTP& opcoes,
                   RegistroEnvio& registro) {
    const ResultadoFTP envio = EnviarFTP(caminho, registrar, opcoes);
    if (!envio.sucesso) {
        CaixaErro("Erro", envio.mensagem);
    }
    registro.falha = envio.mensagem;
    registro.resposta = envio.ultimaResposta;
    return envio.sucesso;
}

// Passes the listing on to the export file and counts what it wrote, for the run's record.
class TContagemListagem : public IEscritorListagem {
public:
    explicit TContagemListagem(IEscritorListagem& destino) : destino_(destino) {}
    void Iniciar(const CabecalhoListagem& cabecalho) override { destino_.Iniciar(cabecalho); }
    void GravarProduto(const ProdutoListagem& produto) override {
        destino_.GravarProduto(produto);
        ++produtos;
    }
    void GravarInsumo(const InsumoListagem& insumo) override {
        destino_.GravarInsumo(insumo);
        ++insumos;
    }
    void Terminar() override { destino_.Terminar(); }
    void Descartar() noexcept override { destino_.Descartar(); }

    int produtos = 0;
    int insumos = 0;

private:
    IEscritorListagem& destino_;
};

// The row of a run that failed before its file was complete. The failure that stopped the run is
// the one the user must see: when the database cannot take the row either, that one goes on alone.
void GravarRegistroFalha(TConexao& conexao, RegistroEnvio& registro) noexcept {
    try {
        GravarRegistroEnvio(conexao, registro);
    } catch (...) {
    }
}

} // namespace

std::string CarimboArquivoLE(const std::tm& momento) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%02d%s%04d%02d%02d%02d", momento.tm_mday,
                  MesAbreviado(momento.tm_mon + 1).c_str(), momento.tm_year + 1900, momento.tm_hour, momento.tm_min,
                  momento.tm_sec);
    return texto;
}

ResultadoEnvio GerarListagem(const ParametrosEnvio& parametros, const AcompanhamentoEnvio& acompanhamento) {
    if (parametros.pasta.empty() || !parametros.consulta || !parametros.consulta->Conexao()) {
        throw ErroGeral("O envio da listagem foi iniciado sem pasta de destino ou sem consulta ao banco.");
    }
    const auto registrar = [&](const std::string& linha) {
        if (acompanhamento.registrar) {
            acompanhamento.registrar(linha);
        }
    };
    registrar("Início do Envio da LE.");
    registrar("Exportando informações dos Produtos e Insumos.");
    PedidoListagem pedido;
    pedido.inscricao = parametros.inscricao;
    pedido.produtos = ProdutosMarcados(parametros.produtos);
    pedido.produtoConcluido = acompanhamento.avancarProgresso;
    if (acompanhamento.iniciarProgresso) {
        acompanhamento.iniciarProgresso(static_cast<int>(pedido.produtos->size()));
    }

    // The writing step: the listing source reads the ticked products, each with its inputs, into
    // the export file; then the upload step.
    const std::time_t agora = std::time(nullptr);
    const std::tm momento = *std::localtime(&agora);
    RegistroEnvio registro;
    registro.momento = MomentoRegistroEnvio(momento);
    registro.inscricao = parametros.inscricao;
    registro.arquivo = "LE" + parametros.inscricao + CarimboArquivoLE(momento) + ".TXT";
    registro.pasta = parametros.pasta;
    registro.somenteGerar = parametros.somenteGerar;
    const std::string caminho = parametros.pasta + registro.arquivo;
    TConexao& conexao = *parametros.consulta->Conexao();
    // What runs cut short left in the folder (the company's data in plain text) goes first.
    RemoverTemporariosAntigos(parametros.pasta,
                              std::regex(std::string(R"(LE\d{9}\d{2}[A-Z]{3}\d{10}\.TXT)") + kSufixoTemporario), agora);
    TEscritorArquivoLE arquivo(caminho);
    TContagemListagem contagem(arquivo);
    try {
        LerListagem(conexao, pedido, contagem);
    } catch (const std::exception& erro) {
        // A run that failed while writing leaves no file, but its row says it was tried and why.
        registro.falha = std::string("O arquivo não foi gerado: ") + erro.what();
        GravarRegistroFalha(conexao, registro);
        throw;
    }
    registro.produtos = contagem.produtos;
    registro.insumos = contagem.insumos;
    std::error_code semTamanho;
    registro.bytes = static_cast<int64_t>(std::filesystem::file_size(caminho, semTamanho));

    const bool sucesso = parametros.somenteGerar || EnviarArquivo(caminho, registrar, parametros.opcoesFTP, registro);
    registro.sucesso = sucesso;
    try {
        GravarRegistroEnvio(conexao, registro);
    } catch (const std::exception& erro) {
        CaixaErro("Erro",
                  std::string("Não foi possível gravar este envio no histórico de envios.\n\n[") + erro.what() + "]");
    }
    registrar("Fim do Envio da LE.");
    if (sucesso) {
        CaixaInformacao("Informação", "Operação realizada com sucesso!");
    } else {
        CaixaInformacao("Erro",
                        "Erro no Envio do arquivo via FTP! Favor verificar o log de exceções para apurar o erro.");
    }
    return {caminho, sucesso};
}
