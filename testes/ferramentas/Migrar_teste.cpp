// korvex-admin migrar: a whole listing moved to another database and back, every value kept.

#include "apoio/AmbienteTeste.h"
#include "apoio/ServidorPostgres.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/Esquema.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

using Linhas = std::vector<std::vector<ValorBanco>>;

// Every row of every table, in the order of its key, with the cells as the engine gives them.
std::vector<Linhas> Conteudo(const std::string& banco) {
    TConexao c;
    c.Abrir(banco, kSenhaBanco);
    std::vector<Linhas> tabelas;
    for (const auto& tabela : TabelasEsquema()) {
        std::string ordem;
        for (const auto& coluna :
             tabela.chave.empty() ? std::vector<std::string>{tabela.colunas[0].nome} : tabela.chave) {
            ordem += (ordem.empty() ? "" : ", ") + coluna;
        }
        TConsulta q(&c);
        q.Abrir("SELECT * FROM " + tabela.nome + " ORDER BY " + ordem);
        Linhas linhas;
        for (; !q.Fim(); q.Proximo()) {
            auto& linha = linhas.emplace_back();
            for (int i = 0; i < q.QuantidadeCampos(); ++i) {
                linha.push_back(q.Valor(i));
            }
        }
        tabelas.push_back(std::move(linhas));
    }
    return tabelas;
}

// What is easy to lose on the way: accents and case, nulls beside empty texts, the seventh
// decimal of a coefficient, the largest codes.
void AcrescentarValoresDificeis(const std::string& banco) {
    TConexao c;
    c.Abrir(banco, kSenhaBanco);
    c.Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('299999999', 'Ação & Cia. ÇÃO ção Ñ')");
    c.Executar("INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt, "
               "exp_tipoprodvlt, exp_modprod, exp_status, cus_codigo, mod_codemp) VALUES ('299999999', "
               "2147483647, '1', '39269010', '0401', '1', 'Modelo Único', NULL, '', NULL)");
    c.Executar("INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, "
               "exp_ncmins, exp_detinsvlt, exp_descins, exp_espetec, exp_coeftec, exp_status, ins_codemp) "
               "VALUES ('299999999', 2147483647, 2147483647, '1', 'E', '39269010', NULL, 'Pé de borracha "
               "\"macio\"', 'linha 1\r\nlinha 2', 12345678.1234567, NULL, 'PN-1')");
    c.Executar("INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, "
               "exp_ncmins, exp_detinsvlt, exp_descins, exp_espetec, exp_coeftec, exp_status, ins_codemp) "
               "VALUES ('299999999', 2147483647, 1, '1', 'N', '39269010', '', 'mínimo', NULL, 0.0000001, "
               "'', NULL)");
}

class MigrarTeste : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Admin("demo"), 0) << saida; }
    int Admin(const std::string& args) { return ExecutarAdmin(ambiente.Raiz(), args, saida); }
    std::string Caminho(const std::string& nome) const { return (ambiente.Raiz() / nome).string(); }

    // The export file of the demonstration company, written by gerar-le from the listing database named.
    std::string GerarLE(const std::string& local, const std::string& pasta) {
        const fs::path destino = ambiente.Raiz() / pasta;
        fs::create_directories(destino);
        setenv("KORVEX_BANCO", local.c_str(), 1);
        const int status = Admin("gerar-le 200123456 --pasta '" + destino.string() + "'");
        unsetenv("KORVEX_BANCO");
        EXPECT_EQ(status, 0) << saida;
        for (const auto& arquivo : fs::directory_iterator(destino)) {
            std::ifstream entrada(arquivo.path(), std::ios::binary);
            return {std::istreambuf_iterator<char>(entrada), {}};
        }
        return "<nenhum arquivo>";
    }

    AmbienteTeste ambiente{{false, false}};
    std::string saida;
};

