// Generation of the export listing file against the real limit of the same work.
//
// A company with 1,000 products of 100 inputs each (specifications of about 200 characters, the
// inputs spread over NCMS NCM codes) is written with the send run (only generating). The limit
// reads the same rows the way the run needs them, with two prepared, bound statements per
// product (the product's row, then its inputs' rows, every column read as text), and writes the
// same bytes, product by product, with fwrite through a 1 MiB buffer, as a file that is only ever
// whole (under another name, forced onto the disk, then renamed), which is how the run writes it.
// After a first run of the send (which gives the limit its bytes), the two take turns, PARES times,
// in the same folder: each first deletes the file that the other left there, as a user's folder
// holds the last file, and both start on open connections (the key of the database derived).
// Prints the median times of each side (elapsed, CPU and user CPU: the machine is shared, so the
// CPU times are the steadier figures), their ratios and the peak memory of the process after a
// run of a tenth of the products and after the first full run: the run streams one product at a
// time, so the peak must not grow with the listing.
//
// Usage: GeracaoLE_bench [products] [inputs per product] [NCMS] [PARES]

#include "ApoioBench.h"
#include "comum/CaixasMensagem.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/DatConn.h"
#include "dados/Esquema.h"
#include "dados/motor/MotorSQLite.h"
#include "envio/GeracaoLE.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace listagem_grande;

namespace {

// The send run of every product of the listing under the root, only generating, into `pasta`.
class Geracao {
public:
    Geracao(const fs::path& raiz, int produtos, const fs::path& pasta) {
        setenv("KORVEX_RAIZ", raiz.c_str(), 1);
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
    Medida Gerar(const fs::path& anterior, fs::path& arquivo) {
        return Medir([&] {
            fs::remove(anterior);
            arquivo = GerarListagem(parametros_, {}).arquivo;
        });
    }

private:
    ParametrosEnvio parametros_;
};

// A prepared statement that reads every column of its rows as text, bound to the company and one
// product at a time.
class LeituraDireta {
public:
    LeituraDireta(sqlite3* banco, const char* sql) { sqlite3_prepare_v2(banco, sql, -1, &stmt_, nullptr); }
    ~LeituraDireta() { sqlite3_finalize(stmt_); }

    // Bytes read, so that no read can be left out.
    size_t Ler(int produto) {
        sqlite3_bind_text(stmt_, 1, "200123456", -1, SQLITE_STATIC);
        sqlite3_bind_int(stmt_, 2, produto);
        size_t bytes = 0;
        while (sqlite3_step(stmt_) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt_); ++c) {
                sqlite3_column_text(stmt_, c);
                bytes += static_cast<size_t>(sqlite3_column_bytes(stmt_, c));
            }
        }
        sqlite3_reset(stmt_);
        return bytes;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The limit: for each product, its row and its inputs' rows read with two prepared statements,
// then its lines (the bytes of the generated file from its "P" line to the next) written with
// fwrite through a 1 MiB buffer, under another name; the file forced onto the disk, then renamed.
class Limite {
public:
    explicit Limite(const fs::path& raiz) {
        setenv("KORVEX_RAIZ", raiz.c_str(), 1);
        conexao_.Abrir(CaminhoBancoListagem().string(), kSenhaBanco);
    }

