// The listing out to a spreadsheet against the real limit of the same work, and its memory.
//
// A company with 1,000 products of 100 inputs each (specifications of about 200 characters) is
// written to an .xlsx workbook and to a CSV file as the listing browser writes them
// (GravarPlanilhaListagem). The limit of the workbook reads the same rows with two prepared,
// bound statements per product and writes the same cells with a bare libxlsxwriter loop (same
// sheets, formats and constant-memory mode; no widths, filters or read-back); the limit of the
// CSV file reads the same rows and writes the same bytes (taken from the file written, as they
// go) with fwrite through a 1 MiB buffer, forced onto the disk and renamed. Each run is a process of its own, so that
// its peak memory is its own. The workbook is also written from a tenth of the products: its peak must not grow with
// the listing. And the bare loop without the constant-memory mode shows what the mode saves in memory and costs in file
// size (texts are kept in their cells instead of one shared table).
//
// Usage: PlanilhaListagem_bench [products] [inputs per product]

#include "ApoioBench.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/motor/MotorSQLite.h"
#include "planilhas/PlanilhaListagem.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kInscricao = "200123456";

// The listing, in a database under the root, in a process of its own.
void CriarBanco(const fs::path& raiz, int produtos, int insumos) {
    const pid_t filho = fork();
    if (filho == 0) {
        setenv("KORVEX_RAIZ", raiz.c_str(), 1);
        try {
            TConexao c;
            CriarBancoVazio(c);
            TTransacao transacao(c);
            for (const char* sql :
                 {"INSERT INTO KXUNIDADES (codunid, descunid) VALUES ('1', 'UNIDADE')",
                  "INSERT INTO T_PROXVM (cd_produto_xvm, nm_produto_xvm) VALUES ('040101', 'Televisor')",
                  "INSERT INTO PRJ_TIPO_PROD (prdt_codprod, prdt_codtipo, prdt_desctipo) VALUES ('0401', '001', "
                  "'Padrão')"}) {
                c.Executar(sql);
            }
            // Rows made by the engine itself, so that filling a large listing takes little time.
            const std::string n = std::to_string(produtos);
            const std::string m = std::to_string(insumos);
            const std::string sql =
                "WITH RECURSIVE p(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM p WHERE i < " + n +
                ") INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt, "
                "exp_tipoprodvlt, exp_modprod, cus_codigo, mod_codemp) SELECT '200123456', i, '1', '85287200', "
                "'0401', '001', 'TELEVISOR LED MODELO ' || i, 'CC-01', 'MOD-' || i FROM p; "
                "WITH RECURSIVE i(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM i WHERE k + 1 < " +
                n + " * " + m +
                ") INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, "
                "exp_ncmins, exp_detinsvlt, exp_descins, exp_espetec, exp_coeftec, ins_codemp) SELECT '200123456', "
                "k / " +
                m + " + 1, k % " + m +
                " + 1, '1', 'E', 85420000 + k % 500 * 7, '0001', 'Componente eletrônico número ' || k, "
                "'Especificação técnica do insumo ' || k || ': liga de alumínio anodizado, tolerância de 0,05 mm, "
                "acabamento escovado, acabamento escovado, acabamento escovado, acabamento escovado, acabamento "
                "escovado, acabamento escovado', 0.0137 * (k % " +
                m + ") + 0.5, 'PN-' || k FROM i;";
            char* erro = nullptr;
            if (sqlite3_exec(BancoSQLite(c.Motor()), sql.c_str(), nullptr, nullptr, &erro) != SQLITE_OK) {
                throw std::runtime_error(erro ? erro : "falhou");
            }
            transacao.Confirmar();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Erro: %s\n", e.what());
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

struct Medida {
    double tempo = 0; // elapsed seconds
    double cpu = 0;   // CPU seconds
    double picoMiB = 0;
};

// Runs the work in a child process on the database under the root.
Medida EmProcesso(const fs::path& raiz, const std::function<void(TConexao&)>& trabalho) {
    sync(); // no dirty pages of earlier work to flush
    const auto inicio = std::chrono::steady_clock::now();
    const pid_t filho = fork();
    if (filho == 0) {
        setenv("KORVEX_RAIZ", raiz.c_str(), 1);
        try {
            TConexao conexao;
            conexao.Abrir(CaminhoBancoListagem().string(), kSenhaBanco);
            trabalho(conexao);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Erro: %s\n", e.what());
            std::_Exit(1);
        }
        std::_Exit(0);
    }
    int estado = 0;
    rusage uso{};
    wait4(filho, &estado, 0, &uso);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        throw std::runtime_error("a medida falhou");
    }
    Medida m;
    m.tempo = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    m.cpu =
        double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) + double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
    m.picoMiB = uso.ru_maxrss / 1024.0;
    return m;
}

// The rows of one product at a time, read with prepared, bound statements.
class Leitura {
public:
    explicit Leitura(TConexao& conexao) {
        sqlite3_prepare_v2(BancoSQLite(conexao.Motor()),
                           "SELECT exp_codprod, exp_codprodvlt, exp_tipoprodvlt, exp_ncmprod, exp_modprod, codunid, "
                           "cus_codigo, mod_codemp FROM KX_EXPPRODUTO WHERE emp_inscvlt = ? AND exp_codprod = ?",
                           -1, &produto_, nullptr);
        sqlite3_prepare_v2(BancoSQLite(conexao.Motor()),
                           "SELECT exp_tipoins, exp_ncmins, exp_detinsvlt, exp_descins, exp_coeftec, codunid, "
                           "ins_codemp, exp_espetec FROM KX_EXPINSUMO WHERE emp_inscvlt = ? AND exp_codprod = ? "
                           "ORDER BY exp_codins",
                           -1, &insumos_, nullptr);
    }
    ~Leitura() {
        sqlite3_finalize(produto_);
        sqlite3_finalize(insumos_);
    }
    Leitura(const Leitura&) = delete;
    Leitura& operator=(const Leitura&) = delete;

    // `linha` gets each row of the product, then of each of its inputs.
    void Produto(int codigo, const std::function<void(sqlite3_stmt*)>& produto,
                 const std::function<void(sqlite3_stmt*)>& insumo) {
        for (sqlite3_stmt* s : {produto_, insumos_}) {
            sqlite3_bind_text(s, 1, kInscricao, -1, SQLITE_STATIC);
            sqlite3_bind_int(s, 2, codigo);
            while (sqlite3_step(s) == SQLITE_ROW) {
                (s == produto_ ? produto : insumo)(s);
            }
            sqlite3_reset(s);
        }
    }

private:
    sqlite3_stmt* produto_ = nullptr;
    sqlite3_stmt* insumos_ = nullptr;
};

// The bare loop: the same sheets, header, formats and cells, straight from the rows.
void PastaDeTrabalhoDireta(TConexao& conexao, int produtos, const fs::path& destino, bool memoriaConstante) {
    const TNumerosComPonto numeros;
    lxw_workbook_options opcoes = {};
    opcoes.constant_memory = memoriaConstante ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* livro = workbook_new_opt(destino.c_str(), &opcoes);
    lxw_worksheet* abaProdutos = workbook_add_worksheet(livro, "Produtos");
    lxw_worksheet* abaInsumos = workbook_add_worksheet(livro, "Insumos");
    lxw_format* negrito = workbook_add_format(livro);
    format_set_bold(negrito);
    lxw_format* texto = workbook_add_format(livro);
    format_set_num_format(texto, "@");
    lxw_format* coeficiente = workbook_add_format(livro);
    format_set_num_format(coeficiente, "0.0000000");
    for (lxw_col_t k = 0; k < 8; ++k) {
        worksheet_write_string(abaProdutos, 0, k, "Coluna do produto", negrito);
    }
    for (lxw_col_t k = 0; k < 10; ++k) {
        worksheet_write_string(abaInsumos, 0, k, "Coluna do insumo", negrito);
    }
    lxw_row_t linhaProduto = 0;
    lxw_row_t linhaInsumo = 0;
    const auto celulas = [&](lxw_worksheet* aba, lxw_row_t linha, sqlite3_stmt* s, lxw_col_t inicio, int numero) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            const auto k = static_cast<lxw_col_t>(inicio + c);
            if (c == numero) {
                worksheet_write_number(aba, linha, k, sqlite3_column_double(s, c), inicio ? coeficiente : nullptr);
            } else if (const auto* t = sqlite3_column_text(s, c); t && *t) {
                worksheet_write_string(aba, linha, k, reinterpret_cast<const char*>(t), texto);
            }
        }
    };
    Leitura leitura(conexao);
    for (int p = 1; p <= produtos; ++p) {
        double codigo = 0;
        std::string codigoVlt;
        leitura.Produto(
            p,
            [&](sqlite3_stmt* s) {
                codigo = sqlite3_column_double(s, 0);
                codigoVlt = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                celulas(abaProdutos, ++linhaProduto, s, 0, 0);
            },
            [&](sqlite3_stmt* s) {
                worksheet_write_number(abaInsumos, ++linhaInsumo, 0, codigo, nullptr);
                worksheet_write_string(abaInsumos, linhaInsumo, 1, codigoVlt.c_str(), texto);
                celulas(abaInsumos, linhaInsumo, s, 2, 4);
            });
    }
    if (workbook_close(livro) != LXW_NO_ERROR) {
        throw std::runtime_error("não foi possível gravar " + destino.string());
    }
}

