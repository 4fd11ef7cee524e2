// korvex-escrevente: one clerk over a listing database, a separate process, so that tests (and a
// soak run) make several clerks write at once as several copies of the program would. Each command
// writes as the windows do: one short transaction per save, the parent held before a new code.
//
//   korvex-escrevente BANCO produtos INSCRICAO N        N new products; prints each code taken
//   korvex-escrevente BANCO insumos INSCRICAO PRODUTO N N new inputs of the product; prints each code
//   korvex-escrevente BANCO parar-no-meio INSCRICAO PRODUTO
//        begins a save (the product changed, 50 inputs added), prints "gravando <pid>" and waits,
//        never ending it: the process is there to be killed
//
// Exit status 0 when every save went through; else the message of the first failure on stderr and 1.

#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/GravacaoConcorrente.h"
#include "dados/InsAccessUsoGeral.h"
#include "dados/SelAccessUsoGeral.h"
#include "dados/UpdAccessUsoGeral.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

namespace {

int NovoProduto(TConexao& conexao, const std::string& inscricao) {
    TTransacao transacao(conexao);
    TravarPai(TRegistroConcorrente::Empresa, {inscricao}, conexao);
    const int codigo = ProximoCodigoProduto(inscricao, &conexao);
    InsereProduto(inscricao, std::to_string(codigo), "1", "85271300", "0406", "001",
                  "MODELO " + std::to_string(getpid()) + "-" + std::to_string(codigo), "", "", "", &conexao);
    transacao.Confirmar();
    return codigo;
}

int NovoInsumo(TConexao& conexao, const std::string& inscricao, const std::string& codProd) {
    TTransacao transacao(conexao);
    TravarPai(TRegistroConcorrente::Produto, {inscricao, codProd}, conexao);
    const int codigo = ProximoCodigoInsumo(inscricao, codProd, &conexao);
    InsereInsumo(inscricao, codProd, std::to_string(codigo), "1", "N", "39269090", "",
                 "INSUMO " + std::to_string(getpid()) + "-" + std::to_string(codigo), "", "", 1.5, &conexao);
    transacao.Confirmar();
    return codigo;
}

[[noreturn]] void PararNoMeio(TConexao& conexao, const std::string& inscricao, const std::string& codProd) {
    conexao.IniciarTransacao();
    conexao.Executar("UPDATE KX_EXPPRODUTO SET exp_modprod = 'MEIO DA GRAVAÇÃO' WHERE emp_inscvlt = " + Q(inscricao) +
                     " AND exp_codprod = " + codProd);
    for (int i = 0; i < 50; ++i) {
        const int codigo = ProximoCodigoInsumo(inscricao, codProd, &conexao);
        InsereInsumo(inscricao, codProd, std::to_string(codigo), "1", "N", "39269090", "", "MEIO", "", "", 1, &conexao);
    }
    std::printf("gravando %d\n", static_cast<int>(getpid()));
    std::fflush(stdout);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

int Uso() {
    std::fputs("uso: korvex-escrevente BANCO produtos INSCRICAO N | insumos INSCRICAO PRODUTO N |"
               " parar-no-meio INSCRICAO PRODUTO\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        return Uso();
    }
    const std::string comando = argv[2];
    try {
        TConexao conexao;
        conexao.Abrir(argv[1], kSenhaBanco);
        if (comando == "produtos" && argc == 5) {
            for (int i = std::stoi(argv[4]); i > 0; --i) {
                std::printf("%d\n", NovoProduto(conexao, argv[3]));
            }
        } else if (comando == "insumos" && argc == 6) {
            for (int i = std::stoi(argv[5]); i > 0; --i) {
                std::printf("%d\n", NovoInsumo(conexao, argv[3], argv[4]));
            }
        } else if (comando == "parar-no-meio" && argc == 5) {
            PararNoMeio(conexao, argv[3], argv[4]);
        } else {
            return Uso();
        }
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "%s\n", erro.what());
        return 1;
    }
    return 0;
}
