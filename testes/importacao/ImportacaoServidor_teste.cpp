// The import on a listing kept on a PostgreSQL server that fails under it: the server restarted halfway
// through, or a statement the server refuses. Nothing is half-written, the message box says why, and the
// next action works on the same connection.

#include "apoio/AmbienteTeste.h"
#include "apoio/EstruturaPropria.h"
#include "apoio/MensagemMotor.h"
#include "apoio/ServidorPostgres.h"
#include "comum/CaixasRoteiro.h"
#include "dados/BancoDados.h"
#include "dados/InfoGerais.h"
#include "importacao/ImportacaoEstruturaPropria.h"

#include <gtest/gtest.h>

namespace {

class ImportacaoServidorTeste : public ::testing::Test {
protected:
    void SetUp() override {
        conexao.Abrir(servidor.Conexao(banco), "");
        CriarInfoGerais(&conexao);
        PreencherDadosImportacao(conexao);
        antes = InsumosDoProduto(conexao, kProdutoComInsumos);
    }
    void TearDown() override {
        conexao.Fechar();
        servidor.RemoverBanco(banco);
    }

    TResultadoImportacao Importar() {
        const auto arquivo =
            GravarArquivoEstruturaPropria(ambiente.Raiz(), {
                                                               MontarLinha({"N", "73181500", "", "Arruela"}),
                                                               MontarLinha({"R", "73181500", "", "Porca"}),
                                                               MontarLinha({"N", "73181500", "", "Rebite"}),
                                                           });
        return importacao.ImportarArquivo({arquivo.string(), kInscricaoTeste, kProdutoComInsumos, "0401", false});
    }

    // Its own server, since the tests restart it.
    std::unique_ptr<ServidorPostgres> proprio = ServidorPostgres::Proprio();
    ServidorPostgres& servidor = *proprio;
    AmbienteTeste ambiente{{false, true}};
    const std::string banco = servidor.CriarBancoDaListagem();
    CaixasRoteiro caixas;
    TConexao conexao;
    TclsImportacaoEstruturaPropria importacao{conexao};
    std::vector<std::string> antes;
};

TEST_F(ImportacaoServidorTeste, ServidorReiniciadoNoMeioNaoDeixaNadaEAProximaReconecta) {
    int linha = 0;
    importacao.AoProcessarEventos = [&] {
        if (++linha == 2) {
            servidor.Reiniciar(); // the first input is written and not yet committed
        }
    };
    EXPECT_EQ(Importar(), TResultadoImportacao::Falhou);
    EXPECT_EQ(SemMensagemDoMotor(importacao.MensagemErro()), "A conexão com o banco de dados foi perdida. [...]");
    ASSERT_EQ(caixas.Mostradas().size(), 1u);
    EXPECT_EQ(SemMensagemDoMotor(caixas.Mostradas()[0].texto),
              "Houve um erro ao executar esta operação! \n\n[A conexão com o banco de dados foi perdida. [...]]");
    EXPECT_FALSE(conexao.EmTransacao());

    // The next action connects again: nothing of the failed run is there, and the import goes through.
    EXPECT_EQ(InsumosDoProduto(conexao, kProdutoComInsumos), antes);
    importacao.AoProcessarEventos = nullptr;
    ASSERT_EQ(Importar(), TResultadoImportacao::Concluida) << importacao.MensagemErro();
    EXPECT_EQ(InsumosDoProduto(conexao, kProdutoComInsumos).size(), antes.size() + 3);
}

// Inside a transaction whose connection was lost, a statement fails rather than reconnect and write
// outside it; once the transaction is ended, the connection is made again.
TEST_F(ImportacaoServidorTeste, TransacaoPerdidaNaoContinuaForaDela) {
    conexao.IniciarTransacao();
    conexao.Executar("UPDATE KX_EMPRESA SET emp_razao = 'antes' WHERE emp_inscvlt = '" + kInscricaoTeste + "'");
    servidor.Reiniciar();
    for (const char* sql : {"UPDATE KX_EMPRESA SET emp_razao = 'fora' WHERE emp_inscvlt = '200123456'",
                            "SELECT count(*) FROM KX_EMPRESA"}) {
        try {
            TConsulta(&conexao).Abrir(sql);
            ADD_FAILURE() << sql;
        } catch (const ErroBanco& e) {
            EXPECT_EQ(e.Tipo(), TipoFalhaBanco::ConexaoPerdida) << e.what();
        }
        EXPECT_TRUE(conexao.EmTransacao());
    }
    conexao.DesfazerTransacao();
    TConsulta q(&conexao);
    q.Abrir("SELECT emp_razao FROM KX_EMPRESA WHERE emp_inscvlt = '" + kInscricaoTeste + "'");
    EXPECT_EQ(std::get<std::string>(q.Valor(0)), kRazaoTeste);
}

// A statement the server refuses (here a rule its administrator added) shows the windows' error box with
// the server's message in brackets, and nothing of the run stays.
TEST_F(ImportacaoServidorTeste, InstrucaoRecusadaPeloServidorMostraACaixaComAMensagemDele) {
    servidor.Executar(banco, "ALTER TABLE kx_expinsumo ADD CONSTRAINT descricao_sem_rebite "
                             "CHECK (exp_descins <> 'Rebite')");
    EXPECT_EQ(Importar(), TResultadoImportacao::Falhou);
    ASSERT_EQ(caixas.Mostradas().size(), 1u);
    const CaixaMostrada& caixa = caixas.Mostradas()[0];
    EXPECT_EQ(caixa.tipo, TipoCaixa::Erro);
    EXPECT_EQ(caixa.titulo, "Erro");
    const std::string inicio = "Houve um erro ao executar esta operação! \n\n[";
    EXPECT_EQ(caixa.texto.rfind(inicio, 0), 0u) << caixa.texto;
    EXPECT_NE(caixa.texto.find("descricao_sem_rebite"), std::string::npos) << caixa.texto;
    EXPECT_EQ(caixa.texto.back(), ']') << caixa.texto;
    EXPECT_EQ(InsumosDoProduto(conexao, kProdutoComInsumos), antes);
}

} // namespace
