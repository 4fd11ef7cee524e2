/*
 * Runs the korvex-admin command line against a test environment and checks how export listing
 * files go out and come back in. demo fills the database, gerar-le writes one LE file per company
 * into a folder, importar-le reads files back into the listing, ver-le prints a summary of a file,
 * and sql runs a statement and prints its rows. Each command's output lands in saida for the
 * assertions that follow. The fixture's environment starts without a database, so each fixture
 * test runs demo first. The exit codes the tests require are 0 on success, 1 when an operation is
 * refused or fails, and 2 when the arguments are wrong.
 */
#include "apoio/AmbienteTeste.h"
#include "apoio/ListagemGrande.h"
#include "dados/BancoDados.h"
#include "dados/ManutencaoBanco.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// The export file the folder holds for the company.
fs::path ArquivoDaEmpresa(const fs::path& pasta, const std::string& inscricao) {
    // Takes the first entry whose name starts with "LE" and the registration. The stamp that
    // follows depends on when the file was generated, so the full name cannot be built ahead.
    for (const auto& entrada : fs::directory_iterator(pasta)) {
        if (entrada.path().filename().string().starts_with("LE" + inscricao)) {
            return entrada.path();
        }
    }
    // When the folder holds no such file, the caller gets an empty path and no error here.
    return {};
}

class ArquivoLEAdminTeste : public ::testing::Test {
protected:
    // The exact comparison after the count query requires saida to hold only the output of the
    // command just run.
    int Admin(const std::string& argumentos) { return ExecutarAdmin(ambiente.Raiz(), argumentos, saida); }
    // Creates the folder under the environment root if needed and returns its path. Callers wrap
    // that path in single quotes inside the command text.
    std::string Pasta(const char* nome) {
        fs::create_directories(ambiente.Raiz() / nome);
        return (ambiente.Raiz() / nome).string();
    }

    // Built with criarBanco false, so no database exists until demo creates one.
    AmbienteTeste ambiente{{.criarBanco = false}};
    std::string saida;
};

