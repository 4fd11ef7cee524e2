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

// The listing file under the root `raiz`, which becomes the run's root.
std::string NoArquivo(const fs::path& raiz) {
    setenv("KORVEX_RAIZ", raiz.c_str(), 1);
    return CaminhoBancoListagem().string();
}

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
        LeituraDireta produto(BancoSQLite(conexao_.Motor()), kLeituraProduto);
        LeituraDireta insumos(BancoSQLite(conexao_.Motor()), kLeituraInsumos);
        return GravarPorProduto(bytes, destino, [&](int p) { return produto.Ler(p) + insumos.Ler(p); });
    }

    TConexao conexao_;
};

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
            Geracao geracao(NoArquivo(base / "pequeno"), produtosPequeno, pasta);
            pequeno = geracao.Gerar({}, arquivo);
        }
        const long picoPequeno = PicoMemoriaKiB();
        // The first full run gives the bytes of the limit and the peak; it is not one of the pairs,
        // because it is the only one that does not find a large file to delete.
        Geracao geracao(NoArquivo(base / "grande"), produtos, pasta);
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
