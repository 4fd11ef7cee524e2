/*
 * Runs the korvex-admin tool as a separate process against a fresh test environment and checks its
 * exit status, its output and what it left in the database. Admin passes a command line to
 * ExecutarAdmin and leaves the tool's output in saida, while Um opens its own connection to read
 * the result back. The cases cover creating the database, loading reference CSV files all or
 * nothing, the demo data and an import into it, help, version and usage, the refusal of SQL that
 * would change the database file, and damaged databases.
 */
#include "apoio/AmbienteTeste.h"
#include "apoio/MensagemMotor.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace {

class AdminTeste : public ::testing::Test {
protected:
    AmbienteTeste ambiente{{false, false}};

    // Returns the tool's exit status and leaves its output in saida for the checks that follow.
    int Admin(const std::string& args) { return ExecutarAdmin(ambiente.Raiz(), args, saida); }

    // Creates the parent folders and writes the bytes unchanged, so CRLF line ends and raw bytes
    // reach the tool as given.
    void Escrever(const fs::path& arquivo, const std::string& texto) {
        fs::create_directories(arquivo.parent_path());
        std::ofstream(arquivo, std::ios::binary) << texto;
    }

    // Opens a connection on each call and returns the first column of the first row, or
    // "<nenhuma>" when the query returns no rows.
    std::string Um(const std::string& sql) {
        TConexao c;
        ambiente.Conectar(c);
        TConsulta q(&c);
        q.DefinirSQL(sql);
        q.Abrir();
        return q.Vazia() ? "<nenhuma>" : q.Texto(0);
    }

    std::string saida;
};

TEST_F(AdminTeste, CriarRecusaSobrescrever) {
    ASSERT_EQ(Admin("criar"), 0) << saida;
    EXPECT_TRUE(fs::exists(ambiente.Banco()));
    EXPECT_TRUE(fs::is_directory(ambiente.Raiz() / "VELTRAN" / "KORVEX" / "TEMP"));
    // The tables exist after criar but hold no rows.
    EXPECT_EQ(Um("SELECT count(*) FROM KX_EXPINSUMO"), "0");
    // A second criar must not overwrite the existing database.
    EXPECT_NE(Admin("criar"), 0);
    EXPECT_NE(saida.find("já existe"), std::string::npos) << saida;
    EXPECT_NE(Admin("comando-inexistente"), 0);
}

TEST_F(AdminTeste, ReferenciasCarregaTudoOuNada) {
    ASSERT_EQ(Admin("criar"), 0) << saida;
    const fs::path pasta = ambiente.Raiz() / "csv";
    // Mixed-case headers, a quoted comma, doubled quotes and a quoted line break with CRLF line
    // ends; the two checks below show how each is read.
    Escrever(pasta / "PRJ_NCM.csv", "NCM_CODIGO,ncm_descricao,UNI_CODIGO\r\n"
                                    "85340000,\"Circuitos impressos, \"\"multicamadas\"\"\",1\r\n"
                                    "39269090,\"Obras de plástico\nde uso geral\",2\r\n");
    Escrever(pasta / "KXUNIDADES.csv", "codunid,descunid\n1,UNIDADE\n2,QUILOGRAMA\n");
    ASSERT_EQ(Admin("referencias " + pasta.string()), 0) << saida;
    EXPECT_NE(saida.find("PRJ_NCM: 2 linhas carregadas"), std::string::npos) << saida;
    EXPECT_NE(saida.find("KXUNIDADES: 2 linhas carregadas"), std::string::npos) << saida;
    EXPECT_EQ(Um("SELECT ncm_descricao FROM PRJ_NCM WHERE ncm_codigo = '85340000'"),
              "Circuitos impressos, \"multicamadas\"");
    EXPECT_EQ(Um("SELECT ncm_descricao FROM PRJ_NCM WHERE ncm_codigo = '39269090'"), "Obras de plástico\nde uso geral");

    // A bad file anywhere leaves every table as it was, and the message names it.
    struct Caso {
        const char* texto;
        const char* esperado;
    };
    // In order: a row with a field missing, a missing column, an unknown column, an unclosed
    // quote, a repeated key, bytes that are not UTF-8, and a file with only its header row.
    const Caso ruins[] = {
        {"ncm_codigo,ncm_descricao,uni_codigo\n11111111,A,1\n22222222,B\n", "PRJ_NCM.csv, linha 3"},
        {"ncm_codigo,ncm_descricao\n11111111,A\n", "falta a coluna \"uni_codigo\""},
        {"ncm_codigo,ncm_descricao,uni_codigo,extra\n", "a coluna \"extra\" não existe"},
        {"ncm_codigo,ncm_descricao,uni_codigo\n11111111,\"sem fim,1\n", "aspas sem fechamento"},
        {"ncm_codigo,ncm_descricao,uni_codigo\n11111111,A,1\n11111111,B,1\n",
         "PRJ_NCM.csv, linha 3: Já existe um registro com a mesma chave no banco de dados. ["},
        {"ncm_codigo,ncm_descricao,uni_codigo\n11111111,\xE7\xE3o,1\n", "não está em UTF-8"},
        {"ncm_codigo,ncm_descricao,uni_codigo\r\n", "PRJ_NCM.csv: o arquivo só tem a linha com os nomes das colunas"},
    };
    for (const auto& caso : ruins) {
        Escrever(pasta / "PRJ_NCM.csv", caso.texto);
        // A valid units file goes with every bad NCM file, so its count staying at 2 shows that
        // the whole load was undone.
        Escrever(pasta / "KXUNIDADES.csv", "codunid,descunid\n9,NOVA\n");
        EXPECT_NE(Admin("referencias " + pasta.string()), 0) << caso.texto;
        EXPECT_NE(saida.find(caso.esperado), std::string::npos) << saida;
        EXPECT_EQ(Um("SELECT count(*) FROM PRJ_NCM"), "2");
        EXPECT_EQ(Um("SELECT count(*) FROM KXUNIDADES"), "2");
    }
    // A folder that does not exist also fails.
    EXPECT_NE(Admin("referencias " + (ambiente.Raiz() / "nao-existe").string()), 0);
}

