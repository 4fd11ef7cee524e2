// korvex-admin planilha: the export listing of a company written to an .xlsx workbook or a CSV
// file, as the listing browser's "Exportar planilha" writes it.

#include "CaixasConsole.h"
#include "Comandos.h"

#include "dados/DatConn.h"
#include "planilhas/PlanilhaListagem.h"

#include <iostream>
#include <optional>

namespace {

constexpr const char* kUso = "Uso: korvex-admin planilha INSCRICAO ARQUIVO [--produtos C1,C2,...]";

struct PedidoPlanilha {
    std::string inscricao;
    std::string arquivo;
    std::optional<std::vector<int32_t>> produtos; // none: every product of the listing
};

// A second --produtos, a third positional, or any other word starting with -- throws ErroUso.
// Options and positionals may come in any order.
PedidoPlanilha LerArgumentos(const Argumentos& args) {
    PedidoPlanilha pedido;
    std::vector<std::string> posicionais;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--produtos" && !pedido.produtos) {
            if (i + 1 >= args.size()) {
                throw ErroUso("Falta o valor de --produtos.");
            }
            // The codes pass through a std::set, so duplicates collapse and the vector is
            // ascending: codes 7, 3, 7 become {3, 7}.
            const std::set<int32_t> codigos = LerCodigosProdutos(args[++i]);
            pedido.produtos.emplace(codigos.begin(), codigos.end());
        } else if (!args[i].starts_with("--") && posicionais.size() < 2) {
            posicionais.push_back(args[i]);
        } else {
            throw ErroUso("Argumento inesperado: \"" + args[i] + "\".");
        }
    }
    if (posicionais.size() < 2) {
        throw ErroUso(posicionais.empty() ? "Informe a inscrição da empresa." : "Informe o arquivo da planilha.");
    }
    pedido.inscricao = posicionais[0];
    pedido.arquivo = posicionais[1];
    // The registration number is checked only after both positionals are present, so a missing
    // file name is reported before a bad number.
    ConferirInscricao(pedido.inscricao);
    return pedido;
}

} // namespace

// Only ErroUso is caught here, giving exit 2 with the usage line. A failed connection gives exit
// 1, and other errors propagate to main.
int ComandoPlanilha(const Argumentos& args) {
    PedidoPlanilha pedido;
    try {
        pedido = LerArgumentos(args);
    } catch (const ErroUso& e) {
        std::cerr << "Erro: " << e.what() << "\n" << kUso << "\n";
        return 2;
    }
    // caixas and modulo are built before dm_DatConn is used and live until the command returns.
    CaixasConsole caixas;
    ModuloDados modulo;
    if (!dm_DatConn->Conectar()) {
        return 1;
    }
    const ResumoPlanilha resumo =
        GravarPlanilhaListagem(*dm_DatConn->qry_sel.Conexao(), pedido.inscricao, pedido.arquivo, pedido.produtos);
    std::cout << TextoPlanilhaGravada(pedido.arquivo, resumo) << "\n";
    return 0;
}
