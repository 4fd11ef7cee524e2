/*
 * Holds the field checks of a listing input and the reference questions they ask. TConsultasInsumo
 * answers each question by forwarding to SelAccessUsoGeral, and TConsultasReferenciaMemorizadas
 * keeps reference answers in two maps, keyed by a question tag and its arguments. TRegrasInsumo
 * keeps a reference to one of these and runs one of two fixed check sequences, returning the first
 * TFalhaInsumo it meets or nothing. Both sequences end with the duplicate query, so the database
 * is asked about the product's inputs only for an input that passed every other check.
 */
#include "regras/RegrasInsumo.h"

#include "comum/Erros.h"
#include "comum/Numeros.h"
#include "comum/RotinasUteis.h"
#include "dados/SelAccessUsoGeral.h"

namespace {

using C = TCampoInsumo;

// Builds the failed-check result that every check returns, so each check ends with a single
// return.
std::optional<TFalhaInsumo> Falha(C campo, std::string mensagem) {
    return TFalhaInsumo{campo, std::move(mensagem)};
}

// The technical specification is required of a standard-list input and of a foreign one.
bool EspecificacaoObrigatoria(TTipoInsumo tipo) {
    return tipo == tiPadrao || tipo == tiEstrangeiro;
}

// Text that Aparar leaves empty counts as empty, so a lookup answer made only of what Aparar
// strips is taken as "not found".
bool Vazio(std::string_view texto) {
    return Aparar(texto).empty();
}

// A function-local static shared by every TRegrasInsumo made with the default constructor; it
// holds no state of its own, so every answer comes from the base statements.
TConsultasInsumo& ConsultasDoBanco() {
    static TConsultasInsumo consultas;
    return consultas;
}

} // namespace

// Each base answer forwards to the SelAccessUsoGeral statement of the same name on every call,
// with nothing remembered.
std::string TConsultasInsumo::DescricaoNCM(const std::string& ncm) {
    return SelAccessUsoGeral::DescricaoNCM(ncm);
}

std::string TConsultasInsumo::DescricaoNCMItem(const std::string& codProdVlt, const std::string& ncm) {
    return SelAccessUsoGeral::DescricaoNCMItem(codProdVlt, ncm);
}

std::string TConsultasInsumo::DescricaoUnidade(const std::string& codunid) {
    return SelAccessUsoGeral::DescricaoUnidade(codunid);
}

namespace {

// The remembered answer to a question, asked of the database the first time.
template <typename Valor, typename Pergunta>
const Valor& Lembrar(std::map<std::tuple<int, std::string, std::string, std::string>, Valor>& respostas,
                     std::tuple<int, std::string, std::string, std::string> chave, Pergunta&& pergunta) {
    // lower_bound gives both the lookup and the insertion hint, so a missed key costs one search
    // and the question is asked only then; a found key never calls `pergunta`.
    auto lugar = respostas.lower_bound(chave);
    if (lugar == respostas.end() || lugar->first != chave) {
        // The stored answer stays in the map for the object's lifetime, so a later call with the
        // same key returns it without asking again.
        lugar = respostas.emplace_hint(lugar, std::move(chave), pergunta());
    }
    return lugar->second;
}

} // namespace

std::string TConsultasReferenciaMemorizadas::DescricaoNCM(const std::string& ncm) {
    // The tag in the first slot of the key keeps different questions with equal arguments apart.
    // The qualified call reaches the database statement instead of this override, which would
    // otherwise call itself.
    return Lembrar(textos_, {0, ncm, {}, {}}, [&] { return TConsultasInsumo::DescricaoNCM(ncm); });
}

std::string TConsultasReferenciaMemorizadas::DescricaoNCMItem(const std::string& codProdVlt, const std::string& ncm) {
    return Lembrar(textos_, {1, codProdVlt, ncm, {}},
                   [&] { return TConsultasInsumo::DescricaoNCMItem(codProdVlt, ncm); });
}

std::string TConsultasReferenciaMemorizadas::DescricaoUnidade(const std::string& codunid) {
    return Lembrar(textos_, {2, codunid, {}, {}}, [&] { return TConsultasInsumo::DescricaoUnidade(codunid); });
}

