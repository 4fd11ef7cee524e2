// Input list and duplicate check speed, on an encrypted database made for the run:
//  - a product with N inputs (a quarter of each type) fills both tabs of the input list,
//    against the same rows read with bare prepared statements;
//  - saving a replicated input with N inputs of its type sharing one NCM code: the
//    duplicate test of each properties window, from the click on Salvar to the refusal,
//    against the same test run as one bare prepared statement.
//
//     QT_QPA_PLATFORM=offscreen build/bench/UInsumoLE_bench [N]

#include "comum/CaixasRoteiro.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/DatConn.h"
#include "dados/Esquema.h"
#include "dados/FonteListagem.h"
#include "listagem/UInsumoLE.h"
#include "listagem/UPropriedadeInsumo.h"
#include "listagem/UPropriedadeInsumoPadrao.h"

#include "dados/motor/MotorSQLite.h"
#include <sqlite3.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds a throwaway encrypted listing database under a random temporary root and fills it through
// Preparar. It then times the input list window and the refused save of both properties windows
// against bare SQLite statements over the same rows. Melhor wraps every measured action; Mostrar
// prints each result with its ratio to a floor Tempo. The data module dm_DatConn is connected
// before SalvarDuplicado runs, because that function reads through its adocon_korvex connection.
// The whole root is removed before exit.
const std::string kInscricao = "200123456";
// Indexed by i % 4, so input 1 is "E", 2 "N", 3 "R" and 4 "P". Each type gets exactly a quarter
// only when n is a multiple of 4; for n = 10 the counts are E 3, N 3, R 2 and P 2.
const char* const kTipos[] = {"P", "E", "N", "R"};
// Every input of products 2 and 3 uses this one code, so each duplicate test has n candidate rows
// under the same NCM.
const std::string kNCMComum = "84733049";

// Deterministic for a given i, which lets main rebuild Especificacao(1) exactly for the bare
// duplicate query. The loop stops at 120 bytes or more, not characters, so the accented letters
// count twice.
std::string Especificacao(int i) {
    std::string texto = "Especificação " + std::to_string(i) + " ";
    while (texto.size() < 120) {
        texto += "liga metálica tratada ";
    }
    return texto;
}