TEST_F(AdminTeste, DemoCriaDadosCompletos) {
    ASSERT_EQ(Admin("demo"), 0) << saida;
    EXPECT_TRUE(fs::exists(ambiente.Raiz() / "VELTRAN" / "TABELA" / "DRQ_VELTRAN.MDB"));
    EXPECT_GE(std::stoi(Um("SELECT count(*) FROM T_PROXVM")), 30);
    EXPECT_GE(std::stoi(Um("SELECT count(*) FROM PRJ_NCM")), 200);
    // The demo inputs use four distinct input types.
    EXPECT_EQ(Um("SELECT count(*) FROM (SELECT DISTINCT exp_tipoins FROM KX_EXPINSUMO)"), "4");
    EXPECT_GE(std::stoi(Um("SELECT count(*) FROM KX_EMPRESA")), 2);
    // Every listing product appears in its company's product list (all joins match).
    EXPECT_EQ(Um("SELECT count(*) FROM KX_EXPPRODUTO C WHERE NOT EXISTS (SELECT * FROM T_PROXVM A, PRJ_TIPO_PROD B, "
                 "KXUNIDADES D WHERE c.codunid = d.codunid AND c.exp_codprodvlt = mid(a.cd_produto_xvm,1,4) AND "
                 "c.exp_codprodvlt = b.prdt_codprod AND c.exp_tipoprodvlt = b.prdt_codtipo)"),
              "0");
    // The example own-structure file imports whole into the product without inputs.
    const fs::path exemplo = ambiente.Raiz() / "exemplos" / "insumos_estrutura_propria.txt";
    ASSERT_TRUE(fs::exists(exemplo));
    // Product 5 has no inputs in the demo, so after the import all four input types come from the
    // example file.
    ASSERT_EQ(Admin("importar 200123456 5 " + exemplo.string()), 0) << saida;
    EXPECT_EQ(Um("SELECT count(*) FROM (SELECT DISTINCT exp_tipoins FROM KX_EXPINSUMO WHERE exp_codprod = 5 AND "
                 "emp_inscvlt = '200123456')"),
              "4");
    // A second run leaves the existing database alone.
    EXPECT_EQ(Admin("demo"), 0) << saida;
    // The second demo run still exits 0 but reports that the database already exists.
    EXPECT_NE(saida.find("já existe"), std::string::npos);
}