bool TConsultasReferenciaMemorizadas::ExisteNCM(const std::string& ncm) {
    // Existence answers use their own map, so tag 0 here does not collide with tag 0 of
    // DescricaoNCM in textos_.
    return Lembrar(existencias_, {0, ncm, {}, {}}, [&] { return TConsultasInsumo::ExisteNCM(ncm); });
}

bool TConsultasReferenciaMemorizadas::ExisteNCMItem(const std::string& codProdVlt, const std::string& ncm) {
    return Lembrar(existencias_, {1, codProdVlt, ncm, {}},
                   [&] { return TConsultasInsumo::ExisteNCMItem(codProdVlt, ncm); });
}

bool TConsultasReferenciaMemorizadas::ExisteDetalheItem(const std::string& codProdVlt, const std::string& ncm,
                                                        const std::string& detalhe) {
    return Lembrar(existencias_, {2, codProdVlt, ncm, detalhe},
                   [&] { return TConsultasInsumo::ExisteDetalheItem(codProdVlt, ncm, detalhe); });
}

bool TConsultasReferenciaMemorizadas::ExisteUnidade(const std::string& codunid) {
    return Lembrar(existencias_, {3, codunid, {}, {}}, [&] { return TConsultasInsumo::ExisteUnidade(codunid); });
}

bool TConsultasInsumo::ExisteNCM(const std::string& ncm) {
    return SelAccessUsoGeral::ExisteNCM(ncm);
}

bool TConsultasInsumo::ExisteNCMItem(const std::string& codProdVlt, const std::string& ncm) {
    return SelAccessUsoGeral::ExisteNCMItem(codProdVlt, ncm);
}

bool TConsultasInsumo::ExisteDetalheItem(const std::string& codProdVlt, const std::string& ncm,
                                         const std::string& detalhe) {
    return SelAccessUsoGeral::ExisteDetalheItem(codProdVlt, ncm, detalhe);
}

bool TConsultasInsumo::ExisteUnidade(const std::string& codunid) {
    return SelAccessUsoGeral::ExisteUnidade(codunid);
}

bool TConsultasInsumo::ExisteInsumoLE(const std::string& inscricao, const std::string& codProd,
                                      const std::string& tipoIns, const std::string& ncm, const std::string& detalhe,
                                      const std::string& especificacao) {
    return SelAccessUsoGeral::ExisteInsumoLE(inscricao, codProd, tipoIns, ncm, detalhe, especificacao);
}

bool TConsultasInsumo::ExisteInsumoDescricao(const std::string& inscricao, const std::string& codProd,
                                             const std::string& tipoIns, const std::string& ncm,
                                             const std::string& descricao, const std::string& especificacao) {
    return SelAccessUsoGeral::ExisteInsumoDescricao(inscricao, codProd, tipoIns, ncm, descricao, especificacao);
}

// The header's rules are applied in order: the decimal test first, then conversion and the sign.
std::optional<double> CoeficienteDigitado(std::string_view texto) {
    if (!EhDecimal(texto)) {
        return std::nullopt;
    }
    try {
        const double numero = TextoParaNumero(LimpaMilhar(texto));
        // The export file holds the coefficient as an unsigned number of ten-millionths.
        return numero < 0.0 ? std::nullopt : std::optional<double>(numero);
    } catch (const ErroConversao&) {
        // A lone comma passes the decimal test but is no number.
        return std::nullopt;
    }
}

// The rules object keeps a reference, so consultas passed to the other constructor must outlive
// it.
TRegrasInsumo::TRegrasInsumo() : consultas_(ConsultasDoBanco()) {}

TRegrasInsumo::TRegrasInsumo(TConsultasInsumo& consultas) : consultas_(consultas) {}

// Only tiPadrao and tiIndefinido keep the detail. An undefined type is left as it is, so the later
// type check can still refuse it.
void TRegrasInsumo::DescartarDetalhe(TclsLExInsumo& insumo) {
    const TTipoInsumo tipo = insumo.TipoInsumo();
    if (tipo != tiPadrao && tipo != tiIndefinido) {
        insumo.Set_exp_detinsvlt("");
    }
}

