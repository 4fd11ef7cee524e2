// Import speed against the real limit of the same work: a 20,000-line file (the
// four input types, specifications of about 200 characters) read line by line, its fields cut and
// converted, and each line inserted with one prepared, bound INSERT in one transaction, with no
// check. The import does the same and, for each line, the lookups and the duplicate check. Also
// the check of the whole file without keeping anything (korvex-admin validar), against the import.
//
//     build/bench/ImportacaoEstruturaPropria_bench [LINHAS [NCMS]]
//
// The inputs are spread over NCMS NCM codes (500 unless given). The duplicate check of a line
// looks among the product's inputs of the same type and NCM code: with few codes for many inputs
// (a product whose thousands of inputs share one NCM) it must still find its rows at once. The
// import runs into an empty product and into one that already holds as many inputs; each is
// printed with its ratio to the limit, in elapsed and in CPU time (the machine may be shared).
//
// The same inputs then come in from a CSV file (UTF-8, ";", decimal comma) and from an .xlsx
// workbook (written with libxlsxwriter), each import in a process of its own so that its peak
// memory is its own; both are printed against the own-structure import of the same inputs, run
// the same way, in time and in peak memory (and the peak of a process that only connects).

#include "ApoioBench.h"
#include "ApoioImportacao.h"
#include "comum/CaixasRoteiro.h"
#include "comum/Cp1252.h"
#include "comum/Numeros.h"
#include "comum/Plataforma.h"
#include "comum/RotinasUteis.h"
#include "dados/BancoDados.h"
#include "dados/Esquema.h"
#include "dados/InfoGerais.h"
#include "importacao/ImportacaoEstruturaPropria.h"
#include "importacao/LeitorArquivoTexto.h"

#include "dados/motor/MotorSQLite.h"
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace estrutura_propria;

namespace {

// Wall-clock and processor time of one run (the machine may be shared: both are shown).
struct Tempo {
    double parede = 0;
    double cpu = 0;
};

template <typename F> Tempo Medir(F&& f) {
    const auto parede = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    f();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - parede).count(),
            double(std::clock() - cpu) / CLOCKS_PER_SEC};
}