TEST_F(ArquivoLEAdminTeste, DemonstracaoVaiPeloArquivoEVoltaIgual) {
    ASSERT_EQ(Admin("demo"), 0) << saida;
    const std::vector<std::pair<std::string, std::string>> empresas = {
        {"200123456", "Eletrônica Amazônia Indústria e Comércio Ltda"},
        {"200654321", "MOTOS DO NORTE MONTADORA S.A."},
    };
    // Each company is exported to antes before anything is deleted and exported again to depois
    // after the import. Comparing the two files line by line shows that the round trip lost
    // nothing.
    const std::string antes = Pasta("antes"), depois = Pasta("depois");
    for (const auto& [inscricao, razao] : empresas) {
        ASSERT_EQ(Admin("gerar-le " + inscricao + " --pasta '" + antes + "'"), 0) << saida;
    }
    // Over a listing the company already has, the command asks for --substituir.
    const fs::path arquivo = ArquivoDaEmpresa(antes, "200123456");
    // Refused with exit code 1 because demo already holds this company's listing and --substituir
    // was not given.
    EXPECT_EQ(Admin("importar-le '" + arquivo.string() + "'"), 1);
    EXPECT_THAT(saida, HasSubstr("repita o comando com --substituir"));

    // The database of a company that starts: the reference tables, no company, no listing.
    for (const char* tabela : {"KX_EXPINSUMO", "KX_EXPPRODUTO", "KX_EMPRESA"}) {
        // Inputs, then products, then companies, so child rows go before their parents.
        ASSERT_EQ(Admin(std::string("sql \"DELETE FROM ") + tabela + "\""), 0) << saida;
    }
    // With no company row, the import cannot name the company from the file alone, so it asks for
    // --razao and fails.
    EXPECT_EQ(Admin("importar-le '" + arquivo.string() + "'"), 1);
    EXPECT_THAT(saida, HasSubstr("informe a razão social com --razao"));
    for (const auto& [inscricao, razao] : empresas) {
        // The name is passed in mixed case, but the later query finds it stored in capitals.
        ASSERT_EQ(Admin("importar-le '" + ArquivoDaEmpresa(antes, inscricao).string() + "' --razao \"" + razao + "\""),
                  0)
            << saida;
        EXPECT_THAT(saida, HasSubstr("Operação realizada com sucesso!"));
        ASSERT_EQ(Admin("gerar-le " + inscricao + " --pasta '" + depois + "'"), 0) << saida;
        EXPECT_EQ(LinhasDoArquivo(ArquivoDaEmpresa(depois, inscricao)),
                  LinhasDoArquivo(ArquivoDaEmpresa(antes, inscricao)))
            << inscricao;
    }
    ASSERT_EQ(Admin("sql \"SELECT emp_razao FROM KX_EMPRESA WHERE emp_inscvlt = '200123456'\""), 0);
    EXPECT_THAT(saida, HasSubstr("ELETRÔNICA AMAZÔNIA INDÚSTRIA E COMÉRCIO LTDA"));

    // The summary: the company, the moment, products with their fields and inputs with theirs.
    ASSERT_EQ(Admin("ver-le '" + arquivo.string() + "'"), 0) << saida;
    const std::string nome = arquivo.filename().string();
    // "LE" and the nine-character registration fill positions 0 to 10, so positions 11 and 12 are
    // the start of the stamp. The summary prints those two characters before the first slash of
    // its "Gerado em" moment. Only this prefix is checked because the rest depends on when
    // gerar-le ran.
    const std::string momento = nome.substr(11, 2) + "/";
    EXPECT_THAT(saida, HasSubstr("Arquivo: " + arquivo.string() +
                                 "\n"
                                 "Empresa: 200123456 - ELETRÔNICA AMAZÔNIA INDÚSTRIA E COMÉRCIO LTDA\n"
                                 "Gerado em: " +
                                 momento));
    // The expected counts, 5 products and 28 inputs, are what demo holds for this company.
    EXPECT_THAT(saida, HasSubstr("Versão: 07/11/2018\n5 produtos e 28 insumos\n\nProduto 1\n"
                                 "    Cód. Produto: 0401    Tipo Produto: 001    NCM: 39269010    Unidade: 1\n"
                                 "    Descrição Modelo: TV LED 43\" 4K SMART\n"
                                 "    Centro de Custo: CC-0101    Código do Modelo na Empresa: TV43-4K-SMT\n"));
    EXPECT_THAT(saida, HasSubstr("    Insumo 6 - Nacional\n"
                                 "        Cód. NCM: 85423920    Item:     Cód. Unidade: 1    Coeficiente Técnico: "
                                 "0,0125000\n"
                                 "        Insumo: Parafuso auto-atarraxante M3 x 8\n"
                                 "        Part Number: PN-TV-0200\n"
                                 "        Especificação Técnica: Aço carbono zincado, cabeça Phillips\n"));
    // Each input's heading names its kind; these lines, together with the Nacional one above,
    // cover all four kinds.
    EXPECT_THAT(saida, HasSubstr("Insumo 1 - Padrao\n"));
    EXPECT_THAT(saida, HasSubstr("Insumo 8 - Regional\n"));
    EXPECT_THAT(saida, HasSubstr("Insumo 4 - Estrangeiro\n"));
    EXPECT_THAT(saida, HasSubstr("\nProduto 5\n    Cód. Produto: 0412"));
}