// Product 1: n inputs of the four types in turn over 100 NCM codes. Products 2 and 3: n
// inputs of type E, resp. P (four item details), all under one NCM code.
void Preparar(TConexao& c, int n) {
    // All 3n inputs and the reference rows go in under this one transaction, confirmed only after
    // the statement is finalized.
    TTransacao t(c);
    c.Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('" + kInscricao + "', 'Bench Ltda')");
    // Units '1' to '10' cover every value of codins % 10 + 1, so the list's LEFT JOIN on codunid
    // always finds a description.
    for (int u = 1; u <= 10; ++u) {
        c.Executar("INSERT INTO KXUNIDADES (codunid, descunid) VALUES ('" + std::to_string(u) + "', 'UNIDADE " +
                   std::to_string(u) + "')");
    }
    c.Executar("INSERT INTO PRJ_NCM (ncm_codigo, ncm_descricao, uni_codigo) VALUES ('" + kNCMComum +
               "', 'Partes de máquinas', '1')");
    // Details 0001 to 0004 match the i % 4 + 1 cycle given to product 3's inputs.
    for (int d = 1; d <= 4; ++d) {
        const std::string detalhe = "000" + std::to_string(d);
        c.Executar("INSERT INTO PROD_ITEM (cd_produto_xvm, cd_mercadoria_ncm, vtncm_detalhe) VALUES ('0401', '" +
                   kNCMComum + "', '" + detalhe + "')");
        c.Executar("INSERT INTO VLT_NCM (vtncm_codigo, vtncm_detalhe, vtncm_descricao) VALUES ('" + kNCMComum + "', '" +
                   detalhe + "', 'Item da lista padrão')");
    }
    // Product 1 feeds the list timing; products 2 and 3 feed the two duplicate tests.
    for (int p = 1; p <= 3; ++p) {
        c.Executar("INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt, "
                   "exp_tipoprodvlt, exp_modprod) VALUES ('" +
                   kInscricao + "', " + std::to_string(p) + ", '1', '85287200', '0401', '001', 'M" + std::to_string(p) +
                   "')");
    }
    // One prepared statement is bound, stepped and reset for each of the 3n rows, instead of
    // building SQL text per row.
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(BancoSQLite(c.Motor()),
                       "INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, "
                       "exp_ncmins, exp_coeftec, exp_detinsvlt, exp_descins, ins_codemp, exp_espetec) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &stmt, nullptr);
    auto inserir = [&](int produto, int codins, const std::string& tipo, const std::string& ncm,
                       const std::string& detalhe, const std::string& descricao, const std::string& especificacao) {
        // Units cycle through 1 to 10; codins 23 gives "4".
        const std::string unidade = std::to_string(codins % 10 + 1);
        const std::string part = "PN-" + std::to_string(codins);
        sqlite3_bind_text(stmt, 1, kInscricao.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 2, produto);
        sqlite3_bind_int(stmt, 3, codins);
        sqlite3_bind_text(stmt, 4, unidade.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 5, tipo.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 6, ncm.c_str(), -1, SQLITE_TRANSIENT);
        // Coefficients run from 0.0125 upward: codins 1 gives 0.025 and codins 999 gives 12.5,
        // then the cycle restarts at 1000.
        sqlite3_bind_double(stmt, 7, (codins % 1000 + 1) * 0.0125);
        // An empty detail is stored as NULL, not as empty text; only type P inputs carry a detail.
        if (detalhe.empty()) {
            sqlite3_bind_null(stmt, 8);
        } else {
            sqlite3_bind_text(stmt, 8, detalhe.c_str(), -1, SQLITE_TRANSIENT);
        }
        sqlite3_bind_text(stmt, 9, descricao.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 10, part.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 11, especificacao.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            std::fprintf(stderr, "INSERT: %s\n", sqlite3_errmsg(BancoSQLite(c.Motor())));
            std::exit(1);
        }
        // sqlite3_reset keeps the previous bindings. Every one of the 11 parameters is rebound on
        // each call, so no value leaks from one row into the next.
        sqlite3_reset(stmt);
    };
    for (int i = 1; i <= n; ++i) {
        const std::string tipo = kTipos[i % 4];
        // i % 100 yields 100 distinct codes spaced by 101; i = 3 gives 84000303.
        const std::string ncm = std::to_string(84000000 + (i % 100) * 101);
        inserir(1, i, tipo, ncm, tipo == "P" ? "0001" : "", "Insumo número " + std::to_string(i), Especificacao(i));
        inserir(2, i, "E", kNCMComum, "", "Peça estrangeira número " + std::to_string(i), Especificacao(i));
        // i = 1 gets detail "0002", the detail that the bare detail query in main looks for.
        inserir(3, i, "P", kNCMComum, "000" + std::to_string(i % 4 + 1), "Item da lista padrão", Especificacao(i));
    }
    sqlite3_finalize(stmt);
    t.Confirmar();
}

// Elapsed and processor time; the machine is shared, so both are shown.
struct Tempo {
    // Starting at 1e9 lets the first run's measurement replace both fields through std::min.
    double parede = 1e9;
    double cpu = 1e9;
};

// The best of several runs, for each of the two times.
Tempo Melhor(int vezes, const std::function<void()>& f) {
    Tempo melhor;
    for (int i = 0; i < vezes; ++i) {
        const auto inicio = std::chrono::steady_clock::now();
        // std::clock measures processor time of the whole process, so work on other threads of the
        // process is counted too.
        const std::clock_t cpu = std::clock();
        f();
        // Each minimum is kept on its own, so the best wall time and the best CPU time can come
        // from different runs.
        melhor.cpu = std::min(melhor.cpu, double(std::clock() - cpu) / CLOCKS_PER_SEC);
        melhor.parede =
            std::min(melhor.parede, std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    }
    return melhor;
}

// "12.3 ms (cpu 11.0 ms)", and the ratio to the floor on both.
void Mostrar(const char* nome, Tempo t, Tempo piso) {
    // The ratio divides by the floor, so a floor shown against itself prints 1.0x.
    std::printf("  %-40s %8.2f ms (cpu %8.2f ms)  %.1fx (cpu %.1fx)\n", nome, t.parede * 1e3, t.cpu * 1e3,
                t.parede / piso.parede, t.cpu / piso.cpu);
}

// Reads every row and column of a native statement: texts as texts, the coefficient as a number.
size_t LerDireto(sqlite3* banco, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(banco, sql, -1, &stmt, nullptr);
    // SQLITE_STATIC is acceptable here because kInscricao lives for the whole program.
    sqlite3_bind_text(stmt, 1, kInscricao.c_str(), -1, SQLITE_STATIC);
    size_t bytes = 0;
    std::vector<std::string> linha;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        linha.clear();
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_FLOAT) {
                // A float adds 1 when positive and 0 otherwise; texts add their length; NULL
                // columns add nothing, because sqlite3_column_text returns null for them.
                bytes += static_cast<size_t>(sqlite3_column_double(stmt, c) > 0);
            } else if (const auto* texto = sqlite3_column_text(stmt, c)) {
                linha.emplace_back(reinterpret_cast<const char*>(texto));
                bytes += linha.back().size();
            }
        }
    }
    sqlite3_finalize(stmt);
    return bytes;
}

