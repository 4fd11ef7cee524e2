// korvex-admin relatorio and historico: the printed listing of a company into a PDF file, and the
// record of the send runs.
//
// The report is drawn by the program's own report writer with Qt's PDF writer. Qt's painting
// needs a QGuiApplication, which this command makes on the offscreen platform: it opens no window
// and needs no display, so it runs on a server or over ssh as every other command does.

#include "CaixasConsole.h"
#include "Comandos.h"

#include "dados/FonteListagem.h"
#include "dados/SelAccessUsoGeral.h"
#include "envio/HistoricoEnvio.h"
#include "listagem/RelatorioListagemQt.h"

#include <QGuiApplication>

#include <algorithm>
#include <iostream>
#include <optional>

namespace {

constexpr const char* kUsoRelatorio = "Uso: korvex-admin relatorio INSCRICAO ARQUIVO.pdf [--produtos C1,C2,...]";

struct PedidoRelatorio {
    std::string inscricao;
    std::string arquivo;
    std::optional<std::set<int32_t>> produtos;
};

PedidoRelatorio LerArgumentos(const Argumentos& args) {
    PedidoRelatorio pedido;
    std::vector<std::string> posicionais;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--produtos" && !pedido.produtos) {
            if (i + 1 >= args.size()) {
                throw ErroUso("Falta o valor de --produtos.");
            }
            pedido.produtos = LerCodigosProdutos(args[++i]);
        } else if (!args[i].starts_with("--") && posicionais.size() < 2) {
            posicionais.push_back(args[i]);
        } else {
            throw ErroUso("Argumento inesperado: \"" + args[i] + "\".");
        }
    }
    if (posicionais.size() < 2) {
        throw ErroUso("Informe a inscrição da empresa e o arquivo do relatório.");
    }
    pedido.inscricao = posicionais[0];
    pedido.arquivo = posicionais[1];
    ConferirInscricao(pedido.inscricao);
    return pedido;
}

// The products asked for, in the order of the company's product list. Throws ErroGeral for a code
// that is not in it.
std::vector<int32_t> ProdutosPedidos(const std::string& inscricao, const std::set<int32_t>& pedidos) {
    std::vector<int32_t> produtos;
    for (const int32_t codigo : ProdutosDaListagem(dm_DatConn->qry_sel, inscricao)) {
        if (pedidos.contains(codigo)) {
            produtos.push_back(codigo);
        }
    }
    for (const int32_t codigo : pedidos) {
        if (std::find(produtos.begin(), produtos.end(), codigo) == produtos.end()) {
            throw ErroGeral("O produto " + std::to_string(codigo) + " não está na listagem da empresa " + inscricao +
                            ".");
        }
    }
    return produtos;
}

} // namespace

int ComandoRelatorio(const Argumentos& args) {
    PedidoRelatorio pedido;
    try {
        pedido = LerArgumentos(args);
    } catch (const ErroUso& e) {
        std::cerr << "Erro: " << e.what() << "\n" << kUsoRelatorio << "\n";
        return 2;
    }
    CaixasConsole caixas;
    ModuloDados modulo;
    if (!dm_DatConn->Conectar()) {
        return 1;
    }
    if (RazaoSocialEmpresa(pedido.inscricao).empty()) {
        throw ErroGeral("A empresa de inscrição " + pedido.inscricao + " não está cadastrada.");
    }
    PedidoListagem listagem;
    listagem.inscricao = pedido.inscricao;
    if (pedido.produtos) {
        listagem.produtos = ProdutosPedidos(pedido.inscricao, *pedido.produtos);
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char nome[] = "korvex-admin";
    char* argv[] = {nome, nullptr};
    const QGuiApplication aplicacao(argc, argv);
    const int paginas = GerarRelatorioPDF(listagem, pedido.arquivo);
    std::cout << "Relatório gravado em " << pedido.arquivo << " (" << paginas
              << (paginas == 1 ? " página).\n" : " páginas).\n");
    return 0;
}

int ComandoHistorico(const Argumentos& args) {
    if (args.size() > 1 || (args.size() == 1 && args[0].starts_with("--"))) {
        std::cerr << "Uso: korvex-admin historico [INSCRICAO]\n";
        return 2;
    }
    const std::string inscricao = args.empty() ? std::string() : args[0];
    CaixasConsole caixas;
    ModuloDados modulo;
    if (!dm_DatConn->Conectar()) {
        return 1;
    }
    const std::vector<RegistroEnvio> registros = RegistrosEnvio(dm_DatConn->adocon_korvex, inscricao);
    if (registros.empty()) {
        std::cout << (inscricao.empty() ? "Nenhum envio registrado.\n"
                                        : "Nenhum envio registrado da empresa " + inscricao + ".\n");
        return 0;
    }
    for (const RegistroEnvio& r : registros) {
        std::cout << r.sequencia << "  " << MomentoExibicao(r.momento) << "  " << r.inscricao << "  "
                  << ResultadoRegistroEnvio(r)
                  << (r.sucesso        ? ""
                      : r.somenteGerar ? " (somente gerar)"
                                       : " (gerar e enviar)")
                  << "\n"
                  << "    " << r.pasta << r.arquivo << "  produtos: " << r.produtos << ", insumos: " << r.insumos
                  << ", bytes: " << r.bytes << "\n";
        if (!r.falha.empty()) {
            std::cout << "    Falha: " << r.falha << "\n";
        }
        if (!r.resposta.empty()) {
            std::cout << "    Última resposta do servidor: " << r.resposta << "\n";
        }
    }
    return 0;
}
