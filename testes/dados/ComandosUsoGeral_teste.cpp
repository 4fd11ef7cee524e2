/*
 * Tests the general-use insert, update and delete helpers against a test database, checking both
 * the SQL text they assemble and what ends up in the tables. Before each test the fixture connects
 * one connection through the test environment and binds the insert, update and delete access
 * objects to it. Ler and Contar read results back through a TConsulta on that same connection. The
 * cases cover doubled single quotes in text literals, blank optional values written as null,
 * unquoted numeric codes, and the row counts each command returns. They also cover concurrency
 * errors when an update matches no row, database errors reaching the caller, and a second
 * connection passed explicitly.
 */
#include "apoio/AmbienteTeste.h"
#include "apoio/MensagemMotor.h"
#include "apoio/RegistrosTeste.h"
#include "comum/Erros.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/DelAccessUsoGeral.h"
#include "dados/Esquema.h"
#include "dados/InsAccessUsoGeral.h"
#include "dados/SelAccessUsoGeral.h"
#include "dados/UpdAccessUsoGeral.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class ComandosTeste : public ::testing::Test {
protected:
    // The environment connects first, because the access objects only keep the address of the
    // member conexao. Members are destroyed in reverse order, so conexao outlives ins, upd and
    // del.
    void SetUp() override {
        ambiente.Conectar(conexao);
        ins.DefineConexao(&conexao);
        upd.DefineConexao(&conexao);
        del.DefineConexao(&conexao);
    }

    // One row read back with the program's own reading rules.
    TConsulta Ler(const std::string& sql) {
        // Opening the query positions it on the first row, so callers read single values straight
        // from the returned object with Texto, Inteiro or Nulo.
        TConsulta q(&conexao);
        q.DefinirSQL(sql);
        q.Abrir();
        return q;
    }

    int Contar(const std::string& tabela) {
        // The count is aliased n so that Inteiro("n") can find it by name, and the result is
        // narrowed to int for comparison.
        return static_cast<int>(Ler("SELECT COUNT(*) AS n FROM " + tabela).Inteiro("n"));
    }

    AmbienteTeste ambiente;
    TConexao conexao;
    TAccessIns ins;
    TAccessUpd upd;
    TAccessDel del;
};

TEST_F(ComandosTeste, InstrucoesMontadasPecaPorPeca) {
    // Every value carries an apostrophe, so each expected literal shows it doubled: "I'1" becomes
    // 'I''1'. The leading and trailing blanks on modelo, espetec and descr show that non-blank
    // text is written untrimmed.
    const std::string insc = "I'1", razao = "RZ'1", unid = "U'1", cod = "CO'1", prodVlt = "PV'1", tipoProd = "TP'1",
                      ncm = "NC'1", modelo = " MO'1 ", tipoIns = "T'1", espetec = " ES'1 ", descr = " DS'1 ",
                      centroCusto = "CC'1", modEmp = "CM'1", insEmp = "CI'1";
    using Casos = std::vector<std::pair<std::function<void()>, std::string>>;
    // Each action runs first, then that module's shared Consulta() is read, so the comparison sees
    // the statement the action left in the module's own query object.
    const auto conferir = [](TConsulta* (*consulta)(), const Casos& casos) {
        for (const auto& [executar, esperado] : casos) {
            executar();
            EXPECT_EQ(consulta()->SQL(), esperado);
        }
    };
    // The comparison is exact, spacing included. An empty status "" is written as null, the codes
    // "11" and "22" go in bare, and the coefficient 0.25 appears as given.
    conferir(InsAccessUsoGeral::Consulta,
             {
                 {[&] { InsereEmpresa(insc, razao); },
                  " INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao)  VALUES ( 'I''1' , 'RZ''1' ) "},
                 {[&] { InsereUnidade(cod, descr); },
                  " INSERT INTO KXUNIDADES (codunid, descunid)  VALUES ( 'CO''1' , ' DS''1 ' ) "},
                 {[&] { InsereProduto(insc, "11", unid, ncm, prodVlt, tipoProd, modelo, "", centroCusto, modEmp); },
                  " INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt,  "
                  " exp_tipoprodvlt, exp_modprod, exp_status, cus_codigo, mod_codemp)  VALUES ( 'I''1' , 11 ,"
                  " 'U''1' , 'NC''1' , 'PV''1' , 'TP''1' , ' MO''1 ' , null , 'CC''1' , 'CM''1' ) "},
                 {[&] { InsereInsumo(insc, "11", "22", unid, tipoIns, ncm, "", descr, espetec, insEmp, 0.25); },
                  " INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins,"
                  " exp_ncmins,   exp_coeftec, exp_detinsvlt, exp_descins, ins_codemp, exp_espetec)  VALUES ("
                  " 'I''1' , 11 , 22 , 'U''1' , 'T''1' , 'NC''1' , 0.25 , null , ' DS''1 ' , 'CI''1' , ' ES''1 '"
                  " ) "},
             });
    // Every delete uses the alias T1 and ANDs one condition per key column, with product and input
    // codes unquoted.
    conferir(DelAccessUsoGeral::Consulta,
             {
                 {[&] { ExcluiEmpresa(insc); }, " DELETE    FROM KX_EMPRESA T1   WHERE T1.emp_inscvlt = 'I''1'"},
                 {[&] { ExcluiUnidade(cod); }, " DELETE    FROM KXUNIDADES T1   WHERE T1.codunid = 'CO''1'"},
                 {[&] { ExcluiProduto(insc, "11"); },
                  " DELETE    FROM KX_EXPPRODUTO T1   WHERE T1.emp_inscvlt = 'I''1'    AND T1.exp_codprod = 11"},
                 {[&] { ExcluiErrosProduto(insc, "11"); },
                  " DELETE    FROM KX_ERRO T1   WHERE T1.emp_inscvlt = 'I''1'    AND T1.exp_codprod = 11"},
                 {[&] { ExcluiInsumosProduto(insc, "11"); },
                  " DELETE    FROM KX_EXPINSUMO T1   WHERE T1.emp_inscvlt = 'I''1'    AND T1.exp_codprod = 11"},
                 {[&] { ExcluiInsumo(insc, "11", "22"); },
                  " DELETE    FROM KX_EXPINSUMO T1   WHERE T1.emp_inscvlt = 'I''1'    AND T1.exp_codprod = 11   "
                  " AND T1.exp_codins = 22"},
             });
}

