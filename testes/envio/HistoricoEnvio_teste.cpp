// The record of the send runs: the row each run leaves (generated only, uploaded, refused by the
// server, failed while writing), newest first and by company; a row the database refuses does not
// stop the run; a database of the previous schema gets the table at connection.

#include "apoio/AmbienteTeste.h"
#include "apoio/ListagemEnvio.h"
#include "apoio/ServidorFTP.h"
#include "comum/CaixasRoteiro.h"
#include "comum/Erros.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/DatConn.h"
#include "dados/Esquema.h"
#include "envio/GeracaoLE.h"
#include "envio/HistoricoEnvio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Builds FTP options that point at a local test server on the given port; every other option keeps
// its default.
OpcoesFTP OpcoesLocais(int porta) {
    OpcoesFTP opcoes;
    opcoes.servidor = "127.0.0.1";
    opcoes.porta = porta;
    return opcoes;
}

// Fixture that connects the shared data module, loads the send listing data and prepares send
// parameters for the test registration, with the temporary folder as the default output.
class HistoricoEnvioTeste : public ::testing::Test {
protected:
    // The connection must come first, because the listing data and the query in the parameters
    // both depend on dm_DatConn. ASSERT_TRUE ends the test here if connecting fails, and TearDown
    // releases the connection.
    void SetUp() override {
        dm_DatConn = std::make_unique<Tdm_DatConn>();
        ASSERT_TRUE(dm_DatConn->Conectar());
        CriarListagemEnvio(dm_DatConn->adocon_korvex);
        parametros.inscricao = kInscricaoEnvio;
        // Products 2 and 3 are ticked and 1 is not, so a successful run writes two products,
        // checked later as produtos == 2.
        parametros.produtos = {{true, "2"}, {true, "3"}, {false, "1"}};
        parametros.consulta = &dm_DatConn->qry_sel;
        parametros.pasta = PastaTemporaria();
    }
    void TearDown() override { dm_DatConn.reset(); }

    // Reads the send record through the fixture's connection. With the default empty registration,
    // the tests below get the rows of every company.
    std::vector<RegistroEnvio> Registros(const std::string& inscricao = {}) {
        return RegistrosEnvio(dm_DatConn->adocon_korvex, inscricao);
    }

    AmbienteTeste ambiente;
    CaixasRoteiro caixas;
    ParametrosEnvio parametros;
};

