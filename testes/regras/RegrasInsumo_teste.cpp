/*
 * Checks the rules for a proposed input (insumo) against reference rows seeded into a test
 * database, first in the order the windows check fields and then in the order the own-structure
 * check uses. Each case starts from a valid proposed input and changes fields with Com. Registro
 * turns it into a record, which goes to a TRegrasInsumo check. Conferir then compares the failure
 * field and message with what the case expects. Further tests cover dropping the item detail,
 * parsing typed coefficients, answers supplied by the caller and reference answers remembered
 * during an import. SetUp must connect and seed the tables before any rule is asked.
 */
#include "apoio/AmbienteTeste.h"
#include "comum/Erros.h"
#include "dados/BancoDados.h"
#include "dados/SelAccessUsoGeral.h"
#include "regras/RegrasInsumo.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using C = TCampoInsumo;

// The windows' messages are compared character for character whenever a case gives one, so any
// change to the wording in the rules must be made here too.
const char* const kSemTipo = "Erro no Tipo do Insumo! O Tipo do Insumo NAO foi selecionado!";
const char* const kSemNCM = "Erro no Código NCM! O Insumo está sem o código NCM!";
const char* const kSemDescricao = "Erro na Descrição do Insumo! O Insumo proposto DEVE TER alguma descrição!";
const char* const kSemEspecificacao =
    "Erro na Especificação Técnica! O Insumo importado DEVE TER uma especificação técnica!";
const char* const kSemUnidade = "Erro no Código da Unidade! O Insumo está sem o código de sua Unidade!";
const char* const kSemCoeficiente = "Erro no Coeficiente Técnico! O Insumo DEVE TER um coeficente técnico";
const char* const kCoeficienteInvalido =
    "Erro no Coeficiente Técnico! O coeficiente técnico DEVER SER um número válido!";
const char* const kJaCadastrado = "Erro no Insumo! Insumo JA cadastrado";

// An input of product 1 (agency code 0401) of company 200000001, field by field.
struct Proposto {
    std::string tipo;
    std::string ncm;
    std::string detalhe;
    std::string descricao;
    std::string especificacao;
    // These defaults pass as they are: unit '2' is seeded with a description, and "1,5" parses to
    // 1.5, as the CoeficienteDigitado test shows.
    std::string unidade = "2";
    std::string coeficiente = "1,5";

    // Uses the same company and product 1 as the two seeded rows of KX_EXPINSUMO, which is what
    // lets the duplicate cases match them.
    TclsLExInsumo Registro() const {
        TclsLExInsumo r;
        r.Set_emp_inscvlt("200000001");
        r.Set_exp_codprod("1");
        r.Set_exp_tipoins(tipo);
        r.Set_exp_ncmins(ncm);
        r.Set_exp_detinsvlt(detalhe);
        r.Set_exp_descins(descricao);
        r.Set_exp_espetec(especificacao);
        r.Set_codunid(unidade);
        // If the throw were not caught, texts such as "," or "1,,5" could never reach the window's
        // coefficient check. The record then keeps its other fields and leaves the coefficient
        // unset.
        try {
            r.Set_exp_coeftec(coeficiente);
        } catch (const ErroConversao&) {
            // Not a number: the windows' checks read the text itself.
        }
        return r;
    }
};

// E carries no detail, and NCM 39269090 has a description. P's NCM 85299020 with detail 0002 is an
// item of product 0401 in both PROD_ITEM and VLT_NCM. Both inputs pass each check order unchanged.
const Proposto kEstrangeiro{"E", "39269090", "", "Tampa", "ABS preto"};
const Proposto kPadrao{"P", "85299020", "0002", "Placa principal", "4 camadas"};

// The base is taken by value, so the shared constants never change, and each case gets its own
// copy with mudar's edits.
template <typename F> Proposto Com(Proposto p, F mudar) {
    mudar(p);
    return p;
}

struct Caso {
    const char* nome;
    Proposto insumo;
    std::optional<C> campo; // none: the input passes
    // When left empty, Conferir checks only the field, which suits the own-structure cases whose
    // message text is not asserted.
    std::string mensagem{};
};