// The CSV file's limit: the same rows read (texts as text, numbers as numbers), and the bytes of
// the CSV file written, a product's share at a time, taken from that file as they go.
void CSVDireto(TConexao& conexao, int produtos, const fs::path& origem, const fs::path& destino) {
    static char buffer[1 << 20];
    std::ifstream bytes(origem, std::ios::binary);
    const fs::path parcial = destino.string() + ".parcial";
    std::FILE* saida = std::fopen(parcial.c_str(), "wb");
    if (!saida || !bytes) {
        throw std::runtime_error("não foi possível criar " + parcial.string());
    }
    std::setvbuf(saida, buffer, _IOFBF, sizeof buffer);
    Leitura leitura(conexao);
    size_t lidos = 0;
    const auto ler = [&lidos](sqlite3_stmt* s) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            if (sqlite3_column_type(s, c) == SQLITE_TEXT) {
                sqlite3_column_text(s, c);
                lidos += static_cast<size_t>(sqlite3_column_bytes(s, c));
            } else {
                lidos += sqlite3_column_double(s, c) != 0;
            }
        }
    };
    const size_t tamanho = fs::file_size(origem);
    const size_t porProduto = tamanho / static_cast<size_t>(produtos);
    std::vector<char> parte;
    for (int p = 1; p <= produtos; ++p) {
        leitura.Produto(p, ler, ler);
        parte.resize(p == produtos ? tamanho - porProduto * static_cast<size_t>(p - 1) : porProduto);
        bytes.read(parte.data(), static_cast<std::streamsize>(parte.size()));
        std::fwrite(parte.data(), 1, parte.size(), saida);
    }
    std::fflush(saida);
    GravarNoDisco(saida);
    std::fclose(saida);
    fs::rename(parcial, destino);
    if (lidos == 0) {
        throw std::runtime_error("nada lido");
    }
}

