#include "apoio/AmbienteTeste.h"
#include "apoio/ListagemEnvio.h"
#include "comum/Erros.h"
#include "dados/BancoDados.h"
#include "dados/FonteListagem.h"
#include "dados/SQLListas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using ::testing::ElementsAre;

namespace {

// A writer of the listing that only keeps what it receives: the calls in order and the values.
// It is all a new writer needs: the source drives it, the send run knows nothing of it.
class EscritorColetor : public IEscritorListagem {
public:
    void Iniciar(const CabecalhoListagem& cabecalho) override {
        chamadas.push_back("Iniciar " + cabecalho.emp_inscvlt + " " + std::to_string(cabecalho.produtos));
    }
    void GravarProduto(const ProdutoListagem& produto) override {
        chamadas.push_back("P" + std::to_string(produto.exp_codprod));
        produtos.push_back(produto);
    }
    void GravarInsumo(const InsumoListagem& insumo) override {
        chamadas.push_back("I" + std::to_string(insumo.exp_codprod) + "." + std::to_string(insumo.exp_codins));
        insumos.push_back(insumo);
        if (aoGravarInsumo) {
            aoGravarInsumo();
        }
    }
    void Terminar() override { chamadas.push_back("Terminar"); }
    void Descartar() noexcept override { chamadas.push_back("Descartar"); }

    std::vector<std::string> chamadas;
    std::vector<ProdutoListagem> produtos;
    std::vector<InsumoListagem> insumos;
    std::function<void()> aoGravarInsumo;
};

// The listing of the send tests, read over a connection of its own while `outra` stands for
// another clerk working on the same database.
class FonteListagemTeste : public ::testing::Test {
protected:
    void SetUp() override {
        ambiente.Conectar(leitura);
        ambiente.Conectar(outra);
        CriarListagemEnvio(outra);
    }