// Reference rows: NCM codes, units, the items of agency product 0401, and one input of
// product 1 already listed.
class RegrasInsumoTeste : public ::testing::Test {
protected:
    // Conectar comes before DefineConexao so the module gets a connected TConexao. Unit '3' and
    // NCM '84733049' have NULL descriptions so that "exists but has no description" can be told
    // apart from "unknown". Listed inputs 1 (N) and 2 (P, detail 0001) are the rows the duplicate
    // cases collide with.
    void SetUp() override {
        ambiente.Conectar(conexao);
        modulo.DefineConexao(&conexao);
        conexao.ExecutarNativo(R"(
            INSERT INTO KXUNIDADES VALUES ('1', 'UNIDADE'), ('2', 'QUILOGRAMA'), ('3', NULL);
            INSERT INTO PRJ_NCM VALUES ('39269090', 'Outras obras de plástico', '2'),
                                       ('85299020', 'Partes de receptores', '1'), ('73181500', 'Parafusos', '2'),
                                       ('84733049', NULL, '1');
            INSERT INTO PROD_ITEM VALUES ('0401', '85299020', '0001'), ('0401', '85299020', '0002'),
                                         ('0401', '84733049', '0001');
            INSERT INTO VLT_NCM VALUES ('85299020', '0001', 'Painel de cristal líquido'),
                                       ('85299020', '0002', 'Placa principal'), ('84733049', '0001', 'Teclado');
            INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, exp_ncmins,
                                      exp_detinsvlt, exp_descins, exp_espetec, exp_coeftec)
                VALUES ('200000001', 1, 1, '2', 'N', '73181500', NULL, 'Parafuso M3', 'Aço inox', 0.25),
                       ('200000001', 1, 2, '1', 'P', '85299020', '0001', 'Painel de cristal líquido', 'LCD 32', 1);
        )");
    }

    void Conferir(const Caso& caso, const std::optional<TFalhaInsumo>& falha) {
        // A failed ASSERT returns only from Conferir, so the loop still runs the remaining cases.
        // The stream shows the unexpected message when a valid case fails.
        ASSERT_EQ(falha.has_value(), caso.campo.has_value()) << caso.nome << ": " << (falha ? falha->mensagem : "");
        if (falha) {
            // campo is present here, because the assertion above leaves Conferir whenever the two
            // presences differ.
            EXPECT_EQ(falha->campo, *caso.campo) << caso.nome;
            if (!caso.mensagem.empty()) {
                EXPECT_EQ(falha->mensagem, caso.mensagem) << caso.nome;
            }
        }
    }

    AmbienteTeste ambiente;
    TConexao conexao;
    TAccessSel modulo;
    // Built without a TConsultasInsumo. RespostasDoChamador sets it against one built with caller
    // answers.
    TRegrasInsumo regras;
};