    // Deletes the file `anterior`, then writes `bytes` as `destino`.
    Medida Gravar(const std::string& bytes, const fs::path& anterior, const fs::path& destino) {
        return Medir([&] {
            fs::remove(anterior);
            LerEGravar(bytes, destino);
        });
    }

private:
    size_t LerEGravar(const std::string& bytes, const fs::path& destino) {
        LeituraDireta produto(BancoSQLite(conexao_.Motor()),
                              "SELECT emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt, "
                              "exp_tipoprodvlt, exp_modprod, exp_status, cus_codigo, mod_codemp FROM KX_EXPPRODUTO "
                              "WHERE emp_inscvlt = ? AND exp_codprod = ?");
        LeituraDireta insumos(BancoSQLite(conexao_.Motor()),
                              "SELECT emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, exp_ncmins, "
                              "exp_detinsvlt, exp_descins, exp_espetec, exp_coeftec, exp_status, ins_codemp "
                              "FROM KX_EXPINSUMO WHERE emp_inscvlt = ? AND exp_codprod = ?");
        static char buffer[1 << 20];
        const fs::path escrito = destino.string() + ".parcial";
        std::FILE* saida = std::fopen(escrito.c_str(), "wb");
        if (!saida) {
            throw std::runtime_error("não foi possível criar " + escrito.string());
        }
        std::setvbuf(saida, buffer, _IOFBF, sizeof buffer);
        size_t lidos = 0;
        size_t linha = bytes.find("\r\n") + 2;
        std::fwrite(bytes.data(), 1, linha, saida);
        for (int p = 1; linha < bytes.size(); ++p) {
            lidos += produto.Ler(p) + insumos.Ler(p);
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
        fs::rename(escrito, destino);
        return lidos;
    }

    TConexao conexao_;
};

Medida Mediana(std::vector<Medida> medidas) {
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

} // namespace

int main(int argc, char* argv[]) {
    const int produtos = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int insumos = argc > 2 ? std::atoi(argv[2]) : 100;
    const int ncms = argc > 3 ? std::max(1, std::atoi(argv[3])) : 500;
    const int pares = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    const int produtosPequeno = std::max(1, produtos / 10);
    CaixasSilenciosas caixas;
    DefinirCaixasMensagem(&caixas);

    std::string modelo = (fs::temp_directory_path() / "korvex-bench-XXXXXX").string();
    if (!mkdtemp(modelo.data())) {
        return 1;
    }
    const fs::path base = modelo;
    const fs::path pasta = base / "saida";
    fs::create_directories(pasta);
    int resultado = 0;
    try {
        std::cout << "Criando os bancos (" << produtosPequeno << " e " << produtos << " produtos de " << insumos
                  << " insumos, " << ncms << " NCM)..." << std::endl;
        CriarBanco(base / "pequeno", produtosPequeno, insumos, ncms);
        CriarBanco(base / "grande", produtos, insumos, ncms);

        fs::path arquivo;
        Medida pequeno;
        {
            Geracao geracao(base / "pequeno", produtosPequeno, pasta);
            pequeno = geracao.Gerar({}, arquivo);
        }
        const long picoPequeno = PicoMemoriaKiB();
        // The first full run gives the bytes of the limit and the peak; it is not one of the pairs,
        // because it is the only one that does not find a large file to delete.
        Geracao geracao(base / "grande", produtos, pasta);
        geracao.Gerar(arquivo, arquivo);
        const long picoGrande = PicoMemoriaKiB();

        std::string bytes;
        {
            std::ifstream entrada(arquivo, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(entrada), {});
        }
        Limite limite(base / "grande");
        const fs::path copia = pasta / "copia.TXT";
        std::vector<Medida> geracoes;
        std::vector<Medida> limites;
        for (int par = 0; par < pares; ++par) {
            limites.push_back(limite.Gravar(bytes, arquivo, copia));
            geracoes.push_back(geracao.Gerar(copia, arquivo));
        }
        const Medida g = Mediana(geracoes);
        const Medida l = Mediana(limites);

        std::printf("Arquivo: %zu bytes, %d produtos de %d insumos, %d NCM; mediana de %d pares\n", bytes.size(),
                    produtos, insumos, ncms, pares);
        std::printf("                                      tempo       CPU   CPU usuário\n");
        std::printf("Geração (somente gerar)            %8.3f s %8.3f s %8.3f s\n", g.tempo, g.cpu, g.usuario);
        std::printf("Limite: 2 leituras preparadas      %8.3f s %8.3f s %8.3f s\n", l.tempo, l.cpu, l.usuario);
        std::printf("  por produto e gravação inteira\n");
        std::printf("Razão geração / limite             %8.2f   %8.2f   %8.2f\n", g.tempo / l.tempo, g.cpu / l.cpu,
                    g.usuario / l.usuario);
        std::printf("Pico de memória após %4d produtos: %ld KiB (geração em %.3f s, CPU %.3f s)\n", produtosPequeno,
                    picoPequeno, pequeno.tempo, pequeno.cpu);
        std::printf("Pico de memória após %4d produtos: %ld KiB\n", produtos, picoGrande);
    } catch (const std::exception& e) {
        std::cerr << "Erro: " << e.what() << std::endl;
        resultado = 1;
    }
    fs::remove_all(base);
    return resultado;
}
