// korvex-admin importar: the import run without windows, and what a killed run leaves.

#include "apoio/AmbienteTeste.h"
#include "apoio/EstruturaPropria.h"
#include "apoio/MensagemMotor.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/ManutencaoBanco.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;

// posix_spawn takes the environment as an argument, so IniciarImportacao passes this process's own
// environ, and the child sees the same settings the test runs with.
extern char** environ;

namespace {

// Each helper opens its own TConexao through ambiente and never keeps one between calls, so every
// read comes after whatever a korvex-admin child process has written to the database.
class ImportarAdminTeste : public ::testing::Test {
protected:
    void SetUp() override {
        TConexao c;
        ambiente.Conectar(c);
        PreencherDadosImportacao(c);
    }

    std::vector<std::string> Insumos(const std::string& codProd) {
        TConexao c;
        ambiente.Conectar(c);
        return InsumosDoProduto(c, codProd);
    }

    // The exit status that korvex-admin gives is returned and its output goes into saida; the
    // tests expect 0 on success, 1 on a refusal or failure and 2 on wrong usage.
    int Admin(const std::string& args) { return ExecutarAdmin(ambiente.Raiz(), args, saida); }

    AmbienteTeste ambiente;
    std::string saida;
};

TEST_F(ImportarAdminTeste, ImportaSemPerguntarEMostraORegistro) {
    const fs::path arquivo = GravarArquivoEstruturaPropria(
        ambiente.Raiz(), {MontarLinha({"N", "73181500", "", "Arruela"}), MontarLinha({"R", "73181500", "", "Porca"})});
    // The path is wrapped in single quotes because the whole argument list travels as one string,
    // and the quotes keep a path with spaces as one argument.
    ASSERT_EQ(Admin("importar " + kInscricaoTeste + " 2 '" + arquivo.string() + "'"), 0) << saida;
    EXPECT_EQ(saida, "Início da Importação dos arquivos de Estrutura Própria\n\n"
                     "Recebendo arquivo de insumo - [2] registros\n\n"
                     "Fim da Importação.\n"
                     "Informação: Operação realizada com sucesso!\n");
    const auto insumos = Insumos(kProdutoVazio);
    ASSERT_EQ(insumos.size(), 2u);
    // The second row is the R line, numbered 2 because the N line before it is numbered 1; the
    // fields are joined by '|' and empty values appear as <nulo>.
    EXPECT_EQ(insumos[1], kInscricaoTeste + "|2|2|1|R|73181500|<nulo>|Porca|<nulo>|1,5|<nulo>|<nulo>|");
}

TEST_F(ImportarAdminTeste, RecusasEFalhasNaoMudamNada) {
    const fs::path invalido = GravarArquivoEstruturaPropria(
        ambiente.Raiz(), {MontarLinha({"N", "73181500", "", "Arruela"}), MontarLinha({"N", "73181500", "", ""})});
    const std::string naoExiste = "'" + (ambiente.Raiz() / "nao-existe.txt").string() + "'";
    // Each case holds the arguments after "importar", the expected exit status and the exact
    // expected output.
    struct Caso {
        std::string args;
        int status;
        std::string saida;
    };
    const Caso casos[] = {
        {"999999999 1 " + naoExiste, 1, "Erro: A empresa de inscrição 999999999 não está cadastrada.\n"},
        {kInscricaoTeste + " 9 " + naoExiste, 1,
         "Erro: O produto 9 não existe na listagem da empresa " + kInscricaoTeste + ".\n"},
        {kInscricaoTeste + " 1x " + naoExiste, 1,
         "Erro: Código de produto inválido: '1x' (deve ser o número exp_codprod do produto).\n"},
        {kInscricaoTeste + " 1", 2, "Uso: korvex-admin importar INSCRICAO CODPROD ARQUIVO\n"},
        {kInscricaoTeste + " 1 '" + invalido.string() + "'", 1,
         "Início da Importação dos arquivos de Estrutura Própria\n\n"
         "Recebendo arquivo de insumo - [2] registros\n\n"
         "Erro: Houve um erro ao executar esta operação! \n\n"
         "[Erro na Descrição! Descrição referente ao Insumo do Tipo [Nacional] e NCM [73181500] encontra-se VAZIA]\n"},
    };
    const auto antes = Insumos(kProdutoComInsumos);
    for (const auto& caso : casos) {
        EXPECT_EQ(Admin("importar " + caso.args), caso.status) << caso.args;
        EXPECT_EQ(saida, caso.saida) << caso.args;
        // Comparing with the listing taken before the loop shows that no refusal, at any stage,
        // wrote anything.
        EXPECT_EQ(Insumos(kProdutoComInsumos), antes) << caso.args;
    }
}

// The disk fills while the inputs are written (a limit on the size of the process's files): the
// import is rolled back, the message says so in Portuguese, and the database is sound and as it was.
TEST_F(ImportarAdminTeste, DiscoQueEncheNoMeioDesfazTudo) {
    std::vector<std::string> linhas;
    const std::string especificacao(1000, 'e');
    // The file has 2000 lines, each with a 1000-character specification, which is roughly 2 MB of
    // text and far more than the 512 KiB of headroom below, so the limit is reached partway
    // through the writes.
    for (int i = 0; i < 2000; ++i) {
        linhas.push_back(MontarLinha({"N", "73181500", "", "Insumo " + std::to_string(i), "000000100000000", "1",
                                      "PN-" + std::to_string(i), especificacao}));
    }
    const fs::path arquivo = GravarArquivoEstruturaPropria(ambiente.Raiz(), linhas);
    const auto antes = Insumos(kProdutoComInsumos);
    LimitesProcesso discoCheio;
    // The limit is the current size of the database plus 512 KiB; for example, a 1 MiB database
    // may grow to about 1.5 MiB before writes fail.
    discoCheio.tamanhoMaximoArquivo = static_cast<long>(fs::file_size(ambiente.Banco())) + 512 * 1024;

    EXPECT_EQ(ExecutarAdmin(ambiente.Raiz(),
                            "importar " + kInscricaoTeste + " " + kProdutoComInsumos + " '" + arquivo.string() + "'",
                            saida, discoCheio),
              1);

    // EndsWith is used because the opening progress lines come before the error line.
    EXPECT_THAT(
        SemMensagemDoMotor(saida),
        ::testing::EndsWith("Erro: Houve um erro ao executar esta operação! \n\n[Erro de leitura ou gravação no "
                            "disco do banco de dados (o disco pode estar cheio ou com defeito). [...]]\n"));
    TConexao c;
    ambiente.Conectar(c);
    // A new connection, opened after the child process has ended, sees a database with no
    // integrity problems and the original inputs.
    EXPECT_TRUE(ProblemasIntegridade(c).empty());
    EXPECT_EQ(InsumosDoProduto(c, kProdutoComInsumos), antes);
}

// Runs korvex-admin importar in a child process with its output discarded.
pid_t IniciarImportacao(const fs::path& arquivo) {
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    // Both output streams are sent to /dev/null, so the child's progress messages never mix with
    // the test's own output.
    posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // args owns the strings while argv points into them; the nullptr added afterwards ends the
    // list, as posix_spawn requires, and no shell is involved, so the path needs no quotes.
    std::vector<std::string> args = {KORVEX_ADMIN, "importar", kInscricaoTeste, kProdutoComInsumos, arquivo.string()};
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int erro = posix_spawn(&pid, KORVEX_ADMIN, &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    // If the spawn fails, -1 is returned, and each caller checks that with ASSERT_GT(pid, 0).
    return erro == 0 ? pid : -1;
}

// The error_code overload turns a missing file into size 0 instead of an exception, so polling can
// start before the child has created its journal.
uintmax_t TamanhoArquivo(const fs::path& arquivo) {
    std::error_code erro;
    const auto tamanho = fs::file_size(arquivo, erro);
    return erro ? 0 : tamanho;
}

// A file of kLinhasLongo valid inputs spread over many NCM codes, as a real listing is, so that
// its import takes a few seconds and writes its transaction to the journal as it goes.
constexpr int kLinhasLongo = 20000;

fs::path ArquivoLongo(const AmbienteTeste& ambiente) {
    constexpr int kNCMs = 1000;
    {
        TConexao c;
        ambiente.Conectar(c);
        TTransacao transacao(c);
        // All NCM codes from 50000000 to 50000999 are added in one transaction, so every line of
        // the long file names an NCM that exists.
        for (int n = 0; n < kNCMs; ++n) {
            c.Executar("INSERT INTO PRJ_NCM (ncm_codigo, ncm_descricao, uni_codigo) VALUES ('" +
                       std::to_string(50000000 + n) + "', 'NCM', '1')");
        }
        transacao.Confirmar();
    }
    std::vector<std::string> linhas;
    const std::string especificacao(300, 'e');
    for (int i = 0; i < kLinhasLongo; ++i) {
        linhas.push_back(
            MontarLinha({i % 2 ? "E" : "N", std::to_string(50000000 + i % kNCMs), "", "Insumo " + std::to_string(i),
                         "000000100000000", "1", "PN-" + std::to_string(i), especificacao}));
    }
    return GravarArquivoEstruturaPropria(ambiente.Raiz(), linhas);
}

TEST_F(ImportarAdminTeste, ProcessoMortoNoMeioNaoDeixaNada) {
    const fs::path arquivo = ArquivoLongo(ambiente);
    // The journal is the file beside the database with "-wal" added to its name, and its size
    // shows how much of the transaction has been written so far.
    const fs::path wal = ambiente.Banco().string() + "-wal";
    const auto antes = Insumos(kProdutoComInsumos);

    // Where the kill lands: right after the start, while lines are read and checked, and
    // after the run has written growing parts of its transaction to the journal.
    struct Ponto {
        const char* nome;
        // journalMinimo is how many journal bytes to wait for before the kill, and esperaMs is an
        // extra fixed wait; 1 << 19 is 524288 bytes and 2 << 20 is 2 MiB.
        uintmax_t journalMinimo;
        int esperaMs;
    };
    const Ponto pontos[] = {
        {"at once", 0, 0},
        {"after 100 ms", 0, 100},
        {"0.5 MB in the journal", 1 << 19, 0},
        {"2 MB in the journal", 2 << 20, 0},
        {"5 MB in the journal", 5 << 20, 0},
    };
    int mortosNoMeio = 0;
    for (const auto& ponto : pontos) {
        // Every point has to start without a journal, which shows that the last connection of the
        // previous round left none behind.
        ASSERT_FALSE(fs::exists(wal)) << ponto.nome << ": the journal of the previous run was not cleaned up";
        const pid_t pid = IniciarImportacao(arquivo);
        ASSERT_GT(pid, 0);
        int status = 0;
        bool terminou = false;
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The loop polls every 200 µs until the journal reaches the threshold, 60 seconds pass, or
        // the child exits by itself; with a threshold of 0 the body never runs.
        while (TamanhoArquivo(wal) < ponto.journalMinimo && std::chrono::steady_clock::now() < limite) {
            // With WNOHANG, waitpid returns the pid only after the child has ended, and in that
            // case status already holds how it ended.
            if ((terminou = waitpid(pid, &status, WNOHANG) == pid)) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ponto.esperaMs));
        // Only a child that is still running is killed, and the blocking waitpid then collects it,
        // so status shows whether SIGKILL ended it.
        if (!terminou) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        const bool morto = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;

        TConexao c;
        ambiente.Conectar(c);
        EXPECT_TRUE(ProblemasIntegridade(c).empty()) << ponto.nome;
        const auto depois = InsumosDoProduto(c, kProdutoComInsumos);
        // An unchanged listing counts as a kill in the middle only when SIGKILL really ended the
        // child; a run that failed on its own and left nothing is not counted.
        if (depois == antes) {
            mortosNoMeio += morto ? 1 : 0;
        } else {
            // Killed after the commit (or not killed at all): then every line is there.
            EXPECT_EQ(depois.size(), antes.size() + kLinhasLongo) << ponto.nome;
            // The imported rows are deleted so that the next point starts from the same listing;
            // inputs numbered 7 or below are kept.
            c.Executar("DELETE FROM KX_EXPINSUMO WHERE exp_codprod = 1 AND exp_codins > 7");
        }
    }
    // At least four of the five kill points must catch the import before its commit.
    EXPECT_GE(mortosNoMeio, 4) << "most kills must land while the import runs";
}

TEST_F(ImportarAdminTeste, CopiaDuranteImportacaoTemNenhumaOuTodasAsLinhas) {
    const fs::path arquivo = ArquivoLongo(ambiente);
    const fs::path wal = ambiente.Banco().string() + "-wal";
    const size_t antes = Insumos(kProdutoComInsumos).size();
    const pid_t pid = IniciarImportacao(arquivo);
    ASSERT_GT(pid, 0);
    int status = 0;
    bool terminou = false;
    // The first copy is taken once the run has written part of its transaction to the journal,
    // the next ones one after another until it ends, and a last one after its commit.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The assignment inside the condition records an exit seen while waiting, so status is already
    // set if the child ends before the journal reaches 1 MiB.
    while (TamanhoArquivo(wal) < (1u << 20) && std::chrono::steady_clock::now() < limite &&
           !(terminou = waitpid(pid, &status, WNOHANG) == pid)) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::vector<fs::path> copias;
    for (bool ultima = false; !ultima;) {
        ultima = terminou;
        copias.push_back(ambiente.Raiz() / ("copia-" + std::to_string(copias.size()) + ".db"));
        ASSERT_EQ(Admin("copia-seguranca '" + copias.back().string() + "'"), 0) << saida;
        terminou = terminou || waitpid(pid, &status, WNOHANG) == pid;
    }
    // status comes from whichever waitpid saw the end, and it must show a normal exit with status
    // 0.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::vector<size_t> quantidades;
    for (const auto& copia : copias) {
        TConexao c;
        c.Abrir(copia.string(), kSenhaBanco);
        EXPECT_TRUE(ProblemasIntegridade(c).empty()) << copia;
        quantidades.push_back(InsumosDoProduto(c, kProdutoComInsumos).size());
        // Each copy must hold either the inputs from before or all 20000 new lines, never a part
        // of them.
        EXPECT_TRUE(quantidades.back() == antes || quantidades.back() == antes + kLinhasLongo) << quantidades.back();
    }
    // A first copy that already holds every line would mean the child finished before any copy was
    // taken during the run.
    EXPECT_EQ(quantidades.front(), antes) << "the first copy must be taken while the import runs";
    EXPECT_EQ(quantidades.back(), antes + kLinhasLongo);
}

TEST_F(ImportarAdminTeste, ValidarMostraCadaLinhaInvalidaSemGravarNada) {
    const fs::path arquivo = GravarArquivoEstruturaPropria(
        ambiente.Raiz(), {
                             MontarLinha({"N", "73181500", "", "Arruela"}),
                             MontarLinha({"N", "73181500", "", ""}),
                             MontarLinha({"N", "73181500", "", "ARRUELA"}),
                             MontarLinha({"p", "85299020", "0001", ""}),
                             MontarLinha({"P", "73181500", "0001", "", "000000100000000", "1", "", "Aço"}),
                             MontarLinha({"N", "73181500", "", "Parafuso M3", "000000100000000", "2", "", "Aço inox"}),
                             MontarLinha({"E", "39269090", "", "Gabinete", "000000000000000", "1", "", "ABS"}),
                             MontarLinha({"E", "39269090", "", "Gabinete", "000000100000000", "1", "", "ABS"}),
                         });
    const auto antes = Insumos(kProdutoComInsumos);
    EXPECT_EQ(Admin("validar " + kInscricaoTeste + " 1 '" + arquivo.string() + "'"), 1);
    EXPECT_EQ(saida,
              "linha 2: Erro na Descrição! Descrição referente ao Insumo do Tipo [Nacional] e NCM [73181500] "
              "encontra-se VAZIA\n"
              "linha 3: Erro no Insumo! Insumo do Tipo [Nacional] e NCM [73181500] JA cadastrado\n"
              "linha 4: Erro no Tipo do Insumo! Tipo do Insumo [p] não existe.\n"
              "linha 5: Erro na NCM! NCM [73181500] vinculada ao Produto Vlt. [0401] não encontrada em PRJ_NCM. Favor "
              "providenciar atualização da tabela PRJ_NCM, ou corrigir o campo NCM_CODIGO no cadastro de insumos.\n"
              "linha 6: Erro no Insumo! Insumo do Tipo [Nacional] e NCM [73181500] JA cadastrado\n"
              "linha 7: Erro no Coeficiente Técnico! Coeficiente Técnico referente ao Insumo do Tipo [Estrangeiro] e "
              "NCM [39269090] encontra-se VAZIO\n"
              "6 linhas inválidas de 8.\n");
    EXPECT_EQ(Insumos(kProdutoComInsumos), antes);

    // A valid file passes and is still not stored: importing it afterwards numbers its inputs from 1.
    const fs::path valido = GravarArquivoEstruturaPropria(
        ambiente.Raiz(), {MontarLinha({"N", "73181500", "", "Arruela"}), MontarLinha({"R", "73181500", "", "Porca"})});
    EXPECT_EQ(Admin("validar " + kInscricaoTeste + " 2 '" + valido.string() + "'"), 0);
    EXPECT_EQ(saida, "Arquivo válido: 2 linhas passaram por todas as verificações da importação.\n");
    EXPECT_TRUE(Insumos(kProdutoVazio).empty());
    ASSERT_EQ(Admin("importar " + kInscricaoTeste + " 2 '" + valido.string() + "'"), 0) << saida;
    // The first input is numbered 1 even though validar ran first, which shows that validar stored
    // nothing; the prefix is compared through substr(0, 14).
    EXPECT_EQ(Insumos(kProdutoVazio).front().substr(0, 14), kInscricaoTeste + "|2|1|");

    const fs::path vazio = GravarArquivoEstruturaPropria(ambiente.Raiz(), {});
    EXPECT_EQ(Admin("validar " + kInscricaoTeste + " 2 '" + vazio.string() + "'"), 1);
    EXPECT_EQ(saida, "Erro: Erro no Arquivo! Este encontra-se VAZIO.\n");
}

// A spreadsheet through korvex-admin: validar names the row and the column of each refusal,
// importar tells how it read the file; modelo-planilha writes the template.
TEST_F(ImportarAdminTeste, PlanilhaEModeloPelaLinhaDeComando) {
    const fs::path csv = ambiente.Raiz() / "insumos.csv";
    std::ofstream(csv, std::ios::binary)
        << "Tipo;NCM;Detalhe;Descri\xE7\xE3o;Coeficiente;Unidade;Especifica\xE7\xE3o\r\n"
           "N;73181500;;Arruela;0,5;1;\r\n"
           "N;73181500;;;0,5;1;\r\n"
           "N;73181500;;Porca;0,5;99;\r\n";
    const auto antes = Insumos(kProdutoComInsumos);
    EXPECT_EQ(Admin("validar " + kInscricaoTeste + " 1 '" + csv.string() + "'"), 1);
    EXPECT_EQ(saida, "linha 3, coluna Descrição: Erro na Descrição! Descrição referente ao Insumo do Tipo [Nacional] "
                     "e NCM [73181500] encontra-se VAZIA\n"
                     "linha 4, coluna Unidade: Erro na Unidade! Unidade [99] referente ao Insumo do Tipo [Nacional] e "
                     "NCM [73181500] não encontrada em KX_UNIDADES. Favor providenciar atualização da tabela "
                     "KX_UNIDADES, ou corrigir o campo CODUNID no cadastro de produtos.\n"
                     "2 linhas inválidas de 3.\n");
    EXPECT_EQ(Admin("importar " + kInscricaoTeste + " 1 '" + csv.string() + "'"), 1);
    EXPECT_THAT(saida, ::testing::HasSubstr("Lendo arquivo CSV em Windows-1252, separado por \";\".\n"));
    EXPECT_THAT(saida, ::testing::HasSubstr("[Linha 3 da planilha, coluna \"Descrição\": Erro na Descrição!"));
    EXPECT_EQ(Insumos(kProdutoComInsumos), antes);

    const fs::path modelo = ambiente.Raiz() / "modelo.xlsx";
    EXPECT_EQ(Admin("modelo-planilha '" + modelo.string() + "'"), 0) << saida;
    EXPECT_EQ(saida, "Modelo de planilha gravado em " + modelo.string() + ".\n");
    EXPECT_GT(fs::file_size(modelo), 0u);
    // With no file given, the usage line is printed and the status is 2.
    EXPECT_EQ(Admin("modelo-planilha"), 2);
    EXPECT_EQ(saida, "Uso: korvex-admin modelo-planilha ARQUIVO.xlsx\n");
    const fs::path semPasta = ambiente.Raiz() / "nao-existe" / "modelo.xlsx";
    // A folder that does not exist cannot be written to, so the status is 1 and the message starts
    // with the path.
    EXPECT_EQ(Admin("modelo-planilha '" + semPasta.string() + "'"), 1);
    EXPECT_THAT(saida, ::testing::StartsWith("Erro: Não foi possível gravar o arquivo " + semPasta.string() + ": "));
}

// A file of a million bad lines (1 MiB of empty lines) is checked under a limit of address space below
// what keeping its messages would take (about 115 MB more): each is printed as it is found, and all
// are told. The limit leaves room for the libraries that korvex-admin maps at start (Qt and ICU for the
// printed report, about 100 MB of address space, little of it ever read).
TEST_F(ImportarAdminTeste, ValidarDeMuitasLinhasInvalidasEmMemoriaLimitada) {
#if defined(__SANITIZE_ADDRESS__)
    // ASan's own reservations alone would go over the address-space limit that ulimit sets.
    GTEST_SKIP() << "AddressSanitizer reserva mais espaço de endereços do que o limite do teste";
#endif
    const fs::path arquivo = ambiente.Raiz() / "vazias.txt";
    // 1 << 20 newlines give 1048576 empty lines, and each one is refused for its empty type.
    std::ofstream(arquivo, std::ios::binary) << std::string(1 << 20, '\n');
    // ulimit -v counts in KiB, so 160000 allows about 164 MB of address space; tail -n 2 keeps
    // only the last two lines, so the test reads only a little however long the report is, and
    // 2>&1 puts errors into the same pipe.
    const std::string comando = "ulimit -v 160000; KORVEX_RAIZ='" + ambiente.Raiz().string() +
                                "' '" KORVEX_ADMIN "' validar " + kInscricaoTeste + " 1 '" + arquivo.string() +
                                "' 2>&1 | tail -n 2";
    FILE* p = popen(comando.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    std::string fim;
    // fread returns 0 only at end of input, which comes once tail has printed its lines and closed
    // the pipe.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) {
        fim.append(buf, n);
    }
    pclose(p);
    // The last line named is 1048576, and the total matches it, so every bad line was reported
    // under the limit.
    EXPECT_EQ(fim, "linha 1048576: Erro no Tipo do Insumo! Tipo do Insumo [] não existe.\n"
                   "1048576 linhas inválidas de 1048576.\n");
}

} // namespace
