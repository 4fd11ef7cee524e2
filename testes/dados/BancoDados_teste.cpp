/*
 * Tests of the data layer as the program uses it. SQL written in a Jet-like dialect goes through a
 * TConexao to the SQLite engine, and a TConsulta reads results by column name. A fixture connects
 * one connection through the test environment before each test, and derived fixtures seed rows and
 * read them back in a fixed order, so that counts and texts can be compared as plain strings. The
 * cases cover quoted literals, aliases in UPDATE and DELETE, refused statements, the "&" operator,
 * case-folding comparisons and LIKE, reading numbers and nulls as text, error kinds and messages,
 * program functions, transactions, the encrypted file, and the translation itself.
 */
#include "apoio/AmbienteTeste.h"
#include "apoio/MensagemMotor.h"
#include "comum/Erros.h"
#include "comum/LetrasCp1252.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/DialetoJet.h"
#include "dados/motor/MotorSQLite.h"
#include "dados/motor/PadraoLike.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <tuple>

namespace {

class BancoDadosTeste : public ::testing::Test {
protected:
    // Every test starts with conexao already connected through this fixture's own AmbienteTeste.
    void SetUp() override { ambiente.Conectar(conexao); }

    // Opens sql on a new query and returns the named column of the first row only, as text. With
    // no row it returns the marker "<nenhuma>", so a test can tell an empty result from an empty
    // text.
    std::string Um(const std::string& sql, const std::string& coluna) {
        TConsulta q(&conexao);
        q.DefinirSQL(sql);
        q.Abrir();
        return q.Vazia() ? "<nenhuma>" : q.Texto(coluna);
    }

