// korvex-admin relatorio (the printed listing into a PDF file, without a display) and historico (the
// record of the send runs), with the PDF read back by poppler's pdftotext.

#include "apoio/AmbienteTeste.h"
#include "apoio/ListagemEnvio.h"

#include "dados/BancoDados.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Runs pdftotext with "-" as the output file, so the text arrives on the pipe. 2>&1 sends any
// error message from pdftotext into the returned string as well, where the HasSubstr checks then
// fail on it. The unique_ptr has pclose as its deleter, so the pipe is closed when the function
// returns.
std::string TextoPDF(const fs::path& arquivo) {
    std::string texto;
    const std::unique_ptr<FILE, int (*)(FILE*)> leitor(
        popen(("pdftotext -enc UTF-8 '" + arquivo.string() + "' - 2>&1").c_str(), "r"), pclose);
    char bloco[4096];
    // Reads in 4096-byte blocks and stops when fread returns 0, which happens at the end of
    // pdftotext's output or on a read error.
    for (size_t lidos; (lidos = std::fread(bloco, 1, sizeof bloco, leitor.get())) > 0;) {
        texto.append(bloco, lidos);
    }
    return texto;
}

// Each test gets its own AmbienteTeste. SetUp connects to it and creates the send listing before
// any command runs, and saida keeps the output of the last command.
class RelatorioAdminTeste : public ::testing::Test {
protected:
    void SetUp() override {
        TConexao conexao;
        ambiente.Conectar(conexao);
        CriarListagemEnvio(conexao);
        // No display: the command draws on the offscreen platform whatever the environment says.
        unsetenv("DISPLAY");
    }
    // Returns the command's exit status: 0 when the run succeeds, and 1 or 2 when it is refused
    // (see the cases below).
    int Admin(const std::string& args) { return ExecutarAdmin(ambiente.Raiz(), args, saida); }

    AmbienteTeste ambiente;
    std::string saida;
};

// The printed listing of company 200123456 fits on one page. Its numbers are printed with a
// decimal comma and dot grouping: "12.345.678,9876543" has seven decimals, and "0,1234567" keeps
// its leading zero.
TEST_F(RelatorioAdminTeste, GravaAListagemOuOsProdutosPedidosNumPDF) {
    const fs::path todos = ambiente.Raiz() / "todos.pdf";
    ASSERT_EQ(Admin("relatorio 200123456 " + todos.string()), 0) << saida;
    EXPECT_THAT(saida, HasSubstr("Relatório gravado em " + todos.string() + " (1 página)."));
    const std::string texto = TextoPDF(todos);
    for (const char* esperado :
         {"Página 1 de 1", "Inscrição Veltran: 200123456", "Produto 1", "Produto 2", "Produto 3",
          "Este produto não tem insumos.", "0,1234567", "12.345.678,9876543", "Resolução 3840x2160"}) {
        EXPECT_THAT(texto, HasSubstr(esperado));
    }

    const fs::path alguns = ambiente.Raiz() / "alguns.pdf";
    // The --produtos list is comma-separated, and giving it in the order 3,1 still prints both
    // products while leaving out product 2.
    ASSERT_EQ(Admin("relatorio 200123456 " + alguns.string() + " --produtos 3,1"), 0) << saida;
    EXPECT_THAT(TextoPDF(alguns), AllOf(HasSubstr("Produto 1"), HasSubstr("Produto 3"), Not(HasSubstr("Produto 2"))));

    // A company without products: one page that says so.
    const fs::path vazia = ambiente.Raiz() / "vazia.pdf";
    ASSERT_EQ(Admin("relatorio 200654321 " + vazia.string()), 0) << saida;
    EXPECT_THAT(TextoPDF(vazia), HasSubstr("A empresa não tem produtos na listagem de exportação."));
}

// Every case is refused before anything is written. Status 2 covers malformed arguments: an
// inscription of 8 digits, a missing file argument and a non-numeric product code. Status 1 covers
// a well-formed request that cannot be met: an unknown company, a product outside the listing, or
// a file that cannot be created.
TEST_F(RelatorioAdminTeste, PedidoQueNaoPodeSerAtendidoNaoDeixaArquivo) {
    struct Caso {
        std::string argumentos;
        int status;
        std::string mensagem;
    };
    const fs::path fechada = ambiente.Raiz() / "fechada";
    fs::create_directory(fechada);
    // The folder gets only owner read and execute, so creating r.pdf inside it fails. At the call
    // below the run is asked to respect permissions, which lets that failure happen.
    fs::permissions(fechada, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string destino = (ambiente.Raiz() / "r.pdf").string();
    const Caso casos[] = {
        {"relatorio 20012345 " + destino, 2, "Inscrição inválida: \"20012345\". A inscrição Veltran tem 9 dígitos."},
        {"relatorio 200123456", 2, "Informe a inscrição da empresa e o arquivo do relatório."},
        {"relatorio 200123456 " + destino + " --produtos 1,x", 2, "Código de produto inválido em --produtos: \"x\"."},
        {"relatorio 200999999 " + destino, 1, "A empresa de inscrição 200999999 não está cadastrada."},
        {"relatorio 200123456 " + destino + " --produtos 1,9", 1,
         "O produto 9 não está na listagem da empresa 200123456."},
        {"relatorio 200123456 " + (fechada / "r.pdf").string(), 1,
         "Não foi possível criar o arquivo " + (fechada / "r.pdf").string() + ": "},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.argumentos);
        EXPECT_EQ(ExecutarAdmin(ambiente.Raiz(), caso.argumentos, saida, {.respeitarPermissoes = true}), caso.status);
        EXPECT_THAT(saida, HasSubstr(caso.mensagem));
    }
    // After every refused case, the destination must not exist and the read-only folder must still
    // be empty.
    EXPECT_FALSE(fs::exists(destino));
    EXPECT_TRUE(fs::is_empty(fechada));
}

// Before any run, historico says there is none. Then there are two gerar-le runs for the same
// folder: the first with product 2 only, the second with all products.
TEST_F(RelatorioAdminTeste, HistoricoMostraOsEnviosDoMaisRecente) {
    ASSERT_EQ(Admin("historico"), 0) << saida;
    EXPECT_EQ(saida, "Nenhum envio registrado.\n");
    const fs::path pasta = ambiente.Raiz() / "saida";
    fs::create_directory(pasta);
    ASSERT_EQ(Admin("gerar-le 200123456 --pasta " + pasta.string() + " --produtos 2"), 0) << saida;
    ASSERT_EQ(Admin("gerar-le 200123456 --pasta " + pasta.string()), 0) << saida;

    ASSERT_EQ(Admin("historico 200123456"), 0) << saida;
    // Runs are listed newest first. Run 2 (all products: 3 products, 3 inputs) comes before run 1
    // (product 2 only: 1 product, 2 inputs). Each run has a header line with its number, a
    // 10-character date, an 8-character time, the inscription and the status, then an indented
    // line with the written file's path and counts.
    EXPECT_THAT(saida, ::testing::MatchesRegex("2  [0-9/]{10} [0-9:]{8}  200123456  Somente gerado\n"
                                               "    " +
                                               pasta.string() +
                                               "/LE200123456[0-9A-Z]{15}\\.TXT  produtos: 3, "
                                               "insumos: 3, bytes: [0-9]+\n"
                                               "1  .*  produtos: 1, insumos: 2, .*"));
    // Filtering by a company with no runs gives a message that names the company.
    ASSERT_EQ(Admin("historico 200654321"), 0) << saida;
    EXPECT_EQ(saida, "Nenhum envio registrado da empresa 200654321.\n");
}

} // namespace
