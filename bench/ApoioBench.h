#pragma once
// What the benchmarks share: message boxes that answer without showing anything, a new listing
// database with the program's schema under the root ($KORVEX_RAIZ), a large listing in it, and the
// measures of time and memory.

#include "comum/CaixasMensagem.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/Esquema.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

class CaixasSilenciosas : public ICaixasMensagem {
public:
    int Mostrar(TipoCaixa, const std::string&, const std::string&) override { return kBotaoOK; }
    bool EscolherPasta(const std::string&, const std::string&, std::string&) override { return false; }
};

// Creates the listing database with its tables and the reference file that start-up asks
// for; `conexao` stays open on the new database.
inline void CriarBancoVazio(TConexao& conexao) {
    std::filesystem::create_directories(CaminhoBancoListagem().parent_path());
    std::filesystem::create_directories(CaminhoArquivoReferencia().parent_path());
    std::ofstream(CaminhoArquivoReferencia()) << "";
    conexao.Criar(CaminhoBancoListagem().string(), kSenhaBanco);
    CriarEsquema(conexao);
}

// The measures and the large listing of the benchmarks of a send or a report.
namespace listagem_grande {

inline long PicoMemoriaKiB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

inline double Segundos(const timeval& t) {
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

inline double SegundosCPU() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return Segundos(uso.ru_utime) + Segundos(uso.ru_stime);
}

inline double SegundosCPUUsuario() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return Segundos(uso.ru_utime);
}

// Elapsed, CPU and user CPU seconds of a piece of work.
struct Medida {
    double tempo = 0;
    double cpu = 0;
    double usuario = 0;
};

template <typename Trabalho> Medida Medir(Trabalho&& trabalho) {
    sync(); // each write starts with no dirty pages of earlier work to flush
    const auto inicio = std::chrono::steady_clock::now();
    const double cpuInicio = SegundosCPU();
    const double usuarioInicio = SegundosCPUUsuario();
    trabalho();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count(), SegundosCPU() - cpuInicio,
            SegundosCPUUsuario() - usuarioInicio};
}

inline std::string Especificacao(int produto, int insumo) {
    std::string texto = "Especificação técnica do insumo " + std::to_string(insumo) + " do produto " +
                        std::to_string(produto) + ": liga de alumínio anodizado, tolerância de 0,05 mm, ";
    while (texto.size() < 200) {
        texto += "acabamento escovado, ";
    }
    return texto;
}

inline void PreencherBanco(int produtos, int insumos, int ncms) {
    TConexao c;
    CriarBancoVazio(c);
    TTransacao transacao(c);
    for (int p = 1; p <= produtos; ++p) {
        const std::string codigo = std::to_string(p);
        c.Executar("INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt, "
                   "exp_tipoprodvlt, exp_modprod, cus_codigo, mod_codemp) VALUES ('200123456', " +
                   codigo + ", '1', '85287200', '0401', '001', 'TELEVISOR LED MODELO " + codigo + "', 'CC-01', 'MOD-" +
                   codigo + "')");
        // Fifty rows a statement keep within the engine's limit of bound values.
        for (int primeiro = 1; primeiro <= insumos; primeiro += 50) {
            std::string valores;
            for (int i = primeiro; i <= std::min(insumos, primeiro + 49); ++i) {
                valores += (i > primeiro ? ", " : "") + std::string("('200123456', ") + codigo + ", " +
                           std::to_string(i) + ", '1', 'E', '" + std::to_string(85420000 + i % ncms * 7) +
                           "', '0001', 'Componente eletrônico número " + std::to_string(i) + "', " +
                           Q(Especificacao(p, i)) + ", " + std::to_string(0.0137 * i + 0.5) + ", 'PN-" +
                           std::to_string(i) + "')";
            }
            c.Executar("INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, "
                       "exp_ncmins, exp_detinsvlt, exp_descins, exp_espetec, exp_coeftec, ins_codemp) VALUES " +
                       valores);
        }
    }
    transacao.Confirmar();
}

// The listing of company 200123456 with `produtos` products of `insumos` inputs each, in a new
// database under the root. Built in a child process, so that its memory is not the run's.
inline void CriarBanco(const std::filesystem::path& raiz, int produtos, int insumos, int ncms) {
    const pid_t filho = fork();
    if (filho == 0) {
        setenv("KORVEX_RAIZ", raiz.c_str(), 1);
        try {
            PreencherBanco(produtos, insumos, ncms);
        } catch (const std::exception& e) {
            std::cerr << "Erro: " << e.what() << std::endl;
            std::_Exit(1);
        }
        std::_Exit(0);
    }
    int estado = 0;
    waitpid(filho, &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        throw std::runtime_error("não foi possível criar o banco de " + std::to_string(produtos) + " produtos");
    }
}

} // namespace listagem_grande
