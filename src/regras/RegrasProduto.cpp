/*
 * Checks a listing product field by field in a fixed order and returns the first failure as a
 * field plus its message, or nothing when every check passes. Each reference question goes through
 * a TConsultasProduto, whose default methods forward straight to SelAccessUsoGeral. A
 * TRegrasProduto only holds a reference to its TConsultasProduto: either a function-local static
 * shared by every default-built rules object, or one the caller passes in, which must outlive the
 * rules.
 */
#include "regras/RegrasProduto.h"

#include "comum/RotinasUteis.h"
#include "dados/SelAccessUsoGeral.h"

namespace {

using C = TCampoProduto;

std::optional<TFalhaProduto> Falha(C campo, const char* mensagem) {
    return TFalhaProduto{campo, mensagem};
}

bool Vazio(std::string_view texto) {
    return Aparar(texto).empty();
}

// Built on the first call and kept to program end, so every default-built TRegrasProduto points at
// this one object.
TConsultasProduto& ConsultasDoBanco() {
    static TConsultasProduto consultas;
    return consultas;
}

} // namespace

std::string TConsultasProduto::NomeProdutoXVM(const std::string& codProdVlt) {
    return SelAccessUsoGeral::NomeProdutoXVM(codProdVlt);
}

std::string TConsultasProduto::DescricaoTipoProduto(const std::string& codProdVlt, const std::string& codTipo) {
    return SelAccessUsoGeral::DescricaoTipoProduto(codProdVlt, codTipo);
}

std::string TConsultasProduto::DescricaoNCMProduto(const std::string& codProdVlt, const std::string& codTipo,
                                                   const std::string& ncm) {
    return SelAccessUsoGeral::DescricaoNCMProduto(codProdVlt, codTipo, ncm);
}

std::string TConsultasProduto::DescricaoUnidade(const std::string& codunid) {
    return SelAccessUsoGeral::DescricaoUnidade(codunid);
}

bool TConsultasProduto::ExisteProdutoLE(const std::string& inscricao, const std::string& codProdVlt,
                                        const std::string& codTipo, const std::string& modelo) {
    return SelAccessUsoGeral::ExisteProdutoLE(inscricao, codProdVlt, codTipo, modelo);
}

TRegrasProduto::TRegrasProduto() : consultas_(ConsultasDoBanco()) {}

// Kept by reference and never copied: an importer's or window's own answers are used as they are.
TRegrasProduto::TRegrasProduto(TConsultasProduto& consultas) : consultas_(consultas) {}

std::optional<TFalhaProduto> TRegrasProduto::Conferir(const TClsLExProduto& p, bool inclusao) const {
    static const char* const kSemProduto = "Erro no Produto! O Produto proposto DEVE TER algum código";
    static const char* const kSemNCM = "Erro no Código NCM! O Produto está sem o código NCM!";
    static const char* const kSemUnidade = "Erro no Código da Unidade! O Produto está sem o código de sua Unidade!";

    const std::string& codigo = p.exp_codprodvlt();
    const std::string& tipo = p.exp_tipoprodvlt();
    // Short-circuits, so an empty code is rejected without a lookup; an empty name from the lookup
    // means the code names no product.
    if (Vazio(codigo) || Vazio(consultas_.NomeProdutoXVM(codigo))) {
        return Falha(C::exp_codprodvlt, kSemProduto);
    }
    // Runs only once the code is known, because the type is looked up under that code.
    if (Vazio(consultas_.DescricaoTipoProduto(codigo, tipo))) {
        return Falha(
            C::exp_tipoprodvlt,
            "Erro no Tipo de Produto! O Tipo de Produto proposto DEVE TER alguma descrição do tipo de produto");
    }
    // Only the model's presence is checked; no lookup is made for it.
    if (p.exp_modprod().empty()) {
        return Falha(C::exp_modprod,
                     "Erro na Descrição do Modelo! O Produto proposto DEVE TER alguma descrição do modelo");
    }
    const std::string& ncm = p.exp_ncmprod();
    if (Vazio(ncm) || Vazio(consultas_.DescricaoNCMProduto(codigo, tipo, ncm))) {
        return Falha(C::exp_ncmprod, kSemNCM);
    }
    // The unit is tested and looked up by what Aparar returns, not by the raw field.
    const std::string unidade = Aparar(p.codunid());
    if (unidade.empty() || Vazio(consultas_.DescricaoUnidade(unidade))) {
        return Falha(C::codunid, kSemUnidade);
    }
    // The `&&` skips the duplicate query on an edit, and this check runs last, so a duplicate is
    // reported only for an otherwise valid product.
    if (inclusao && consultas_.ExisteProdutoLE(p.emp_inscvlt(), codigo, tipo, p.exp_modprod())) {
        return Falha(C::Registro, "Erro no Produto! Produto JA cadastrado");
    }
    return std::nullopt;
}