// Four runs in a row, one of each outcome, then the record is read back. Sequence numbers grow
// with each row, so the writing failure, run last, comes first with sequence 4.
TEST_F(HistoricoEnvioTeste, CadaEnvioDeixaSuaLinhaDoMaisRecenteAoMaisAntigo) {
    const fs::path pasta = ambiente.Raiz() / "saída";
    fs::create_directory(pasta);

    // Only generating, into a folder of the user's.
    parametros.somenteGerar = true;
    parametros.pasta = pasta.string() + "/";
    // The seconds taken before and after bracket the run, so the row's moment can be matched
    // against any second in between even if the clock ticks during the run.
    const std::time_t antes = std::time(nullptr);
    const ResultadoEnvio gerado = GerarListagem(parametros, {});
    const std::time_t depois = std::time(nullptr);

    // Uploaded, and refused by the server.
    parametros.somenteGerar = false;
    parametros.pasta = PastaTemporaria();
    ServidorFTP servidor;
    parametros.opcoesFTP = OpcoesLocais(servidor.Porta());
    const ResultadoEnvio enviado = GerarListagem(parametros, {});
    // This second server expects another password and refuses the login, so the run fails after
    // the file is already written.
    ServidorFTP recusa({.senha = "outra"});
    parametros.opcoesFTP = OpcoesLocais(recusa.Porta());
    const ResultadoEnvio recusado = GerarListagem(parametros, {});
    ASSERT_FALSE(recusado.sucesso);

    // Failed while writing: a ticked product deleted after the list was loaded.
    dm_DatConn->adocon_korvex.Executar("DELETE FROM KX_EXPPRODUTO WHERE exp_codprod = 3");
    EXPECT_THROW(GerarListagem(parametros, {}), ErroGeral);

    const std::vector<RegistroEnvio> registros = Registros();
    ASSERT_EQ(registros.size(), 4u);
    // Rows come newest first: index 0 has sequence 4 and index 3 has sequence 1.
    for (size_t i = 0; i < registros.size(); ++i) {
        EXPECT_EQ(registros[i].sequencia, int(4 - i));
        EXPECT_EQ(registros[i].inscricao, kInscricaoEnvio);
    }
    const RegistroEnvio& falhaGeracao = registros[0];
    const RegistroEnvio& falhaEnvio = registros[1];
    const RegistroEnvio& sucessoEnvio = registros[2];
    const RegistroEnvio& somenteGerado = registros[3];

    bool momentoDaExecucao = false;
    // localtime converts each second into the calendar form that MomentoRegistroEnvio formats. If
    // the run crossed a second boundary, either side still matches.
    for (std::time_t t = antes; t <= depois; ++t) {
        momentoDaExecucao |= somenteGerado.momento == MomentoRegistroEnvio(*std::localtime(&t));
    }
    EXPECT_TRUE(momentoDaExecucao) << somenteGerado.momento;
    // The row keeps the folder and the file name apart; joined, they give the full path that the
    // run returned.
    EXPECT_EQ(somenteGerado.pasta + somenteGerado.arquivo, gerado.arquivo);
    EXPECT_EQ(somenteGerado.pasta, pasta.string() + "/");
    EXPECT_TRUE(somenteGerado.somenteGerar);
    EXPECT_TRUE(somenteGerado.sucesso);
    EXPECT_EQ(ResultadoRegistroEnvio(somenteGerado), "Somente gerado");
    // The two ticked products and two inputs ended up in the file.
    EXPECT_EQ(somenteGerado.produtos, 2);
    EXPECT_EQ(somenteGerado.insumos, 2);
    EXPECT_EQ(somenteGerado.bytes, int64_t(fs::file_size(gerado.arquivo)));
    EXPECT_EQ(somenteGerado.falha, "");
    EXPECT_EQ(somenteGerado.resposta, "");

    EXPECT_EQ(sucessoEnvio.pasta + sucessoEnvio.arquivo, enviado.arquivo);
    EXPECT_EQ(ResultadoRegistroEnvio(sucessoEnvio), "Enviado");
    EXPECT_FALSE(sucessoEnvio.somenteGerar);
    EXPECT_EQ(sucessoEnvio.bytes, int64_t(fs::file_size(enviado.arquivo)));
    EXPECT_THAT(sucessoEnvio.resposta, StartsWith("226 "));

    // A refused upload: the file stays, and the row has the failure and the server's reply.
    EXPECT_EQ(ResultadoRegistroEnvio(falhaEnvio), "Falha");
    EXPECT_EQ(falhaEnvio.falha, "O servidor FTP recusou o usuário ou a senha. [530 Authentication failed.]");
    EXPECT_EQ(falhaEnvio.resposta, "530 Authentication failed.");
    EXPECT_EQ(falhaEnvio.produtos, 2);
    EXPECT_EQ(falhaEnvio.bytes, int64_t(fs::file_size(recusado.arquivo)));

    // A run that stopped while writing left no file (one of its name may be an earlier run's, in the same
    // second): its row says so, and why.
    EXPECT_EQ(ResultadoRegistroEnvio(falhaGeracao), "Falha");
    // The failure text starts with the generation prefix and carries the generator's own message.
    // Bytes and products stay 0 because no file remains.
    EXPECT_THAT(falhaGeracao.falha, StartsWith("O arquivo não foi gerado: O produto 3 não está mais na listagem"));
    EXPECT_EQ(falhaGeracao.bytes, 0);
    EXPECT_EQ(falhaGeracao.produtos, 0);
    // No file with .parcial in its name may be left in the output folder after the aborted write.
    for (const auto& item : fs::directory_iterator(falhaGeracao.pasta)) {
        EXPECT_EQ(item.path().string().find(".parcial"), std::string::npos) << item.path();
    }

    // Filtering by the test registration still gives all four rows, and a different registration
    // gives none.
    EXPECT_EQ(Registros(kInscricaoEnvio).size(), 4u);
    EXPECT_TRUE(Registros("200654321").empty());
}

