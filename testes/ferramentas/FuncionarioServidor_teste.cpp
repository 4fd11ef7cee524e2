// A clerk's role on the server, with only the rights to read and write the rows, runs the program's work
// through korvex-admin; making the tables stays with the database's owner.

#include "apoio/AmbienteTeste.h"
#include "apoio/ServidorPostgres.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

class FuncionarioServidorTeste : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("KORVEX_BANCO");
        for (const std::string& banco : bancos) {
            servidor.RemoverBanco(banco);
        }
    }

    // korvex-admin over the database named by the connection string.
    int Admin(const std::string& conexao, const std::string& args) {
        setenv("KORVEX_BANCO", conexao.c_str(), 1);
        return ExecutarAdmin(ambiente.Raiz(), args, saida);
    }
    std::string NovoBanco() { return bancos.emplace_back(servidor.CriarBanco()); }

    ServidorPostgres& servidor = ServidorPostgres::DaExecucao();
    AmbienteTeste ambiente{{false, false}};
    std::vector<std::string> bancos;
    std::string saida;
};

TEST_F(FuncionarioServidorTeste, SoLerEGravarLinhasBastaParaOTrabalhoDoPrograma) {
    const std::string banco = NovoBanco();
    ASSERT_EQ(Admin(servidor.Conexao(banco), "demo"), 0) << saida; // by the owner
    const std::string ana = servidor.CriarFuncionario(banco, "ana");

    EXPECT_EQ(Admin(ana, "sql \"UPDATE KX_EMPRESA SET emp_razao = emp_razao WHERE emp_inscvlt = '200123456'\""), 0)
        << saida;
    EXPECT_EQ(saida, "1 linha(s) afetada(s)\n");
    const fs::path pasta = ambiente.Raiz() / "saida";
    fs::create_directories(pasta);
    EXPECT_EQ(Admin(ana, "gerar-le 200123456 --pasta '" + pasta.string() + "'"), 0) << saida;
    EXPECT_FALSE(fs::is_empty(pasta));
    const fs::path exemplo = ambiente.Raiz() / "exemplos" / "insumos_estrutura_propria.txt";
    EXPECT_EQ(Admin(ana, "importar 200123456 5 '" + exemplo.string() + "'"), 0) << saida;
    EXPECT_EQ(Admin(ana, "sql \"SELECT count(*) AS n FROM KX_EXPINSUMO WHERE exp_codprod = 5\""), 0) << saida;
    EXPECT_NE(saida, "n\n0\n");

    EXPECT_EQ(Admin(ana, "criar"), 1) << saida;
    EXPECT_THAT(saida, HasSubstr("já contém tabelas"));
}

TEST_F(FuncionarioServidorTeste, CriarNumBancoVazioFicaComODono) {
    const std::string banco = NovoBanco();
    const std::string bia = servidor.CriarFuncionario(banco, "bia");
    EXPECT_EQ(Admin(bia, "criar"), 1) << saida;
    EXPECT_THAT(saida, HasSubstr("As tabelas da listagem são criadas pelo dono do banco de dados no servidor "
                                 "(korvex-admin criar): O usuário do servidor não tem permissão para esta operação "
                                 "no banco de dados. ["));
    // Nothing was left half-made: the owner creates the schema afterwards.
    EXPECT_EQ(Admin(servidor.Conexao(banco), "criar"), 0) << saida;
}

} // namespace