// The windows' checks in their order: each case breaks one field of a valid input, or two, of
// which the one checked first is named.
TEST_F(RegrasInsumoTeste, ComoAsJanelasNaOrdem) {
    const Caso casos[] = {
        {"valid E", kEstrangeiro, {}},
        {"valid P", kPadrao, {}},
        {"N and R need no specification",
         Com(kEstrangeiro,
             [](auto& p) {
                 // Only N is exercised here; the case name also covers R.
                 p.tipo = "N";
                 p.especificacao = "";
             }),
         {}},
        {"coefficient 0,0 is zero, not missing", Com(kEstrangeiro, [](auto& p) { p.coeficiente = "0,0"; }), {}},
        {"coefficient 00", Com(kEstrangeiro, [](auto& p) { p.coeficiente = "00"; }), {}},
        {"no type", Com(kEstrangeiro, [](auto& p) { p.tipo = ""; }), C::exp_tipoins, kSemTipo},
        {"lower-case type", Com(kPadrao, [](auto& p) { p.tipo = "p"; }), C::exp_tipoins, kSemTipo},
        {"no NCM", Com(kEstrangeiro, [](auto& p) { p.ncm = " "; }), C::exp_ncmins, kSemNCM},
        {"NCM not in the NCM table", Com(kEstrangeiro, [](auto& p) { p.ncm = "11111111"; }), C::exp_ncmins, kSemNCM},
        {"NCM without a description", Com(kEstrangeiro, [](auto& p) { p.ncm = "84733049"; }), C::exp_ncmins, kSemNCM},
        {"P: NCM of the table but no item of the product", Com(kPadrao, [](auto& p) { p.ncm = "73181500"; }),
         C::exp_ncmins, kSemNCM},
        {"E: NCM of the table, item of no product needed", Com(kEstrangeiro, [](auto& p) { p.ncm = "73181500"; }), {}},
        {"no description, before the missing specification",
         Com(kEstrangeiro,
             [](auto& p) {
                 // Two spaces count as no description. The description is checked first, so the
                 // missing specification goes unreported.
                 p.descricao = "  ";
                 p.especificacao = "";
             }),
         C::exp_descins, kSemDescricao},
        {"P: no item detail chosen", Com(kPadrao, [](auto& p) { p.detalhe = ""; }), C::exp_descins, kSemDescricao},
        {"P: a detail that is no item of the NCM", Com(kPadrao, [](auto& p) { p.detalhe = "0003"; }), C::exp_descins,
         kSemDescricao},
        {"E without specification, before the unknown unit and the zero coefficient",
         Com(kEstrangeiro,
             [](auto& p) {
                 // Three faults, but only exp_espetec is expected, because the windows check the
                 // specification before the unit and the coefficient.
                 p.especificacao = "";
                 p.unidade = "99";
                 p.coeficiente = "0";
             }),
         C::exp_espetec, kSemEspecificacao},
        {"P without specification", Com(kPadrao, [](auto& p) { p.especificacao = ""; }), C::exp_espetec,
         kSemEspecificacao},
        {"no unit", Com(kEstrangeiro, [](auto& p) { p.unidade = ""; }), C::codunid, kSemUnidade},
        {"unit not in the register, before the zero coefficient",
         Com(kEstrangeiro,
             [](auto& p) {
                 // Unit '99' is missing from KXUNIDADES, and the unit is reported ahead of the
                 // zero coefficient.
                 p.unidade = "99";
                 p.coeficiente = "0";
             }),
         C::codunid, kSemUnidade},
        {"unit without a description", Com(kEstrangeiro, [](auto& p) { p.unidade = "3"; }), C::codunid, kSemUnidade},
        {"no coefficient", Com(kEstrangeiro, [](auto& p) { p.coeficiente = ""; }), C::exp_coeftec, kSemCoeficiente},
        {"coefficient 0", Com(kEstrangeiro, [](auto& p) { p.coeficiente = " 0 "; }), C::exp_coeftec, kSemCoeficiente},
        {"lone comma", Com(kEstrangeiro, [](auto& p) { p.coeficiente = ","; }), C::exp_coeftec, kCoeficienteInvalido},
        {"two commas", Com(kEstrangeiro, [](auto& p) { p.coeficiente = "1,,5"; }), C::exp_coeftec,
         kCoeficienteInvalido},
        {"negative coefficient", Com(kEstrangeiro, [](auto& p) { p.coeficiente = "-1,5"; }), C::exp_coeftec,
         kCoeficienteInvalido},
        {"N like the listed one, case aside",
         Com(kEstrangeiro,
             [](auto& p) {
                 // Every field differs from listed input 1 only in case, yet the input is still
                 // taken as already listed.
                 p.tipo = "N";
                 p.ncm = "73181500";
                 p.descricao = "PARAFUSO m3";
                 p.especificacao = "aço INOX";
             }),
         C::Registro, kJaCadastrado},
        {"P with the listed item detail and specification",
         Com(kPadrao,
             [](auto& p) {
                 // The description 'Placa principal' differs from listed input 2's 'Painel de
                 // cristal líquido', yet a match on detail 0001 and specification 'LCD 32' (case
                 // aside) is still expected to be a duplicate.
                 p.detalhe = "0001";
                 p.especificacao = "lcd 32";
             }),
         C::Registro, kJaCadastrado},
    };
    for (const Caso& caso : casos) {
        // Besides the record, the check takes agency product "0401" and the raw coefficient text.
        // The final true asks for the duplicate search; AlteracaoNaoProcuraDuplicado passes false
        // to show it is skipped.
        Conferir(caso, regras.ConferirComoJanela(caso.insumo.Registro(), "0401", caso.insumo.coeficiente, true));
    }
}

// An edit may take the values of another input of the product.
TEST_F(RegrasInsumoTeste, AlteracaoNaoProcuraDuplicado) {
    // Matches listed input 1 field for field, so only the duplicate search can fail it.
    const Proposto igual{"N", "73181500", "", "Parafuso M3", "Aço inox"};
    ASSERT_TRUE(regras.ConferirComoJanela(igual.Registro(), "0401", "1", true).has_value());
    EXPECT_FALSE(regras.ConferirComoJanela(igual.Registro(), "0401", "1", false).has_value());
}

