/*
 * Tests the record vector and its database adapter against a real encrypted file. SetUp creates
 * PRODUTO with three rows, sends every logged SQL line into log and counts the adapter's
 * after-execute events. LerVetor then loads the vector from its own SELECT. The tests check
 * several things: only changed records become statements, numbers, dates and quoted text from both
 * dialects reach the database intact, a database error reaches the caller, and the Oracle
 * functions survive a reconnection.
 */
#include "Bibliotecas/Interna/EstruturaDados.h"
#include "ProdutoTeste.h"
#include "apoio/AmbienteTeste.h"
#include "comum/Erros.h"
#include "comum/Numeros.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records over a real encrypted database with a PRODUTO table of three rows.
class EstruturaDadosBanco : public ::testing::Test {
protected:
    void SetUp() override {
        conexao.Criar((ambiente.Raiz() / "estrutura.db").string(), kSenhaBanco);
        conexao.ExecutarNativo("CREATE TABLE PRODUTO (CODIGO INTEGER PRIMARY KEY, COR TEXT, PRECO REAL, EMISSAO REAL);"
                               "INSERT INTO PRODUTO VALUES (1, 'VERDE', 1.5, 43831.5);"
                               "INSERT INTO PRODUTO VALUES (2, 'ROSA', NULL, NULL);"
                               "INSERT INTO PRODUTO VALUES (3, 'd''água', 0.25, NULL);");
        // OnLogSQL is a global hook whose lambda captures this; TearDown clears it so no later
        // test calls into a destroyed fixture.
        OnLogSQL = [this](const std::string& linha) { log.push_back(linha); };
        adaptador.OnDepoisExecutar = [this] { ++execucoes; };
        vetor.FListaRegs->ClasseRegistro = ClasseRegistroDe<TRegProduto>();
        // Both dialects go through the same adapter, so Oracle-style and MainFrame-style
        // statements run on the same file.
        vetor.ConexaoOracle = &adaptador;
        vetor.ConexaoMainFrame = &adaptador;
    }
    void TearDown() override { OnLogSQL = nullptr; }

    // Fills the vector from the rows of its own SELECT.
    void LerVetor() {
        consulta.DefinirSQL(vetor.SelectOracle());
        consulta.Abrir();
        vetor.Consulta = &resultado;
        // Limite is the query's row count and Lidos starts at 0, so Ler(0) reads all three rows
        // and reports 3.
        vetor.Limite = consulta.QuantidadeRegistros();
        vetor.Lidos = 0;
        ASSERT_EQ(vetor.Ler(0), 3);
    }

    TRegProduto* Produto(int indice) { return dynamic_cast<TRegProduto*>(vetor.Registro(indice)); }

    std::string Texto(const std::string& sql) {
        TConsulta q(&conexao);
        q.DefinirSQL(sql);
        q.Abrir();
        return q.Texto(0);
    }

    AmbienteTeste ambiente{AmbienteTeste::Opcoes{false, false}};
    TConexao conexao;
    TConsulta consulta{&conexao};
    TConsultaEstruturaBanco resultado{consulta};
    TConexaoEstruturaBanco adaptador{conexao, "Tdm_DatConn"};
    TclsItemVetRegistros vetor{nullptr, "Produtos"};
    std::vector<std::string> log;
    int execucoes = 0;
};

} // namespace

TEST_F(EstruturaDadosBanco, UmRegistroAlteradoGravaUmUpdate) {
    LerVetor();
    EXPECT_EQ(Produto(0)->Cor->Valor, "VERDE");
    EXPECT_DOUBLE_EQ(Produto(0)->Preco->Valor, 1.5);
    // The stored 43831.5 reads back as a date and time, its fraction .5 being noon.
    EXPECT_EQ(Produto(0)->Emissao->GetTexto(), "01/01/2020 12:00:00");
    EXPECT_TRUE(Produto(1)->Preco->EstaNulo());
    EXPECT_EQ(Produto(2)->Cor->Valor, "d'água");
    EXPECT_TRUE(vetor.EstaCarregado());

    Produto(1)->Cor->SetValor("AZUL");
    // Only record 1 was changed, so exactly one UPDATE is written, framed in the log by a header
    // line naming the connection and a blank line.
    EXPECT_EQ(vetor.AlterarOracle(), 1);

    EXPECT_EQ(execucoes, 1);
    EXPECT_EQ(log, (std::vector<std::string>{">>> TclsItemVetRegistros => {Tdm_DatConn} <<<",
                                             " UPDATE PRODUTO SET COR = 'AZUL' WHERE CODIGO = 2", " "}));
    EXPECT_EQ(Texto("SELECT COR FROM PRODUTO WHERE CODIGO = 2"), "AZUL");
    EXPECT_EQ(Texto("SELECT group_concat(COR, ',') FROM PRODUTO"), "VERDE,AZUL,d'água");
    // After a successful write nothing is pending, so a second call issues no statement and raises
    // no after-event.
    EXPECT_EQ(vetor.AlterarOracle(), 0) << "nothing is left to write";
    EXPECT_EQ(execucoes, 1);
}

