// Several clerks on one listing at once: saves over rows that another connection changed or
// deleted are refused with nothing written, new codes taken by separate processes at the same time
// never repeat, and a clerk killed in the middle of a save leaves nothing half-written.

#include "apoio/AmbienteTeste.h"
#include "apoio/RegistrosTeste.h"
#include "comum/Erros.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/GravacaoConcorrente.h"
#include "dados/ManutencaoBanco.h"
#include "dados/UpdAccessUsoGeral.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>

namespace {

using ::testing::HasSubstr;

// Two connections to the same database: conexao acts as this window, and outra as another clerk
// changing rows underneath it.
class GravacaoConcorrenteTeste : public ::testing::Test {
protected:
    void SetUp() override {
        ambiente.Conectar(conexao);
        ambiente.Conectar(outra);
        Preparar();
    }

    // The company, its unit, product 1 and the product's input 1, as each test starts.
    void Preparar() {
        // Children are deleted before parents. The model is stored as 'MODELO X  ' and cus_codigo
        // as NULL, unlike kProdutoLido's "MODELO X" and "", to check that trailing blanks and
        // null-as-blank still count as equal.
        conexao.ExecutarNativo(R"(
            DELETE FROM KX_EXPINSUMO; DELETE FROM KX_EXPPRODUTO; DELETE FROM KXUNIDADES; DELETE FROM KX_EMPRESA;
            INSERT INTO KX_EMPRESA VALUES ('200000001', 'ACME LTDA');
            INSERT INTO KXUNIDADES VALUES ('1', 'UNIDADE');
            INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt,
                                       exp_tipoprodvlt, exp_modprod, cus_codigo)
                VALUES ('200000001', 1, '1', '85271300', '1234', '001', 'MODELO X  ', NULL);
            INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, exp_ncmins,
                                      exp_detinsvlt, exp_descins, exp_espetec, exp_coeftec)
                VALUES ('200000001', 1, 1, '1', 'N', '39269090', NULL, 'PARAFUSO', NULL, 0.1);
        )");
    }

    // Returns the first column of the first row, or an empty string when the query returns
    // nothing.
    std::string Valor(const std::string& sql) {
        TConsulta q(&conexao);
        q.Abrir(sql);
        return q.Vazia() ? std::string() : q.Texto(0);
    }

    AmbienteTeste ambiente;
    TConexao conexao, outra;
};

const TClsLExProduto kProdutoLido = ProdutoTeste("200000001", "1", "1", "85271300", "1234", "001", "MODELO X", "", "");
// The coefficient 0.1 as the list read it back from the database's double.
const TclsLExInsumo kInsumoLido = InsumoTeste("200000001", "1", "1", "1", "N", "39269090", "", "PARAFUSO", "", "", 0.1);

// One case pairs a window's save with another clerk's change and delete of the same row, and a
// COUNT query that returns 1 only if the save went through.
struct Caso {
    const char* nome;
    std::function<void(TConexao&)> salvar; // this window's save, from the values it read
    const char* alteracao;                 // another clerk's change of the same row
    const char* exclusao;                  // another clerk's delete of it
    const char* conferir;                  // what this window's save would have written
};

// Each save changes exactly one field from what was read, so its conferir query can tell a written
// row from an untouched one.
std::vector<Caso> Casos() {
    TClsLExProduto produto = kProdutoLido;
    produto.Set_exp_modprod("MODELO NOVO");
    TclsLExInsumo insumo = kInsumoLido;
    insumo.Set_exp_descins("PARAFUSO NOVO");
    return {
        {"empresa", [](TConexao& c) { AlteraEmpresa("200000001", "ACME LTDA", "ACME NOVA", &c); },
         "UPDATE KX_EMPRESA SET emp_razao = 'ACME S/A'", "DELETE FROM KX_EMPRESA",
         "SELECT COUNT(*) FROM KX_EMPRESA WHERE emp_razao = 'ACME NOVA'"},
        {"unidade", [](TConexao& c) { AlteraUnidade("1", "UNIDADE", "PEÇA", &c); },
         "UPDATE KXUNIDADES SET descunid = 'UNIDADES'", "DELETE FROM KXUNIDADES",
         "SELECT COUNT(*) FROM KXUNIDADES WHERE descunid = 'PEÇA'"},
        {"produto", [produto](TConexao& c) { AlteraProduto(kProdutoLido, produto, &c); },
         "UPDATE KX_EXPPRODUTO SET cus_codigo = 'CC'", "DELETE FROM KX_EXPPRODUTO",
         "SELECT COUNT(*) FROM KX_EXPPRODUTO WHERE exp_modprod = 'MODELO NOVO'"},
        {"insumo", [insumo](TConexao& c) { AlteraInsumo(kInsumoLido, insumo, &c); },
         "UPDATE KX_EXPINSUMO SET exp_coeftec = 0.2", "DELETE FROM KX_EXPINSUMO",
         "SELECT COUNT(*) FROM KX_EXPINSUMO WHERE exp_descins = 'PARAFUSO NOVO'"},
    };
}

