#include "apoio/AmbienteTeste.h"
#include "apoio/ListagemEnvio.h"
#include "comum/Numeros.h"
#include "dados/BancoDados.h"
#include "dados/FonteListagem.h"
#include "dados/SQLListas.h"
#include "envio/LexItemListagem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>

namespace {

// Keeps the coefficients of the inputs it receives.
class Coeficientes : public IEscritorListagem {
public:
    void Iniciar(const CabecalhoListagem&) override {}
    void GravarProduto(const ProdutoListagem&) override {}
    void GravarInsumo(const InsumoListagem& insumo) override { valores.push_back(insumo.exp_coeftec); }
    void Terminar() override {}
    void Descartar() noexcept override {}
    std::vector<double> valores;
};

// The listing source reads the coefficient as a number, without the detour through its text that
// the input record's text setter took; the file's field and the messages must not tell the two
// apart, even for numbers that 15 digits do not hold.
TEST(EscritorArquivoLE, CoeficienteLidoComoNumeroDaOMesmoCampoQuePeloTexto) {
    AmbienteTeste ambiente;
    TConexao conexao;
    ambiente.Conectar(conexao);
    CriarListagemEnvio(conexao);
    conexao.Executar("DELETE FROM KX_EXPINSUMO");
    const double casos[] = {0.1 + 0.2,  1.0 / 3.0,        2.675, 0.12345675, 0.00000005, 7e-8, 99999999.99999994,
                            12345.6789, 4.35 * 100 / 100, 1e20,  -1.0 / 3.0, 5e-324};
    for (size_t k = 0; k < std::size(casos); ++k) {
        char literal[40];
        std::snprintf(literal, sizeof literal, "%.17g", casos[k]);
        conexao.Executar("INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, exp_coeftec) VALUES "
                         "('200123456', 2, " +
                         std::to_string(k + 1) + ", " + literal + ")");
    }
    Coeficientes lidos;
    LerListagem(conexao, {kInscricaoEnvio, std::vector<int32_t>{2}, {}}, lidos);
    ASSERT_EQ(lidos.valores.size(), std::size(casos));

    TConsulta consulta(&conexao);
    consulta.Abrir(SQLInsumosEnvio(kInscricaoEnvio, "2"));
    for (const double valor : lidos.valores) {
        const std::string texto = consulta.Texto("exp_coeftec");
        TclsLExInsumo registro;
        registro.Set_exp_coeftec(texto);
        EXPECT_EQ(CampoCoeficienteLE(valor), CampoCoeficienteLE(registro.exp_coeftec())) << texto;
        EXPECT_EQ(FormatoGeral(valor), registro.CoefTecTexto()) << texto;
        consulta.Proximo();
    }
}

} // namespace