TEST_F(ComandosTeste, EmpresasEUnidadesComAspasGuardamOTextoComoE) {
    // The insert returns the number of rows written, here 1.
    EXPECT_EQ(InsereEmpresa("200000001", "D'ÁGUA & FILHOS"), 1);
    EXPECT_EQ(Ler("SELECT emp_razao FROM KX_EMPRESA").Texto("emp_razao"), "D'ÁGUA & FILHOS");
    // AlteraEmpresa takes the key, the name as read and the new name. Quotes already doubled in
    // the input are stored exactly as typed, not collapsed.
    EXPECT_EQ(AlteraEmpresa("200000001", "D'ÁGUA & FILHOS", "D'ÁGUA ''S/A''"), 1);
    EXPECT_EQ(Ler("SELECT emp_razao FROM KX_EMPRESA").Texto("emp_razao"), "D'ÁGUA ''S/A''");
    // A key with an apostrophe matches no row. An update that touches nothing is reported as
    // ErroConcorrencia, not as a count of 0.
    EXPECT_THROW(AlteraEmpresa("20000000'1", "", "X"), ErroConcorrencia);
    // The injection-shaped key is written as one quoted literal, matches nothing and deletes 0
    // rows; the count below confirms the company is still there.
    EXPECT_EQ(ExcluiEmpresa("200000001' OR '1'='1"), 0);
    EXPECT_EQ(Contar("KX_EMPRESA"), 1);
    EXPECT_EQ(ExcluiEmpresa("200000001"), 1);
    EXPECT_EQ(Contar("KX_EMPRESA"), 0);

    // A double quote needs no escaping inside a single-quoted literal.
    EXPECT_EQ(InsereUnidade("1", "POLEGADA (\")"), 1);
    EXPECT_EQ(InsereUnidade("2", "PÉ'"), 1);
    EXPECT_EQ(AlteraUnidade("2", "PÉ'", "PÉS'"), 1);
    EXPECT_EQ(Ler("SELECT descunid FROM KXUNIDADES WHERE codunid = '2'").Texto("descunid"), "PÉS'");
    EXPECT_EQ(ExcluiUnidade("1"), 1);
    // Deleting a code that is already gone returns 0 instead of throwing.
    EXPECT_EQ(ExcluiUnidade("1"), 0);
    EXPECT_EQ(Contar("KXUNIDADES"), 1);
}

