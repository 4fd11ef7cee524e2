/*
 * Tests the query helpers of SelAccessUsoGeral on a database of the test environment filled with
 * one fixture. Each free function builds a Jet statement from its arguments, runs it on the
 * connection handed to the module and turns the rows into a text, a number or a yes/no. One test
 * compares the exact statement text left in SelAccessUsoGeral::Consulta() after each call. The
 * others check the values against the fixture rows, the next free codes, the trimmed duplicate
 * checks and how database errors reach the caller.
 */
#include "apoio/AmbienteTeste.h"
#include "apoio/MensagemMotor.h"
#include "comum/Erros.h"
#include "dados/BancoDados.h"
#include "dados/SelAccessUsoGeral.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A company with products 1, 2 and 7 and the agency's reference rows they point to.
class SelAccessTeste : public ::testing::Test {
protected:
    // Runs before every test, so each test starts from the same rows and a module already bound to
    // its connection.
    void SetUp() override {
        ambiente.Conectar(conexao);
        // The helpers under test take no connection argument, so the connection must be handed to
        // the module here, before any of them is called.
        modulo.DefineConexao(&conexao);
        // Native dialect with multi-row VALUES, unlike the Jet statements the helpers build. Some
        // rows exist only to test edge cases. 'MODELO X  ' has trailing spaces, and '  AÇO INOX '
        // and ' PARAFUSO M3 ' are padded for the TRIM checks. NCM 73181500 has a null description
        // and unit. Item '0009' has no VLT_NCM row.
        conexao.ExecutarNativo(R"(
            INSERT INTO KX_EMPRESA VALUES ('200000001', 'ACME LTDA'), ('200000002', 'D''ÁGUA S/A');
            INSERT INTO KXUNIDADES VALUES ('1', 'UNIDADE'), ('10', 'QUILO'), ('2', 'METRO');
            INSERT INTO T_PROXVM VALUES ('1234001', 'RADIO PORTATIL'), ('5678000', 'TELEVISOR');
            INSERT INTO PRJ_TIPO_PROD VALUES ('1234', '001', 'AM/FM'), ('1234', '002', NULL);
            INSERT INTO PRJ_NCM VALUES ('85271300', 'RÁDIOS', '10'), ('39269090', 'PLÁSTICOS', '2'),
                                       ('73181500', NULL, NULL);
            INSERT INTO PRJ_NCM_PROD_VLT VALUES ('1234', '001', '85271300');
            INSERT INTO PROD_ITEM VALUES ('1234', '39269090', '0001'), ('1234', '39269090', '0002'),
                                         ('1234', '73181500', '0009');
            INSERT INTO VLT_NCM VALUES ('39269090', '0001', 'PARAFUSO'), ('39269090', '0002', 'PORCA');
            INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt,
                                       exp_tipoprodvlt, exp_modprod)
                VALUES ('200000001', 1, '10', '85271300', '1234', '001', 'MODELO X  '),
                       ('200000001', 2, '10', '85271300', '1234', '001', 'MODELO Y'),
                       ('200000001', 7, '1', '85271300', '1234', '001', 'MODELO Z');
            INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, exp_ncmins,
                                      exp_detinsvlt, exp_descins, exp_espetec, exp_coeftec)
                VALUES ('200000001', 1, 3, '2', 'P', '39269090', '0001', NULL, '  AÇO INOX ', 2),
                       ('200000001', 1, 5, '2', 'N', '39269090', NULL, ' PARAFUSO M3 ', 'AÇO', 0.5),
                       ('200000001', 1, 6, '2', 'E', '39269090', NULL, 'PORCA', NULL, 1);
        )");
    }

    AmbienteTeste ambiente;
    TConexao conexao;
    // Its only use here is to receive the connection in SetUp.
    TAccessSel modulo;
};

