#include "envio/GeracaoLE.h"

#include "comum/CaixasMensagem.h"
#include "comum/Erros.h"
#include "comum/Numeros.h"
#include "comum/RotinasUteis.h"
#include "dados/BancoDados.h"
#include "dados/FonteListagem.h"
#include "envio/LexItemListagem.h"

#include <cstdio>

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
// has shown its error box "Erro" with the failure's text.
bool EnviarArquivo(const std::string& caminho, const FuncaoRegistro& registrar, const OpcoesFTP& opcoes) {
    const ResultadoFTP envio = EnviarFTP(caminho, registrar, opcoes);
    if (!envio.sucesso) {
        CaixaErro("Erro", envio.mensagem);
    }
    return envio.sucesso;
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
    const std::string caminho =
        parametros.pasta + "LE" + parametros.inscricao + CarimboArquivoLE(*std::localtime(&agora)) + ".TXT";
    TEscritorArquivoLE arquivo(caminho);
    LerListagem(*parametros.consulta->Conexao(), pedido, arquivo);

    const bool sucesso = parametros.somenteGerar || EnviarArquivo(caminho, registrar, parametros.opcoesFTP);
    registrar("Fim do Envio da LE.");
    if (sucesso) {
        CaixaInformacao("Informação", "Operação realizada com sucesso!");
    } else {
        CaixaInformacao("Erro",
                        "Erro no Envio do arquivo via FTP! Favor verificar o log de exceções para apurar o erro.");
    }
    return {caminho, sucesso};
}