    // Declared before conexao, so it is built first and destroyed last, outliving the connection
    // that uses its database.
    AmbienteTeste ambiente;
    TConexao conexao;
};

TEST_F(BancoDadosTeste, TextoEntreAspasNuncaEAlterado) {
    // The value holds an apostrophe, a qualified column name, an opening "mid(" and SWITCH, which
    // are the things the translator reacts to outside quotes. The value must come back byte for
    // byte.
    const std::string razao = "d'água T1.emp_razao mid( SWITCH";
    EXPECT_EQ(conexao.Executar(" INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao)  VALUES ( '200123456' , " + Q(razao) +
                               " ) "),
              1);
    EXPECT_EQ(Um(" SELECT T1.EMP_RAZAO  FROM KX_EMPRESA T1  WHERE T1.EMP_INSCVLT = '200123456'", "EMP_RAZAO"), razao);

    // Appends another alias-qualified name and a quoted 'T1', so the UPDATE's literal again looks
    // like SQL that would be rewritten if it were not inside quotes.
    const std::string nova = razao + " T1.x 'T1'";
    EXPECT_EQ(conexao.Executar(" UPDATE KX_EMPRESA T1    SET T1.emp_razao = " + Q(nova) +
                               "  WHERE T1.emp_inscvlt = '200123456'"),
              1);
    EXPECT_EQ(Um(" SELECT emp_razao FROM KX_EMPRESA", "emp_razao"), nova);

    // The key contains a quote and matches no company, so 0 rows are deleted; the later DELETE
    // still finds and removes the one row.
    EXPECT_EQ(conexao.Executar(" DELETE    FROM KX_EMPRESA T1   WHERE T1.emp_inscvlt = " + Q("x'y")), 0);
    EXPECT_EQ(conexao.Executar(" DELETE    FROM KX_EMPRESA T1   WHERE T1.emp_inscvlt = '200123456'"), 1);
}

// Companies 1, 2 and 3; company 1 has products 1 and 2, company 3 product 1.
class AliasTeste : public BancoDadosTeste {
protected:
    void SetUp() override {
        BancoDadosTeste::SetUp();
        conexao.Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('1', 'A'), ('2', 'B'), ('3', 'C')");
        conexao.Executar("INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod) VALUES ('1', 1), ('1', 2), ('3', 1)");
    }
    // Joins the razão of every company in key order, each followed by one space. For example, "X B
    // X " means companies 1 and 3 changed and 2 did not, and an empty table gives "".
    std::string Razoes() {
        std::string razoes;
        for (TConsulta& q = consulta.Abrir("SELECT emp_razao FROM KX_EMPRESA ORDER BY emp_inscvlt"); !q.Fim();
             q.Proximo()) {
            razoes += q.Texto("emp_razao") + " ";
        }
        return razoes;
    }
    // One query object, reopened with the same SQL by every Razoes call.
    TConsulta consulta{&conexao};
};

// Companies 1 and 3 have products, so the EXISTS through alias T1 updates 2 rows. Then only
// company 2 has no product and is deleted. In the last DELETE, product (1,1) has a larger code
// (1,2) in the same company and is removed, while (1,2) and (3,1) stay, so the count for (1,2) is
// still 1.
TEST_F(AliasTeste, OAliasDeUpdateEDeleteContinuaSendoATabela) {
    EXPECT_EQ(conexao.Executar("UPDATE KX_EMPRESA T1 SET T1.emp_razao = 'X' WHERE EXISTS (SELECT * FROM "
                               "KX_EXPPRODUTO P WHERE P.emp_inscvlt = T1.emp_inscvlt)"),
              2);
    EXPECT_EQ(Razoes(), "X B X ");
    EXPECT_EQ(conexao.Executar("DELETE FROM KX_EMPRESA A WHERE NOT EXISTS (SELECT * FROM KX_EXPPRODUTO B WHERE "
                               "B.emp_inscvlt = A.emp_inscvlt)"),
              1);
    EXPECT_EQ(Razoes(), "X X ");
    // A sub-query over the target table itself, without an alias of its own: the table's
    // name there means the sub-query's rows, the alias still the row being deleted.
    EXPECT_EQ(conexao.Executar("DELETE FROM KX_EXPPRODUTO A WHERE EXISTS (SELECT * FROM KX_EXPPRODUTO WHERE "
                               "KX_EXPPRODUTO.emp_inscvlt = A.emp_inscvlt AND KX_EXPPRODUTO.exp_codprod > "
                               "A.exp_codprod)"),
              1);
    EXPECT_EQ(Um("SELECT COUNT(*) AS n FROM KX_EXPPRODUTO WHERE emp_inscvlt = '1' AND exp_codprod = 2", "n"), "1");
}

TEST_F(AliasTeste, FormasJetDeUpdateEDelete) {
    // The statements run in order on the seeded rows, each with its expected row count. The three
    // UPDATEs append "!" and "?" and set company 3's razão to its product count, 1. The DELETEs
    // remove product code 2, company 3's product, the remaining product of company 1 (with a
    // trailing ";"), and finally all 3 companies.
    const std::pair<const char*, int> casos[] = {
        {"UPDATE KX_EMPRESA AS E SET E.emp_razao = E.emp_razao & '!' WHERE E.emp_inscvlt = '1'", 1},
        {"UPDATE KX_EMPRESA SET KX_EMPRESA.emp_razao = KX_EMPRESA.emp_razao & '?' WHERE emp_inscvlt = '2'", 1},
        {"UPDATE KX_EMPRESA E SET E.emp_razao = (SELECT COUNT(*) FROM KX_EXPPRODUTO P WHERE P.emp_inscvlt = "
         "E.emp_inscvlt) WHERE E.emp_inscvlt = '3'",
         1},
        {"DELETE * FROM KX_EXPPRODUTO WHERE exp_codprod = 2", 1},
        {"DELETE P.* FROM KX_EXPPRODUTO P WHERE P.emp_inscvlt = '3'", 1},
        {"DELETE FROM KX_EXPPRODUTO AS P WHERE P.emp_inscvlt = '1';", 1},
        {"DELETE FROM KX_EMPRESA E", 3},
    };
    std::vector<std::string> razoes;
    for (const auto& [sql, linhas] : casos) {
        // The SQL text is streamed so a failing case names itself; EXPECT lets the loop go on to
        // the next case.
        EXPECT_EQ(conexao.Executar(sql), linhas) << sql;
        razoes.push_back(Razoes());
    }
    // The state after the third statement, when every UPDATE has run and no DELETE yet, is "A! B?
    // 1 ".
    EXPECT_EQ(razoes[2], "A! B? 1 ");
    EXPECT_EQ(razoes.back(), "");
}

TEST_F(AliasTeste, RecusaOQueOJetLeriaDeOutroJeito) {
    // Each statement must throw ErroBanco whose message contains the given fragment. ADD_FAILURE
    // records an accepted statement without stopping the loop.
    const std::pair<const char*, const char*> casos[] = {
        {"SELECT 1 AS x; DELETE FROM KX_EMPRESA", "há mais de um comando"},
        {"SELECT ? AS x, 'a' AS y", "o caractere \"?\" fora de aspas"},
        {"SELECT :x AS y", "o caractere \":\" fora de aspas"},
        {"SELECT 1 AS x -- nada", "comentários"},
        {"SELECT /* 'a' */ 'b' AS x", "comentários"},
        {"SELECT 'a' & AS x", "falta um valor de um dos lados de \"&\""},
    };
    for (const auto& [sql, mensagem] : casos) {
        try {
            Um(sql, "x");
            ADD_FAILURE() << "aceita: " << sql;
        } catch (const ErroBanco& e) {
            EXPECT_NE(std::string(e.what()).find(mensagem), std::string::npos) << sql << ": " << e.what();
        }
    }
    // All three companies are intact, so the DELETE after the ";" in the first case never ran: the
    // whole text was refused, not just its tail.
    EXPECT_EQ(Razoes(), "A B C ");
    // The same characters inside quotes are text like any other; a final ";" ends the statement.
    EXPECT_EQ(Um("SELECT 'a?b -- /* ; :x' AS x;  ", "x"), "a?b -- /* ; :x");
}

TEST_F(BancoDadosTeste, EComercialJuntaTextos) {
    // The expected results show the precedence of "&". "+" binds tighter ('a' & 1 + 2 gives "a3"),
    // and "&" binds tighter than "=" and LIKE ('ab' = 'aB' is true, "zA" LIKE 'Z%' reads as "1").
    // A number becomes text with a comma as decimal mark, and a single null operand counts as
    // empty text.
    const std::pair<const char*, const char*> casos[] = {
        {"'a' & 'b'", "ab"},
        {"'a' & 1 + 2", "a3"},
        {"1.5 & 'x'", "1,5x"},
        {"'a' & null & 'c'", "ac"},
        {"mid('abc', 2, 1) & ('x' & 'y')", "bxy"},
        {"switch('ab' = 'a' & 'B', 'sim', 1 = 1, 'não')", "sim"},
        {"'z' & 'A' LIKE 'Z%'", "1"},
    };
    for (const auto& [expressao, esperado] : casos) {
        EXPECT_EQ(Um(std::string("SELECT ") + expressao + " AS v", "v"), esperado) << expressao;
    }
    TConsulta q(&conexao);
    // Only when both sides are null is the result null rather than an empty text.
    EXPECT_TRUE(q.Abrir("SELECT null & null AS v").Nulo("v"));
}

TEST_F(BancoDadosTeste, ComparacoesIgnoramCaixaDeLetrasAcentuadas) {
    // Six units whose descriptions mix case, a leading accented letter and plain letters, giving
    // material for both comparison and ordering.
    for (auto [cod, desc] : {std::pair{"1", "ação"}, {"2", "b"}, {"3", "A"}, {"4", "C"}, {"5", "Émile"}, {"6", "f"}}) {
        conexao.Executar(" INSERT INTO KXUNIDADES (codunid, descunid)  VALUES ( " + Q(cod) + " , " + Q(desc) + " ) ");
    }
    EXPECT_EQ(Um(" SELECT codunid FROM KXUNIDADES WHERE descunid = 'AÇÃO'", "codunid"), "1");
    EXPECT_EQ(Um(" SELECT codunid FROM KXUNIDADES WHERE descunid LIKE 'AÇ%'", "codunid"), "1");
    // The first list excludes a, b and c in either case, which rules out "ação", "b", "A" and "C".
    // The expected unit is 6, "f", and not 5, "Émile".
    EXPECT_EQ(Um(" SELECT codunid FROM KXUNIDADES WHERE descunid LIKE '[!a-c]%' AND descunid LIKE '[D-F]%'", "codunid"),
              "6");
    try {
        // An unclosed "[" is refused with ErroBanco instead of being matched literally.
        Um(" SELECT codunid FROM KXUNIDADES WHERE descunid LIKE '%[%'", "codunid");
        ADD_FAILURE() << "lista sem fim aceita";
    } catch (const ErroBanco& e) {
        EXPECT_NE(std::string(e.what()).find("Padrão inválido no LIKE"), std::string::npos) << e.what();
    }
    // Case is folded but accents are not, so "acao" finds nothing.
    EXPECT_EQ(Um(" SELECT codunid FROM KXUNIDADES WHERE descunid = 'acao'", "codunid"), "<nenhuma>");
    EXPECT_EQ(Um(" SELECT codunid FROM KXUNIDADES WHERE TRIM(descunid) = 'ÉMILE'", "codunid"), "5");
    EXPECT_EQ(Um(" SELECT codunid FROM KXUNIDADES WHERE descunid <> 'AÇÃO' AND descunid IN ('B')", "codunid"), "2");
    // Under the folding order "Émile" sorts before "f", so MAX is "f" and not an upper-case or
    // accented text.
    EXPECT_EQ(Um(" SELECT MAX(descunid) AS m FROM KXUNIDADES", "m"), "f");

    TConsulta q(&conexao);
    q.DefinirSQL(" SELECT * FROM   KXUNIDADES ORDER BY descunid");
    q.Abrir();
    std::string ordem;
    for (; !q.Fim(); q.Proximo()) {
        ordem += q.Texto("DESCUNID") + " ";
    }
    // The order ignores case, so "A" and "ação" come before "b", and "Émile" sits between "C" and
    // "f".
    EXPECT_EQ(ordem, "A ação b C Émile f ");
}

TEST_F(BancoDadosTeste, LeituraComoTextoNulosEColunasSemCaixa) {
    // Four inputs of one product, with coefficients chosen to show how numbers become text and
    // with a null description on the first.
    conexao.Executar(" INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, exp_coeftec, exp_descins)"
                     " VALUES ('1', 1, 1, 1.5, null), ('1', 1, 2, 0.25, 'x'), ('1', 1, 3, 12, 'y'),"
                     " ('1', 1, 4, 0.00005, 'z')");
    TConsulta q(&conexao);
    q.DefinirSQL("SELECT exp_coeftec, exp_descins, exp_codins FROM KX_EXPINSUMO ORDER BY exp_codins");
    q.Abrir();
    // The count is known right after Abrir, before any row is walked.
    ASSERT_EQ(q.QuantidadeRegistros(), 4);
    std::vector<std::string> coef;
    for (q.Primeiro(); !q.Fim(); q.Proximo()) {
        coef.push_back(q.Texto("EXP_COEFTEC"));
    }
    // The text form uses a comma decimal mark, drops ".0" for 12, and writes 0.00005 as "5E-5".
    EXPECT_EQ(coef, (std::vector<std::string>{"1,5", "0,25", "12", "5E-5"}));
    // Rewinds after the loop reached the end, so the same open query can be read again from its
    // first row.
    q.Primeiro();
    EXPECT_TRUE(q.Nulo("exp_descins"));
    // Column names match in any case; a null reads as an empty text while Nulo still reports it.
    EXPECT_EQ(q.Texto("Exp_DescIns"), "");
    EXPECT_EQ(q.Inteiro("exp_codins"), 1);
    EXPECT_DOUBLE_EQ(q.Flutuante("exp_coeftec"), 1.5);
    q.Ultimo();
    EXPECT_EQ(q.Texto("exp_descins"), "z");
    // An unknown column throws ErroBanco instead of returning an empty text.
    EXPECT_THROW(q.Texto("nao_existe"), ErroBanco);
}

TEST_F(BancoDadosTeste, FuncoesMidESwitch) {
    conexao.Executar("INSERT INTO T_PROXVM (cd_produto_xvm, nm_produto_xvm) VALUES ('0123ação', 'Nome')");
    // mid counts from 1: positions 1 to 4 of '0123ação' are '0123'.
    EXPECT_EQ(
        Um(" SELECT nm_produto_xvm    FROM T_PROXVM T1  WHERE mid(T1.cd_produto_xvm,1,4) = '0123'", "nm_produto_xvm"),
        "Nome");
    // Positions 5 and 6 give "aç", counting the ç as a single character.
    EXPECT_EQ(Um("SELECT mid(cd_produto_xvm,5,2) AS m FROM T_PROXVM", "m"), "aç");
    EXPECT_EQ(Um("SELECT switch('E' = 'E', 'Estrangeiro', 1 = 1, 'outro') AS s", "s"), "Estrangeiro");
    // Neither condition is true (null = 'P' is not true), so SWITCH yields null, which reads as
    // "".
    EXPECT_EQ(Um("SELECT SWITCH (null = 'P', 'Padrao', 'X' = 'P', 'Padrao') AS s", "s"), "");
}

// Each failure has its kind and the kind's Portuguese text with the engine's message after it; a
// failure of no kind of its own (a trigger's refusal, a function of the program refusing its
// arguments) carries its own message as it stands.
TEST_F(BancoDadosTeste, ErrosTrazemOTipoEAMensagemDoMotor) {
    // Seeds one company and a trigger that refuses every DELETE on the table, giving a failure
    // that comes from the engine with no kind of its own.
    conexao.Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('1', 'A')");
    conexao.ExecutarNativo("CREATE TRIGGER recusa BEFORE DELETE ON KX_EMPRESA BEGIN SELECT RAISE(ABORT, "
                           "'registro protegido'); END");
    const std::string recusada = "O banco de dados recusou a instrução SQL. [...]";
    // Each statement must fail with the given kind. Its message is compared after
    // SemMensagemDoMotor, so only the program's part of the text is fixed. The cases are: a
    // duplicate key, a syntax error, an unknown table, an unclosed quote, a statement made of ";"
    // alone, the trigger, mid starting at 0, and an unclosed LIKE list.
    const std::tuple<const char*, TipoFalhaBanco, std::string> casos[] = {
        {"INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('1', 'B')", TipoFalhaBanco::ChaveDuplicada,
         "Já existe um registro com a mesma chave no banco de dados. [...]"},
        {"SELEC nada", TipoFalhaBanco::InstrucaoRecusada, recusada},
        {"SELECT * FROM TABELA_QUE_NAO_EXISTE", TipoFalhaBanco::InstrucaoRecusada, recusada},
        {"SELECT * FROM KX_EMPRESA WHERE emp_inscvlt = 'sem fim", TipoFalhaBanco::InstrucaoRecusada, recusada},
        {" ; ", TipoFalhaBanco::InstrucaoRecusada, "A instrução SQL está vazia."},
        {"DELETE FROM KX_EMPRESA", TipoFalhaBanco::Outra, "registro protegido"},
        {"SELECT mid('abc', 0, 1)", TipoFalhaBanco::Outra, "Invalid procedure call or argument (mid)"},
        {"SELECT 1 WHERE 'a' LIKE '[a'", TipoFalhaBanco::Outra,
         "Padrão inválido no LIKE: \"[\" sem o \"]\" que fecha a lista (para procurar o próprio \"[\", use "
         "\"[[]\")."},
    };
    for (const auto& [sql, tipo, mensagem] : casos) {
        try {
            conexao.Executar(sql);
            ADD_FAILURE() << "aceita: " << sql;
        } catch (const ErroBanco& e) {
            EXPECT_EQ(e.Tipo(), tipo) << sql;
            EXPECT_EQ(SemMensagemDoMotor(e.what()), mensagem) << sql;
        }
    }
    // After all the failures the single row still reads 'A': the duplicate INSERT added nothing
    // and the trigger kept the DELETE from removing it.
    EXPECT_EQ(Um("SELECT emp_razao FROM KX_EMPRESA", "emp_razao"), "A");
}

// A function of the program known to a connection before it opens and again after it opens anew.
TEST_F(BancoDadosTeste, FuncoesDoProgramaValemEmCadaAbertura) {
    TConexao outra;
    // Registered with one argument, and the lambda reads only a[0]. A null argument gives null, a
    // non-integer throws ErroConversao, and an integer gives its double.
    outra.RegistrarFuncao({"dobro", 1, [](const std::vector<ValorBanco>& a) -> ValorBanco {
                               if (std::holds_alternative<std::monostate>(a[0])) {
                                   return {};
                               }
                               if (!std::holds_alternative<int64_t>(a[0])) {
                                   throw ErroConversao("dobro de um número só");
                               }
                               return std::get<int64_t>(a[0]) * 2;
                           }});
    // Runs twice, closing in between, so the second pass checks that the function is still known
    // after the connection opens anew.
    for (int vez = 0; vez < 2; ++vez) {
        ambiente.Conectar(outra);
        EXPECT_EQ(TConsulta(&outra).Abrir("SELECT dobro(21) AS d").Texto("d"), "42");
        EXPECT_TRUE(TConsulta(&outra).Abrir("SELECT dobro(null) AS d").Nulo("d"));
        try {
            TConsulta(&outra).Abrir("SELECT dobro('x') AS d");
            ADD_FAILURE() << "argumento recusado aceito";
        } catch (const ErroBanco& e) {
            EXPECT_EQ(e.Tipo(), TipoFalhaBanco::Outra);
            // The function's own exception arrives as an ErroBanco of kind Outra whose text is
            // exactly the function's message.
            EXPECT_STREQ(e.what(), "dobro de um número só");
        }
        outra.Fechar();
    }
    // conexao never registered "dobro", so the same call fails there.
    EXPECT_THROW(TConsulta(&conexao).Abrir("SELECT dobro(1) AS d"), ErroBanco);
}

TEST_F(BancoDadosTeste, TransacoesESegundaConexaoVeSoOConfirmado) {
    TConexao leitura;
    ambiente.Conectar(leitura);
    auto contar = [&](TConexao& c) {
        TConsulta q(&c);
        q.DefinirSQL("SELECT * FROM KX_EMPRESA");
        q.Abrir();
        return q.QuantidadeRegistros();
    };
    EXPECT_FALSE(conexao.EmTransacao());
    conexao.IniciarTransacao();
    EXPECT_TRUE(conexao.EmTransacao());
    conexao.Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('1', 'A')");
    // The other connection does not see the uncommitted INSERT.
    EXPECT_EQ(contar(leitura), 0);
    // After the rollback the writing connection itself sees no row either.
    conexao.DesfazerTransacao();
    EXPECT_EQ(contar(conexao), 0);
    {
        TTransacao t(conexao);
        conexao.Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('2', 'B')");
        t.Confirmar();
    }
    {
        // This TTransacao is never confirmed. The row inserted in it is gone after the scope ends,
        // and no transaction stays open, as the two checks below show.
        TTransacao t(conexao);
        conexao.Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('3', 'C')");
    }
    EXPECT_FALSE(conexao.EmTransacao());
    // Of the three INSERTs only the confirmed '2' survives, so the count is 1.
    EXPECT_EQ(contar(leitura), 1);
}

// A reading transaction sees one picture of the database while another connection writes on.
TEST_F(BancoDadosTeste, LeituraVeUmaSoFotografia) {
    TConexao escrita;
    ambiente.Conectar(escrita);
    auto contar = [&] { return TConsulta(&conexao).Abrir("SELECT count(*) AS n FROM KX_EMPRESA").Inteiro("n"); };
    // Starts a reading transaction on conexao, which EmTransacao reports like any other.
    conexao.Motor().IniciarLeitura();
    EXPECT_TRUE(conexao.EmTransacao());
    // The first count runs before the other connection writes. From then on the count stays 0
    // until the transaction ends.
    EXPECT_EQ(contar(), 0);
    escrita.Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('1', 'A')");
    EXPECT_EQ(contar(), 0);
    // Ending the reading transaction lets the next count see the other connection's row.
    conexao.ConfirmarTransacao();
    EXPECT_EQ(contar(), 1);
}

TEST(BancoDadosCifrado, ArquivoSoAbreComASenha) {
    AmbienteTeste ambiente;
    std::ifstream f(ambiente.Banco(), std::ios::binary);
    // Reads the file's first 16 bytes and compares them with the 16-byte plain SQLite header,
    // trailing NUL included. A difference means the file is not stored as a plain database.
    std::string cabecalho(16, '\0');
    f.read(cabecalho.data(), 16);
    EXPECT_NE(cabecalho, std::string("SQLite format 3\0", 16));

    TConexao errada;
    const std::string naoEhBanco = "Não foi possível abrir o banco de dados " + ambiente.Banco().string() +
                                   ". O arquivo não é um banco de dados do programa, está danificado ou foi protegido "
                                   "com outra senha. [...]";
    try {
        // Opening with a password other than the one the environment used must fail with
        // NaoEhBanco and the message naming the file. Afterwards the connection must not count as
        // connected.
        errada.Abrir(ambiente.Banco().string(), "outra-senha");
        FAIL() << "senha errada aceita";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.Tipo(), TipoFalhaBanco::NaoEhBanco);
        EXPECT_EQ(SemMensagemDoMotor(e.what()), naoEhBanco);
    }
    EXPECT_FALSE(errada.Conectada());
    EXPECT_THROW(errada.Abrir((ambiente.Raiz() / "nao-existe.db").string(), "x"), ErroBanco);
}