// Inserts rows with one prepared INSERT whose values are bound, in one transaction, coded from 1.
class InsercaoDireta {
public:
    InsercaoDireta(TConexao& c, int codProd) : c_(c), codProd_(codProd) {
        sqlite3_prepare_v2(BancoSQLite(c.Motor()),
                           "INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, "
                           "exp_ncmins, exp_coeftec, exp_detinsvlt, exp_descins, ins_codemp, exp_espetec) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &stmt_, nullptr);
        c_.IniciarTransacao();
    }
    ~InsercaoDireta() {
        c_.ConfirmarTransacao();
        sqlite3_finalize(stmt_);
    }

    void Inserir(const Insumo& r) {
        sqlite3_bind_text(stmt_, 1, kInscricao.data(), static_cast<int>(kInscricao.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt_, 2, codProd_);
        sqlite3_bind_int(stmt_, 3, ++codigo_);
        Texto(4, r.unidade);
        Texto(5, r.tipo);
        Texto(6, r.ncm);
        sqlite3_bind_double(stmt_, 7, r.coeficiente);
        Texto(8, r.detalhe);
        Texto(9, r.descricao);
        Texto(10, r.codEmpresa);
        Texto(11, r.especificacao);
        if (sqlite3_step(stmt_) != SQLITE_DONE) {
            std::fprintf(stderr, "INSERT: %s\n", sqlite3_errmsg(BancoSQLite(c_.Motor())));
            std::exit(1);
        }
        sqlite3_reset(stmt_);
    }

private:
    void Texto(int i, const std::string& v) {
        if (v.empty()) {
            sqlite3_bind_null(stmt_, i);
        } else {
            sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
        }
    }

    TConexao& c_;
    int codProd_;
    int codigo_ = 0;
    sqlite3_stmt* stmt_ = nullptr;
};

// The limit: the file read as the import reads it, and each input inserted with no check.
void ImportarSemChecagens(TConexao& c, const fs::path& arquivo, int codProd) {
    InsercaoDireta insercao(c, codProd);
    LerInsumos(arquivo, [&](const Insumo& r) { insercao.Inserir(r); });
}

// The inputs as a spreadsheet writes them: a CSV file and an .xlsx workbook of the "Insumos"
// columns.
void GravarPlanilhas(const std::vector<Insumo>& linhas, const fs::path& csv, const fs::path& xlsx) {
    {
        std::ofstream saida(csv, std::ios::binary);
        saida << "\xEF\xBB\xBFTipo;NCM;Detalhe;Descrição;Coeficiente Técnico;Unidade;Part Number;Especificação "
                 "Técnica\r\n";
        for (const auto& r : linhas) {
            saida << r.tipo << ';' << r.ncm << ';' << r.detalhe << ';' << r.descricao << ';'
                  << FormatoGeral(r.coeficiente) << ';' << r.unidade << ';' << r.codEmpresa << ";\"" << r.especificacao
                  << "\"\r\n";
        }
    }
    lxw_workbook_options opcoes = {};
    opcoes.constant_memory = LXW_TRUE;
    lxw_workbook* livro = workbook_new_opt(xlsx.c_str(), &opcoes);
    lxw_worksheet* folha = workbook_add_worksheet(livro, "Insumos");
    const char* const cabecalho[] = {"Tipo",
                                     "NCM",
                                     "Detalhe",
                                     "Descrição",
                                     "Coeficiente Técnico",
                                     "Unidade",
                                     "Part Number",
                                     "Especificação Técnica"};
    for (lxw_col_t k = 0; k < 8; ++k) {
        worksheet_write_string(folha, 0, k, cabecalho[k], nullptr);
    }
    for (size_t i = 0; i < linhas.size(); ++i) {
        const Insumo& r = linhas[i];
        const auto l = static_cast<lxw_row_t>(i + 1);
        const std::string* textos[] = {&r.tipo, &r.ncm,     &r.detalhe,    &r.descricao,
                                       nullptr, &r.unidade, &r.codEmpresa, &r.especificacao};
        for (lxw_col_t k = 0; k < 8; ++k) {
            if (!textos[k]) {
                worksheet_write_number(folha, l, k, r.coeficiente, nullptr);
            } else if (!textos[k]->empty()) {
                worksheet_write_string(folha, l, k, textos[k]->c_str(), nullptr);
            }
        }
    }
    if (workbook_close(livro) != LXW_NO_ERROR) {
        std::fprintf(stderr, "Não foi possível gravar %s\n", xlsx.c_str());
        std::exit(1);
    }
}

// One import in a process of its own: its elapsed time and its peak resident memory (MiB).
// Without a file, the process only connects.
struct Medida {
    double parede = 0;
    double picoMiB = 0;
};

Medida ImportarEmProcesso(const fs::path& arquivo, const std::string& codProd) {
    int canal[2];
    if (pipe(canal) != 0) {
        std::exit(1);
    }
    const pid_t filho = fork();
    if (filho == 0) {
        close(canal[0]);
        TConexao c;
        c.Abrir(CaminhoBancoListagem().string(), kSenhaBanco);
        CriarInfoGerais(&c);
        double parede = 0;
        if (!arquivo.empty()) {
            parede = Medir([&] { Importar(c, arquivo, codProd); }).parede;
        }
        const ssize_t escrito = write(canal[1], &parede, sizeof parede);
        _exit(escrito == sizeof parede ? 0 : 1);
    }
    close(canal[1]);
    Medida m;
    const ssize_t lido = read(canal[0], &m.parede, sizeof m.parede);
    close(canal[0]);
    int status = 0;
    rusage uso{};
    wait4(filho, &status, 0, &uso);
    if (lido != sizeof m.parede || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "A importação de %s falhou.\n", arquivo.c_str());
        std::exit(1);
    }
    m.picoMiB = uso.ru_maxrss / 1024.0;
    return m;
}

} // namespace

