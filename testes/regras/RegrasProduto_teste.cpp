/*
 * Checks TRegrasProduto::Conferir on proposed products against reference rows seeded into a test
 * database. Cases take the field order of the product window, and each case starts from a valid
 * default product. Com changes fields, Registro builds the record, and the failure's field and
 * message are compared. Other tests cover edits, which skip the duplicate search, and
 * caller-supplied answers that stand in for the NCM-per-product table.
 */
#include "apoio/AmbienteTeste.h"
#include "dados/BancoDados.h"
#include "dados/SelAccessUsoGeral.h"
#include "regras/RegrasProduto.h"

#include <gtest/gtest.h>

namespace {

using C = TCampoProduto;

const char* const kSemProduto = "Erro no Produto! O Produto proposto DEVE TER algum código";
const char* const kSemTipo =
    "Erro no Tipo de Produto! O Tipo de Produto proposto DEVE TER alguma descrição do tipo de produto";
const char* const kSemModelo = "Erro na Descrição do Modelo! O Produto proposto DEVE TER alguma descrição do modelo";
const char* const kSemNCM = "Erro no Código NCM! O Produto está sem o código NCM!";
const char* const kSemUnidade = "Erro no Código da Unidade! O Produto está sem o código de sua Unidade!";
const char* const kJaCadastrado = "Erro no Produto! Produto JA cadastrado";

// A product of company 200000001, field by field.
struct Proposto {
    // The defaults pass: type 001 belongs to product 1234, NCM 85271300 is linked to 1234/001, and
    // unit '10' has a description.
    std::string codigo = "1234";
    std::string tipo = "001";
    std::string modelo = "MODELO NOVO";
    std::string ncm = "85271300";
    std::string unidade = "10";

    TClsLExProduto Registro() const {
        TClsLExProduto p;
        p.Set_emp_inscvlt("200000001");
        p.Set_exp_codprodvlt(codigo);
        p.Set_exp_tipoprodvlt(tipo);
        p.Set_exp_modprod(modelo);
        p.Set_exp_ncmprod(ncm);
        p.Set_codunid(unidade);
        return p;
    }
};

// Each case starts from the valid default product and applies only its own edits.
template <typename F> Proposto Com(F mudar) {
    Proposto p;
    mudar(p);
    return p;
}

class RegrasProdutoTeste : public ::testing::Test {
protected:
    void SetUp() override {
        ambiente.Conectar(conexao);
        modulo.DefineConexao(&conexao);
        // The listed product's model 'MODELO X  ' carries trailing spaces for the case that
        // ignores spaces and case. Unit '3' and row '5678000' have NULL descriptions, so an
        // existing code without a description can be tested.
        conexao.ExecutarNativo(R"(
            INSERT INTO KXUNIDADES VALUES ('1', 'UNIDADE'), ('10', 'QUILO'), ('3', NULL);
            INSERT INTO T_PROXVM VALUES ('1234001', 'RADIO PORTATIL'), ('5678000', NULL);
            INSERT INTO PRJ_TIPO_PROD VALUES ('1234', '001', 'AM/FM'), ('1234', '002', 'DIGITAL'),
                                             ('5678', '001', 'TELA PLANA');
            INSERT INTO PRJ_NCM VALUES ('85271300', 'RÁDIOS', '10'), ('39269090', 'PLÁSTICOS', '2');
            INSERT INTO PRJ_NCM_PROD_VLT VALUES ('1234', '001', '85271300'), ('1234', '002', '39269090');
            INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt,
                                       exp_tipoprodvlt, exp_modprod)
                VALUES ('200000001', 1, '10', '85271300', '1234', '001', 'MODELO X  ');
        )");
    }

    AmbienteTeste ambiente;
    TConexao conexao;
    TAccessSel modulo;
    TRegrasProduto regras;
};

