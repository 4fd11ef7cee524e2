#include "importacao/clsLexInsumoTXT.h"

#include "comum/Cp1252.h"
#include "comum/Erros.h"
#include "comum/Numeros.h"
#include "comum/RotinasUteis.h"
#include "dados/InsAccessUsoGeral.h"
#include "dados/SelAccessUsoGeral.h"
#include "regras/RegrasInsumo.h"

namespace {

// Field `largura` bytes from position `posicao` (counted from 1), cut by the line's end.
std::string_view Campo(std::string_view linha, size_t posicao, size_t largura) {
    return posicao - 1 < linha.size() ? linha.substr(posicao - 1, largura) : std::string_view{};
}

// A field's text, trimmed, in the program's own text.
std::string Texto(std::string_view linha, size_t posicao, size_t largura) {
    return Aparar(Cp1252ParaUtf8(Campo(linha, posicao, largura)));
}

// The coefficient field is a fixed-point number, 7 integer and 8 decimal digits, with
// an optional sign in front. Whatever is not such a number reads as 0 (which Validar
// refuses): a blank, a letter, a decimal mark, an empty field or a lone sign.
double Coeficiente(std::string_view campo) {
    if (!EhInteiro(campo)) {
        return 0.0;
    }
    try {
        return TextoParaNumero(InserirVirgula(campo, 7, 8));
    } catch (const ErroConversao&) {
        return 0.0;
    }
}

} // namespace

void TclsInfoInsumoTXT::LerLinha(std::string_view linha, const std::string& inscricao, const std::string& codProdVlt,
                                 const std::string& codProd) {
    linha = linha.substr(0, kTamanhoLinhaEstruturaPropria);
    Set_emp_inscvlt(inscricao);
    Fexp_codprodvlt = codProdVlt;
    Set_exp_codprod(codProd);
    Set_exp_codins(ProximoCodigoInsumo(inscricao, exp_codprod()));

    Set_exp_tipoins(Texto(linha, 1, 1));
    Set_exp_ncmins(Texto(linha, 2, 8));
    Set_exp_detinsvlt(Texto(linha, 10, 4));
    if (exp_tipoins() == "P") {
        Set_exp_descins(DescricaoDetalheNCM(exp_ncmins(), exp_detinsvlt()));
    } else {
        Set_exp_descins(Texto(linha, 14, 254));
    }
    Fexp_coeftec = Coeficiente(Campo(linha, 268, 15));
    Set_codunid(Texto(linha, 283, 2));
    Set_ins_codemp(Texto(linha, 285, 30));
    Set_exp_espetec(Texto(linha, 315, kTamanhoLinhaEstruturaPropria - 314));
}

bool TclsInfoInsumoTXT::Validar() {
    FMensagemErro.clear();
    TRegrasInsumo::DescartarDetalhe(*this);
    if (const auto falha = TRegrasInsumo().ConferirComoEstruturaPropria(*this, exp_codprodvlt())) {
        FMensagemErro = falha->mensagem;
        return false;
    }
    return true;
}

void TclsInfoInsumoTXT::Gravar() {
    InsereInsumo(emp_inscvlt(), exp_codprod(), exp_codins(), codunid(), exp_tipoins(), exp_ncmins(), exp_detinsvlt(),
                 exp_descins(), exp_espetec(), ins_codemp(), exp_coeftec());
}