TEST_F(ComandosTeste, ProdutoNovoSemStatusEAlteracaoNaoTocaNoStatus) {
    // An empty status is written as null, while "S" is stored as given (next lines).
    EXPECT_EQ(InsereProduto("200000001", "1", "10", "85271300", "1234", "001", "MODELO 'A'", "", "CC", "M1"), 1);
    EXPECT_EQ(InsereProduto("200000001", "2", "10", "85271300", "1234", "001", "MODELO B", "S", "", ""), 1);
    EXPECT_TRUE(Ler("SELECT exp_status FROM KX_EXPPRODUTO WHERE exp_codprod = 1").Nulo("exp_status"));
    EXPECT_EQ(Ler("SELECT exp_status FROM KX_EXPPRODUTO WHERE exp_codprod = 2").Texto("exp_status"), "S");

    // AlteraProduto takes the old and new values. The status is not among the columns it writes,
    // so row 2 keeps its "S".
    EXPECT_EQ(AlteraProduto(ProdutoTeste("200000001", "2", "10", "85271300", "1234", "001", "MODELO B", "", ""),
                            ProdutoTeste("200000001", "2", "1", "39269090", "5678", "002", "MODELO C'", "CC2", "M2'")),
              1);
    TConsulta q = Ler("SELECT * FROM KX_EXPPRODUTO WHERE exp_codprod = 2");
    EXPECT_EQ(q.Texto("codunid"), "1");
    EXPECT_EQ(q.Texto("exp_ncmprod"), "39269090");
    EXPECT_EQ(q.Texto("exp_codprodvlt"), "5678");
    EXPECT_EQ(q.Texto("exp_tipoprodvlt"), "002");
    EXPECT_EQ(q.Texto("exp_modprod"), "MODELO C'");
    EXPECT_EQ(q.Texto("cus_codigo"), "CC2");
    EXPECT_EQ(q.Texto("mod_codemp"), "M2'");
    EXPECT_EQ(q.Texto("exp_status"), "S");
    // Product 1 is untouched, which shows the update is limited by the full key.
    EXPECT_EQ(Ler("SELECT exp_modprod FROM KX_EXPPRODUTO WHERE exp_codprod = 1").Texto("exp_modprod"), "MODELO 'A'");
    const TClsLExProduto semLinha = ProdutoTeste("200000001", "3", "1", "", "", "", "", "", "");
    // The old values describe a row that does not exist, so no row matches and ErroConcorrencia is
    // raised.
    EXPECT_THROW(AlteraProduto(semLinha, semLinha), ErroConcorrencia);
}