TEST_F(EstruturaDadosBanco, ValoresDosDoisDialetosChegamAoBanco) {
    LerVetor();
    // Oracle: TO_NUMBER('2,75') and TO_DATE(...) run on the database too.
    Produto(1)->Preco->SetValor(2.75);
    Produto(1)->Emissao->SetTexto("05/03/2020 14:30:00");
    EXPECT_EQ(vetor.AlterarOracle(), 1);
    // Read back as text, the number shows a decimal comma, as the Oracle-style TO_NUMBER('2,75')
    // produced it.
    EXPECT_EQ(Texto("SELECT PRECO FROM PRODUTO WHERE CODIGO = 2"), "2,75");
    EXPECT_EQ(Texto("SELECT EMISSAO FROM PRODUTO WHERE CODIGO = 2"),
              FormatoGeral(CodificarDataHora(2020, 3, 5, 14, 30, 0)));

    // MainFrame: a new row with a decimal point.
    TRegProduto novo(nullptr, "Novo");
    novo.TabelaMainFrame = "PRODUTO";
    novo.ConexaoMainFrame = &adaptador;
    novo.Codigo->SetValor(4);
    novo.Preco->SetValor(-0.5);
    novo.Cor->SetValor("'; DROP TABLE PRODUTO; --");
    EXPECT_EQ(novo.IncluirMainFrame(), 1);
    // The MainFrame form writes -0.5 with a decimal point, and the text full of quotes and
    // semicolons is stored as one literal value.
    EXPECT_EQ(Texto("SELECT PRECO || ' ' || COR FROM PRODUTO WHERE CODIGO = 4"), "-0.5 '; DROP TABLE PRODUTO; --");

    // An error of the database reaches the caller; the after-event is not called.
    const int antes = execucoes;
    // Limpar drops the earlier values, so the second insert repeats only key 4 and breaks the
    // primary key.
    novo.Limpar();
    novo.Codigo->SetValor(4);
    EXPECT_THROW(novo.IncluirMainFrame(), ErroBanco);
    // The failed statement must not raise the after-event, so the counter stays where it was.
    EXPECT_EQ(execucoes, antes);
}

// The connection closed and opened again (its engine handle often at the same address as before):
// TO_NUMBER and TO_DATE are still known, and a text they cannot read refuses the statement with
// the reader's own message.
TEST_F(EstruturaDadosBanco, FuncoesOracleDepoisDeReabrirAConexao) {
    const std::string arquivo = conexao.Arquivo();
    conexao.Fechar();
    conexao.Abrir(arquivo, kSenhaBanco);
    adaptador.DefinirSQL(" UPDATE PRODUTO SET PRECO =  TO_NUMBER('3,5'), EMISSAO = TO_DATE('01/01/2020 12:00:00', "
                         "'DD/MM/YYYY HH24:MI:SS') WHERE CODIGO = 2");
    adaptador.ExecutarConsulta();
    EXPECT_EQ(adaptador.LinhasAfetadas(), 1);
    EXPECT_EQ(Texto("SELECT PRECO FROM PRODUTO WHERE CODIGO = 2"), "3,5");
    // The same day serial as row 1 of SetUp, 43831.5, here in its text form with a comma.
    EXPECT_EQ(Texto("SELECT EMISSAO FROM PRODUTO WHERE CODIGO = 2"), "43831,5");
    adaptador.DefinirSQL(" UPDATE PRODUTO SET PRECO =  TO_NUMBER('três') WHERE CODIGO = 2");
    try {
        adaptador.ExecutarConsulta();
        ADD_FAILURE() << "texto que não é número aceito";
    } catch (const ErroBanco& e) {
        // An unreadable number is classed as Outra and its message carries the offending text.
        EXPECT_EQ(e.Tipo(), TipoFalhaBanco::Outra);
        EXPECT_NE(std::string(e.what()).find("três"), std::string::npos) << e.what();
    }
}