TEST_F(AdminTeste, AjudaVersaoEUsoNasChamadasErradas) {
    ASSERT_EQ(Admin("--help"), 0);
    for (const char* comando : {"criar", "referencias PASTA", "demo", "importar INSCRICAO CODPROD ARQUIVO",
                                "validar INSCRICAO CODPROD ARQUIVO", "sql", "gerar-le", "copia-seguranca DESTINO",
                                "restaurar ORIGEM", "verificar"}) {
        // The help lists each command on its own line, indented by two spaces.
        EXPECT_NE(saida.find("\n  " + std::string(comando)), std::string::npos) << comando;
    }
    ASSERT_EQ(Admin("--versao"), 0);
    EXPECT_TRUE(std::regex_match(
        saida,
        std::regex(
            R"(korvex-admin \d+\.\d+(\.\d+)? \(SQLCipher com SQLite 3\.\d+\.\d+; PostgreSQL \(libpq \d+\.\d+\)\)\n)")))
        << saida;

    struct Caso {
        const char* args;
        const char* uso;
    };
    // Each wrong call exits with 2 and its output begins with the usage text; an extra argument
    // after --versao makes it an unknown command.
    const Caso errados[] = {
        {"", "Uso: korvex-admin COMANDO [ARGUMENTOS]\n"},
        {"--versao demais", "Comando desconhecido: --versao\n\nUso: korvex-admin COMANDO [ARGUMENTOS]\n"},
        {"copia-seguranca", "Uso: korvex-admin copia-seguranca DESTINO\n"},
        {"restaurar a b", "Uso: korvex-admin restaurar ORIGEM\n"},
        {"verificar agora", "Uso: korvex-admin verificar\n"},
        {"validar 200123456 1", "Uso: korvex-admin validar INSCRICAO CODPROD ARQUIVO\n"},
    };
    for (const auto& caso : errados) {
        EXPECT_EQ(Admin(caso.args), 2) << caso.args;
        EXPECT_TRUE(saida.starts_with(caso.uso)) << saida;
    }
}

// sql runs the program's own statements on the rows: what would change the database file, its
// password or its journal is refused, and the program still opens its data afterwards.
TEST_F(AdminTeste, SqlRecusaOQueMudaOArquivoDoBanco) {
    ASSERT_EQ(Admin("demo"), 0) << saida;
    const std::string copia = (ambiente.Raiz() / "copia.db").string();
    const std::pair<std::string, std::string> recusadas[] = {
        {"PRAGMA rekey = outra", "PRAGMA"},        {"PRAGMA journal_mode = DELETE", "PRAGMA"},
        {"pragma key = outra", "PRAGMA"},          {"ATTACH '" + copia + "' AS c", "ATTACH"},
        {"VACUUM INTO '" + copia + "'", "VACUUM"}, {"VACUUM", "VACUUM"},
    };
    for (const auto& [sql, palavra] : recusadas) {
        EXPECT_EQ(Admin("sql \"" + sql + "\""), 1) << sql;
        EXPECT_EQ(saida, "Erro: Instrução SQL recusada: " + palavra +
                             " não é aceito: muda o arquivo do banco de dados (a senha, o diário ou os arquivos "
                             "ligados a ele), não as suas linhas.\n")
            << sql;
    }
    // The refused statements left no copy and did not change the journal mode, and the database
    // still checks clean and answers queries.
    EXPECT_FALSE(fs::exists(copia));
    EXPECT_EQ(PragmaDoBanco(ambiente.Banco(), "journal_mode"), "wal");
    EXPECT_EQ(Admin("verificar"), 0) << saida;
    EXPECT_EQ(Admin("sql 'SELECT count(*) AS n FROM KX_EMPRESA'"), 0) << saida;
    // The header line is followed by the demo's three companies.
    EXPECT_EQ(saida, "n\n3\n");
}

// A listing database that is no database, cut short or protected with another password: every
// command that opens it says why in Portuguese and ends with status 1, without a crash.
TEST(AdminBancoRuim, ComandosSaemComStatus1EAMensagem) {
    struct Caso {
        BancoRuim banco;
        std::string causa;
    };
    // The bracket holds the database engine's own text, which SemMensagemDoMotor reduces to
    // "[...]" before the comparison.
    const std::string naoEhBanco = "O arquivo não é um banco de dados do programa, está danificado ou foi protegido "
                                   "com outra senha. [...]";
    const Caso casos[] = {
        {BancoRuim::OutraSenha, naoEhBanco},
        {BancoRuim::Lixo, naoEhBanco},
        {BancoRuim::Truncado, "O arquivo do banco de dados está danificado ou incompleto. [...]"},
    };
    for (const Caso& caso : casos) {
        // A new environment for each case, whose database EstragarBanco then damages in the given
        // way.
        AmbienteTeste ambiente;
        EstragarBanco(caso.banco);
        const std::string mensagem =
            "Não foi possível abrir o banco de dados " + CaminhoBancoListagem().string() + ". " + caso.causa + "\n";
        std::string saida;
        EXPECT_EQ(ExecutarAdmin(ambiente.Raiz(), "sql 'SELECT count(*) FROM KX_EMPRESA'", saida), 1);
        EXPECT_EQ(SemMensagemDoMotor(saida), "Erro: " + mensagem);
        // importar reports the same cause after its connection error text.
        EXPECT_EQ(ExecutarAdmin(ambiente.Raiz(), "importar 200123456 1 /nao/existe.txt", saida), 1);
        EXPECT_EQ(SemMensagemDoMotor(saida),
                  "Erro conexão: Ocorreu um erro ao tentar efetuar a conexão com o banco!\nDescrição do "
                  "erro:\n\n" +
                      mensagem);
    }
}

} // namespace
