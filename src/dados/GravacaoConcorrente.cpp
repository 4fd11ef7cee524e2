/*
 * Describes each kind of record by its table, key columns and wording, and uses that to hold rows
 * and to word refusals. TravarRegistro turns the key texts into typed parameters and asks the
 * engine to hold the row. TravarPai refuses when the parent is gone. ConferirAlteracao, called
 * after an UPDATE that changed nothing, holds the row again to tell a change from a deletion.
 */
#include "dados/GravacaoConcorrente.h"

#include "comum/Erros.h"
#include "dados/BancoDados.h"
#include "dados/PecasSQL.h"
#include "dados/clsTabACCESS.h"

namespace {

struct TDescricaoRegistro {
    std::string tabela;
    std::vector<std::string> colunas;
    // Key columns before this index are bound as text and the rest as 64-bit integers; each
    // description sets it to 1, so only emp_inscvlt or codunid is text.
    size_t textos;         // the first columns are texts, the others whole-number codes
    const char* este;      // "este produto"
    const char* pronome;   // "o"
    const char* comArtigo; // "o produto"
};

// The descriptions are function statics, built on first call; any value that is not one of the
// three named cases falls through to the input description.
const TDescricaoRegistro& Descricao(TRegistroConcorrente registro) {
    using T = clsTabACCESS;
    static const TDescricaoRegistro empresa{T::TabEmpresa(), {"emp_inscvlt"}, 1, "esta empresa", "a", "a empresa"};
    static const TDescricaoRegistro unidade{T::TabUnidades(), {"codunid"}, 1, "esta unidade", "a", "a unidade"};
    static const TDescricaoRegistro produto{T::TabExpProduto(), {"emp_inscvlt", "exp_codprod"}, 1, "este produto", "o",
                                            "o produto"};
    static const TDescricaoRegistro insumo{
        T::TabExpInsumo(), {"emp_inscvlt", "exp_codprod", "exp_codins"}, 1, "este insumo", "o", "o insumo"};
    switch (registro) {
    case TRegistroConcorrente::Empresa:
        return empresa;
    case TRegistroConcorrente::Unidade:
        return unidade;
    case TRegistroConcorrente::Produto:
        return produto;
    case TRegistroConcorrente::Insumo:
        break;
    }
    return insumo;
}

} // namespace

bool TravarRegistro(TRegistroConcorrente registro, const std::vector<std::string>& chave, TConexao& conexao) {
    const TDescricaoRegistro& d = Descricao(registro);
    std::vector<ParametroSQL> valores;
    // Stops at the shorter of key and columns, so extra key items are ignored. For Produto,
    // {"12345678", "45"} binds the text "12345678" and the integer 45; std::stoll throws when the
    // code text has no leading digits.
    for (size_t i = 0; i < chave.size() && i < d.colunas.size(); ++i) {
        if (i < d.textos) {
            valores.emplace_back(chave[i]);
        } else {
            valores.emplace_back(static_cast<int64_t>(std::stoll(CodigoSemAspas(chave[i]))));
        }
    }
    // A key shorter than the column list leaves fewer values and is refused here, before the
    // engine is asked.
    if (valores.size() != d.colunas.size()) {
        throw ErroBanco("A chave de " + std::string(d.comArtigo) + " está incompleta.");
    }
    return conexao.Motor().TravarLinha(d.tabela, d.colunas, valores);
}

void TravarPai(TRegistroConcorrente pai, const std::vector<std::string>& chave, TConexao& conexao) {
    if (!TravarRegistro(pai, chave, conexao)) {
        throw ErroConcorrencia("Outro usuário excluiu " + std::string(Descricao(pai).comArtigo) +
                               " desta operação. Nada foi gravado; atualize a listagem para vê-la como está agora.");
    }
}

void ConferirAlteracao(int linhas, TRegistroConcorrente registro, const std::vector<std::string>& chave,
                       TConexao& conexao) {
    // A positive count means the compared UPDATE found the row unchanged.
    if (linhas > 0) {
        return;
    }
    const TDescricaoRegistro& d = Descricao(registro);
    const std::string manter = " Nada foi gravado: o que você digitou continua na janela.";
    // The row still existing means its values differ from those read, so it was changed; otherwise
    // it was deleted.
    if (TravarRegistro(registro, chave, conexao)) {
        throw ErroConcorrencia(
            "Outro usuário alterou " + std::string(d.este) + " depois que esta janela " + d.pronome + " leu." + manter +
            " Para ver os valores gravados pelo outro usuário, feche esta janela e abra " + d.comArtigo + " de novo.");
    }
    throw ErroConcorrencia("Outro usuário excluiu " + std::string(d.este) + " depois que esta janela " + d.pronome +
                           " leu." + manter);
}