// A connection opened at its first statement: the wrong password shows there, every time it is
// tried; the right one reads as Abrir would.
TEST(BancoDadosCifrado, AberturaNoPrimeiroUso) {
    AmbienteTeste ambiente;
    TConexao adiada;
    // Only records the path and password; nothing is opened yet, so Conectada stays false.
    adiada.AbrirAoUsar(ambiente.Banco().string(), "outra-senha");
    EXPECT_FALSE(adiada.Conectada());
    // Both attempts fail with NaoEhBanco: a failed opening is tried again on each use, not
    // remembered.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        try {
            TConsulta(&adiada).Abrir("SELECT count(*) AS n FROM KX_EMPRESA");
            FAIL() << "senha errada aceita";
        } catch (const ErroBanco& e) {
            EXPECT_EQ(e.Tipo(), TipoFalhaBanco::NaoEhBanco);
        }
    }
    // A new AbrirAoUsar replaces the password. The next query opens the file, finds the empty
    // table and leaves the connection connected.
    adiada.AbrirAoUsar(ambiente.Banco().string(), kSenhaBanco);
    EXPECT_EQ(TConsulta(&adiada).Abrir("SELECT count(*) AS n FROM KX_EMPRESA").Inteiro("n"), 0);
    EXPECT_TRUE(adiada.Conectada());
}