// The own-structure checks: their own order (the coefficient before the unit, the unit before
// the specification), the coefficient read as a number, the existence of each code.
TEST_F(RegrasInsumoTeste, ComoAEstruturaPropriaNaOrdem) {
    // Shared text of the own-structure messages, where type E is shown as [Estrangeiro] together
    // with its NCM.
    const std::string doTipoE = "referente ao Insumo do Tipo [Estrangeiro] e NCM [39269090]";
    const Caso casos[] = {
        {"valid E", kEstrangeiro, {}},
        {"valid P", kPadrao, {}},
        {"an NCM without description exists", Com(kEstrangeiro, [](auto& p) { p.ncm = "84733049"; }), {}},
        {"a unit without description exists", Com(kEstrangeiro, [](auto& p) { p.unidade = "3"; }), {}},
        {"lower-case type", Com(kPadrao, [](auto& p) { p.tipo = "p"; }), C::exp_tipoins,
         "Erro no Tipo do Insumo! Tipo do Insumo [p] não existe."},
        {"P: NCM of the table but no item of the product", Com(kPadrao, [](auto& p) { p.ncm = "73181500"; }),
         C::exp_ncmins},
        {"E: unknown NCM", Com(kEstrangeiro, [](auto& p) { p.ncm = "11111111"; }), C::exp_ncmins},
        {"P: unknown item detail", Com(kPadrao, [](auto& p) { p.detalhe = "0003"; }), C::exp_detinsvlt},
        {"E: no description", Com(kEstrangeiro, [](auto& p) { p.descricao = ""; }), C::exp_descins,
         "Erro na Descrição! Descrição " + doTipoE + " encontra-se VAZIA"},
        {"zero coefficient, before the unknown unit and the missing specification",
         Com(kEstrangeiro,
             [](auto& p) {
                 // The own-structure order is the reverse of the windows' order here: coefficient,
                 // then unit, then specification.
                 p.coeficiente = "0";
                 p.unidade = "99";
                 p.especificacao = "";
             }),
         C::exp_coeftec, "Erro no Coeficiente Técnico! Coeficiente Técnico " + doTipoE + " encontra-se VAZIO"},
        {"negative coefficient", Com(kEstrangeiro, [](auto& p) { p.coeficiente = "-0,5"; }), C::exp_coeftec,
         "Erro no Coeficiente Técnico! Coeficiente Técnico " + doTipoE + " encontra-se NEGATIVO"},
        {"unknown unit, before the missing specification",
         Com(kEstrangeiro,
             [](auto& p) {
                 // Without the coefficient fault, the unknown unit is the first one met.
                 p.unidade = "99";
                 p.especificacao = "";
             }),
         C::codunid},
        {"E without specification", Com(kEstrangeiro, [](auto& p) { p.especificacao = ""; }), C::exp_espetec},
        {"same P item detail",
         Com(kPadrao,
             [](auto& p) {
                 // Detail 0001 with 'LCD 32' equals listed input 2, and the message names type P
                 // as [Padrao].
                 p.detalhe = "0001";
                 p.especificacao = "LCD 32";
             }),
         C::Registro, "Erro no Insumo! Insumo do Tipo [Padrao] e NCM [85299020] JA cadastrado"},
    };
    for (const Caso& caso : casos) {
        // Takes no coefficient text and no flag. The coefficient is read from the record, and the
        // duplicate search runs here, as the last case shows.
        Conferir(caso, regras.ConferirComoEstruturaPropria(caso.insumo.Registro(), "0401"));
    }
}

TEST_F(RegrasInsumoTeste, DetalheSoNoInsumoPadrao) {
    // Among these types, the detail is cleared for E, N and R only. P and the unknown "x" keep
    // "0002".
    for (const auto& [tipo, fica] : {std::pair{"P", true}, {"E", false}, {"N", false}, {"R", false}, {"x", true}}) {
        TclsLExInsumo r = kPadrao.Registro();
        r.Set_exp_tipoins(tipo);
        TRegrasInsumo::DescartarDetalhe(r);
        EXPECT_EQ(r.exp_detinsvlt(), fica ? "0002" : "") << tipo;
    }
}