// The text ends in "AND " so each caller appends its tab's condition and ordering; the constant 0
// fills a column position of the list.
const char* const kListaNativa =
    "SELECT CASE A.exp_tipoins WHEN 'E' THEN 'Estrangeiro' WHEN 'P' THEN 'Padrao' WHEN 'N' THEN 'Nacional' "
    "WHEN 'R' THEN 'Regional' END, A.exp_ncmins, A.exp_detinsvlt, A.exp_descins, A.exp_espetec, A.exp_coeftec, "
    "A.codunid, B.descunid, A.exp_codins, 0, A.ins_codemp, A.exp_tipoins FROM KX_EXPINSUMO A LEFT JOIN KXUNIDADES B "
    "ON A.codunid = B.codunid WHERE A.emp_inscvlt = ? AND A.exp_codprod = 1 AND ";

// Opens the replicate window on the product's first input and times the refused save.
template <typename J> Tempo SalvarDuplicado(TClsLExProduto& produto, CaixasRoteiro& caixas) {
    // Reads input 1 of the product whose code is currently set on produto; main switches that code
    // between the two calls.
    TConsulta consulta(&dm_DatConn->adocon_korvex);
    consulta.Abrir("SELECT * FROM KX_EXPINSUMO WHERE emp_inscvlt = '" + kInscricao +
                   "' AND exp_codprod = " + produto.exp_codprod() + " AND exp_codins = 1");
    InsumoListagem valor;
    ColunasInsumo(consulta).Ler(consulta, valor);
    TclsLExInsumo insumo;
    CopiarParaRegistro(valor, insumo);
    Tempo tempo;
    // Queued before J::Replicar is called, the callback runs only when an event loop turns. It
    // expects the properties window to be the active modal widget at that point.
    QTimer::singleShot(0, [&]() {
        QWidget* janela = QApplication::activeModalWidget();
        QWidget* salvar = janela->findChild<QWidget*>("botao2");
        // Clearing first means only the boxes shown by these 20 clicks are checked below.
        caixas.Limpar();
        tempo = Melhor(20, [&] { QTest::mouseClick(salvar, Qt::LeftButton); });
        // Each of the 20 clicks must show exactly one box, and the last one must carry the
        // duplicate message; otherwise the timing would measure some other path, so the run exits
        // with 1.
        if (caixas.Mostradas().size() != 20 || caixas.Ultima().texto != "Erro no Insumo! Insumo JA cadastrado") {
            std::fprintf(stderr, "o salvamento não foi recusado como duplicado\n");
            std::exit(1);
        }
        janela->close();
    });
    J::Replicar(produto, insumo);
    return tempo;
}

} // namespace

