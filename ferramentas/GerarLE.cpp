// korvex-admin gerar-le: the send run of the export listing without windows. With --pasta it
// only writes the file into that folder; with --enviar it writes it into the temporary folder
// and uploads it, as the send wizard's two choices do.

#include "CaixasConsole.h"
#include "Comandos.h"

#include "comum/Erros.h"
#include "comum/Numeros.h"
#include "comum/Plataforma.h"
#include "dados/DatConn.h"
#include "dados/FonteListagem.h"
#include "envio/GeracaoLE.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUso = "Uso: korvex-admin gerar-le INSCRICAO (--pasta PASTA | --enviar) [--produtos C1,C2,...]";

// Parsed command line. Once LerArgumentos returns, exactly one of pasta and enviar is set, and
// inscricao has passed VerificarInscricao.
struct PedidoGeracao {
    std::string inscricao;
    std::optional<std::string> pasta;          // only generate, into this folder
    bool enviar = false;                       // generate into the temporary folder and upload
    std::optional<std::set<int32_t>> produtos; // none: every product of the listing
};

// Each flag and the inscription are accepted once. A repeat fails its branch test and falls to the
// final else, so "--pasta a --pasta b" throws "Argumento inesperado", and so does a second bare
// word.
PedidoGeracao LerArgumentos(const Argumentos& args) {
    PedidoGeracao pedido;
    bool temInscricao = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advances i past the value so the loop never reads it as an argument. The next word is
        // taken even if it starts with "--", so "--pasta --enviar" makes "--enviar" the folder.
        const auto valor = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw ErroUso("Falta o valor de " + arg + ".");
            }
            return args[++i];
        };
        if (arg == "--pasta" && !pedido.pasta) {
            pedido.pasta = valor();
        } else if (arg == "--enviar" && !pedido.enviar) {
            pedido.enviar = true;
        } else if (arg == "--produtos" && !pedido.produtos) {
            pedido.produtos = LerCodigosProdutos(valor());
        } else if (!arg.starts_with("--") && !temInscricao) {
            pedido.inscricao = arg;
            temInscricao = true;
        } else {
            throw ErroUso("Argumento inesperado: \"" + arg + "\".");
        }
    }
    if (!temInscricao) {
        throw ErroUso("Informe a inscrição da empresa.");
    }
    VerificarInscricao(pedido.inscricao);
    // Equality rejects both choices at once (true == true) and neither choice (false == false).
    if (pedido.enviar == pedido.pasta.has_value()) {
        throw ErroUso("Escolha --pasta PASTA (somente gerar) ou --enviar.");
    }
    return pedido;
}

// The company's send list: its products in the order of the product list, each once, ticked
// when asked for. Throws ErroGeral when the listing is empty or a code asked for is not in it.
std::vector<ItemListaEnvio> ListaDeEnvio(const PedidoGeracao& pedido) {
    std::vector<ItemListaEnvio> lista;
    std::set<int32_t> vistos;
    // Without --produtos every item is ticked; with it, only the codes asked for.
    for (const int32_t codigo : ProdutosDaListagem(dm_DatConn->qry_sel, pedido.inscricao)) {
        vistos.insert(codigo);
        lista.push_back({!pedido.produtos || pedido.produtos->contains(codigo), std::to_string(codigo)});
    }
    if (lista.empty()) {
        throw ErroGeral("A empresa " + pedido.inscricao + " não tem produtos na listagem de exportação.");
    }
    // Runs after the whole listing is read, so a code asked for that is absent is reported only
    // once all codes present are known.
    if (pedido.produtos) {
        for (const int32_t codigo : *pedido.produtos) {
            if (!vistos.contains(codigo)) {
                throw ErroGeral("O produto " + std::to_string(codigo) + " não está na listagem da empresa " +
                                pedido.inscricao + ".");
            }
        }
    }
    return lista;
}

} // namespace

// Splits at commas and converts each piece; the set drops repeats. Tracing "10,20": piece "10"
// ends at 2, the next search fails and clamps to 5 giving "20", then inicio becomes 6 and the loop
// stops. The <= keeps the last piece, so a trailing comma yields an empty piece that is converted
// too.
std::set<int32_t> LerCodigosProdutos(const std::string& lista) {
    std::set<int32_t> codigos;
    size_t inicio = 0;
    while (inicio <= lista.size()) {
        const size_t fim = std::min(lista.find(',', inicio), lista.size());
        const std::string codigo = lista.substr(inicio, fim - inicio);
        try {
            codigos.insert(TextoParaInteiro(codigo));
        } catch (const ErroConversao&) {
            throw ErroUso("Código de produto inválido em --produtos: \"" + codigo + "\".");
        }
        inicio = fim + 1;
    }
    return codigos;
}

void VerificarInscricao(const std::string& inscricao) {
    // Exactly 9 characters, all ASCII digits.
    if (inscricao.size() != 9 || inscricao.find_first_not_of("0123456789") != std::string::npos) {
        throw ErroUso("Inscrição inválida: \"" + inscricao + "\". A inscrição Veltran tem 9 dígitos.");
    }
}

// Creates the shared dm_DatConn that the rest of the run reads; the destructor drops it when the
// command's scope ends.
ModuloDados::ModuloDados() {
    dm_DatConn = std::make_unique<Tdm_DatConn>();
}

ModuloDados::~ModuloDados() {
    dm_DatConn.reset();
}

int ComandoGerarLE(const Argumentos& args) {
    PedidoGeracao pedido;
    std::string pasta;
    try {
        pedido = LerArgumentos(args);
        if (pedido.pasta) {
            std::error_code erro;
            if (!fs::is_directory(*pedido.pasta, erro)) {
                throw ErroUso("A pasta de destino não existe: " + *pedido.pasta);
            }
            // Made absolute and given a trailing '/' before it is passed on as parametros.pasta.
            pasta = fs::absolute(*pedido.pasta).string();
            if (!pasta.ends_with('/')) {
                pasta += '/';
            }
        } else {
            pasta = PastaTemporaria();
        }
    } catch (const ErroUso& e) {
        std::cerr << "Erro: " << e.what() << "\n" << kUso << "\n";
        return 2;
    }

    CaixasConsole caixas;
    // Declared after caixas, so the data module is destroyed before it.
    ModuloDados modulo;
    if (!dm_DatConn->Conectar()) {
        return 1;
    }
    ParametrosEnvio parametros;
    parametros.inscricao = pedido.inscricao;
    // May throw ErroGeral for an empty listing or a product not in it. It is not caught here, so
    // the exception leaves the command.
    parametros.produtos = ListaDeEnvio(pedido);
    parametros.somenteGerar = !pedido.enviar;
    parametros.pasta = pasta;
    parametros.consulta = &dm_DatConn->qry_sel;

    AcompanhamentoEnvio acompanhamento;
    acompanhamento.registrar = [](const std::string& linha) { std::cout << linha << std::endl; };
    // Progress lines go to stdout as they come, then the result's file name is printed whatever
    // the outcome; the exit code reflects only resultado.sucesso.
    const ResultadoEnvio resultado = GerarListagem(parametros, acompanhamento);
    std::cout << resultado.arquivo << std::endl;
    return resultado.sucesso ? 0 : 1;
}