TEST_F(SelAccessTeste, InstrucoesMontadasPecaPorPeca) {
    // Every argument holds a single quote so each expected statement shows it doubled. Model,
    // specification and description carry outer spaces, which the built statement must drop.
    // Product and input codes such as "11" go into the statement unquoted.
    const std::string insc = "I'1", unid = "U'1", cod = "CO'1", prodVlt = "PV'1", tipoProd = "TP'1", ncm = "NC'1",
                      detalhe = "DT'1", modelo = " MO'1 ", tipoIns = "T'1", espetec = " ES'1 ", descr = " DS'1 ";
    // The expected texts keep the helpers' irregular spacing verbatim, because the comparison is
    // exact. Any change of spaces, case or clause order in a helper breaks its case.
    const std::vector<std::pair<std::function<void()>, std::string>> casos = {
        {[&] { RazaoSocialEmpresa(insc); }, " SELECT T1.EMP_RAZAO  FROM KX_EMPRESA T1  WHERE T1.EMP_INSCVLT = 'I''1'"},
        {[&] { DescricaoUnidade(unid); }, " SELECT descunid    FROM KXUNIDADES T1    WHERE T1.codunid = 'U''1'"},
        {[&] { NomeProdutoXVM(cod); },
         " SELECT nm_produto_xvm    FROM T_PROXVM T1   WHERE mid(T1.cd_produto_xvm,1,4) = 'CO''1'"},
        {[&] { DescricaoTipoProduto(prodVlt, tipoProd); },
         " SELECT prdt_desctipo    FROM PRJ_TIPO_PROD T1   WHERE T1.prdt_codprod = 'PV''1'    AND"
         " T1.prdt_codtipo = 'TP''1'"},
        {[&] { DescricaoNCM(ncm); }, " SELECT T1.NCM_DESCRICAO  FROM PRJ_NCM T1  WHERE T1.NCM_CODIGO = 'NC''1'"},
        {[&] { DescricaoNCMProduto(prodVlt, tipoProd, ncm); },
         " SELECT  ncm_descricao  FROM PRJ_NCM_PROD_VLT A, PRJ_NCM B  WHERE        a.nps_ncm ="
         " b.ncm_codigo    AND nps_ncm = 'NC''1'   AND nps_codprod = 'PV''1'   AND nps_codtipo = 'TP''1'"},
        {[&] { DescricaoNCMItem(prodVlt, ncm); },
         " SELECT  a.vtncm_detalhe  ,  b.ncm_codigo  ,  b.ncm_descricao  ,  b.uni_codigo  FROM PROD_ITEM"
         " A, PRJ_NCM B  WHERE        a.cd_mercadoria_ncm = b.ncm_codigo    AND a.cd_produto_xvm ="
         " 'PV''1'   AND a.cd_mercadoria_ncm = 'NC''1' ORDER BY ncm_codigo"},
        {[&] { DescricaoDetalheNCM(ncm, detalhe); },
         "SELECT a.vtncm_descricao   FROM VLT_NCM A  WHERE a.vtncm_codigo  = 'NC''1'   AND"
         " a.vtncm_detalhe = 'DT''1'"},
        {[&] { UnidadeNCM(ncm); }, " SELECT  uni_codigo  FROM PRJ_NCM A  WHERE        ncm_codigo = 'NC''1'"},
        {[&] { UnidadeNCMProduto(prodVlt, tipoProd, ncm); },
         " SELECT  uni_codigo  FROM PRJ_NCM_PROD_VLT A, PRJ_NCM B  WHERE a.nps_ncm = b.ncm_codigo    AND"
         " nps_ncm = 'NC''1'   AND nps_codprod = 'PV''1'   AND nps_codtipo = 'TP''1'"},
        {[&] { UnidadeNCMItem(prodVlt, ncm); },
         " SELECT  b.uni_codigo  FROM PROD_ITEM A, PRJ_NCM B  WHERE        a.cd_mercadoria_ncm ="
         " b.ncm_codigo    AND a.cd_produto_xvm = 'PV''1'   AND a.cd_mercadoria_ncm = 'NC''1'"},
        {[&] { ProximoCodigoProduto(insc); },
         "Select max(exp_codprod) as codigo from kx_expproduto where emp_inscvlt = 'I''1'"},
        {[&] { ProximoCodigoInsumo(insc, "11"); },
         " SELECT MAX(exp_codins) AS exp_codins    FROM KX_EXPINSUMO T1   WHERE T1.emp_inscvlt = 'I''1' "
         "   AND T1.exp_codprod = 11"},
        {[&] { ExisteProdutoLE(insc, prodVlt, tipoProd, modelo); },
         " SELECT *    FROM KX_EXPPRODUTO T1   WHERE T1.emp_inscvlt = 'I''1'    AND T1.exp_codprodvlt ="
         " 'PV''1'    AND T1.exp_tipoprodvlt = 'TP''1'    AND TRIM(T1.exp_modprod) = 'MO''1'"},
        {[&] { ExisteInsumoLE(insc, "11", tipoIns, ncm, detalhe, espetec); },
         " SELECT *    FROM KX_EXPINSUMO T1   WHERE T1.emp_inscvlt = 'I''1'    AND T1.exp_codprod = 11  "
         "  AND T1.exp_tipoins = 'T''1'    AND T1.exp_ncmins = 'NC''1'    AND T1.exp_detinsvlt = 'DT''1'"
         "    AND TRIM(T1.exp_espetec) = 'ES''1'"},
        {[&] { ExisteInsumoDescricao(insc, "11", tipoIns, ncm, descr, espetec); },
         " SELECT *    FROM KX_EXPINSUMO T1   WHERE T1.emp_inscvlt = 'I''1'    AND T1.exp_codprod = 11  "
         "  AND T1.exp_tipoins = 'T''1'    AND T1.exp_ncmins = 'NC''1'    AND TRIM(T1.exp_descins) ="
         " 'DS''1'    AND TRIM(T1.exp_espetec) = 'ES''1'"},
        {[&] { EmpresaTemProdutos(insc); }, " SELECT *    FROM KX_EXPPRODUTO T1   WHERE T1.EMP_INSCVLT = 'I''1'"},
        {[&] { EmpresaTemInsumos(insc); }, " SELECT *    FROM KX_EXPINSUMO T1   WHERE T1.EMP_INSCVLT = 'I''1'"},
        {[&] { UnidadeEmProdutos(unid); }, " SELECT *    FROM KX_EXPPRODUTO T1   WHERE T1.codunid = 'U''1'"},
        {[&] { UnidadeEmInsumos(unid); }, " SELECT *    FROM KX_EXPINSUMO T1   WHERE T1.codunid = 'U''1'"},
        {[&] { ExisteUnidade(unid); }, " SELECT *    FROM KXUNIDADES T1   WHERE CODUNID = 'U''1'"},
        {[&] { ExisteNCM(ncm); }, " SELECT *    FROM PRJ_NCM T1   WHERE NCM_CODIGO = 'NC''1'"},
        {[&] { ExisteNCMItem(prodVlt, ncm); },
         " SELECT *  FROM PROD_ITEM A, PRJ_NCM B  WHERE        a.cd_mercadoria_ncm = b.ncm_codigo    AND"
         " a.cd_produto_xvm = 'PV''1'   AND a.cd_mercadoria_ncm = 'NC''1'"},
        {[&] { ExisteDetalheItem(prodVlt, ncm, detalhe); },
         "SELECT *   FROM PROD_ITEM A, VLT_NCM B   WHERE a.cd_mercadoria_ncm = b.vtncm_codigo    AND"
         " a.vtncm_detalhe = b.vtncm_detalhe    AND a.cd_produto_xvm =  'PV''1'   AND"
         " a.cd_mercadoria_ncm = 'NC''1'   AND a.vtncm_detalhe = 'DT''1'"},
    };
    // The helpers run against the fixture here, but their results are ignored; only the statement
    // text is checked.
    for (const auto& [chamar, esperado] : casos) {
        chamar();
        // Reads the statement the last call left in the shared query. A helper that builds
        // elsewhere or skips building fails here even if its result is right.
        EXPECT_EQ(SelAccessUsoGeral::Consulta()->SQL(), esperado);
    }
    // Without a technical specification the description test leaves it out.
    ExisteInsumoDescricao(insc, "11", tipoIns, ncm, descr, "   ");
    // A specification of only spaces removes the whole TRIM(T1.exp_espetec) clause instead of
    // comparing against an empty text.
    EXPECT_EQ(SelAccessUsoGeral::Consulta()->SQL(),
              " SELECT *    FROM KX_EXPINSUMO T1   WHERE T1.emp_inscvlt = 'I''1'    AND T1.exp_codprod = 11"
              "    AND T1.exp_tipoins = 'T''1'    AND T1.exp_ncmins = 'NC''1'    AND TRIM(T1.exp_descins) = 'DS''1'");
}