int main(int argc, char* argv[]) {
    // Set before QApplication is built so the run needs no display; a value already in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // At least 4 inputs; a non-numeric argument gives atoi 0 and therefore 4. The default is
    // 10000.
    const int n = argc > 1 ? std::max(4, std::atoi(argv[1])) : 10000;
    std::random_device rd;
    // A random suffix keeps concurrent runs from sharing a database.
    const fs::path raiz = fs::temp_directory_path() / ("korvex-bench-" + std::to_string(rd()));
    // Set before CaminhoBancoListagem and CaminhoArquivoReferencia are called below.
    setenv("KORVEX_RAIZ", raiz.c_str(), 1);
    fs::create_directories(CaminhoBancoListagem().parent_path());
    fs::create_directories(CaminhoArquivoReferencia().parent_path());
    std::ofstream(CaminhoArquivoReferencia()) << "";
    {
        // Scoped so this creating connection is closed before the program's own connection opens
        // the same file.
        TConexao c;
        c.Criar(CaminhoBancoListagem().string(), kSenhaBanco);
        CriarEsquema(c);
        Preparar(c, n);
    }
    QApplication app(argc, argv);
    CaixasRoteiro caixas;
    dm_DatConn = std::make_unique<Tdm_DatConn>();
    // Without the program's connection nothing can be measured, so the run stops with status 1.
    if (!dm_DatConn->Conectar()) {
        return 1;
    }

    TConexao direto;
    direto.Abrir(CaminhoBancoListagem().string(), kSenhaBanco);
    // The floor reads both tabs' rows: type P, and every other type including NULL.
    const Tempo piso = Melhor(5, [&] {
        LerDireto(BancoSQLite(direto.Motor()),
                  (std::string(kListaNativa) + "A.exp_tipoins = 'P' ORDER BY A.exp_codins").c_str());
        LerDireto(BancoSQLite(direto.Motor()),
                  (std::string(kListaNativa) + "(A.exp_tipoins <> 'P' OR A.exp_tipoins IS NULL) ORDER BY A.exp_codins")
                      .c_str());
    });

    TClsLExProduto produto;
    produto.Set_emp_inscvlt(kInscricao);
    produto.Set_exp_codprod(1);
    produto.Set_exp_codprodvlt("0401");
    TFInsumoLE lista(produto);
    lista.show();
    // One pass of the event loop after show, so the first layout and paint fall outside the timed
    // runs.
    QApplication::processEvents();
    const Tempo preencher = Melhor(5, [&] {
        lista.CarregarPadrao();
        lista.CarregarOutras();
    });
    const Tempo preencherPintar = Melhor(5, [&] {
        lista.CarregarPadrao();
        lista.CarregarOutras();
        lista.repaint();
        QApplication::processEvents();
    });
    // Counted after the last fill, so it reflects the rows the window actually holds.
    const int linhas = lista.lvwInsPadrao->topLevelItemCount() + lista.lvwInsOutros->topLevelItemCount();
    lista.hide();

    // The same duplicate tests as one bare statement each, on the program's connection.
    sqlite3* banco = BancoSQLite(dm_DatConn->adocon_korvex.Motor());
    // Returns on the first row found. SQLITE_STATIC holds because valores outlives the statement,
    // which is finalized before returning.
    auto existe = [banco](const char* sql, const std::vector<std::string>& valores) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(banco, sql, -1, &stmt, nullptr);
        for (size_t i = 0; i < valores.size(); ++i) {
            sqlite3_bind_text(stmt, static_cast<int>(i + 1), valores[i].c_str(), -1, SQLITE_STATIC);
        }
        const bool achou = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
        return achou;
    };
    // The values are those of input 1 of product 2, so the query always finds a match among the n
    // rows under kNCMComum.
    const Tempo pisoDescricao = Melhor(20, [&] {
        existe("SELECT * FROM KX_EXPINSUMO WHERE emp_inscvlt = ? AND exp_codprod = 2 AND exp_tipoins = 'E' AND "
               "exp_ncmins = ? AND TRIM(exp_descins) = ? COLLATE JET AND TRIM(exp_espetec) = ? COLLATE JET",
               {kInscricao, kNCMComum, "Peça estrangeira número 1", Especificacao(1)});
    });
    // Detail "0002" is input 1's detail in product 3 (1 % 4 + 1 = 2).
    const Tempo pisoDetalhe = Melhor(20, [&] {
        existe("SELECT * FROM KX_EXPINSUMO WHERE emp_inscvlt = ? AND exp_codprod = 3 AND exp_tipoins = 'P' AND "
               "exp_ncmins = ? AND exp_detinsvlt = ? AND TRIM(exp_espetec) = ? COLLATE JET",
               {kInscricao, kNCMComum, "0002", Especificacao(1)});
    });
    // SalvarDuplicado reads exp_codprod from produto, so the code is switched before each call.
    produto.Set_exp_codprod(2);
    const Tempo descricao = SalvarDuplicado<TFPropriedadeInsumo>(produto, caixas);
    produto.Set_exp_codprod(3);
    const Tempo detalhe = SalvarDuplicado<TFPropriedadeInsumoPadrao>(produto, caixas);

    std::printf("Lista de insumos: %d insumos (P, E, N, R alternados), %d linhas nas duas abas\n", n, linhas);
    Mostrar("leitura direta (instruções preparadas)", piso, piso);
    Mostrar("preencher as duas abas", preencher, piso);
    Mostrar("preencher e pintar", preencherPintar, piso);
    std::printf("Teste de duplicidade ao salvar, %d insumos do tipo com o mesmo NCM\n", n);
    Mostrar("por descrição: instrução direta", pisoDescricao, pisoDescricao);
    Mostrar("por descrição: Salvar recusado", descricao, pisoDescricao);
    Mostrar("por detalhe: instrução direta", pisoDetalhe, pisoDetalhe);
    Mostrar("por detalhe: Salvar recusado", detalhe, pisoDetalhe);
    // The data module and the direct connection are closed before remove_all deletes the database
    // files under the root.
    dm_DatConn.reset();
    direto.Fechar();
    fs::remove_all(raiz);
    return 0;
}
