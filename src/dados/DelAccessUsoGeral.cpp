/*
 * Deletes a company, a unit, a product, a product's error rows, all its inputs or one input. Each
 * function builds a DELETE with alias T1 on the table that clsTabACCESS names and returns what
 * TAccessDel::Executar gives for it on the passed connection. The registration number goes through
 * Q, and the product and input codes go through CodigoSemAspas.
 */
#include "dados/DelAccessUsoGeral.h"

#include "dados/PecasSQL.h"
#include "dados/clsTabACCESS.h"

namespace {
using T = clsTabACCESS;
// A pointer to the static member, so the functions below call it like a free function with the
// statement and the connection.
constexpr auto Executar = &TAccessDel::Executar;
} // namespace

namespace DelAccessUsoGeral {

int ExcluiEmpresa(const std::string& inscricao, TConexao* conexao) {
    return Executar(" DELETE    FROM " + T::TabEmpresa() + " T1 " + "  WHERE T1.emp_inscvlt = " + Q(inscricao),
                    conexao);
}

int ExcluiUnidade(const std::string& codunid, TConexao* conexao) {
    return Executar(" DELETE    FROM " + T::TabUnidades() + " T1 " + "  WHERE T1.codunid = " + Q(codunid), conexao);
}

int ExcluiProduto(const std::string& inscricao, const std::string& codProd, TConexao* conexao) {
    return Executar(" DELETE    FROM " + T::TabExpProduto() + " T1 " + "  WHERE T1.emp_inscvlt = " + Q(inscricao) +
                        "    AND T1.exp_codprod = " + CodigoSemAspas(codProd),
                    conexao);
}

int ExcluiErrosProduto(const std::string& inscricao, const std::string& codProd, TConexao* conexao) {
    return Executar(" DELETE    FROM " + T::TabErro() + " T1 " + "  WHERE T1.emp_inscvlt = " + Q(inscricao) +
                        "    AND T1.exp_codprod = " + CodigoSemAspas(codProd),
                    conexao);
}

// Removes every input of the product, whereas ExcluiInsumo narrows the same WHERE to one
// exp_codins.
int ExcluiInsumosProduto(const std::string& inscricao, const std::string& codProd, TConexao* conexao) {
    return Executar(" DELETE    FROM " + T::TabExpInsumo() + " T1 " + "  WHERE T1.emp_inscvlt = " + Q(inscricao) +
                        "    AND T1.exp_codprod = " + CodigoSemAspas(codProd),
                    conexao);
}

int ExcluiInsumo(const std::string& inscricao, const std::string& codProd, const std::string& codIns,
                 TConexao* conexao) {
    return Executar(" DELETE    FROM " + T::TabExpInsumo() + " T1 " + "  WHERE T1.emp_inscvlt = " + Q(inscricao) +
                        "    AND T1.exp_codprod = " + CodigoSemAspas(codProd) +
                        "    AND T1.exp_codins = " + CodigoSemAspas(codIns),
                    conexao);
}

} // namespace DelAccessUsoGeral