// Absent rows and rows whose wanted column is null both come back as an empty text.
TEST_F(SelAccessTeste, ConsultasDeValor) {
    const std::vector<std::pair<std::function<std::string()>, std::string>> casos = {
        {[] { return RazaoSocialEmpresa("200000002"); }, "D'ÁGUA S/A"},
        {[] { return RazaoSocialEmpresa("999999999"); }, ""},
        {[] { return RazaoSocialEmpresa("20000'001"); }, ""},
        {[] { return DescricaoUnidade("10"); }, "QUILO"},
        {[] { return DescricaoUnidade("3"); }, ""},
        {[] { return NomeProdutoXVM("1234"); }, "RADIO PORTATIL"},
        {[] { return NomeProdutoXVM("1234001"); }, ""},
        {[] { return DescricaoTipoProduto("1234", "001"); }, "AM/FM"},
        {[] { return DescricaoTipoProduto("1234", "002"); }, ""},
        {[] { return DescricaoTipoProduto("5678", "001"); }, ""},
        {[] { return DescricaoNCM("85271300"); }, "RÁDIOS"},
        {[] { return DescricaoNCM("73181500"); }, ""},
        {[] { return DescricaoNCMProduto("1234", "001", "85271300"); }, "RÁDIOS"},
        {[] { return DescricaoNCMProduto("1234", "002", "85271300"); }, ""},
        {[] { return DescricaoNCMItem("1234", "39269090"); }, "PLÁSTICOS"},
        {[] { return DescricaoNCMItem("1234", "85271300"); }, ""},
        {[] { return DescricaoDetalheNCM("39269090", "0002"); }, "PORCA"},
        {[] { return DescricaoDetalheNCM("39269090", "0003"); }, ""},
        {[] { return UnidadeNCM("85271300"); }, "10"},
        {[] { return UnidadeNCM("73181500"); }, ""},
        {[] { return UnidadeNCMProduto("1234", "001", "85271300"); }, "10"},
        {[] { return UnidadeNCMProduto("5678", "001", "85271300"); }, ""},
        {[] { return UnidadeNCMItem("1234", "39269090"); }, "2"},
        {[] { return UnidadeNCMItem("5678", "39269090"); }, ""},
    };
    // Lambdas carry no name, so the index is printed to tell which case failed.
    for (size_t i = 0; i < casos.size(); ++i) {
        EXPECT_EQ(casos[i].first(), casos[i].second) << "caso " << i;
    }
}