TEST_F(ComandosTeste, InsumoComOpcionaisEmBrancoECoeficienteComPonto) {
    // The arguments are detinsvlt "", descins " ", espetec "", ins_codemp "PN" and coefficient
    // 0.25. The lone blank in descins becomes null like the empty strings, whereas text with other
    // characters keeps its blanks.
    EXPECT_EQ(InsereInsumo("200000001", "1", "1", "2", "E", "39269090", "", " ", "", "PN", 0.25), 1);
    EXPECT_NE(InsAccessUsoGeral::Consulta()->SQL().find(" , 0.25 , null , null , 'PN' , null ) "), std::string::npos)
        << InsAccessUsoGeral::Consulta()->SQL();
    TConsulta q = Ler("SELECT * FROM KX_EXPINSUMO WHERE exp_codins = 1");
    EXPECT_TRUE(q.Nulo("exp_detinsvlt"));
    EXPECT_TRUE(q.Nulo("exp_descins"));
    EXPECT_TRUE(q.Nulo("exp_espetec"));
    EXPECT_TRUE(q.Nulo("exp_status"));
    EXPECT_DOUBLE_EQ(q.Flutuante("exp_coeftec"), 0.25);
    EXPECT_EQ(q.Texto("exp_tipoins"), "E");

    // An integer coefficient 12 is written as "12", with no decimal part.
    EXPECT_EQ(InsereInsumo("200000001", "1", "2", "2", "P", "39269090", "0001", "O'RING", " AÇO 'X' ", "PN-2", 12), 1);
    EXPECT_NE(InsAccessUsoGeral::Consulta()->SQL().find(" , 12 , '0001' , 'O''RING' , 'PN-2' , ' AÇO ''X'' ' ) "),
              std::string::npos)
        << InsAccessUsoGeral::Consulta()->SQL();
    q = Ler("SELECT * FROM KX_EXPINSUMO WHERE exp_codins = 2");
    EXPECT_EQ(q.Texto("exp_descins"), "O'RING");
    EXPECT_EQ(q.Texto("exp_espetec"), " AÇO 'X' ");
    EXPECT_EQ(q.Texto("ins_codemp"), "PN-2");
    EXPECT_EQ(q.Texto("exp_coeftec"), "12");

    // Blank values clear what was stored; the coefficient keeps every digit it is given.
    EXPECT_EQ(AlteraInsumo(
                  InsumoTeste("200000001", "1", "2", "2", "P", "39269090", "0001", "O'RING", " AÇO 'X' ", "PN-2", 12),
                  InsumoTeste("200000001", "1", "2", "10", "N", "73181500", "  ", "", "", "", 0.0000001)),
              1);
    // The tiny coefficient 0.0000001 is written in exponent form, 1E-7, and still reads back
    // equal.
    EXPECT_NE(UpdAccessUsoGeral::Consulta()->SQL().find("exp_coeftec = 1E-7 ,"), std::string::npos)
        << UpdAccessUsoGeral::Consulta()->SQL();
    q = Ler("SELECT * FROM KX_EXPINSUMO WHERE exp_codins = 2");
    EXPECT_TRUE(q.Nulo("exp_detinsvlt"));
    EXPECT_TRUE(q.Nulo("exp_descins"));
    EXPECT_TRUE(q.Nulo("exp_espetec"));
    EXPECT_TRUE(q.Nulo("ins_codemp"));
    EXPECT_EQ(q.Texto("codunid"), "10");
    EXPECT_EQ(q.Texto("exp_tipoins"), "N");
    EXPECT_EQ(q.Texto("exp_ncmins"), "73181500");
    EXPECT_DOUBLE_EQ(q.Flutuante("exp_coeftec"), 0.0000001);

    const TclsLExInsumo semLinha = InsumoTeste("200000001", "1", "9", "10", "N", "73181500", "", "", "", "", 1234.5678);
    // Input 9 does not exist, so the update matches nothing and ErroConcorrencia is raised.
    EXPECT_THROW(AlteraInsumo(semLinha, semLinha), ErroConcorrencia);
    // The UPDATE text, coefficient included, was assembled and kept even though the save was
    // refused.
    EXPECT_NE(UpdAccessUsoGeral::Consulta()->SQL().find("exp_coeftec = 1234.5678 ,"), std::string::npos);
}

TEST_F(ComandosTeste, ExclusoesDoProdutoEDosInsumos) {
    // Company 200000001's product 1 has inputs 1, 2, 3 and two error rows, and its product 2 has
    // input 1. Company 200000002's rows exist only to prove that each delete filters by company.
    conexao.ExecutarNativo(R"(
        INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod) VALUES ('200000001', 1), ('200000001', 2),
                                                                    ('200000002', 1);
        INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins) VALUES ('200000001', 1, 1),
            ('200000001', 1, 2), ('200000001', 1, 3), ('200000001', 2, 1), ('200000002', 1, 1);
        INSERT INTO KX_ERRO (emp_inscvlt, exp_codprod, err_sequencia) VALUES ('200000001', 1, 1), ('200000001', 1, 2),
                                                                            ('200000002', 1, 1);
    )");
    EXPECT_EQ(ExcluiInsumo("200000001", "1", "2"), 1);
    EXPECT_EQ(ExcluiInsumo("200000001", "1", "2"), 0);
    // After input 2 is gone, only inputs 1 and 3 remain, so 2 rows are removed.
    EXPECT_EQ(ExcluiInsumosProduto("200000001", "1"), 2);
    // The product row can be deleted before its error rows; nothing here stops that order.
    EXPECT_EQ(ExcluiProduto("200000001", "1"), 1);
    EXPECT_EQ(ExcluiErrosProduto("200000001", "1"), 2);
    // What remains is product 2's input and company 200000002's input, both products of other
    // keys, and company 200000002's single error row.
    EXPECT_EQ(Contar("KX_EXPINSUMO"), 2);
    EXPECT_EQ(Contar("KX_EXPPRODUTO"), 2);
    EXPECT_EQ(Contar("KX_ERRO"), 1);

    // A product without inputs or error rows: each delete reports what it removed.
    EXPECT_EQ(ExcluiInsumosProduto("200000001", "2"), 1);
    EXPECT_EQ(ExcluiInsumosProduto("200000001", "2"), 0);
    EXPECT_EQ(ExcluiProduto("200000001", "2"), 1);
    EXPECT_EQ(ExcluiErrosProduto("200000001", "2"), 0);
    // Repeating the product delete returns 0 instead of throwing.
    EXPECT_EQ(ExcluiProduto("200000001", "2"), 0);
}

