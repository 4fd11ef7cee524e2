#include "dados/FonteListagem.h"

#include "comum/Erros.h"
#include "comum/Numeros.h"
#include "comum/RotinasUteis.h"
#include "dados/BancoDados.h"
#include "dados/SQLListas.h"
#include "dados/clsLExInsumo.h"

#include <cmath>
#include <limits>
#include <set>

namespace {

// One picture of the database for the whole reading: a read transaction on the connection, ended
// when the reading ends. Nothing is written through it, so ending it changes nothing.
class LeituraUnica {
public:
    explicit LeituraUnica(TConexao& conexao) : conexao_(conexao) {
        if (!conexao_.EmTransacao()) {
            conexao_.IniciarLeitura();
            propria_ = true;
        }
    }
    ~LeituraUnica() {
        if (propria_ && conexao_.EmTransacao()) {
            try {
                conexao_.DesfazerTransacao();
            } catch (...) {
                // The connection may already have ended the transaction on its own.
            }
        }
    }
    LeituraUnica(const LeituraUnica&) = delete;
    LeituraUnica& operator=(const LeituraUnica&) = delete;

private:
    TConexao& conexao_;
    bool propria_ = false;
};

// A cell read as text, into a field that keeps its room from one row to the next.
void LerTexto(const ValorBanco& valor, std::string& campo) {
    if (const auto* texto = std::get_if<std::string>(&valor)) {
        campo.assign(*texto);
    } else {
        campo = ValorComoTexto(valor);
    }
}

// A code as the records' text setters read it: an integer cell as it stands, anything else
// through its text (which a null, a fraction or a word fails with the setter's message).
int32_t LerCodigo(const ValorBanco& valor) {
    if (const auto* inteiro = std::get_if<int64_t>(&valor);
        inteiro && *inteiro >= std::numeric_limits<int32_t>::min() && *inteiro <= std::numeric_limits<int32_t>::max()) {
        return static_cast<int32_t>(*inteiro);
    }
    return TextoParaInteiro(ValorComoTexto(valor));
}

// The coefficient as the input record's text setter reads the cell's text, without the detour
// for a number: the general format keeps 15 digits, which give the number back as closely as
// the file's seven decimals and the messages can tell.
double LerCoeficiente(const ValorBanco& valor) {
    if (const auto* numero = std::get_if<double>(&valor); numero && std::isfinite(*numero)) {
        return *numero;
    }
    if (const auto* inteiro = std::get_if<int64_t>(&valor)) {
        return static_cast<double>(*inteiro);
    }
    return TextoParaNumero(LimpaMilhar(ValorComoTexto(valor)));
}

void LerProduto(const TConsulta& p, ProdutoListagem& produto) {
    LerTexto(p.Valor("emp_inscvlt"), produto.emp_inscvlt);
    produto.exp_codprod = LerCodigo(p.Valor("exp_codprod"));
    LerTexto(p.Valor("codunid"), produto.codunid);
    LerTexto(p.Valor("exp_ncmprod"), produto.exp_ncmprod);
    LerTexto(p.Valor("exp_codprodvlt"), produto.exp_codprodvlt);
    LerTexto(p.Valor("exp_tipoprodvlt"), produto.exp_tipoprodvlt);
    produto.exp_modprod = Aparar(p.Texto("exp_modprod"));
    LerTexto(p.Valor("cus_codigo"), produto.cus_codigo);
    LerTexto(p.Valor("mod_codemp"), produto.mod_codemp);
}

// One product of the reading: its row, then each of its inputs. `produto` and `insumo` are
// reused from one product to the next.
void LerProdutoEInsumos(TConsulta& consulta, const std::string& inscricao, int32_t codigo, ProdutoListagem& produto,
                        InsumoListagem& insumo, IEscritorListagem& escritor) {
    const std::string codigoTexto = std::to_string(codigo);
    const TConsulta& p = consulta.Abrir(SQLProdutoEnvio(inscricao, codigoTexto));
    if (p.Vazia()) {
        throw ErroGeral("O produto " + codigoTexto + " não está mais na listagem da empresa " + inscricao +
                        ": foi excluído depois que a lista de produtos foi carregada. Localize os produtos "
                        "novamente e repita o envio.");
    }
    LerProduto(p, produto);
    escritor.GravarProduto(produto);

    TConsulta& i = consulta.Abrir(SQLInsumosEnvio(inscricao, codigoTexto));
    const ColunasInsumo colunas(i);
    insumo.exp_codprodvlt = produto.exp_codprodvlt;
    for (; !i.Fim(); i.Proximo()) {
        try {
            colunas.Ler(i, insumo);
        } catch (const ErroConversao& e) {
            throw ErroGeral("Não foi possível ler o insumo " + i.Texto("exp_codins") + " do produto " + codigoTexto +
                            " da listagem: " + e.what());
        }
        escritor.GravarInsumo(insumo);
    }
    consulta.Fechar();
}

} // namespace