// A standard-list input is told from the others by its item detail, any other by its
// description; both by type, NCM code and technical specification.
bool TRegrasInsumo::JaCadastrado(const TclsLExInsumo& i) const {
    if (i.TipoInsumo() == tiPadrao) {
        return consultas_.ExisteInsumoLE(i.emp_inscvlt(), i.exp_codprod(), i.exp_tipoins(), i.exp_ncmins(),
                                         i.exp_detinsvlt(), i.exp_espetec());
    }
    return consultas_.ExisteInsumoDescricao(i.emp_inscvlt(), i.exp_codprod(), i.exp_tipoins(), i.exp_ncmins(),
                                            i.exp_descins(), i.exp_espetec());
}

std::optional<TFalhaInsumo> TRegrasInsumo::ConferirComoJanela(const TclsLExInsumo& i, const std::string& codProdVlt,
                                                              std::string_view coeficiente, bool inclusao) const {
    static const char* const kSemNCM = "Erro no Código NCM! O Insumo está sem o código NCM!";
    static const char* const kSemUnidade = "Erro no Código da Unidade! O Insumo está sem o código de sua Unidade!";
    static const char* const kSemCoeficiente = "Erro no Coeficiente Técnico! O Insumo DEVE TER um coeficente técnico";

    const TTipoInsumo tipo = i.TipoInsumo();
    const bool padrao = tipo == tiPadrao;
    // Checked first, because the NCM lookup below depends on whether the type is the standard
    // list.
    if (tipo == tiIndefinido) {
        return Falha(C::exp_tipoins, "Erro no Tipo do Insumo! O Tipo do Insumo NAO foi selecionado!");
    }
    // The standard list knows only the NCM codes of the product's items.
    const std::string ncm = Aparar(i.exp_ncmins());
    // The NCM counts as present only when its lookup returns a description that is non-empty after
    // Aparar. A standard input asks for the NCM among the product's items; any other type asks the
    // general NCM table.
    if (ncm.empty() || Vazio(padrao ? consultas_.DescricaoNCMItem(codProdVlt, ncm) : consultas_.DescricaoNCM(ncm))) {
        return Falha(C::exp_ncmins, kSemNCM);
    }
    // A standard-list input's description is that of an item detail of its NCM code.
    if (padrao ? !consultas_.ExisteDetalheItem(codProdVlt, ncm, i.exp_detinsvlt()) : i.exp_descins().empty()) {
        return Falha(C::exp_descins, "Erro na Descrição do Insumo! O Insumo proposto DEVE TER alguma descrição!");
    }
    if (EspecificacaoObrigatoria(tipo) && Vazio(i.exp_espetec())) {
        return Falha(C::exp_espetec,
                     "Erro na Especificação Técnica! O Insumo importado DEVE TER uma especificação técnica!");
    }
    // The unit is passed to the lookup after Aparar, as the NCM was above.
    const std::string unidade = Aparar(i.codunid());
    if (unidade.empty() || Vazio(consultas_.DescricaoUnidade(unidade))) {
        return Falha(C::codunid, kSemUnidade);
    }
    // Only the text "0" itself counts as no coefficient: "0,0" and "00" are zero.
    if (Vazio(coeficiente) || Aparar(coeficiente) == "0") {
        return Falha(C::exp_coeftec, kSemCoeficiente);
    }
    // Reached only when the text is not empty and not exactly "0". For example, "0,0" passes as
    // 0.0, while "-1" or "," returns nothing and gives this failure.
    if (!CoeficienteDigitado(coeficiente)) {
        return Falha(C::exp_coeftec, "Erro no Coeficiente Técnico! O coeficiente técnico DEVER SER um número válido!");
    }
    // An edit (`inclusao` false) never runs the duplicate query.
    if (inclusao && JaCadastrado(i)) {
        return Falha(C::Registro, "Erro no Insumo! Insumo JA cadastrado");
    }
    return std::nullopt;
}