// Each next code is the largest stored one plus one, or 1 when the filter finds no row. Products
// 1, 2 and 7 of company 200000001 give 8. Inputs 3, 5 and 6 of its product 1 give 7.
TEST_F(SelAccessTeste, ProximosCodigos) {
    EXPECT_EQ(ProximoCodigoProduto("200000001"), 8);
    EXPECT_EQ(ProximoCodigoProduto("200000002"), 1);
    // A quote in the registration is escaped like any other text, so it matches no company and
    // yields 1 instead of failing.
    EXPECT_EQ(ProximoCodigoProduto("2000'0001"), 1);
    EXPECT_EQ(ProximoCodigoInsumo("200000001", "1"), 7);
    EXPECT_EQ(ProximoCodigoInsumo("200000001", "2"), 1);
    EXPECT_EQ(ProximoCodigoInsumo("200000002", "1"), 1);
}

// The stored model is trimmed by TRIM in the statement and the given one by the helper, so padding
// on either side still matches.
TEST_F(SelAccessTeste, ProdutoRepetidoPeloModeloAparado) {
    // Stored with trailing spaces, asked without them; stored without, asked with them.
    EXPECT_TRUE(ExisteProdutoLE("200000001", "1234", "001", "MODELO X"));
    EXPECT_TRUE(ExisteProdutoLE("200000001", "1234", "001", "  MODELO Y   "));
    // Matches in a different case, since the engine's text comparison ignores case.
    EXPECT_TRUE(ExisteProdutoLE("200000001", "1234", "001", "modelo y"));
    // Same model under another product type is a different product.
    EXPECT_FALSE(ExisteProdutoLE("200000001", "1234", "002", "MODELO Y"));
    EXPECT_FALSE(ExisteProdutoLE("200000002", "1234", "001", "MODELO Y"));
    // The doubled quote keeps the statement valid; the text simply matches nothing.
    EXPECT_FALSE(ExisteProdutoLE("200000001", "1234", "001", "MODELO 'Y"));
}