void LerListagem(TConexao& conexao, const PedidoListagem& pedido, IEscritorListagem& escritor) {
    try {
        TConsulta consulta(&conexao);
        const LeituraUnica leitura(conexao);
        std::vector<int32_t> todos;
        if (!pedido.produtos) {
            todos = ProdutosDaListagem(consulta, pedido.inscricao);
        }
        const std::vector<int32_t>& produtos = pedido.produtos ? *pedido.produtos : todos;
        escritor.Iniciar({pedido.inscricao, static_cast<int>(produtos.size())});
        ProdutoListagem produto;
        InsumoListagem insumo;
        for (const int32_t codigo : produtos) {
            LerProdutoEInsumos(consulta, pedido.inscricao, codigo, produto, insumo, escritor);
            if (pedido.produtoConcluido) {
                pedido.produtoConcluido();
            }
        }
        escritor.Terminar();
    } catch (...) {
        escritor.Descartar();
        throw;
    }
}

std::vector<int32_t> ProdutosDaListagem(TConsulta& consulta, const std::string& inscricao) {
    std::vector<int32_t> produtos;
    std::set<int32_t> vistos;
    // A product whose agency code prefixes several zone products has a row for each.
    for (consulta.Abrir(SQLProdutosEmpresa(inscricao)); !consulta.Fim(); consulta.Proximo()) {
        const int32_t codigo = LerCodigo(consulta.Valor("exp_codprod"));
        if (vistos.insert(codigo).second) {
            produtos.push_back(codigo);
        }
    }
    consulta.Fechar();
    return produtos;
}

ColunasInsumo::ColunasInsumo(const TConsulta& consulta)
    : emp_inscvlt_(consulta.IndiceCampo("emp_inscvlt")), exp_codprod_(consulta.IndiceCampo("exp_codprod")),
      exp_codins_(consulta.IndiceCampo("exp_codins")), codunid_(consulta.IndiceCampo("codunid")),
      exp_tipoins_(consulta.IndiceCampo("exp_tipoins")), exp_ncmins_(consulta.IndiceCampo("exp_ncmins")),
      exp_detinsvlt_(consulta.IndiceCampo("exp_detinsvlt")), exp_descins_(consulta.IndiceCampo("exp_descins")),
      exp_espetec_(consulta.IndiceCampo("exp_espetec")), exp_coeftec_(consulta.IndiceCampo("exp_coeftec")),
      exp_status_(consulta.IndiceCampo("exp_status")), ins_codemp_(consulta.IndiceCampo("ins_codemp")) {}

void ColunasInsumo::Ler(const TConsulta& consulta, InsumoListagem& insumo, std::optional<double> semCoeficiente) const {
    const auto texto = [&consulta](int coluna, std::string& campo) {
        if (coluna >= 0) {
            LerTexto(consulta.Valor(coluna), campo);
        }
    };
    texto(emp_inscvlt_, insumo.emp_inscvlt);
    if (exp_codprod_ >= 0) {
        insumo.exp_codprod = LerCodigo(consulta.Valor(exp_codprod_));
    }
    if (exp_codins_ >= 0) {
        insumo.exp_codins = LerCodigo(consulta.Valor(exp_codins_));
    }
    texto(codunid_, insumo.codunid);
    texto(exp_tipoins_, insumo.exp_tipoins);
    texto(exp_ncmins_, insumo.exp_ncmins);
    texto(exp_detinsvlt_, insumo.exp_detinsvlt);
    if (exp_coeftec_ >= 0) {
        try {
            insumo.exp_coeftec = LerCoeficiente(consulta.Valor(exp_coeftec_));
        } catch (const ErroConversao&) {
            if (!semCoeficiente) {
                throw;
            }
            insumo.exp_coeftec = *semCoeficiente;
        }
    }
    texto(ins_codemp_, insumo.ins_codemp);
    texto(exp_status_, insumo.exp_status);
    if (exp_descins_ >= 0) {
        insumo.exp_descins = Aparar(consulta.Texto(exp_descins_));
    }
    if (exp_espetec_ >= 0) {
        insumo.exp_espetec = Aparar(consulta.Texto(exp_espetec_));
    }
}

void CopiarParaRegistro(const InsumoListagem& insumo, TclsLExInsumo& registro) {
    registro.Set_emp_inscvlt(insumo.emp_inscvlt);
    registro.Set_exp_codprod(std::to_string(insumo.exp_codprod));
    registro.Set_exp_codins(insumo.exp_codins);
    registro.Set_codunid(insumo.codunid);
    registro.Set_exp_tipoins(insumo.exp_tipoins);
    registro.Set_exp_ncmins(insumo.exp_ncmins);
    registro.Set_exp_detinsvlt(insumo.exp_detinsvlt);
    registro.Set_exp_descins(insumo.exp_descins);
    registro.Set_exp_espetec(insumo.exp_espetec);
    registro.Set_exp_coeftec(insumo.exp_coeftec);
    registro.Set_exp_status(insumo.exp_status);
    registro.Set_ins_codemp(insumo.ins_codemp);
}