// Returns the ErroConcorrencia message, or an empty string when the save is confirmed. Any other
// exception propagates to the test. Leaving the block without Confirmar must end the transaction,
// which the caller checks.
std::string Recusa(const std::function<void(TConexao&)>& salvar, TConexao& conexao) {
    try {
        TTransacao transacao(conexao);
        salvar(conexao);
        transacao.Confirmar();
    } catch (const ErroConcorrencia& e) {
        return e.what();
    }
    return {};
}

TEST_F(GravacaoConcorrenteTeste, SalvarSobreOQueOutroAlterouOuExcluiuEhRecusadoSemGravarNada) {
    for (const Caso& caso : Casos()) {
        SCOPED_TRACE(caso.nome);
        // Each case starts from fresh rows, because the previous case deleted its table.
        Preparar();
        outra.Executar(caso.alteracao);
        EXPECT_THAT(Recusa(caso.salvar, conexao),
                    AllOf(HasSubstr("Outro usuário alterou"), HasSubstr("Nada foi gravado"),
                          HasSubstr("o que você digitou continua na janela"), HasSubstr("de novo")));
        EXPECT_EQ(Valor(caso.conferir), "0");
        EXPECT_FALSE(conexao.EmTransacao());

        // The row was changed and is now deleted too, so the refusal must name the deletion rather
        // than the change.
        outra.Executar(caso.exclusao);
        EXPECT_THAT(Recusa(caso.salvar, conexao), HasSubstr("Outro usuário excluiu"));
        EXPECT_EQ(Valor(caso.conferir), "0");
    }
}

// The values read are those stored, up to trailing blanks, a null read as blank and the last digits
// of a coefficient; a column that the window does not write (the product's status) may change.
TEST_F(GravacaoConcorrenteTeste, ASalvaSobreOQueEstaJanelaLeuPassaTambemRepetida) {
    // Only the status is changed, a column the window never writes. All four saves then run in
    // sequence on the same rows without Preparar.
    outra.Executar("UPDATE KX_EXPPRODUTO SET exp_status = 'S'");
    for (const Caso& caso : Casos()) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(Recusa(caso.salvar, conexao), "");
        EXPECT_EQ(Valor(caso.conferir), "1");
    }
    // The window's second save starts from what its first one wrote.
    TClsLExProduto primeira = kProdutoLido, segunda = kProdutoLido;
    primeira.Set_exp_modprod("MODELO NOVO");
    segunda.Set_exp_modprod("MODELO 'TERCEIRO'");
    // The first save's new values serve as the old ones now, because that is what is stored.
    EXPECT_EQ(Recusa([&](TConexao& c) { AlteraProduto(primeira, segunda, &c); }, conexao), "");
    EXPECT_EQ(Valor("SELECT exp_modprod FROM KX_EXPPRODUTO"), "MODELO 'TERCEIRO'");
    EXPECT_EQ(Valor("SELECT exp_status FROM KX_EXPPRODUTO"), "S");
}

TEST_F(GravacaoConcorrenteTeste, PaiExcluidoPorOutroRecusaONovoRegistro) {
    // The first lock succeeds while the product still exists. After the other clerk deletes the
    // product and the company, the same call must refuse both.
    TravarPai(TRegistroConcorrente::Produto, {"200000001", "1"}, conexao);
    outra.Executar("DELETE FROM KX_EXPPRODUTO");
    outra.Executar("DELETE FROM KX_EMPRESA");
    for (const auto& [pai, chave] : std::vector<std::pair<TRegistroConcorrente, std::vector<std::string>>>{
             {TRegistroConcorrente::Produto, {"200000001", "1"}}, {TRegistroConcorrente::Empresa, {"200000001"}}}) {
        try {
            TravarPai(pai, chave, conexao);
            ADD_FAILURE() << "pai excluído aceito";
        } catch (const ErroConcorrencia& e) {
            EXPECT_THAT(e.what(), AllOf(HasSubstr("Outro usuário excluiu"), HasSubstr("Nada foi gravado")));
        }
    }
}