int main(int argc, char* argv[]) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 20000;
    int ncms = 500;
    if (argc > 2) {
        ncms = std::max(1, std::atoi(argv[2]));
    }
    std::random_device rd;
    const fs::path raiz = fs::temp_directory_path() / ("korvex-bench-" + std::to_string(rd()));
    setenv("KORVEX_RAIZ", raiz.c_str(), 1);

    TConexao c;
    CriarBancoVazio(c);
    CriarInfoGerais(&c);
    Preparar(c, ncms);
    CaixasRoteiro caixas;

    std::vector<Insumo> linhas, existentes;
    for (int i = 0; i < n; ++i) {
        linhas.push_back(Gerar(i, "arq", ncms));
        existentes.push_back(Gerar(i, "old", ncms));
    }
    const fs::path arquivo = raiz / "insumos.txt";
    {
        std::ofstream saida(arquivo, std::ios::binary);
        for (const auto& r : linhas) {
            saida << Utf8ParaCp1252(Linha(r)) << "\r\n";
        }
    }
    // Product 2 already holds n other inputs.
    {
        InsercaoDireta insercao(c, 2);
        for (const auto& r : existentes) {
            insercao.Inserir(r);
        }
    }

    const Tempo limite = Medir([&] { ImportarSemChecagens(c, arquivo, 3); });
    const Tempo validacao = Medir([&] {
        TclsImportacaoEstruturaPropria importacao(c);
        if (importacao.ValidarArquivo({arquivo.string(), kInscricao, "1", "0401", false}, [](const TRecusa&) {})
                .invalidas != 0) {
            std::fprintf(stderr, "A validação recusou linhas do arquivo.\n");
            std::exit(1);
        }
    });
    const Tempo vazio = Medir([&] { Importar(c, arquivo, "1"); });
    const Tempo cheio = Medir([&] { Importar(c, arquivo, "2"); });
    std::printf("%d linhas (P, E, N, R alternados; %d NCM; especificações de ~200 caracteres)\n", n, ncms);
    std::printf("%-44s %10s %9s %9s %9s %9s\n", "", "linhas/s", "parede", "cpu", "x limite", "x cpu");
    auto mostrar = [&](const std::string& nome, Tempo t) {
        std::printf("%-44s %10.0f %8.3fs %8.3fs %8.2fx %8.2fx\n", nome.c_str(), n / t.parede, t.parede, t.cpu,
                    t.parede / limite.parede, t.cpu / limite.cpu);
    };
    mostrar("limite: ler, cortar, INSERT preparado", limite);
    mostrar("importação, produto vazio", vazio);
    mostrar("importação, produto com " + std::to_string(n) + " insumos", cheio);
    mostrar("validação sem gravar, produto vazio", validacao);
    std::printf("validação / importação (produto vazio): %.2fx parede, %.2fx cpu\n", validacao.parede / vazio.parede,
                validacao.cpu / vazio.cpu);

    // The same inputs from spreadsheets, each import in a process of its own.
    const fs::path csv = raiz / "insumos.csv";
    const fs::path xlsx = raiz / "insumos.xlsx";
    GravarPlanilhas(linhas, csv, xlsx);
    const Medida base = ImportarEmProcesso({}, "");
    const Medida propria = ImportarEmProcesso(arquivo, "4");
    const Medida deCsv = ImportarEmProcesso(csv, "5");
    const Medida deXlsx = ImportarEmProcesso(xlsx, "6");
    std::printf("\n%-44s %10s %9s %11s %9s %9s\n", "em processo próprio, produto vazio", "linhas/s", "parede",
                "pico (MiB)", "x tempo", "x pico");
    auto mostrarMedida = [&](const std::string& nome, Medida m) {
        std::printf("%-44s %10.0f %8.3fs %11.1f %8.2fx %8.2fx\n", nome.c_str(), m.parede > 0 ? n / m.parede : 0.0,
                    m.parede, m.picoMiB, m.parede / propria.parede, m.picoMiB / propria.picoMiB);
    };
    std::printf("%-44s %10s %9s %11.1f\n", "só a conexão", "", "", base.picoMiB);
    mostrarMedida("arquivo de estrutura própria", propria);
    mostrarMedida("CSV (" + std::to_string(fs::file_size(csv) / 1024) + " KiB)", deCsv);
    mostrarMedida(".xlsx (" + std::to_string(fs::file_size(xlsx) / 1024) + " KiB)", deXlsx);
    c.Fechar();
    fs::remove_all(raiz);
    return 0;
}
