/*
 * Saves edits to four kinds of rows using an optimistic check. Each UPDATE's WHERE repeats the
 * columns that locate the row, plus every value the window read, so a row someone else changed
 * since the read matches nothing. Each public function passes its text, the record kind and the
 * read key to Alterar. Alterar runs the statement through TAccessUpd and passes the row count to
 * ConferirAlteracao before returning it. None of the locating columns appears in a SET, so a save
 * never moves a row to another key.
 */
#include "dados/UpdAccessUsoGeral.h"

#include "comum/RotinasUteis.h"
#include "dados/GravacaoConcorrente.h"
#include "dados/PecasSQL.h"
#include "dados/clsLExInsumo.h"
#include "dados/clsLExProduto.h"
#include "dados/clsTabACCESS.h"

#include <algorithm>
#include <cmath>

namespace {
using T = clsTabACCESS;

// Runs the UPDATE, whose WHERE holds the key and the values read, and refuses the save when it
// changed no row.
int Alterar(const std::string& sql, TRegistroConcorrente registro, const std::vector<std::string>& chave,
            TConexao* conexao) {
    // The number of rows the UPDATE changed: 0 when the row is gone or any read value no longer
    // matches.
    const int linhas = TAccessUpd::Executar(sql, conexao);
    // The record kind and the key go along so that a refused save can tell which row it was about.
    ConferirAlteracao(linhas, registro, chave, TAccessUpd::ConexaoDe(conexao));
    return linhas;
}

// The stored coefficient is the one read when it differs by no more than the last digits that a
// double carries through the listing's text.
std::string CoeficienteLido(double lido) {
    // The tolerance is relative above 1 and absolute below it. For lido = 2.5 it is 2.5e-9, giving
    // the range 2.4999999975 to 2.5000000025. For lido = 0.001 it stays 1e-9.
    const double folga = 1e-9 * std::max(1.0, std::fabs(lido));
    // The column is written without an alias, which fits AlteraInsumo's unaliased UPDATE. BETWEEN
    // includes both ends.
    return "exp_coeftec BETWEEN " + FloatParaSQL(lido - folga) + " AND " + FloatParaSQL(lido + folga);
}
} // namespace

namespace UpdAccessUsoGeral {

// Only the company name changes. The row must still have the inscription and the name read, e.g. a
// name edited by another clerk in between makes this change 0 rows.
int AlteraEmpresa(const std::string& inscricao, const std::string& razaoLida, const std::string& razao,
                  TConexao* conexao) {
    return Alterar(" UPDATE " + T::TabEmpresa() + " T1 " + "    SET T1.emp_razao = " + Q(razao) +
                       "  WHERE T1.emp_inscvlt = " + Q(inscricao) + "    AND " + IgualLido("T1.emp_razao", razaoLida),
                   TRegistroConcorrente::Empresa, {inscricao}, conexao);
}

// Only the description changes, and only while the stored one still equals descunidLida.
int AlteraUnidade(const std::string& codunid, const std::string& descunidLida, const std::string& descunid,
                  TConexao* conexao) {
    return Alterar(" UPDATE " + T::TabUnidades() + " T1 " + "    SET T1.descunid = " + Q(descunid) +
                       "  WHERE T1.codunid = " + Q(codunid) + "    AND " + IgualLido("T1.descunid", descunidLida),
                   TRegistroConcorrente::Unidade, {codunid}, conexao);
}

// The row is found by the read company and product code, never by p's, so those two columns keep
// their values. Every other written column must still equal what `lido` holds.
int AlteraProduto(const TClsLExProduto& lido, const TClsLExProduto& p, TConexao* conexao) {
    return Alterar(
        " UPDATE " + T::TabExpProduto() + "    SET codunid = " + Q(p.codunid()) + " , " + "        exp_codprodvlt = " +
            Q(p.exp_codprodvlt()) + " , " + "        exp_tipoprodvlt = " + Q(p.exp_tipoprodvlt()) + " , " +
            "        exp_modprod  = " + Q(p.exp_modprod()) + " , " + "        exp_ncmprod  = " + Q(p.exp_ncmprod()) +
            " , " + "        cus_codigo  = " + Q(p.cus_codigo()) + " , " +
            "        mod_codemp  = " + Q(p.mod_codemp()) + " " + "  WHERE emp_inscvlt = " + Q(lido.emp_inscvlt()) +
            "    AND exp_codprod = " + CodigoSemAspas(lido.exp_codprod()) + "    AND " +
            IgualLido("codunid", lido.codunid()) + "    AND " + IgualLido("exp_codprodvlt", lido.exp_codprodvlt()) +
            "    AND " + IgualLido("exp_tipoprodvlt", lido.exp_tipoprodvlt()) + "    AND " +
            IgualLido("exp_modprod", lido.exp_modprod()) + "    AND " + IgualLido("exp_ncmprod", lido.exp_ncmprod()) +
            "    AND " + IgualLido("cus_codigo", lido.cus_codigo()) + "    AND " +
            IgualLido("mod_codemp", lido.mod_codemp()),
        TRegistroConcorrente::Produto, {lido.emp_inscvlt(), lido.exp_codprod()}, conexao);
}

// The row is found by the three read codes. The coefficient is matched by the range from
// CoeficienteLido rather than IgualLido, because a double does not compare exactly. The other read
// columns go through IgualLido.
int AlteraInsumo(const TclsLExInsumo& lido, const TclsLExInsumo& r, TConexao* conexao) {
    return Alterar(
        "UPDATE  " + T::TabExpInsumo() + "   SET codunid = " + Q(r.codunid()) + " , " +
            "       exp_tipoins = " + Q(r.exp_tipoins()) + " , " + "       exp_ncmins = " + Q(r.exp_ncmins()) + " , " +
            "       exp_detinsvlt = " + N(r.exp_detinsvlt()) + " , " + "       exp_descins = " + N(r.exp_descins()) +
            " , " + "       exp_espetec = " + N(r.exp_espetec()) + " , " +
            "       exp_coeftec = " + FloatParaSQL(r.exp_coeftec()) + " , " +
            "       ins_codemp = " + N(r.ins_codemp()) + " WHERE emp_inscvlt = " + Q(lido.emp_inscvlt()) +
            "   AND exp_codprod = " + CodigoSemAspas(lido.exp_codprod()) + "   AND exp_codins  = " +
            CodigoSemAspas(lido.exp_codins()) + "   AND " + IgualLido("codunid", lido.codunid()) + "   AND " +
            IgualLido("exp_tipoins", lido.exp_tipoins()) + "   AND " + IgualLido("exp_ncmins", lido.exp_ncmins()) +
            "   AND " + IgualLido("exp_detinsvlt", lido.exp_detinsvlt()) + "   AND " +
            IgualLido("exp_descins", lido.exp_descins()) + "   AND " + IgualLido("exp_espetec", lido.exp_espetec()) +
            "   AND " + IgualLido("ins_codemp", lido.ins_codemp()) + "   AND " + CoeficienteLido(lido.exp_coeftec()),
        TRegistroConcorrente::Insumo, {lido.emp_inscvlt(), lido.exp_codprod(), lido.exp_codins()}, conexao);
}

} // namespace UpdAccessUsoGeral
