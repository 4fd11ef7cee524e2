// korvex-admin copia-seguranca, restaurar and verificar on the demonstration database.

#include "apoio/AmbienteTeste.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/Esquema.h"
#include "dados/ManutencaoBanco.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary, so a database can be compared byte for byte before and after a
// refused operation.
std::string Ler(const fs::path& arquivo) {
    std::ifstream entrada(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(entrada), {}};
}

class ManutencaoTeste : public ::testing::Test {
protected:
    // Every test starts from the demonstration database, and an ASSERT failure here stops the test
    // before its body runs.
    void SetUp() override { ASSERT_EQ(Admin("demo"), 0) << saida; }

    int Admin(const std::string& args) { return ExecutarAdmin(ambiente.Raiz(), args, saida); }

    // The first column of the first row, read from the database file given.
    static std::string Um(const fs::path& banco, const std::string& sql) {
        TConexao c;
        c.Abrir(banco.string(), kSenhaBanco);
        TConsulta q(&c);
        q.Abrir(sql);
        // "<nenhuma>" stands in for an empty result, so a missing row shows up as a readable
        // mismatch.
        return q.Vazia() ? "<nenhuma>" : q.Texto(0);
    }

    static bool Integro(const fs::path& banco) {
        TConexao c;
        c.Abrir(banco.string(), kSenhaBanco);
        return ProblemasIntegridade(c).empty();
    }

    // The restore keeps the database it replaced at this path: the database path with ".anterior"
    // appended.
    fs::path Anterior() const { return ambiente.Banco().string() + ".anterior"; }

    AmbienteTeste ambiente{{false, false}};
    std::string saida;
};

const std::string kContarEmpresas = "SELECT count(*) FROM KX_EMPRESA";

TEST_F(ManutencaoTeste, CopiaSegurancaNumaPastaOuNumArquivoNovo) {
    const fs::path pasta = ambiente.Raiz() / "copias";
    fs::create_directories(pasta);
    ASSERT_EQ(Admin("copia-seguranca '" + pasta.string() + "'"), 0) << saida;
    // Given a folder, the tool picks the file name itself, so the folder must hold exactly one new
    // file.
    ASSERT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 1);
    const fs::path copia = fs::directory_iterator(pasta)->path();
    EXPECT_TRUE(std::regex_match(copia.filename().string(), std::regex(R"(KORVEX-\d{8}-\d{6}\.db)"))) << copia;
    EXPECT_EQ(saida, "Cópia de segurança gravada em " + copia.string() + ".\n");
    // The same password, sound, the same rows, and one file with no journal beside it.
    EXPECT_TRUE(Integro(copia));
    EXPECT_EQ(Um(copia, "SELECT count(*) FROM KX_EXPINSUMO"),
              Um(ambiente.Banco(), "SELECT count(*) FROM KX_EXPINSUMO"));
    // A copy with a -wal file beside it would not be a single self-contained file.
    EXPECT_FALSE(fs::exists(copia.string() + "-wal"));

    // An existing file is never replaced, and a copy that cannot be written leaves nothing.
    const std::string conteudo = Ler(copia);
    EXPECT_EQ(Admin("copia-seguranca '" + copia.string() + "'"), 1);
    EXPECT_NE(saida.find("já existe"), std::string::npos) << saida;
    EXPECT_EQ(Ler(copia), conteudo);
    const fs::path semPasta = ambiente.Raiz() / "nao-existe" / "copia.db";
    EXPECT_EQ(Admin("copia-seguranca '" + semPasta.string() + "'"), 1);
    EXPECT_NE(saida.find("Não foi possível fazer a cópia de segurança em " + semPasta.string()), std::string::npos)
        << saida;
    // The missing parent folder is not created when the copy fails.
    EXPECT_FALSE(fs::exists(semPasta.parent_path()));
}

