#pragma once
// What the benchmarks share: message boxes that answer without showing anything, a new listing
// database with the program's schema under the root ($KORVEX_RAIZ), a large listing in it, and the
// measures of time and memory.

#include "comum/CaixasMensagem.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/DatConn.h"
#include "dados/Esquema.h"
#include "envio/GeracaoLE.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

inline std::string CodigoZona(int zona) {
    const std::string texto = std::to_string(zona);
    return std::string(texto.size() < 4 ? 4 - texto.size() : 0, '0') + texto;
}

// What the listing browser shows, in the open listing database `c` (of either engine): zone products
// 0001 .. `zona` (each with two types and two NCM codes per type), twelve units, and company
// 200123456 with `produtos` listing products spread over them.
inline void PreencherNavegador(TConexao& c, int produtos, int zona) {
    TTransacao transacao(c);
    c.Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('200123456', 'EMPRESA DE MEDIÇÃO LTDA')");
    for (int u = 1; u <= 12; ++u) {
        c.Executar("INSERT INTO KXUNIDADES (codunid, descunid) VALUES ('" + std::to_string(u) + "', 'UNIDADE " +
                   std::to_string(u) + "')");
    }
    for (int z = 1; z <= zona; ++z) {
        const std::string codigo = CodigoZona(z);
        c.Executar("INSERT INTO T_PROXVM (cd_produto_xvm, nm_produto_xvm) VALUES ('" + codigo +
                   "01', 'Produto da zona " + std::to_string(z) + " com descrição de tamanho comum')");
        for (const char* tipo : {"001", "002"}) {
            c.Executar("INSERT INTO PRJ_TIPO_PROD (prdt_codprod, prdt_codtipo, prdt_desctipo) VALUES ('" + codigo +
                       "', '" + tipo + "', 'Tipo " + tipo + " do produto')");
            for (int n = 0; n < 2; ++n) {
                const std::string ncm = "8" + codigo + tipo[2] + std::to_string(n) + "0";
                c.Executar("INSERT INTO PRJ_NCM (ncm_codigo, ncm_descricao, uni_codigo) VALUES ('" + ncm + "', 'NCM " +
                           ncm + "', '1')");
                c.Executar("INSERT INTO PRJ_NCM_PROD_VLT (nps_codprod, nps_codtipo, nps_ncm) VALUES ('" + codigo +
                           "', '" + tipo + "', '" + ncm + "')");
            }
        }
    }
    for (int p = 1; p <= produtos; ++p) {
        const int z = 1 + (p * 7919) % zona;
        const std::string codigo = CodigoZona(z);
        const char* tipo = p % 2 ? "001" : "002";
        const std::string ncm = "8" + codigo + tipo[2] + std::to_string(p % 2) + "0";
        c.Executar("INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt, "
                   "exp_tipoprodvlt, exp_modprod, cus_codigo, mod_codemp) VALUES ('200123456', " +
                   std::to_string(p) + ", '" + std::to_string(1 + p % 12) + "', '" + ncm + "', '" + codigo + "', '" +
                   tipo + "', 'Modelo " + std::to_string((p * 104729) % 100000) + " linha " + std::to_string(p % 37) +
                   "', 'CC-" + std::to_string(p % 50) + "', 'MOD-" + std::to_string(p) + "')");
    }
    transacao.Confirmar();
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

// The median of each measure over several runs of the same work.
inline Medida Mediana(std::vector<Medida> medidas) {
    Medida m;
    const size_t meio = medidas.size() / 2;
    auto mediana = [&](double Medida::*campo) {
        std::nth_element(medidas.begin(), medidas.begin() + long(meio), medidas.end(),
                         [campo](const Medida& a, const Medida& b) { return a.*campo < b.*campo; });
        return medidas[meio].*campo;
    };
    m.tempo = mediana(&Medida::tempo);
    m.cpu = mediana(&Medida::cpu);
    m.usuario = mediana(&Medida::usuario);
    return m;
}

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

// Fills the open listing database `c` (of either engine): company 200123456 with `produtos` products of
// `insumos` inputs each, the inputs spread over `ncms` NCM codes.
inline void PreencherListagem(TConexao& c, int produtos, int insumos, int ncms) {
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

inline void PreencherBanco(int produtos, int insumos, int ncms) {
    TConexao c;
    CriarBancoVazio(c);
    PreencherListagem(c, produtos, insumos, ncms);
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

// The send run of every product of company 200123456 in the listing database at `local` (a file or
// a server's connection setting), only generating, into `pasta`.
class Geracao {
public:
    Geracao(const std::string& local, int produtos, const std::filesystem::path& pasta) {
        setenv("KORVEX_BANCO", local.c_str(), 1);
        dm_DatConn = std::make_unique<Tdm_DatConn>();
        if (!dm_DatConn->Conectar()) {
            throw std::runtime_error("não foi possível conectar ao banco");
        }
        dm_DatConn->adocon_korvex.Motor(); // opened now, as the program's connection is when a send starts
        parametros_.inscricao = "200123456";
        parametros_.pasta = pasta.string() + "/";
        parametros_.somenteGerar = true;
        parametros_.consulta = &dm_DatConn->qry_sel;
        for (int p = 1; p <= produtos; ++p) {
            parametros_.produtos.push_back({true, std::to_string(p)});
        }
    }
    ~Geracao() { dm_DatConn.reset(); }

    // Deletes the file `anterior`, then generates; `arquivo` is the path of the new file.
    Medida Gerar(const std::filesystem::path& anterior, std::filesystem::path& arquivo) {
        return Medir([&] {
            std::filesystem::remove(anterior);
            arquivo = GerarListagem(parametros_, {}).arquivo;
        });
    }

private:
    ParametrosEnvio parametros_;
};

// The reading half of the floor of an export: a product's row and its inputs' rows, bound to the
// company and the product.
inline constexpr const char* kLeituraProduto =
    "SELECT emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt, exp_tipoprodvlt, exp_modprod, "
    "exp_status, cus_codigo, mod_codemp FROM KX_EXPPRODUTO WHERE emp_inscvlt = ? AND exp_codprod = ?";
inline constexpr const char* kLeituraInsumos =
    "SELECT emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, exp_ncmins, exp_detinsvlt, exp_descins, "
    "exp_espetec, exp_coeftec, exp_status, ins_codemp FROM KX_EXPINSUMO WHERE emp_inscvlt = ? AND exp_codprod = ?";

// The writing half of the floor of an export: the generated file's bytes written again as
// `destino`, product by product (its lines from its "P" line to the next) after `ler(produto)` read
// that product's rows, with fwrite through a 1 MiB buffer, under another name, forced onto the disk,
// then renamed, as the run writes its file. Gives the bytes that `ler` read.
template <typename Leitura>
size_t GravarPorProduto(const std::string& bytes, const std::filesystem::path& destino, Leitura&& ler) {
    static char buffer[1 << 20];
    const std::filesystem::path escrito = destino.string() + ".parcial";
    std::FILE* saida = std::fopen(escrito.c_str(), "wb");
    if (!saida) {
        throw std::runtime_error("não foi possível criar " + escrito.string());
    }
    std::setvbuf(saida, buffer, _IOFBF, sizeof buffer);
    size_t lidos = 0;
    size_t linha = bytes.find("\r\n") + 2;
    std::fwrite(bytes.data(), 1, linha, saida);
    for (int p = 1; linha < bytes.size(); ++p) {
        lidos += ler(p);
        size_t fim = linha;
        do {
            fim = bytes.find("\r\n", fim) + 2;
        } while (fim < bytes.size() && bytes[fim] != 'P');
        std::fwrite(bytes.data() + linha, 1, fim - linha, saida);
        linha = fim;
    }
    std::fflush(saida);
    GravarNoDisco(saida);
    std::fclose(saida);
    std::filesystem::rename(escrito, destino);
    return lidos;
}

} // namespace listagem_grande
