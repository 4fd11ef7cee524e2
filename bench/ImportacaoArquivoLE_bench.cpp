// Import of an export file against the real limit of the same work, and the round trip of that file.
//
// A company with PRODUTOS products of INSUMOS inputs each (1,000 x 100 unless given), every field
// at its longest (technical specifications of 3,723 characters on half the inputs), accented and
// mixed-case texts and coefficients from 0,0000001 to 99.999.999,9999999, is written to an export
// file by the send run's writer. Then, into the company's emptied listing, twice:
//  - the limit: the file read line by line, each line's fields cut, converted to the program's
//    text and trimmed, and inserted with one prepared, bound INSERT per product and per input, in
//    one transaction, with no check at all;
//  - the import (korvex-admin importar-le): every line's form checked, every product and input
//    checked as the windows check them, then inserted, in one transaction.
// Prints both times (elapsed and CPU: the machine is shared, so the CPU time is the steadier
// figure) and their ratio (the goal is 2x), then writes the file again from what the import stored
// and says whether its lines are the first file's.
//
// Usage: ImportacaoArquivoLE_bench [PRODUTOS [INSUMOS]]

#include "ApoioBench.h"
#include "apoio/ListagemGrande.h"
#include "comum/Cp1252.h"
#include "comum/RotinasUteis.h"
#include "dados/BancoDados.h"
#include "dados/InfoGerais.h"
#include "dados/motor/MotorSQLite.h"
#include "migracao/ImportacaoArquivoLE.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

double SegundosCPU() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
           double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

struct Medida {
    double parede = 0;
    double cpu = 0;
};

template <typename F> Medida Medir(F&& f) {
    sync(); // each run starts with no dirty pages of earlier work to flush
    const auto inicio = std::chrono::steady_clock::now();
    const double cpu = SegundosCPU();
    f();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count(), SegundosCPU() - cpu};
}

[[noreturn]] void Parar(const std::string& mensagem) {
    std::fprintf(stderr, "%s\n", mensagem.c_str());
    std::exit(1);
}

void EsvaziarListagem(TConexao& c) {
    for (const char* tabela : {"KX_EXPINSUMO", "KX_EXPPRODUTO", "KX_EMPRESA"}) {
        c.Executar(std::string("DELETE FROM ") + tabela);
    }
}

// One prepared statement with its values bound by position, texts as they are (empty as null).
class Insercao {
public:
    Insercao(TConexao& c, const char* sql) : c_(c) {
        if (sqlite3_prepare_v2(BancoSQLite(c.Motor()), sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            Parar(sqlite3_errmsg(BancoSQLite(c.Motor())));
        }
    }
    ~Insercao() { sqlite3_finalize(stmt_); }
    Insercao& Texto(const std::string& valor) {
        ++n_;
        valor.empty() ? sqlite3_bind_null(stmt_, n_)
                      : sqlite3_bind_text(stmt_, n_, valor.data(), static_cast<int>(valor.size()), SQLITE_STATIC);
        return *this;
    }
    Insercao& Inteiro(int valor) {
        sqlite3_bind_int(stmt_, ++n_, valor);
        return *this;
    }
    Insercao& Numero(double valor) {
        sqlite3_bind_double(stmt_, ++n_, valor);
        return *this;
    }
    void Executar() {
        if (sqlite3_step(stmt_) != SQLITE_DONE) {
            Parar(sqlite3_errmsg(BancoSQLite(c_.Motor())));
        }
        sqlite3_reset(stmt_);
        n_ = 0;
    }

private:
    TConexao& c_;
    sqlite3_stmt* stmt_ = nullptr;
    int n_ = 0;
};

// A field of a line (positions from 1), without its padding, in the program's own text.
std::string Campo(const std::string& linha, size_t posicao, size_t largura) {
    return Aparar(Cp1252ParaUtf8(std::string_view(linha).substr(posicao - 1, largura)));
}

int Codigo(const std::string& linha, size_t posicao, size_t largura) {
    return std::atoi(linha.substr(posicao - 1, largura).c_str());
}

// The limit: the file's lines cut and inserted as they come, with no check.
void ImportarSemChecagens(TConexao& c, const fs::path& arquivo) {
    TTransacao transacao(c);
    Insercao empresa(c, "INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES (?, ?)");
    Insercao produto(c, "INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt, "
                        "exp_tipoprodvlt, exp_modprod, cus_codigo, mod_codemp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insercao insumo(c, "INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, "
                       "exp_ncmins, exp_detinsvlt, exp_coeftec, ins_codemp, exp_descins, exp_espetec) VALUES (?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?)");
    empresa.Texto(kInscricaoListagemGrande).Texto("MOTORES DA AMAZÔNIA S.A.").Executar();
    std::FILE* entrada = std::fopen(arquivo.c_str(), "rb");
    std::setvbuf(entrada, nullptr, _IOFBF, 1 << 20);
    std::vector<char> buffer(8192);
    std::string linha;
    std::string inscricao;
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), entrada)) {
        linha.assign(buffer.data(), std::strcspn(buffer.data(), "\r\n"));
        if (linha[0] == 'P') {
            inscricao = linha.substr(1, 9);
            produto.Texto(inscricao)
                .Inteiro(Codigo(linha, 11, 4))
                .Texto(Campo(linha, 15, 2))
                .Texto(Campo(linha, 17, 8))
                .Texto(Campo(linha, 25, 4))
                .Texto(Campo(linha, 29, 3))
                .Texto(Campo(linha, 32, 255))
                .Texto(Campo(linha, 287, 10))
                .Texto(Campo(linha, 297, 30))
                .Executar();
        } else if (linha[0] == 'I') {
            insumo.Texto(inscricao)
                .Inteiro(Codigo(linha, 11, 4))
                .Inteiro(Codigo(linha, 15, 5))
                .Texto(Campo(linha, 20, 2))
                .Texto(Campo(linha, 22, 1))
                .Texto(Campo(linha, 23, 8))
                .Texto(Campo(linha, 31, 4))
                .Numero(static_cast<double>(std::atoll(linha.substr(34, 20).c_str())) / 10'000'000.0)
                .Texto(Campo(linha, 55, 30))
                .Texto(Campo(linha, 85, 254))
                .Texto(Campo(linha, 339, 3723))
                .Executar();
        }
    }
    std::fclose(entrada);
    transacao.Confirmar();
}