TEST(DialetoJet, TraducaoDeixaLiteraisComoParametros) {
    // The aliased UPDATE loses its alias in the SET. The rows are then chosen by rowid through a
    // sub-query that keeps the alias. Each literal becomes a "?", with COLLATE JET after text
    // comparisons, and the texts and numbers are bound in order.
    auto t = TraduzirSQL(" UPDATE KX_EMPRESA T1    SET T1.emp_razao = 'T1.a'  WHERE T1.emp_inscvlt = '9' AND x = 5",
                         SaidaSQLite());
    EXPECT_EQ(t.texto, " UPDATE KX_EMPRESA    SET emp_razao = ? COLLATE JET  WHERE rowid IN (SELECT T1.rowid FROM "
                       "KX_EMPRESA AS T1 WHERE T1.emp_inscvlt = ? COLLATE JET AND x = ?)");
    ASSERT_EQ(t.parametros.size(), 3u);
    EXPECT_EQ(std::get<std::string>(t.parametros[0]), "T1.a");
    EXPECT_EQ(std::get<int64_t>(t.parametros[2]), 5);
    // The numeral in ORDER BY names a column position, so it stays in the text instead of becoming
    // a parameter.
    EXPECT_EQ(TraduzirSQL("SELECT a FROM t ORDER BY 1", SaidaSQLite()).texto, "SELECT a FROM t ORDER BY 1");
    // An aliased DELETE takes the same rowid form as the UPDATE above.
    EXPECT_EQ(TraduzirSQL(" DELETE    FROM KX_ERRO T1  WHERE T1.exp_codprod = 3", SaidaSQLite()).texto,
              " DELETE FROM KX_ERRO  WHERE rowid IN (SELECT T1.rowid FROM KX_ERRO AS T1 WHERE T1.exp_codprod = ?)");
}