TEST_F(ManutencaoTeste, RestaurarRecusaOQueNaoEBancoDaListagemSemMudarNada) {
    const fs::path pasta = ambiente.Raiz() / "origens";
    fs::create_directories(pasta);
    auto criar = [&](const std::string& nome, const std::string& senha, const std::string& sql) {
        TConexao c;
        c.Criar((pasta / nome).string(), senha);
        CriarEsquema(c);
        c.ExecutarNativo(sql);
        return pasta / nome;
    };
    // 4096 bytes of filler followed by text make a file that no database engine can open.
    std::ofstream(pasta / "lixo.db", std::ios::binary) << std::string(4096, '\x5A') << "KORVEX";
    std::ofstream(pasta / "vazio.db", std::ios::binary) << "";
    struct Caso {
        fs::path origem;
        std::string mensagem;
    };
    // Each case fails for a different reason: the file is not a database, it has another password,
    // it has no tables, a column is missing, or the file does not exist.
    const Caso casos[] = {
        {pasta / "lixo.db", "não é um banco da listagem de exportação (outra senha, ou não é um banco de dados)"},
        {criar("outra-senha.db", "outra", "SELECT 1;"), "(outra senha, ou não é um banco de dados)"},
        {pasta / "vazio.db", "não é um banco da listagem de exportação: falta a tabela KX_EMPRESA."},
        {criar("outra-tabela.db", kSenhaBanco, "DROP TABLE VLT_NCM; CREATE TABLE VLT_NCM (vtncm_codigo TEXT);"),
         "não é um banco da listagem de exportação: falta a coluna vtncm_detalhe da tabela VLT_NCM."},
        {pasta / "nao-existe.db", "O arquivo " + (pasta / "nao-existe.db").string() + " não existe."},
    };
    // After each refusal, the database bytes must match this snapshot, and neither the .anterior
    // nor the .restaurando file may be left behind.
    const std::string banco = Ler(ambiente.Banco());
    for (const auto& caso : casos) {
        EXPECT_EQ(Admin("restaurar '" + caso.origem.string() + "'"), 1) << caso.origem;
        EXPECT_NE(saida.find(caso.mensagem), std::string::npos) << saida;
        EXPECT_EQ(Ler(ambiente.Banco()), banco) << caso.origem;
        EXPECT_FALSE(fs::exists(Anterior())) << caso.origem;
        EXPECT_FALSE(fs::exists(ambiente.Banco().string() + ".restaurando")) << caso.origem;
    }
}