TEST_F(ComandosTeste, ErrosDoBancoChegamAoChamador) {
    // ASSERT is used because the duplicate-key check below depends on this first row.
    ASSERT_EQ(InsereEmpresa("200000001", "ACME"), 1);
    try {
        InsereEmpresa("200000001", "OUTRA");
        FAIL() << "chave repetida aceita";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.Tipo(), TipoFalhaBanco::ChaveDuplicada);
        // SemMensagemDoMotor strips the engine's own text, so only the program's fixed message is
        // compared.
        EXPECT_EQ(SemMensagemDoMotor(e.what()), "Já existe um registro com a mesma chave no banco de dados. [...]");
    }
    // The failed insert left the first row as it was.
    EXPECT_EQ(Ler("SELECT emp_razao FROM KX_EMPRESA").Texto("emp_razao"), "ACME");

    // Codes go into the statements bare: anything but a whole number is refused and
    // nothing is written.
    EXPECT_THROW(InsereProduto("200000001", "", "1", "", "", "", "", "", "", ""), ErroBanco);
    EXPECT_THROW(InsereInsumo("200000001", "1", "1); DELETE FROM KX_EMPRESA; --", "1", "P", "", "", "", "", "", 1),
                 ErroBanco);
    EXPECT_THROW(ExcluiProduto("200000001", "1 OR 1=1"), ErroBanco);
    // Counts of zero for products and inputs, and one company, show that none of the refused
    // statements wrote anything.
    EXPECT_EQ(Contar("KX_EXPPRODUTO"), 0);
    EXPECT_EQ(Contar("KX_EXPINSUMO"), 0);
    EXPECT_EQ(Contar("KX_EMPRESA"), 1);
}

// A source and a target database open at once: each statement runs on the connection it is given,
// and the modules' own queries (bound here to the source) keep their last statement.
TEST_F(ComandosTeste, DuasConexoesAbertasAoMesmoTempo) {
    using namespace SelAccessUsoGeral;
    // sel is bound to the source connection only, so calls without a connection argument read the
    // source.
    TAccessSel sel;
    sel.DefineConexao(&conexao);
    ASSERT_EQ(InsereEmpresa("200000001", "ORIGEM"), 1);
    ASSERT_EQ(InsereProduto("200000001", "7", "1", "85287200", "1234", "001", "TV", "", "CC", "M1"), 1);
    const std::string ultimaInsercao = InsAccessUsoGeral::Consulta()->SQL();

    TConexao destino;
    // The target file sits under the environment root, uses the same password and gets its own
    // schema before any write.
    destino.Criar((ambiente.Raiz() / "destino.db").string(), kSenhaBanco);
    CriarEsquema(destino);
    // The name is read from the source and written to the target through the explicit connection.
    EXPECT_EQ(InsereEmpresa("200000001", RazaoSocialEmpresa("200000001") + " COPIADA", &destino), 1);
    // The target has no products yet, so the next code is 1, while the source holds code 7 and
    // gives 8.
    const std::string codigo = std::to_string(ProximoCodigoProduto("200000001", &destino));
    EXPECT_EQ(codigo, "1");
    EXPECT_EQ(InsereProduto("200000001", codigo, "1", "85287200", "1234", "001", "TV", "", "CC", "M1", &destino), 1);
    EXPECT_EQ(AlteraEmpresa("200000001", "ORIGEM COPIADA", "DESTINO", &destino), 1);

    EXPECT_EQ(RazaoSocialEmpresa("200000001", &destino), "DESTINO");
    EXPECT_EQ(RazaoSocialEmpresa("200000001"), "ORIGEM");
    EXPECT_TRUE(ExisteProdutoLE("200000001", "1234", "001", "TV", &destino));
    EXPECT_EQ(ProximoCodigoProduto("200000001"), 8);
    EXPECT_EQ(ProximoCodigoProduto("200000001", &destino), 2);
    EXPECT_EQ(InsAccessUsoGeral::Consulta()->SQL(), ultimaInsercao);
    EXPECT_EQ(ExcluiProduto("200000001", "1", &destino), 1);
    EXPECT_EQ(QuantidadeProdutosEmpresa("200000001", &destino), 0);
    // Deleting from the target leaves the source's product count at 1.
    EXPECT_EQ(QuantidadeProdutosEmpresa("200000001"), 1);
}

} // namespace
