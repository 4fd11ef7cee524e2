/*
 * Two factories that start from a default-constructed record, set every field through its setter
 * and return the record by value. Every field is passed as text except the input's coefficient, a
 * double.
 */
#pragma once
// Products and inputs built field by field, in the order of the columns that the statement
// modules write.

#include "dados/clsLExInsumo.h"
#include "dados/clsLExProduto.h"

#include <string>

// The arguments follow the setter calls one for one, from the company registration to the company
// model code, so a test must pass all nine.
inline TClsLExProduto ProdutoTeste(const std::string& inscricao, const std::string& codProd, const std::string& codunid,
                                   const std::string& ncm, const std::string& codProdVlt,
                                   const std::string& tipoProdVlt, const std::string& modelo,
                                   const std::string& centroCusto, const std::string& codModeloEmpresa) {
    TClsLExProduto p;
    p.Set_emp_inscvlt(inscricao);
    p.Set_exp_codprod(codProd);
    p.Set_codunid(codunid);
    p.Set_exp_ncmprod(ncm);
    p.Set_exp_codprodvlt(codProdVlt);
    p.Set_exp_tipoprodvlt(tipoProdVlt);
    p.Set_exp_modprod(modelo);
    p.Set_cus_codigo(centroCusto);
    p.Set_mod_codemp(codModeloEmpresa);
    return p;
}

// codProd ties the input to its product and codIns numbers it within that product; the coefficient
// goes in as a double.
inline TclsLExInsumo InsumoTeste(const std::string& inscricao, const std::string& codProd, const std::string& codIns,
                                 const std::string& codunid, const std::string& tipoIns, const std::string& ncm,
                                 const std::string& detalhe, const std::string& descricao,
                                 const std::string& especificacao, const std::string& codInsEmpresa,
                                 double coeficiente) {
    TclsLExInsumo r;
    r.Set_emp_inscvlt(inscricao);
    r.Set_exp_codprod(codProd);
    r.Set_exp_codins(codIns);
    r.Set_codunid(codunid);
    r.Set_exp_tipoins(tipoIns);
    r.Set_exp_ncmins(ncm);
    r.Set_exp_detinsvlt(detalhe);
    r.Set_exp_descins(descricao);
    r.Set_exp_espetec(especificacao);
    r.Set_ins_codemp(codInsEmpresa);
    r.Set_exp_coeftec(coeficiente);
    return r;
}