TEST_F(ManutencaoTeste, RestaurarGuardaOAnteriorERecusaComOBancoAberto) {
    const fs::path copia = ambiente.Raiz() / "copia.db";
    ASSERT_EQ(Admin("copia-seguranca '" + copia.string() + "'"), 0) << saida;
    const std::string empresasDaCopia = Um(copia, kContarEmpresas);
    // The program (or any other process) holding the database open, also when the file came in the
    // journal of a single file (a backup copy put in place by hand): the program puts it back into
    // its own journal as it opens it.
    const std::pair<std::string, std::string> diarios[] = {{"wal", "200999991"}, {"delete", "200999992"}};
    for (const auto& [diario, inscricao] : diarios) {
        // Each pass switches the journal mode and then keeps a connection open for the whole
        // restore attempt, which is refused in both modes.
        ASSERT_EQ(PragmaDoBanco(ambiente.Banco(), "journal_mode", diario), diario);
        TConexao c;
        ambiente.Conectar(c);
        c.Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('" + inscricao + "', 'DEPOIS DA CÓPIA')");
        EXPECT_EQ(Admin("restaurar '" + copia.string() + "'"), 1) << diario;
        EXPECT_EQ(saida, "Erro: O banco de dados da listagem está aberto em outro programa (o KORVEX ou o "
                         "korvex-admin). Feche-o e repita a restauração.\n");
        EXPECT_FALSE(fs::exists(Anterior()));
    }
    // The row inserted during the delete-mode pass stayed in the database, so the refused restores
    // changed nothing.
    EXPECT_EQ(Um(ambiente.Banco(), "SELECT emp_razao FROM KX_EMPRESA WHERE emp_inscvlt = '200999992'"),
              "DEPOIS DA CÓPIA");

    // The connection from each pass was a loop-local, so it is closed here and the restore is
    // allowed.
    ASSERT_EQ(Admin("restaurar '" + copia.string() + "'"), 0) << saida;
    EXPECT_EQ(saida, "Banco de dados restaurado de " + copia.string() +
                         ".\nO banco que estava em uso foi guardado em " + Anterior().string() + ".\n");
    EXPECT_EQ(Um(ambiente.Banco(), kContarEmpresas), empresasDaCopia);
    EXPECT_TRUE(Integro(ambiente.Banco()));
    // The restored database ends up in wal mode, although the last pass left the database in
    // delete mode.
    EXPECT_EQ(PragmaDoBanco(ambiente.Banco(), "journal_mode"), "wal");
    // The set-aside database holds both rows inserted after the copy, one from each journal mode,
    // which gives "2".
    EXPECT_EQ(Um(Anterior(), "SELECT count(*) FROM KX_EMPRESA WHERE emp_razao = 'DEPOIS DA CÓPIA'"), "2");

    // With no database at all (lost, or set aside because damaged) the copy takes its place.
    fs::remove(ambiente.Banco());
    ASSERT_EQ(Admin("restaurar '" + copia.string() + "'"), 0) << saida;
    // With no database in place, nothing is set aside, so only the first line of the message is
    // printed.
    EXPECT_EQ(saida, "Banco de dados restaurado de " + copia.string() + ".\n");
    EXPECT_EQ(Um(ambiente.Banco(), kContarEmpresas), empresasDaCopia);
    EXPECT_EQ(PragmaDoBanco(ambiente.Banco(), "journal_mode"), "wal");
}

// On a new machine the database's folder does not exist yet: the restore makes it.
TEST_F(ManutencaoTeste, RestaurarNumaMaquinaNovaCriaAPastaDoBanco) {
    const fs::path copia = ambiente.Raiz() / "copia.db";
    ASSERT_EQ(Admin("copia-seguranca '" + copia.string() + "'"), 0) << saida;
    const std::string empresas = Um(copia, kContarEmpresas);
    // This removes the whole tree that holds the database's folder.
    fs::remove_all(ambiente.Raiz() / "VELTRAN");
    ASSERT_EQ(Admin("restaurar '" + copia.string() + "'"), 0) << saida;
    EXPECT_EQ(saida, "Banco de dados restaurado de " + copia.string() + ".\n");
    EXPECT_EQ(Um(ambiente.Banco(), kContarEmpresas), empresas);
}

// A disk that fills up (a file size limit stands for it) during a backup or a restore: the
// message says what could not be written and where, the database stays as it was, and nothing of
// the run is left behind.
TEST_F(ManutencaoTeste, DiscoCheioNaCopiaENaRestauracaoDizOQueFalhou) {
    const fs::path pasta = ambiente.Raiz() / "copias";
    fs::create_directories(pasta);
    const fs::path copia = pasta / "copia.db";
    ASSERT_EQ(Admin("copia-seguranca '" + copia.string() + "'"), 0) << saida;
    const std::string banco = Ler(ambiente.Banco());
    LimitesProcesso discoCheio;
    // A 16 KB file size limit stands in for a full disk during both the backup and the restore.
    discoCheio.tamanhoMaximoArquivo = 16 * 1024;

    const fs::path outra = pasta / "outra.db";
    EXPECT_EQ(ExecutarAdmin(ambiente.Raiz(), "copia-seguranca '" + outra.string() + "'", saida, discoCheio), 1);
    EXPECT_NE(saida.find("Erro: Não foi possível fazer a cópia de segurança em " + outra.string() + ": "),
              std::string::npos)
        << saida;
    // The failed backup leaves only the earlier copy in the folder, with no partial outra.db.
    for (const auto& item : fs::directory_iterator(pasta)) {
        EXPECT_EQ(item.path(), copia) << saida;
    }

    // The restore fails while it writes the received copy into the database's folder, before the
    // database is touched.
    EXPECT_EQ(ExecutarAdmin(ambiente.Raiz(), "restaurar '" + copia.string() + "'", saida, discoCheio), 1);
    EXPECT_EQ(saida, "Erro: Não foi possível gravar a cópia recebida na pasta do banco de dados " +
                         ambiente.Banco().parent_path().string() +
                         ": o arquivo passou do tamanho máximo permitido (ou o disco está cheio) [File too large]. O "
                         "banco de dados não foi alterado.\n");
    EXPECT_EQ(Ler(ambiente.Banco()), banco);
    // The database and its own journals only.
    for (const auto& item : fs::directory_iterator(ambiente.Banco().parent_path())) {
        // No temporary file from the failed restore is left beside the database.
        EXPECT_THAT(item.path().string(), ::testing::MatchesRegex(".*/KORVEX\\.db(-wal|-shm)?"));
    }
}