// A trigger makes the database abort every insert into KX_ENVIO, so recording the row fails while
// the file itself is generated.
TEST_F(HistoricoEnvioTeste, LinhaRecusadaPeloBancoMostraErroEOEnvioTermina) {
    dm_DatConn->adocon_korvex.ExecutarNativo(
        "CREATE TRIGGER recusa BEFORE INSERT ON KX_ENVIO BEGIN SELECT RAISE(ABORT, 'sem espaço'); END;");
    parametros.somenteGerar = true;

    const ResultadoEnvio resultado = GerarListagem(parametros, {});

    EXPECT_TRUE(resultado.sucesso);
    EXPECT_TRUE(fs::exists(resultado.arquivo));
    // Exactly two boxes appear: the record error first, then the usual success message. The failed
    // record neither replaces the outcome nor stops the run.
    ASSERT_EQ(caixas.Mostradas().size(), 2u);
    EXPECT_EQ(caixas.Mostradas()[0].tipo, TipoCaixa::Erro);
    EXPECT_THAT(
        caixas.Mostradas()[0].texto,
        AllOf(StartsWith("Não foi possível gravar este envio no histórico de envios."), HasSubstr("sem espaço")));
    EXPECT_EQ(caixas.Mostradas()[1].texto, "Operação realizada com sucesso!");
    // The aborted insert left the record empty.
    EXPECT_TRUE(Registros().empty());
}

} // namespace

// Simulates a version 1 database by dropping the send table and setting user_version to 1.
// Connecting again must upgrade it to schema 2, keep the input rows untouched and create KX_ENVIO
// exactly as a new database would.
TEST(AtualizacaoEsquema, BancoDaVersaoAnteriorGanhaATabelaDosEnviosSemMudarNenhumaLinha) {
    AmbienteTeste ambiente;
    const std::string linhas = "SELECT * FROM KX_EXPINSUMO ORDER BY exp_codprod, exp_codins";
    std::vector<std::string> antes;
    // Reads every input row as three of its columns joined by bars, in a fixed order, so the rows
    // before and after the upgrade can be compared line for line.
    const auto Ler = [&](TConexao& conexao) {
        std::vector<std::string> texto;
        TConsulta q(&conexao);
        for (q.Abrir(linhas); !q.Fim(); q.Proximo()) {
            texto.push_back(q.Texto("exp_descins") + "|" + q.Texto("exp_espetec") + "|" + q.Texto("exp_coeftec"));
        }
        return texto;
    };
    {
        // The database as version 1 made it: every table of today but the record of the sends.
        TConexao anterior;
        ambiente.Conectar(anterior);
        CriarListagemEnvio(anterior);
        // Dropping the table and setting user_version to 1 makes the next connection see the
        // earlier schema.
        anterior.ExecutarNativo("DROP TABLE KX_ENVIO; PRAGMA user_version = 1;");
        antes = Ler(anterior);
        ASSERT_FALSE(antes.empty());
    }

    TConexao conexao;
    ambiente.Conectar(conexao);
    // Connecting alone runs the upgrade, and the schema version read back is 2.
    EXPECT_EQ(conexao.Motor().VersaoEsquema(), 2);
    EXPECT_EQ(Ler(conexao), antes);
    EXPECT_TRUE(RegistrosEnvio(conexao).empty());
    RegistroEnvio registro;
    registro.inscricao = kInscricaoEnvio;
    registro.arquivo = "LE.TXT";
    // Writing a row fills in its sequence; the first row in an empty table gets 1.
    GravarRegistroEnvio(conexao, registro);
    EXPECT_EQ(registro.sequencia, 1);
    EXPECT_EQ(RegistrosEnvio(conexao, kInscricaoEnvio).size(), 1u);
    // The table and its index as a database made now has them.
    const std::string esquema = "SELECT sql FROM sqlite_master WHERE tbl_name = 'KX_ENVIO' ORDER BY name";
    TConexao nova;
    // A fresh database built by CriarEsquema serves as the reference.
    nova.Criar((ambiente.Raiz() / "novo.db").string(), kSenhaBanco);
    CriarEsquema(nova);
    TConsulta deAgora(&nova), atualizada(&conexao);
    deAgora.Abrir(esquema);
    atualizada.Abrir(esquema);
    ASSERT_EQ(deAgora.QuantidadeRegistros(), 2);
    ASSERT_EQ(atualizada.QuantidadeRegistros(), 2);
    // Both cursors advance together, and the count checks above ensure they reach the end at the
    // same time.
    for (; !deAgora.Fim(); deAgora.Proximo(), atualizada.Proximo()) {
        EXPECT_EQ(atualizada.Texto(0), deAgora.Texto(0));
    }
}