std::optional<TFalhaInsumo> TRegrasInsumo::ConferirComoEstruturaPropria(const TclsLExInsumo& i,
                                                                        const std::string& codProdVlt) const {
    // Unlike the window checks, these use the record's stored fields as given, with no Aparar on
    // the NCM or the unit.
    const TTipoInsumo tipo = i.TipoInsumo();
    if (tipo == tiIndefinido) {
        return Falha(C::exp_tipoins, "Erro no Tipo do Insumo! Tipo do Insumo [" + i.exp_tipoins() + "] não existe.");
    }
    const bool padrao = tipo == tiPadrao;
    const std::string& ncm = i.exp_ncmins();
    // Built once after the type is known to be defined, for the messages of the description,
    // coefficient and specification checks below.
    const std::string doTipo = "referente ao Insumo do Tipo [" + i.DescricaoTipo() + "] e NCM [" + ncm + "]";

    // The two NCM checks are mutually exclusive by `padrao`: item NCM for the standard list,
    // general table otherwise. Each message names the table the code was not found in, and "\r"
    // separates the two sentences.
    if (padrao && !consultas_.ExisteNCMItem(codProdVlt, ncm)) {
        return Falha(C::exp_ncmins, "Erro na NCM! NCM [" + ncm + "] vinculada ao Produto Vlt. [" + codProdVlt +
                                        "] não encontrada em PRJ_NCM.\rFavor providenciar atualização da tabela "
                                        "PRJ_NCM, ou corrigir o campo NCM_CODIGO no cadastro de insumos.");
    }
    if (!padrao && !consultas_.ExisteNCM(ncm)) {
        return Falha(C::exp_ncmins, "Erro na NCM! NCM [" + ncm +
                                        "] não encontrada em PRJ_NCM.\rFavor providenciar atualização da tabela "
                                        "PRJ_NCM, ou corrigir o campo NCM_CODIGO no cadastro de insumos.");
    }
    if (padrao && !consultas_.ExisteDetalheItem(codProdVlt, ncm, i.exp_detinsvlt())) {
        return Falha(C::exp_detinsvlt, "Erro no Item! Item [" + i.exp_detinsvlt() + "] vinculado ao Produto Vlt. [" +
                                           codProdVlt + "] e NCM [" + ncm +
                                           "] não encontrada em PROD_ITEM.\rFavor providenciar atualização da tabela "
                                           "PROD_ITEM, ou corrigir o campo VTNCM_DETALHE no cadastro de insumos.");
    }
    // Standard inputs take their description from the item detail checked just above, so only
    // other types need their own description.
    if (!padrao && i.exp_descins().empty()) {
        return Falha(C::exp_descins, "Erro na Descrição! Descrição " + doTipo + " encontra-se VAZIA");
    }
    // Tested as an exact zero before the sign. A coefficient of 0 gives the "VAZIO" message and
    // never the "NEGATIVO" one.
    if (i.exp_coeftec() == 0.0) {
        return Falha(C::exp_coeftec,
                     "Erro no Coeficiente Técnico! Coeficiente Técnico " + doTipo + " encontra-se VAZIO");
    }
    // The export file holds the coefficient as an unsigned number of ten-millionths: a
    // negative one could never be sent.
    if (i.exp_coeftec() < 0.0) {
        return Falha(C::exp_coeftec,
                     "Erro no Coeficiente Técnico! Coeficiente Técnico " + doTipo + " encontra-se NEGATIVO");
    }
    // Checked after the coefficient here, while the window checks the unit before it. The order
    // decides which failure a line with both faults reports.
    if (!consultas_.ExisteUnidade(i.codunid())) {
        return Falha(C::codunid, "Erro na Unidade! Unidade [" + i.codunid() + "] " + doTipo +
                                     " não encontrada em KX_UNIDADES.\rFavor providenciar atualização da tabela "
                                     "KX_UNIDADES, ou corrigir o campo CODUNID no cadastro de produtos.");
    }
    if (EspecificacaoObrigatoria(tipo) && Vazio(i.exp_espetec())) {
        return Falha(C::exp_espetec,
                     "Erro na Especificacao Técnica! Especificacao Técnica " + doTipo + " encontra-se VAZIA");
    }
    // Run on every line, because each line of this import is a new input.
    if (JaCadastrado(i)) {
        return Falha(C::Registro,
                     "Erro no Insumo! Insumo do Tipo [" + i.DescricaoTipo() + "] e NCM [" + ncm + "] JA cadastrado");
    }
    return std::nullopt;
}