TEST_F(ManutencaoTeste, VerificarApontaCadaInconsistenciaDaListagem) {
    ASSERT_EQ(Admin("verificar"), 0) << saida;
    // The untouched demonstration database passes both checks with status 0.
    EXPECT_EQ(saida, "Integridade do banco: ok.\nConsistência da listagem: ok.\n");

    const fs::path original = ambiente.Raiz() / "original.db";
    // Each case starts again from this pristine copy, so exactly one inconsistency is present and
    // the count is always "1 problema".
    fs::copy_file(ambiente.Banco(), original);
    const std::string produto1 = "Empresa 200123456, produto 1 (modelo \"TV LED 43\" 4K SMART\"): não aparece na "
                                 "listagem porque ";
    struct Caso {
        std::string sql;
        std::string saida;
    };
    // The third case gives one product three reasons, which are joined in one line and still count
    // as one problem. Deleting product 4 leaves its 4 inputs without a product.
    const Caso casos[] = {
        {"UPDATE KX_EXPPRODUTO SET codunid = '99' WHERE emp_inscvlt = '200123456' AND exp_codprod = 1",
         produto1 + "a unidade [99] não está cadastrada em KXUNIDADES.\n"},
        {"UPDATE KX_EXPPRODUTO SET exp_tipoprodvlt = '009' WHERE emp_inscvlt = '200123456' AND exp_codprod = 1",
         produto1 + "o tipo [009] do produto Veltran [0401] não está em PRJ_TIPO_PROD.\n"},
        {"UPDATE KX_EXPPRODUTO SET exp_codprodvlt = '9999', codunid = null WHERE emp_inscvlt = '200123456' AND "
         "exp_codprod = 1",
         produto1 + "a unidade [] não está cadastrada em KXUNIDADES, o produto Veltran [9999] não está em T_PROXVM e "
                    "o tipo [001] do produto Veltran [9999] não está em PRJ_TIPO_PROD.\n"},
        {"DELETE FROM KX_EXPPRODUTO WHERE emp_inscvlt = '200123456' AND exp_codprod = 4",
         "Empresa 200123456, produto 4: 4 insumos de um produto que não existe em KX_EXPPRODUTO.\n"},
        {"UPDATE KX_EXPINSUMO SET codunid = '77' WHERE emp_inscvlt = '200123456' AND exp_codprod = 3 AND "
         "exp_codins = 1",
         "Empresa 200123456, produto 3: 1 insumo com a unidade [77], que não está cadastrada em KXUNIDADES.\n"},
    };
    for (const auto& caso : casos) {
        fs::copy_file(original, ambiente.Banco(), fs::copy_options::overwrite_existing);
        {
            TConexao c;
            ambiente.Conectar(c);
            // The block closes the connection before the tool runs against the same file.
            c.Executar(caso.sql);
        }
        EXPECT_EQ(Admin("verificar"), 1) << caso.sql;
        EXPECT_EQ(saida, "Integridade do banco: ok.\n" + caso.saida + "1 problema encontrado.\n");
    }
}

} // namespace
