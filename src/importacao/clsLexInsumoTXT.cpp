/*
 * Turns one input, read either from a fixed-width line or from a spreadsheet row's fields, into
 * the input record, then checks it and inserts it. Both readers start with Completar, which sets
 * the company, the product and the product's next input code, and clears the per-field reasons.
 * LerCampos then replaces those reasons with the row's. Validar first runs the own-structure
 * rules, then checks each free text against the export file's character set and width. Each
 * refusal goes through Falhar, which stores the column and the message. Gravar inserts the record
 * as it stands.
 */
#include "importacao/clsLexInsumoTXT.h"

#include "comum/Cp1252.h"
#include "comum/Erros.h"
#include "comum/Numeros.h"
#include "comum/RotinasUteis.h"
#include "comum/Utf8.h"
#include "dados/InsAccessUsoGeral.h"
#include "dados/SelAccessUsoGeral.h"
#include "regras/RegrasInsumo.h"

namespace {

// Field `largura` bytes from position `posicao` (counted from 1), cut by the line's end.
std::string_view Campo(std::string_view linha, size_t posicao, size_t largura) {
    // Positions count from 1. A field starting past the line's end is empty, and one crossing it
    // is cut: on a 300-byte line, the field at 285 with width 30 gives 16 bytes, and the field at
    // 315 gives none.
    return posicao - 1 < linha.size() ? linha.substr(posicao - 1, largura) : std::string_view{};
}

// A field's text, trimmed, in the program's own text.
std::string Texto(std::string_view linha, size_t posicao, size_t largura) {
    // The bytes are converted from Windows-1252 before trimming, so the record holds the program's
    // own text.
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
        // The 15 digits are split 7 and 8, so "000001250000000" reads as 12,5. A conversion error
        // yields 0, as any other unreadable field does.
        return TextoParaNumero(InserirVirgula(campo, 7, 8));
    } catch (const ErroConversao&) {
        return 0.0;
    }
}

} // namespace

void TclsInfoInsumoTXT::Completar(const std::string& inscricao, const std::string& codProdVlt,
                                  const std::string& codProd) {
    Set_emp_inscvlt(inscricao);
    Fexp_codprodvlt = codProdVlt;
    Set_exp_codprod(codProd);
    // The next code is looked up with exp_codprod(), so the product must be set first. Each call
    // queries the database.
    Set_exp_codins(ProximoCodigoInsumo(inscricao, exp_codprod()));
    // Clearing the reasons keeps one row's reasons from carrying over to the next input.
    FMotivos.clear();
}

void TclsInfoInsumoTXT::LerLinha(std::string_view linha, const std::string& inscricao, const std::string& codProdVlt,
                                 const std::string& codProd) {
    linha = linha.substr(0, kTamanhoLinhaEstruturaPropria);
    Completar(inscricao, codProdVlt, codProd);
    Set_exp_tipoins(Texto(linha, 1, 1));
    Set_exp_ncmins(Texto(linha, 2, 8));
    Set_exp_detinsvlt(Texto(linha, 10, 4));
    // The description lookup uses the NCM and the detail, so both must be set before this test.
    if (exp_tipoins() == "P") {
        Set_exp_descins(DescricaoDetalheNCM(exp_ncmins(), exp_detinsvlt()));
    } else {
        Set_exp_descins(Texto(linha, 14, 254));
    }
    // The coefficient is not trimmed, so a field holding blanks is not an integer and reads as 0.
    Fexp_coeftec = Coeficiente(Campo(linha, 268, 15));
    Set_codunid(Texto(linha, 283, 2));
    Set_ins_codemp(Texto(linha, 285, 30));
    // The specification runs from 315 to the cut at 4037, which is at most 3723 bytes.
    Set_exp_espetec(Texto(linha, 315, kTamanhoLinhaEstruturaPropria - 314));
}