TEST(DialetoJet, LikeEColacao) {
    EXPECT_TRUE(CombinaLike("ação", "AÇ%"));
    EXPECT_TRUE(CombinaLike("kg", "KG%"));
    EXPECT_TRUE(CombinaLike("abc", "%B%"));
    EXPECT_TRUE(CombinaLike("abc", "a_c"));
    // "_" takes exactly one character, so "a_" cannot match three; "%%" matches the empty text.
    EXPECT_FALSE(CombinaLike("abc", "a_"));
    EXPECT_TRUE(CombinaLike("", "%%"));
    // Character lists, folded like the rest.
    const std::tuple<const char*, const char*, bool> listas[] = {
        {"b", "[abc]", true},     {"d", "[abc]", false}, {"B", "[a-c]", true},     {"ç", "[Ç]", true},
        {"kg5", "KG[0-9]", true}, {"a", "[!a]", false},  {"x", "[!A]", true},      {"[", "[[]", true},
        {"a]", "a]", true},       {"-", "[a-]", true},   {"%", "[%]", true},       {"x", "[%]", false},
        {"abc", "a[]bc", true},   {"!", "[!]", true},    {"xyz", "%[!a-x]", true}, {"xya", "%[!a-x]", false},
    };
    for (const auto& [texto, padrao, esperado] : listas) {
        EXPECT_EQ(CombinaLike(texto, padrao), esperado) << texto << " LIKE " << padrao;
    }
    // An unclosed list, a negated list left open, and a range written backwards are all refused
    // with ErroBanco.
    for (const char* invalido : {"[a", "a[!", "[c-a]"}) {
        EXPECT_THROW(CombinaLike("a", invalido), ErroBanco) << invalido;
    }
    // CompararJet folds case ("a" before "B", "ÇÃO" equal to "ção") but keeps accents apart
    // ("ação" differs from "acao"). It sorts "É" before "f".
    EXPECT_EQ(CompararJet("ÇÃO", "ção"), 0);
    EXPECT_LT(CompararJet("a", "B"), 0);
    EXPECT_LT(CompararJet("Éa", "f"), 0);
    EXPECT_NE(CompararJet("ação", "acao"), 0);
}

} // namespace