// Whether the two files hold the same bytes.
bool MesmosBytes(const fs::path& a, const fs::path& b) {
    std::FILE* fa = std::fopen(a.c_str(), "rb");
    std::FILE* fb = std::fopen(b.c_str(), "rb");
    std::vector<char> ba(1 << 20), bb(1 << 20);
    bool iguais = fa && fb;
    while (iguais) {
        const size_t na = std::fread(ba.data(), 1, ba.size(), fa);
        const size_t nb = std::fread(bb.data(), 1, bb.size(), fb);
        iguais = na == nb && std::memcmp(ba.data(), bb.data(), na) == 0;
        if (na == 0) {
            break;
        }
    }
    for (std::FILE* f : {fa, fb}) {
        if (f) {
            std::fclose(f);
        }
    }
    return iguais;
}

} // namespace

int main(int argc, char* argv[]) {
    const int produtos = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int insumos = argc > 2 ? std::atoi(argv[2]) : 100;
    std::random_device rd;
    const fs::path raiz = fs::temp_directory_path() / ("korvex-bench-" + std::to_string(rd()));
    setenv("KORVEX_RAIZ", raiz.c_str(), 1);

    TConexao c;
    CriarBancoVazio(c);
    CriarInfoGerais(&c);
    CaixasSilenciosas caixas;
    DefinirCaixasMensagem(&caixas);
    std::printf("Montando a listagem de %d produtos com %d insumos cada...\n", produtos, insumos);
    std::fflush(stdout);
    CriarReferenciasListagemGrande(c);
    CriarListagemGrande(c, produtos, insumos);
    const fs::path arquivo = raiz / ("LE" + std::string(kInscricaoListagemGrande) + "07NOV2018143005.TXT");
    GravarArquivoLE(c, arquivo, kInscricaoListagemGrande);
    std::printf("Arquivo de %.0f MB\n", double(fs::file_size(arquivo)) / 1e6);

    EsvaziarListagem(c);
    const Medida limite = Medir([&] { ImportarSemChecagens(c, arquivo); });
    EsvaziarListagem(c);
    TResultadoImportacaoLE resultado;
    const Medida importacao = Medir([&] {
        TImportacaoArquivoLE importar(c);
        resultado =
            importar.Importar({{arquivo.string()}, "MOTORES DA AMAZÔNIA S.A.", TListagemExistente::Recusar, false});
    });
    if (resultado.situacao != TSituacaoImportacaoLE::Concluida) {
        Parar("A importação não terminou: " +
              (resultado.falhas.empty() ? resultado.mensagem : resultado.falhas.front().Texto()));
    }

    const fs::path denovo = raiz / "de novo.TXT";
    GravarArquivoLE(c, denovo, kInscricaoListagemGrande);
    // The stamp is only in the name: the bytes are the same when every line is.
    const bool iguais = MesmosBytes(denovo, arquivo);

    const double linhas = double(produtos) * (insumos + 1);
    std::printf("%-48s %10s %9s %9s\n", "", "linhas/s", "parede", "cpu");
    std::printf("%-48s %10.0f %8.2fs %8.2fs\n", "limite: ler, cortar, INSERT preparado", linhas / limite.parede,
                limite.parede, limite.cpu);
    std::printf("%-48s %10.0f %8.2fs %8.2fs\n", "importação (korvex-admin importar-le)", linhas / importacao.parede,
                importacao.parede, importacao.cpu);
    std::printf("importação / limite: %.2fx parede, %.2fx cpu (meta: 2x)\n", importacao.parede / limite.parede,
                importacao.cpu / limite.cpu);
    std::printf("ida e volta: o arquivo gerado de novo %s\n", iguais ? "tem as mesmas linhas" : "DIFERE");
    c.Fechar();
    fs::remove_all(raiz);
    return iguais ? 0 : 1;
}