TEST_F(MigrarTeste, IdaEVoltaGuardamCadaValor) {
    AcrescentarValoresDificeis(ambiente.Banco().string());
    const auto original = Conteudo(ambiente.Banco().string());

    const std::string ida = Caminho("ida.db");
    ASSERT_EQ(Admin("migrar '" + ambiente.Banco().string() + "' '" + ida + "'"), 0) << saida;
    EXPECT_NE(saida.find("KX_EXPINSUMO: "), std::string::npos) << saida;
    EXPECT_NE(saida.find("contagens e conteúdo conferidos com a origem."), std::string::npos) << saida;
    EXPECT_EQ(Conteudo(ida), original);

    const std::string volta = Caminho("volta.db");
    ASSERT_EQ(Admin("migrar '" + ida + "' '" + volta + "'"), 0) << saida;
    EXPECT_EQ(Conteudo(volta), original);
}

TEST_F(MigrarTeste, DestinoComListagemOuOrigemQueNaoServeNaoMudamNada) {
    const std::string banco = ambiente.Banco().string();
    const auto antes = Conteudo(banco);
    const std::string outro = Caminho("outro.db");
    ASSERT_EQ(Admin("migrar '" + banco + "' '" + outro + "'"), 0) << saida;

    // A destination that holds a listing is refused, also when it is the source itself.
    for (const std::string& destino : {outro, banco}) {
        EXPECT_EQ(Admin("migrar '" + banco + "' '" + destino + "'"), 1) << saida;
        EXPECT_NE(saida.find("O banco de destino já contém uma listagem"), std::string::npos) << saida;
        EXPECT_EQ(Conteudo(destino), antes);
    }

    // A source that is no listing database: nothing is left where the new file would have gone.
    const std::string vazio = Caminho("vazio.db");
    {
        TConexao c;
        c.Criar(vazio, kSenhaBanco);
    }
    const std::string novo = Caminho("novo.db");
    EXPECT_EQ(Admin("migrar '" + vazio + "' '" + novo + "'"), 1) << saida;
    EXPECT_NE(saida.find("não é um banco da listagem de exportação"), std::string::npos) << saida;
    EXPECT_FALSE(fs::exists(novo));
    EXPECT_EQ(Admin("migrar '" + banco + "'"), 2);
}

TEST_F(MigrarTeste, DoArquivoParaUmServidorEDeVoltaComOMesmoArquivoLE) {
    ServidorPostgres& servidor = ServidorPostgres::DaExecucao();
    const std::string nome = servidor.CriarBanco();
    const std::string conexao = servidor.Conexao(nome);
    AcrescentarValoresDificeis(ambiente.Banco().string());
    const auto original = Conteudo(ambiente.Banco().string());

    // An empty database on the server gets the listing's tables and then the listing.
    ASSERT_EQ(Admin("migrar '" + ambiente.Banco().string() + "' '" + conexao + "'"), 0) << saida;
    EXPECT_EQ(Conteudo(conexao), original);
    EXPECT_EQ(Admin("migrar '" + ambiente.Banco().string() + "' '" + conexao + "'"), 1) << saida;
    EXPECT_NE(saida.find("O banco de destino já contém uma listagem"), std::string::npos) << saida;

    const std::string volta = Caminho("volta.db");
    ASSERT_EQ(Admin("migrar '" + conexao + "' '" + volta + "'"), 0) << saida;
    EXPECT_EQ(Conteudo(volta), original);

    // The agency's file is the same, byte for byte, whichever database it is written from.
    EXPECT_EQ(GerarLE(conexao, "servidor"), GerarLE(volta, "volta"));
    EXPECT_EQ(GerarLE(volta, "volta2"), GerarLE(ambiente.Banco().string(), "arquivo"));

    // The backup of a listing on a server is a listing file; putting one back is left to migrar or the
    // server's own tools.
    const fs::path copias = ambiente.Raiz() / "copias";
    fs::create_directories(copias);
    setenv("KORVEX_BANCO", conexao.c_str(), 1);
    EXPECT_EQ(Admin("copia-seguranca '" + copias.string() + "'"), 0) << saida;
    EXPECT_EQ(Admin("restaurar '" + volta + "'"), 1) << saida;
    unsetenv("KORVEX_BANCO");
    EXPECT_NE(saida.find("use pg_dump -Fc e pg_restore"), std::string::npos) << saida;
    ASSERT_EQ(std::distance(fs::directory_iterator(copias), fs::directory_iterator()), 1);
    EXPECT_EQ(Conteudo(fs::directory_iterator(copias)->path().string()), Conteudo(conexao));
    servidor.RemoverBanco(nome);
}

} // namespace