    AmbienteTeste ambiente;
    TConexao leitura;
    TConexao outra;
    EscritorColetor escritor;
};

TEST_F(FonteListagemTeste, ProdutosComSeusInsumosEmValoresSimples) {
    int concluidos = 0;
    LerListagem(leitura, {kInscricaoEnvio, std::nullopt, [&] { ++concluidos; }}, escritor);

    // Every product of the product list (agency code, then NCM code), each followed by its inputs.
    EXPECT_THAT(escritor.chamadas,
                ElementsAre("Iniciar 200123456 3", "P2", "I2.1", "I2.2", "P3", "P1", "I1.1", "Terminar"));
    EXPECT_EQ(concluidos, 3);
    const ProdutoListagem& tv = escritor.produtos[0];
    EXPECT_EQ(tv.emp_inscvlt, "200123456");
    EXPECT_EQ(tv.exp_codprodvlt, "0401");
    EXPECT_EQ(tv.exp_ncmprod, "85287200");
    EXPECT_EQ(tv.exp_modprod, "TV AÇAÍ 43\"");
    EXPECT_EQ(tv.codunid, "10");
    EXPECT_EQ(tv.exp_tipoprodvlt, "001");
    EXPECT_EQ(tv.cus_codigo, "CC-01");
    EXPECT_EQ(tv.mod_codemp, "TV43");
    EXPECT_EQ(escritor.produtos[1].cus_codigo, ""); // null

    const InsumoListagem& painel = escritor.insumos[0];
    EXPECT_EQ(painel.emp_inscvlt, "200123456");
    EXPECT_EQ(painel.exp_codprodvlt, "0401");
    EXPECT_EQ(painel.codunid, "1");
    EXPECT_EQ(painel.exp_tipoins, "E");
    EXPECT_EQ(painel.exp_ncmins, "85423190");
    EXPECT_EQ(painel.exp_detinsvlt, "");
    EXPECT_EQ(painel.exp_descins, "Painel");
    EXPECT_EQ(painel.exp_espetec, "Resolução 3840x2160");
    EXPECT_EQ(painel.exp_coeftec, 0.1234567);
    EXPECT_EQ(painel.ins_codemp, "PN-01");
    EXPECT_EQ(escritor.insumos[1].exp_coeftec, 12345678.9876543);
    EXPECT_EQ(escritor.insumos[2].exp_codprodvlt, "0402");

    // A chosen list, in its own order.
    escritor = {};
    LerListagem(leitura, {kInscricaoEnvio, std::vector<int32_t>{1, 3}, {}}, escritor);
    EXPECT_THAT(escritor.chamadas, ElementsAre("Iniciar 200123456 2", "P1", "I1.1", "P3", "Terminar"));
}

// What another clerk saves while the listing is read is not seen: every product comes with the
// inputs it had when the reading began.
TEST_F(FonteListagemTeste, UmaSoFotografiaDoBancoDoInicioAoFim) {
    escritor.aoGravarInsumo = [this] {
        if (escritor.insumos.size() == 1) {
            TTransacao transacao(outra);
            outra.Executar("UPDATE KX_EXPPRODUTO SET exp_modprod = 'TV 55' WHERE exp_codprod = 3");
            outra.Executar("UPDATE KX_EXPINSUMO SET exp_coeftec = 9 WHERE exp_codprod = 1");
            outra.Executar("INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, exp_coeftec) VALUES "
                           "('200123456', 1, 2, 1)");
            transacao.Confirmar();
        }
    };
    LerListagem(leitura, {kInscricaoEnvio, std::nullopt, {}}, escritor);
    EXPECT_THAT(escritor.chamadas,
                ElementsAre("Iniciar 200123456 3", "P2", "I2.1", "I2.2", "P3", "P1", "I1.1", "Terminar"));
    EXPECT_EQ(escritor.produtos[1].exp_modprod, "TV 50");
    EXPECT_EQ(escritor.insumos[2].exp_coeftec, 1.5);

    // The picture ends with the reading: the next one sees the changes.
    EXPECT_FALSE(leitura.EmTransacao());
    escritor = {};
    LerListagem(leitura, {kInscricaoEnvio, std::vector<int32_t>{1, 3}, {}}, escritor);
    EXPECT_THAT(escritor.chamadas, ::testing::Contains("I1.2"));
    EXPECT_EQ(escritor.produtos[1].exp_modprod, "TV 55");
}

TEST_F(FonteListagemTeste, FalhaDescartaOQueFoiEscritoESegueAoChamador) {
    // A product that is no longer in the listing.
    EXPECT_THAT(
        [&] {
            LerListagem(leitura, {kInscricaoEnvio, std::vector<int32_t>{3, 9}, {}}, escritor);
        },
        ::testing::ThrowsMessage<ErroGeral>(
            ::testing::StartsWith("O produto 9 não está mais na listagem da empresa 200123456: foi excluído depois")));
    EXPECT_THAT(escritor.chamadas, ElementsAre("Iniciar 200123456 2", "P3", "Descartar"));
    EXPECT_FALSE(leitura.EmTransacao());

    // A failure of the writer itself.
    escritor = {};
    escritor.aoGravarInsumo = [] { throw ErroEntradaSaida("disco cheio"); };
    EXPECT_THROW(LerListagem(leitura, {kInscricaoEnvio, std::nullopt, {}}, escritor), ErroEntradaSaida);
    EXPECT_THAT(escritor.chamadas, ElementsAre("Iniciar 200123456 3", "P2", "I2.1", "Descartar"));
    EXPECT_FALSE(leitura.EmTransacao());
}

// The input list reads its own statement, without the company, the product or the status, and
// shows an input without a coefficient as 0,00; the export refuses it.
TEST_F(FonteListagemTeste, ColunasInsumoDeOutraInstrucao) {
    outra.Executar("UPDATE KX_EXPINSUMO SET exp_coeftec = null WHERE exp_codprod = 2 AND exp_codins = 2");
    TConsulta consulta(&leitura);
    consulta.Abrir(SQLInsumosOutros(kInscricaoEnvio, "2"));
    const ColunasInsumo colunas(consulta);
    InsumoListagem insumo;
    insumo.emp_inscvlt = "antes";
    insumo.exp_codprod = 77;
    insumo.exp_status = "antes";
    colunas.Ler(consulta, insumo);
    EXPECT_EQ(insumo.exp_codins, 1);
    EXPECT_EQ(insumo.exp_coeftec, 0.1234567);
    EXPECT_EQ(insumo.exp_espetec, "Resolução 3840x2160");
    EXPECT_EQ(insumo.emp_inscvlt, "antes");
    EXPECT_EQ(insumo.exp_codprod, 77);
    EXPECT_EQ(insumo.exp_status, "antes");

    consulta.Proximo();
    EXPECT_THAT([&] { colunas.Ler(consulta, insumo); }, ::testing::ThrowsMessage<ErroConversao>(::testing::StrEq(
                                                            "'' não é um valor de ponto flutuante válido")));
    colunas.Ler(consulta, insumo, 0.0);
    EXPECT_EQ(insumo.exp_codins, 2);
    EXPECT_EQ(insumo.exp_coeftec, 0.0);
    EXPECT_EQ(insumo.exp_descins, "Parafuso");
}

} // namespace