// ---------------------------------------------------------------------------
// Separate processes.

struct Processo {
    // Read end of the pipe opened by popen; Esperar closes it.
    FILE* saida = nullptr;
    // Reads in 4096-byte blocks until fread returns 0 at end of output.
    std::string Ler() {
        std::string texto;
        char bloco[4096];
        while (size_t n = std::fread(bloco, 1, sizeof bloco, saida)) {
            texto.append(bloco, n);
        }
        return texto;
    }
    // pclose returns the child's wait status, which the tests expect to be 0 on a clean exit.
    int Esperar() { return pclose(saida); }
};

Processo Iniciar(const AmbienteTeste& ambiente, const std::string& argumentos) {
    // The helper's path and the database path are wrapped in single quotes for the shell, while
    // the arguments are passed raw, so text like "2>&1" reaches the shell as a redirection.
    const std::string comando =
        "'" + std::string(KORVEX_ESCREVENTE) + "' '" + ambiente.LocalBanco() + "' " + argumentos;
    return {popen(comando.c_str(), "r")};
}

std::set<int> Codigos(const std::string& saida) {
    std::set<int> codigos;
    std::istringstream linhas(saida);
    // Collects whitespace-separated integers, stopping at the first token that is not a number;
    // duplicates collapse in the set.
    for (int codigo; linhas >> codigo;) {
        codigos.insert(codigo);
    }
    return codigos;
}

TEST_F(GravacaoConcorrenteTeste, DoisProcessosTomamCodigosNovosAoMesmoTempoSemRepetir) {
    std::vector<Processo> processos;
    for (int i = 0; i < 2; ++i) {
        // Even positions take product codes and odd positions take codes for inputs of product 1,
        // two processes of each kind.
        processos.push_back(Iniciar(ambiente, "produtos 200000001 200 2>&1"));
        processos.push_back(Iniciar(ambiente, "insumos 200000001 1 200 2>&1"));
    }
    std::set<int> produtos, insumos;
    for (size_t i = 0; i < processos.size(); ++i) {
        const std::string saida = processos[i].Ler();
        EXPECT_EQ(processos[i].Esperar(), 0) << saida;
        const std::set<int> codigos = Codigos(saida);
        EXPECT_EQ(codigos.size(), 200u) << saida;
        (i % 2 == 0 ? produtos : insumos).insert(codigos.begin(), codigos.end());
    }
    // 400 distinct codes from two runs of 200 each mean no code was handed out twice.
    EXPECT_EQ(produtos.size(), 400u);
    EXPECT_EQ(insumos.size(), 400u);
    // 401 is the 400 new rows plus the seeded one. A maximum of 401 means the product codes ran
    // from 2 to 401 with no gaps.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_EXPPRODUTO"), "401");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_EXPINSUMO"), "401");
    EXPECT_EQ(Valor("SELECT MAX(exp_codprod) FROM KX_EXPPRODUTO"), "401");
}

TEST_F(GravacaoConcorrenteTeste, ProcessoMortoNoMeioDaGravacaoNaoDeixaNadaPelaMetade) {
    Processo morto = Iniciar(ambiente, "parar-no-meio 200000001 1");
    char linha[64] = {};
    // The helper prints "gravando <pid>" before it is killed, so the pid is parsed from that first
    // line.
    ASSERT_TRUE(std::fgets(linha, sizeof linha, morto.saida));
    int pid = 0;
    ASSERT_EQ(std::sscanf(linha, "gravando %d", &pid), 1) << linha;
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    morto.Esperar();

    // The model still has its trailing blanks and only the seeded input exists, so nothing from
    // the interrupted save was kept.
    EXPECT_EQ(Valor("SELECT exp_modprod FROM KX_EXPPRODUTO"), "MODELO X  ");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_EXPINSUMO"), "1");
    EXPECT_TRUE(ProblemasIntegridade(conexao).empty());
    // The other clerks go on, and the next start of a clerk is a normal one.
    Processo seguinte = Iniciar(ambiente, "insumos 200000001 1 3 2>&1");
    const std::string saida = seguinte.Ler();
    EXPECT_EQ(seguinte.Esperar(), 0) << saida;
    // The killed save took no code, so the next three input codes are 2, 3 and 4.
    EXPECT_EQ(Codigos(saida), (std::set<int>{2, 3, 4}));
}

} // namespace