// The coefficient as the windows take it: digits and one comma or dot, the dot a thousands point.
TEST(CoeficienteDigitado, NumeroOuNada) {
    // A dot is read as a thousands point and dropped, so "1.5" gives 15, while "1.234,5" is
    // rejected. A leading '+' is accepted and '-' is not, and empty text, a lone comma or an
    // exponent give no number.
    const std::pair<const char*, std::optional<double>> casos[] = {
        {"1,5", 1.5}, {"0,0", 0.0},          {"1.234,5", std::nullopt}, {"1.5", 15.0},          {"00", 0.0},
        {",5", 0.5},  {",", std::nullopt},   {"", std::nullopt},        {"1,,5", std::nullopt}, {"-1", std::nullopt},
        {"+2", 2.0},  {"1e5", std::nullopt},
    };
    for (const auto& [texto, numero] : casos) {
        EXPECT_EQ(CoeficienteDigitado(texto), numero) << "[" << texto << "]";
    }
}

// What the caller answers stands for the reference tables: a window's shown descriptions, an
// importer's cache.
TEST_F(RegrasInsumoTeste, RespostasDoChamador) {
    // An empty description fails every NCM in the window check. Saying every unit exists lets unit
    // '99' pass the own-structure check.
    struct Respostas : TConsultasInsumo {
        std::string DescricaoNCM(const std::string&) override { return ""; }
        bool ExisteUnidade(const std::string&) override { return true; }
    } respostas;
    const TRegrasInsumo outras(respostas);
    const Proposto semUnidade = Com(kEstrangeiro, [](auto& p) { p.unidade = "99"; });
    // kEstrangeiro passes against the seeded tables, so the NCM failure can come only from the
    // caller's answer.
    const auto falha = outras.ConferirComoJanela(kEstrangeiro.Registro(), "0401", "1", true);
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->campo, C::exp_ncmins);
    EXPECT_FALSE(outras.ConferirComoEstruturaPropria(semUnidade.Registro(), "0401").has_value());
    // The database-backed rules reject the same record, which shows the difference comes from the
    // answers alone.
    EXPECT_TRUE(regras.ConferirComoEstruturaPropria(semUnidade.Registro(), "0401").has_value());
}

// An import's questions: the reference answers of its run are the first ones, whatever the tables
// say later; the duplicate checks see every input saved meanwhile.
TEST_F(RegrasInsumoTeste, ReferenciasLembradasNaImportacao) {
    TConsultasReferenciaMemorizadas consultas;
    // Asks the same five reference questions each time, so comparing the tuples before and after
    // the table changes shows whether the answers were remembered.
    const auto referencias = [&consultas] {
        return std::make_tuple(consultas.ExisteNCM("11111111"), consultas.ExisteUnidade("9"),
                               consultas.DescricaoNCM("39269090"),
                               consultas.ExisteDetalheItem("0401", "85299020", "0002"),
                               consultas.ExisteDetalheItem("0401", "85299020", "0003"));
    };
    const auto primeiras = referencias();
    // Answers from SetUp's rows: NCM 11111111 and unit 9 are unknown, and detail 0002 is an item
    // while 0003 is not.
    EXPECT_EQ(primeiras, std::make_tuple(false, false, std::string("Outras obras de plástico"), true, false));
    // The duplicate query is asked before the insert so that its later true shows it is not
    // remembered.
    EXPECT_FALSE(consultas.ExisteInsumoLE("200000001", "1", "E", "39269090", "", "ABS preto"));
    // Every reference row asked about is changed: NCM and unit added, a description updated,
    // detail 0002 deleted. A matching input 3 is also saved.
    conexao.ExecutarNativo(R"(
        INSERT INTO PRJ_NCM VALUES ('11111111', 'Novo', '1');
        INSERT INTO KXUNIDADES VALUES ('9', 'NOVA');
        UPDATE PRJ_NCM SET ncm_descricao = 'Outra' WHERE ncm_codigo = '39269090';
        DELETE FROM VLT_NCM WHERE vtncm_detalhe = '0002';
        INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, exp_ncmins,
                                  exp_detinsvlt, exp_descins, exp_espetec, exp_coeftec)
            VALUES ('200000001', 1, 3, '2', 'E', '39269090', '', 'Tampa', 'ABS preto', 1);
    )");
    EXPECT_EQ(referencias(), primeiras);
    EXPECT_TRUE(consultas.ExisteInsumoLE("200000001", "1", "E", "39269090", "", "ABS preto"));
    // Another run asks again.
    TConsultasReferenciaMemorizadas outra;
    // A fresh instance reads the changed tables.
    EXPECT_TRUE(outra.ExisteNCM("11111111"));
    EXPECT_EQ(outra.DescricaoNCM("39269090"), "Outra");
}

} // namespace