void TclsInfoInsumoTXT::LerCampos(const TCamposInsumo& campos, const std::string& inscricao,
                                  const std::string& codProdVlt, const std::string& codProd) {
    Completar(inscricao, codProdVlt, codProd);
    FMotivos = campos.motivos;
    Set_exp_tipoins(Aparar(campos.tipo));
    Set_exp_ncmins(Aparar(campos.ncm));
    Set_exp_detinsvlt(Aparar(campos.detalhe));
    if (exp_tipoins() == "P") {
        Set_exp_descins(DescricaoDetalheNCM(exp_ncmins(), exp_detinsvlt()));
    } else {
        Set_exp_descins(Aparar(campos.descricao));
    }
    Fexp_coeftec = campos.coeficiente;
    Set_codunid(Aparar(campos.unidade));
    Set_ins_codemp(Aparar(campos.partNumber));
    Set_exp_espetec(Aparar(campos.especificacao));
}

// When the field's cell had a reason, it is appended: "message (reason)". Returning false lets the
// checks write return Falhar(...).
bool TclsInfoInsumoTXT::Falhar(std::optional<TColunaInsumo> coluna, std::string mensagem) {
    FColunaErro = coluna;
    FMensagemErro = std::move(mensagem);
    if (coluna) {
        if (const auto motivo = FMotivos.find(*coluna); motivo != FMotivos.end()) {
            FMensagemErro += " (" + motivo->second + ")";
        }
    }
    return false;
}

bool TclsInfoInsumoTXT::Validar() {
    TConsultasInsumo doBanco;
    return Validar(doBanco);
}

bool TclsInfoInsumoTXT::Validar(TConsultasInsumo& consultas) {
    // Resetting here means a pass leaves an empty message and no column.
    FMensagemErro.clear();
    FColunaErro.reset();
    TRegrasInsumo::DescartarDetalhe(*this);
    // Only the rules' first failure is reported. ColunaDoCampo gives the sheet column of the field
    // it names.
    if (const auto falha = TRegrasInsumo(consultas).ConferirComoEstruturaPropria(*this, exp_codprodvlt())) {
        return Falhar(ColunaDoCampo(falha->campo), falha->mensagem);
    }
    // The free texts go into the export file as they are: each must fit its field there.
    const std::pair<TColunaInsumo, const std::string*> textos[] = {{TColunaInsumo::Descricao, &Fexp_descins},
                                                                   {TColunaInsumo::PartNumber, &Fins_codemp},
                                                                   {TColunaInsumo::Especificacao, &Fexp_espetec}};
    for (const auto& [coluna, texto] : textos) {
        const TDefinicaoColunaInsumo& definicao = DefinicaoColuna(coluna);
        const std::string inicio = std::string(definicao.erro) + " " + definicao.nome +
                                   " referente ao Insumo do Tipo [" + DescricaoTipo() + "] e NCM [" + exp_ncmins() +
                                   "] ";
        // LerUtf8 moves i past one character, so the message quotes the character's whole UTF-8
        // sequence. Within a text this is checked before the width, and the texts are checked in
        // the order listed.
        for (size_t i = 0; i < texto->size();) {
            const size_t antes = i;
            if (CodigoCp1252(LerUtf8(*texto, i)) < 0) {
                return Falhar(coluna, inicio + "tem o caractere [" + texto->substr(antes, i - antes) +
                                          "], que o arquivo da listagem não aceita.");
            }
        }
        // The width counts characters, not bytes: "Ação" takes 6 bytes but counts 4.
        const size_t tamanho = TamanhoUtf8(*texto);
        if (tamanho > definicao.largura) {
            return Falhar(coluna, inicio + "tem " + std::to_string(tamanho) +
                                      " caracteres; o arquivo da listagem aceita até " +
                                      std::to_string(definicao.largura) + ".");
        }
    }
    return true;
}

void TclsInfoInsumoTXT::Gravar() {
    // Nothing here checks that Validar passed, so the caller runs it first.
    InsereInsumo(emp_inscvlt(), exp_codprod(), exp_codins(), codunid(), exp_tipoins(), exp_ncmins(), exp_detinsvlt(),
                 exp_descins(), exp_espetec(), ins_codemp(), exp_coeftec());
}