TEST_F(SelAccessTeste, InsumoRepetido) {
    // By item detail: the technical specification is always compared, trimmed on both sides.
    EXPECT_TRUE(ExisteInsumoLE("200000001", "1", "P", "39269090", "0001", "AÇO INOX"));
    // Case and padding of the given specification do not matter; it still matches the stored '
    // AÇO INOX '.
    EXPECT_TRUE(ExisteInsumoLE("200000001", "1", "P", "39269090", "0001", " aço inox  "));
    EXPECT_FALSE(ExisteInsumoLE("200000001", "1", "P", "39269090", "0002", "AÇO INOX"));
    // With an empty specification the trimmed stored value 'AÇO INOX' is compared with an empty
    // text, so there is no match.
    EXPECT_FALSE(ExisteInsumoLE("200000001", "1", "P", "39269090", "0001", ""));
    // Product 2 has no inputs in the fixture.
    EXPECT_FALSE(ExisteInsumoLE("200000001", "2", "P", "39269090", "0001", "AÇO INOX"));

    // By description: a blank specification is left out of the test.
    EXPECT_TRUE(ExisteInsumoDescricao("200000001", "1", "N", "39269090", "PARAFUSO M3", ""));
    // Leading spaces of the given description are trimmed before comparison with the trimmed
    // stored ' PARAFUSO M3 '.
    EXPECT_TRUE(ExisteInsumoDescricao("200000001", "1", "N", "39269090", "  PARAFUSO M3", "   "));
    EXPECT_TRUE(ExisteInsumoDescricao("200000001", "1", "N", "39269090", "PARAFUSO M3", " AÇO "));
    EXPECT_FALSE(ExisteInsumoDescricao("200000001", "1", "N", "39269090", "PARAFUSO M3", "LATÃO"));
    // The description exists only under type 'N', so type 'E' finds nothing.
    EXPECT_FALSE(ExisteInsumoDescricao("200000001", "1", "E", "39269090", "PARAFUSO M3", ""));
    // The stored specification of this row is null, which does not matter because a blank one
    // leaves the clause out.
    EXPECT_TRUE(ExisteInsumoDescricao("200000001", "1", "E", "39269090", "PORCA", ""));
    // A stored specification that is null never equals a given one.
    EXPECT_FALSE(ExisteInsumoDescricao("200000001", "1", "E", "39269090", "PORCA", "AÇO"));
    // A quote in the description is escaped, and the statement then finds no row.
    EXPECT_FALSE(ExisteInsumoDescricao("200000001", "1", "N", "39269090", "PARAFUSO M3'", ""));
}

// Each existence check is true when the built statement returns at least one row.
TEST_F(SelAccessTeste, ConsultasDeExistencia) {
    const std::vector<std::pair<std::function<bool()>, bool>> casos = {
        {[] { return EmpresaTemProdutos("200000001"); }, true},
        {[] { return EmpresaTemProdutos("200000002"); }, false},
        {[] { return EmpresaTemInsumos("200000001"); }, true},
        {[] { return EmpresaTemInsumos("200000002"); }, false},
        {[] { return EmpresaTemInsumos("2'"); }, false},
        {[] { return UnidadeEmProdutos("1"); }, true},
        {[] { return UnidadeEmProdutos("2"); }, false},
        {[] { return UnidadeEmInsumos("2"); }, true},
        {[] { return UnidadeEmInsumos("10"); }, false},
        {[] { return ExisteUnidade("10"); }, true},
        {[] { return ExisteUnidade("01"); }, false},
        {[] { return ExisteNCM("39269090"); }, true},
        {[] { return ExisteNCM("3926909"); }, false},
        {[] { return ExisteNCMItem("1234", "39269090"); }, true},
        {[] { return ExisteNCMItem("1234", "85271300"); }, false},
        {[] { return ExisteDetalheItem("1234", "39269090", "0002"); }, true},
        // An item without a detail description of the agency is not a detail.
        {[] { return ExisteDetalheItem("1234", "73181500", "0009"); }, false},
        {[] { return ExisteDetalheItem("5678", "39269090", "0001"); }, false},
    };
    for (size_t i = 0; i < casos.size(); ++i) {
        // Cases compare by their printed index, as in ConsultasDeValor.
        EXPECT_EQ(casos[i].first(), casos[i].second) << "caso " << i;
    }
}

TEST_F(SelAccessTeste, ErrosDoBancoChegamAoChamador) {
    // A cod that is not a whole number never reaches the statement.
    EXPECT_THROW(ProximoCodigoInsumo("200000001", ""), ErroBanco);
    // An SQL fragment in place of the product code is refused like any non-number, instead of
    // being pasted into the statement.
    EXPECT_THROW(ExisteInsumoLE("200000001", "1 OR 1=1", "P", "39269090", "0001", "AÇO INOX"), ErroBanco);

    // Dropping the table through the native path makes the next helper statement fail in the
    // engine itself.
    conexao.ExecutarNativo("DROP TABLE KX_EXPINSUMO;");
    try {
        EmpresaTemInsumos("200000001");
        // Reaching this line means the missing table was reported as an empty result instead of an
        // error.
        FAIL() << "a tabela não existe";
    } catch (const ErroBanco& e) {
        // The engine's refusal arrives with its kind kept as InstrucaoRecusada.
        EXPECT_EQ(e.Tipo(), TipoFalhaBanco::InstrucaoRecusada);
        // The engine's own text varies, so SemMensagemDoMotor is applied first and only the
        // program's fixed part of the message is compared.
        EXPECT_EQ(SemMensagemDoMotor(e.what()), "O banco de dados recusou a instrução SQL. [...]");
    }
}

} // namespace