double MiB(const fs::path& arquivo) {
    return static_cast<double>(fs::file_size(arquivo)) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char* argv[]) {
    const int produtos = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int insumos = argc > 2 ? std::atoi(argv[2]) : 100;
    const int produtosPequeno = std::max(1, produtos / 10);
    CaixasSilenciosas caixas;
    DefinirCaixasMensagem(&caixas);

    std::string modelo = (fs::temp_directory_path() / "korvex-bench-XXXXXX").string();
    if (!mkdtemp(modelo.data())) {
        return 1;
    }
    const fs::path base = modelo;
    int resultado = 0;
    try {
        std::printf("Criando os bancos (%d e %d produtos de %d insumos)...\n", produtosPequeno, produtos, insumos);
        CriarBanco(base / "pequeno", produtosPequeno, insumos);
        CriarBanco(base / "grande", produtos, insumos);
        const fs::path grande = base / "grande";
        const auto gravar = [](const fs::path& arquivo) {
            return [arquivo](TConexao& c) { GravarPlanilhaListagem(c, kInscricao, arquivo.string()); };
        };

        const Medida pequeno = EmProcesso(base / "pequeno", gravar(base / "pequeno.xlsx"));
        const Medida xlsx = EmProcesso(grande, gravar(base / "listagem.xlsx"));
        const Medida xlsxDireto =
            EmProcesso(grande, [&](TConexao& c) { PastaDeTrabalhoDireta(c, produtos, base / "direto.xlsx", true); });
        const Medida xlsxNaMemoria =
            EmProcesso(grande, [&](TConexao& c) { PastaDeTrabalhoDireta(c, produtos, base / "memoria.xlsx", false); });
        const Medida csv = EmProcesso(grande, gravar(base / "listagem.csv"));
        const Medida csvDireto = EmProcesso(
            grande, [&](TConexao& c) { CSVDireto(c, produtos, base / "listagem.csv", base / "direto.csv"); });
        const Medida vazio = EmProcesso(grande, [](TConexao&) {});

        std::printf("%d produtos de %d insumos: pasta de trabalho de %.1f MiB, arquivo CSV de %.1f MiB\n", produtos,
                    insumos, MiB(base / "listagem.xlsx"), MiB(base / "listagem.csv"));
        std::printf("                                          tempo       CPU   pico de memória\n");
        const auto linha = [](const char* nome, const Medida& m) {
            std::printf("%-38s %8.3f s %8.3f s %8.1f MiB\n", nome, m.tempo, m.cpu, m.picoMiB);
        };
        linha(".xlsx (GravarPlanilhaListagem)", xlsx);
        linha("Limite: leituras preparadas e laço", xlsxDireto);
        std::printf("  do libxlsxwriter em memória constante\n");
        std::printf("Razão .xlsx / limite                   %8.2f   %8.2f   %8.2f\n", xlsx.tempo / xlsxDireto.tempo,
                    xlsx.cpu / xlsxDireto.cpu, xlsx.picoMiB / xlsxDireto.picoMiB);
        linha(".csv (GravarPlanilhaListagem)", csv);
        linha("Limite: leituras preparadas e fwrite", csvDireto);
        std::printf("Razão .csv / limite                    %8.2f   %8.2f   %8.2f\n", csv.tempo / csvDireto.tempo,
                    csv.cpu / csvDireto.cpu, csv.picoMiB / csvDireto.picoMiB);
        std::printf("Pico de memória da .xlsx com %4d produtos: %.1f MiB; com %d: %.1f MiB (só conectar: %.1f MiB)\n",
                    produtosPequeno, pequeno.picoMiB, produtos, xlsx.picoMiB, vazio.picoMiB);
        std::printf("Sem memória constante, o laço direto: pico de %.1f MiB em %.3f s, arquivo de %.1f MiB "
                    "(com ela: %.1f MiB)\n",
                    xlsxNaMemoria.picoMiB, xlsxNaMemoria.tempo, MiB(base / "memoria.xlsx"), MiB(base / "direto.xlsx"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Erro: %s\n", e.what());
        resultado = 1;
    }
    fs::remove_all(base);
    return resultado;
}