TEST_F(ArquivoLEAdminTeste, ArquivoRuimTemSuaMensagemENadaMuda) {
    ASSERT_EQ(Admin("demo"), 0) << saida;
    ASSERT_EQ(Admin("gerar-le 200654321 --pasta '" + Pasta("antes") + "'"), 0) << saida;
    const fs::path bom = ArquivoDaEmpresa(ambiente.Raiz() / "antes", "200654321");
    // Rebuilds the valid file with bare LF line endings, written in binary mode so nothing turns
    // them back into CR LF.
    std::string lf;
    for (const std::string& linha : LinhasDoArquivo(bom)) {
        lf += linha + "\n";
    }
    const fs::path editado = ambiente.Raiz() / "editado.TXT";
    std::ofstream(editado, std::ios::binary) << lf;
    // Removes this company's listing so that a later count can show the import wrote nothing.
    ASSERT_EQ(Admin("sql \"DELETE FROM KX_EXPINSUMO WHERE emp_inscvlt = '200654321'\""), 0);
    ASSERT_EQ(Admin("sql \"DELETE FROM KX_EXPPRODUTO WHERE emp_inscvlt = '200654321'\""), 0);

    EXPECT_EQ(Admin("ver-le '" + editado.string() + "'"), 1);
    EXPECT_THAT(saida, HasSubstr("editado.TXT, linha 1: as linhas do arquivo terminam só com LF, sem o CR"));
    // The valid file goes along with the LF one, yet the whole import is refused, as the zero
    // count below shows.
    EXPECT_EQ(Admin("importar-le '" + bom.string() + "' '" + editado.string() + "'"), 1);
    EXPECT_THAT(saida, HasSubstr("editado.TXT, linha 1: as linhas do arquivo terminam só com LF"));
    EXPECT_THAT(saida, HasSubstr("A importação foi recusada: 1 falha nos arquivos"));
    ASSERT_EQ(Admin("sql \"SELECT count(*) AS n FROM KX_EXPPRODUTO WHERE emp_inscvlt = '200654321'\""), 0);
    EXPECT_EQ(saida, "n\n0\n");
    // A missing file or a missing option value exits with 2 and prints the usage or names what is
    // missing.
    EXPECT_EQ(Admin("importar-le"), 2);
    EXPECT_THAT(saida, HasSubstr("Uso: korvex-admin importar-le ARQUIVO..."));
    EXPECT_EQ(Admin("importar-le '" + bom.string() + "' --razao"), 2);
    EXPECT_THAT(saida, HasSubstr("Falta o valor de --razao."));
    ASSERT_EQ(Admin("--help"), 0);
    EXPECT_THAT(saida, HasSubstr("\n  ver-le ARQUIVO             mostra"));
    EXPECT_THAT(saida, HasSubstr("\n  importar-le ARQUIVO... [--razao \"RAZÃO SOCIAL\"] [--substituir]\n"));
}

// The disk fills while the listing is written: everything is rolled back, the message says so and
// the database is sound and as it was.
TEST(ArquivoLEAdmin, DiscoQueEncheNoMeioDesfazTudo) {
    AmbienteTeste ambiente;
    const fs::path arquivo = ambiente.Raiz() / "LE20034567807NOV2018143005.TXT";
    {
        TConexao c;
        ambiente.Conectar(c);
        CriarReferenciasListagemGrande(c);
        // Builds 20 products of 20 inputs each, 400 inputs, writes them to the file and then
        // deletes them, so the import must insert them all again.
        CriarListagemGrande(c, 20, 20);
        GravarArquivoLE(c, arquivo, kInscricaoListagemGrande);
        for (const char* tabela : {"KX_EXPINSUMO", "KX_EXPPRODUTO", "KX_EMPRESA"}) {
            c.Executar(std::string("DELETE FROM ") + tabela);
        }
        // The file shrinks to its rows, so that the import has to make it grow.
        c.ExecutarNativo("VACUUM");
    }
    // The size limit is the database's current size plus 512 * 1024 = 524288 bytes, so the import
    // hits it partway through growing the database file.
    LimitesProcesso discoCheio;
    discoCheio.tamanhoMaximoArquivo = static_cast<long>(fs::file_size(ambiente.Banco())) + 512 * 1024;
    std::string saida;
    EXPECT_EQ(
        ExecutarAdmin(ambiente.Raiz(), "importar-le '" + arquivo.string() + "' --razao \"MOTORES\"", saida, discoCheio),
        1);
    EXPECT_THAT(saida, HasSubstr("Erro: Houve um erro ao executar esta operação! \n\n[Erro de leitura ou gravação no "
                                 "disco do banco de dados (o disco pode estar cheio ou com defeito)."));
    TConexao c;
    ambiente.Conectar(c);
    // After the failed write, the database passes the integrity check and still has no inputs and
    // no company, so the partial import was rolled back.
    EXPECT_TRUE(ProblemasIntegridade(c).empty());
    TConsulta q(&c);
    EXPECT_EQ(q.Abrir("SELECT count(*) FROM KX_EXPINSUMO").Texto(0), "0");
    EXPECT_EQ(q.Abrir("SELECT count(*) FROM KX_EMPRESA").Texto(0), "0");
}

} // namespace