// The product window's checks in their order: each case breaks one field of a valid product, or
// two, of which the one checked first is named.
TEST_F(RegrasProdutoTeste, ComoAJanelaNaOrdem) {
    struct Caso {
        const char* nome;
        Proposto produto;
        std::optional<C> campo;
        // Unlike the input tests, the message is always compared whenever a failure is expected.
        const char* mensagem = "";
    };
    const Caso casos[] = {
        {"valid", {}, {}},
        {"no agency code", Com([](auto& p) { p.codigo = "  "; }), C::exp_codprodvlt, kSemProduto},
        {"code of no zone product, before the type", Com([](auto& p) {
             // The unknown code is reported and the empty type is not, because the code comes
             // first.
             p.codigo = "9999";
             p.tipo = "";
         }),
         C::exp_codprodvlt, kSemProduto},
        {"zone product without a name", Com([](auto& p) { p.codigo = "5678"; }), C::exp_codprodvlt, kSemProduto},
        {"no type", Com([](auto& p) { p.tipo = ""; }), C::exp_tipoprodvlt, kSemTipo},
        {"type of another product", Com([](auto& p) { p.tipo = "003"; }), C::exp_tipoprodvlt, kSemTipo},
        {"no model, before the NCM", Com([](auto& p) {
             p.modelo = "   ";
             p.ncm = "";
         }),
         C::exp_modprod, kSemModelo},
        {"no NCM", Com([](auto& p) { p.ncm = ""; }), C::exp_ncmprod, kSemNCM},
        {"NCM of the product's other type, before the unit", Com([](auto& p) {
             // NCM 39269090 is linked only to type 002 of product 1234, so with type 001 it fails,
             // ahead of the unknown unit.
             p.ncm = "39269090";
             p.unidade = "99";
         }),
         C::exp_ncmprod, kSemNCM},
        {"the same NCM with that type",
         Com([](auto& p) {
             p.tipo = "002";
             p.ncm = "39269090";
         }),
         {}},
        {"no unit", Com([](auto& p) { p.unidade = " "; }), C::codunid, kSemUnidade},
        {"unit not in the register", Com([](auto& p) { p.unidade = "99"; }), C::codunid, kSemUnidade},
        {"unit without a description", Com([](auto& p) { p.unidade = "3"; }), C::codunid, kSemUnidade},
        {"the listed product, spaces and case aside", Com([](auto& p) { p.modelo = " modelo x"; }), C::Registro,
         kJaCadastrado},
        {"the listed model with another type",
         Com([](auto& p) {
             // Same model as the listed product but a different type and NCM, and no duplicate is
             // expected.
             p.modelo = "MODELO X";
             p.tipo = "002";
             p.ncm = "39269090";
         }),
         {}},
    };
    for (const Caso& caso : casos) {
        // true asks for the duplicate search.
        const auto falha = regras.Conferir(caso.produto.Registro(), true);
        // Here ASSERT ends the whole test at the first mismatching case.
        ASSERT_EQ(falha.has_value(), caso.campo.has_value()) << caso.nome << ": " << (falha ? falha->mensagem : "");
        if (falha) {
            EXPECT_EQ(falha->campo, *caso.campo) << caso.nome;
            EXPECT_EQ(falha->mensagem, caso.mensagem) << caso.nome;
        }
    }
}

// An edit keeps its agency code, type and model without being taken for a duplicate of itself.
TEST_F(RegrasProdutoTeste, AlteracaoNaoProcuraDuplicado) {
    // With model "MODELO X" this equals the listed product, so only the duplicate search tells the
    // two calls apart.
    const TClsLExProduto gravado = Com([](auto& p) { p.modelo = "MODELO X"; }).Registro();
    EXPECT_TRUE(regras.Conferir(gravado, true).has_value());
    EXPECT_FALSE(regras.Conferir(gravado, false).has_value());
}

// What the caller answers stands for the reference tables.
TEST_F(RegrasProdutoTeste, RespostasDoChamador) {
    struct Respostas : TConsultasProduto {
        // A non-empty description for any product, type and NCM counts as a valid link.
        std::string DescricaoNCMProduto(const std::string&, const std::string&, const std::string&) override {
            return "mostrada";
        }
    } respostas;
    // NCM 39269090 with default type 001 has no link in PRJ_NCM_PROD_VLT, so the database-backed
    // rules fail it. The caller's answer accepts it.
    const TClsLExProduto outroTipo = Com([](auto& p) { p.ncm = "39269090"; }).Registro();
    EXPECT_TRUE(regras.Conferir(outroTipo, true).has_value());
    EXPECT_FALSE(TRegrasProduto(respostas).Conferir(outroTipo, true).has_value());
}

} // namespace
