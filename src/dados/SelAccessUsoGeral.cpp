/*
 * Lookups on the listing database that each answer one question: one text column of a matching
 * row, whether any row matches, the next free code, or a count. Each function builds its statement
 * by concatenation, with values quoted by Q(), bare codes passed through CodigoSemAspas and table
 * names taken from clsTabACCESS. It then hands the statement, with the caller's connection, to
 * TAccessSel::Abrir, and a reader lambda turns the open result into the answer. The three helpers
 * in the unnamed namespace hold those readers, so a public function only chooses the statement and
 * the column.
 */
#include "dados/SelAccessUsoGeral.h"

#include "comum/RotinasUteis.h"
#include "dados/PecasSQL.h"
#include "dados/clsTabACCESS.h"

namespace {
using T = clsTabACCESS;

// Gives empty text when no row matches, so a missing row and a row whose column is blank give the
// same answer; when several rows match, only the row the query stands on after opening is read.
std::string Valor(const std::string& sql, std::string_view coluna, TConexao* conexao) {
    return TAccessSel::Abrir(sql, conexao, [&](TConsulta& q) { return q.Vazia() ? std::string() : q.Texto(coluna); });
}

// True when the statement yields at least one row; no column is read.
bool Existe(const std::string& sql, TConexao* conexao) {
    return TAccessSel::Abrir(sql, conexao, [](TConsulta& q) { return !q.Vazia(); });
}

// The largest code is null when the company or product has none yet: the next is 1.
int ProximoCodigo(const std::string& sql, std::string_view coluna, TConexao* conexao) {
    // Example: codes 1, 2 and 7 give a maximum of 7 and the result 8, so gaps are never reused; an
    // empty result and a blank maximum both give 1, and the maximum is narrowed to int.
    return TAccessSel::Abrir(sql, conexao, [&](TConsulta& q) {
        if (q.Vazia() || Aparar(q.Texto(coluna)).empty()) {
            return 1;
        }
        return static_cast<int>(q.Inteiro(coluna)) + 1;
    });
}
} // namespace

namespace SelAccessUsoGeral {

std::string RazaoSocialEmpresa(const std::string& inscricao, TConexao* conexao) {
    return Valor(" SELECT T1.EMP_RAZAO  FROM " + T::TabEmpresa() + " T1 " + " WHERE T1.EMP_INSCVLT = " + Q(inscricao),
                 "EMP_RAZAO", conexao);
}

std::string DescricaoUnidade(const std::string& codunid, TConexao* conexao) {
    return Valor(" SELECT descunid    FROM " + T::TabUnidades() + " T1 " + "   WHERE T1.codunid = " + Q(codunid),
                 "descunid", conexao);
}

std::string NomeProdutoXVM(const std::string& codProdVlt, TConexao* conexao) {
    // Only the first four characters of cd_produto_xvm are compared, so a stored code "1234AB"
    // matches codProdVlt "1234", while a codProdVlt longer than four characters matches nothing.
    return Valor(" SELECT nm_produto_xvm    FROM " + T::TabProdutoXVM() + " T1 " +
                     "  WHERE mid(T1.cd_produto_xvm,1,4) = " + Q(codProdVlt),
                 "nm_produto_xvm", conexao);
}

std::string DescricaoTipoProduto(const std::string& codProdVlt, const std::string& codTipo, TConexao* conexao) {
    return Valor(" SELECT prdt_desctipo    FROM " + T::TabTipoProduto() + " T1 " +
                     "  WHERE T1.prdt_codprod = " + Q(codProdVlt) + "    AND T1.prdt_codtipo = " + Q(codTipo),
                 "prdt_desctipo", conexao);
}

std::string DescricaoNCM(const std::string& ncm, TConexao* conexao) {
    return Valor(" SELECT T1.NCM_DESCRICAO  FROM " + T::TabNCM() + " T1 " + " WHERE T1.NCM_CODIGO = " + Q(ncm),
                 "NCM_DESCRICAO", conexao);
}

std::string DescricaoNCMProduto(const std::string& codProdVlt, const std::string& codTipo, const std::string& ncm,
                                TConexao* conexao) {
    // Finds a description only when the NCM is linked to this product and type and is also present
    // in the NCM table.
    return Valor(" SELECT  ncm_descricao  FROM " + T::TabNCMProdVlt() + " A, " + T::TabNCM() + " B " + " WHERE " +
                     "       a.nps_ncm = b.ncm_codigo " + "   AND nps_ncm = " + Q(ncm) +
                     "   AND nps_codprod = " + Q(codProdVlt) + "   AND nps_codtipo = " + Q(codTipo),
                 "ncm_descricao", conexao);
}

std::string DescricaoNCMItem(const std::string& codProdVlt, const std::string& ncm, TConexao* conexao) {
    // Four columns are selected but only NCM_DESCRICAO is returned; when one product item lists
    // the same NCM under several details, the ORDER BY decides which row is read.
    return Valor(" SELECT  a.vtncm_detalhe  ,  b.ncm_codigo  ,  b.ncm_descricao  ,  b.uni_codigo  FROM " +
                     T::TabProdItem() + " A, " + T::TabNCM() + " B " + " WHERE " +
                     "       a.cd_mercadoria_ncm = b.ncm_codigo " + "   AND a.cd_produto_xvm = " + Q(codProdVlt) +
                     "   AND a.cd_mercadoria_ncm = " + Q(ncm) + " ORDER BY ncm_codigo",
                 "NCM_DESCRICAO", conexao);
}

std::string DescricaoDetalheNCM(const std::string& ncm, const std::string& detalhe, TConexao* conexao) {
    // Keyed by NCM and detail together, so it gives the detail's own description rather than the
    // NCM's general one.
    return Valor("SELECT a.vtncm_descricao   FROM " + T::TabNCMVlt() + " A " + " WHERE a.vtncm_codigo  = " + Q(ncm) +
                     "   AND a.vtncm_detalhe = " + Q(detalhe),
                 "vtncm_descricao", conexao);
}

std::string UnidadeNCM(const std::string& ncm, TConexao* conexao) {
    return Valor(" SELECT  uni_codigo  FROM " + T::TabNCM() + " A " + " WHERE " + "       ncm_codigo = " + Q(ncm),
                 "uni_codigo", conexao);
}

std::string UnidadeNCMProduto(const std::string& codProdVlt, const std::string& codTipo, const std::string& ncm,
                              TConexao* conexao) {
    // Same join and filters as DescricaoNCMProduto, returning the NCM's unit instead of its
    // description.
    return Valor(" SELECT  uni_codigo  FROM " + T::TabNCMProdVlt() + " A, " + T::TabNCM() + " B " +
                     " WHERE a.nps_ncm = b.ncm_codigo " + "   AND nps_ncm = " + Q(ncm) +
                     "   AND nps_codprod = " + Q(codProdVlt) + "   AND nps_codtipo = " + Q(codTipo),
                 "uni_codigo", conexao);
}

std::string UnidadeNCMItem(const std::string& codProdVlt, const std::string& ncm, TConexao* conexao) {
    // Same join and filters as DescricaoNCMItem, but with no ORDER BY, so when several details
    // share the NCM the row read is the engine's choice.
    return Valor(" SELECT  b.uni_codigo  FROM " + T::TabProdItem() + " A, " + T::TabNCM() + " B " + " WHERE " +
                     "       a.cd_mercadoria_ncm = b.ncm_codigo " + "   AND a.cd_produto_xvm = " + Q(codProdVlt) +
                     "   AND a.cd_mercadoria_ncm = " + Q(ncm),
                 "uni_codigo", conexao);
}

int ProximoCodigoProduto(const std::string& inscricao, TConexao* conexao) {
    // The one statement that names its table itself.
    return ProximoCodigo("Select max(exp_codprod) as codigo from kx_expproduto where emp_inscvlt = " + Q(inscricao),
                         "codigo", conexao);
}

int ProximoCodigoInsumo(const std::string& inscricao, const std::string& codProd, TConexao* conexao) {
    // CodigoSemAspas throws ErroBanco before any statement runs when codProd is not integer text,
    // because the code goes into the statement unquoted; numbering is per company and product.
    return ProximoCodigo(" SELECT MAX(exp_codins) AS exp_codins    FROM " + T::TabExpInsumo() + " T1 " +
                             "  WHERE T1.emp_inscvlt = " + Q(inscricao) +
                             "    AND T1.exp_codprod = " + CodigoSemAspas(codProd),
                         "exp_codins", conexao);
}

bool ExisteProdutoLE(const std::string& inscricao, const std::string& codProdVlt, const std::string& codTipo,
                     const std::string& modelo, TConexao* conexao) {
    // The model is trimmed on both sides, so " A1 " and "A1" count as the same product; the
    // company, code and type must match exactly.
    return Existe(" SELECT *    FROM " + T::TabExpProduto() + " T1 " + "  WHERE T1.emp_inscvlt = " + Q(inscricao) +
                      "    AND T1.exp_codprodvlt = " + Q(codProdVlt) + "    AND T1.exp_tipoprodvlt = " + Q(codTipo) +
                      "    AND TRIM(T1.exp_modprod) = " + Q(Aparar(modelo)),
                  conexao);
}

bool ExisteInsumoLE(const std::string& inscricao, const std::string& codProd, const std::string& tipoIns,
                    const std::string& ncm, const std::string& detalhe, const std::string& especificacao,
                    TConexao* conexao) {
    // Unlike ExisteInsumoDescricao, the condition on especificacao is always present, so even a
    // blank specification must equal the stored text once trimmed.
    return Existe(" SELECT *    FROM " + T::TabExpInsumo() + " T1 " + "  WHERE T1.emp_inscvlt = " + Q(inscricao) +
                      "    AND T1.exp_codprod = " + CodigoSemAspas(codProd) + "    AND T1.exp_tipoins = " + Q(tipoIns) +
                      "    AND T1.exp_ncmins = " + Q(ncm) + "    AND T1.exp_detinsvlt = " + Q(detalhe) +
                      "    AND TRIM(T1.exp_espetec) = " + Q(Aparar(especificacao)),
                  conexao);
}

bool ExisteInsumoDescricao(const std::string& inscricao, const std::string& codProd, const std::string& tipoIns,
                           const std::string& ncm, const std::string& descricao, const std::string& especificacao,
                           TConexao* conexao) {
    // A blank especificacao leaves its condition out, so it matches inputs of any specification;
    // the trimmed description must still match.
    const std::string espetec = Aparar(especificacao);
    const std::string clausulaEspetec =
        espetec.empty() ? std::string() : "    AND TRIM(T1.exp_espetec) = " + Q(espetec);
    return Existe(" SELECT *    FROM " + T::TabExpInsumo() + " T1 " + "  WHERE T1.emp_inscvlt = " + Q(inscricao) +
                      "    AND T1.exp_codprod = " + CodigoSemAspas(codProd) + "    AND T1.exp_tipoins = " + Q(tipoIns) +
                      "    AND T1.exp_ncmins = " + Q(ncm) + "    AND TRIM(T1.exp_descins) = " + Q(Aparar(descricao)) +
                      clausulaEspetec,
                  conexao);
}

bool EmpresaTemProdutos(const std::string& inscricao, TConexao* conexao) {
    // One product of the company is enough; no rows are counted.
    return Existe(" SELECT *    FROM " + T::TabExpProduto() + " T1 " + "  WHERE T1.EMP_INSCVLT = " + Q(inscricao),
                  conexao);
}

bool EmpresaTemInsumos(const std::string& inscricao, TConexao* conexao) {
    return Existe(" SELECT *    FROM " + T::TabExpInsumo() + " T1 " + "  WHERE T1.EMP_INSCVLT = " + Q(inscricao),
                  conexao);
}

bool UnidadeEmProdutos(const std::string& codunid, TConexao* conexao) {
    // Tells whether a unit code is still used by any product; UnidadeEmInsumos asks the same of
    // inputs.
    return Existe(" SELECT *    FROM " + T::TabExpProduto() + " T1 " + "  WHERE T1.codunid = " + Q(codunid), conexao);
}

bool UnidadeEmInsumos(const std::string& codunid, TConexao* conexao) {
    return Existe(" SELECT *    FROM " + T::TabExpInsumo() + " T1 " + "  WHERE T1.codunid = " + Q(codunid), conexao);
}

bool ExisteUnidade(const std::string& codunid, TConexao* conexao) {
    return Existe(" SELECT *    FROM " + T::TabUnidades() + " T1 " + "  WHERE CODUNID = " + Q(codunid), conexao);
}

bool ExisteNCM(const std::string& ncm, TConexao* conexao) {
    return Existe(" SELECT *    FROM " + T::TabNCM() + " T1 " + "  WHERE NCM_CODIGO = " + Q(ncm), conexao);
}

bool ExisteNCMItem(const std::string& codProdVlt, const std::string& ncm, TConexao* conexao) {
    // Requires an item for this product with this NCM, and the join also requires that NCM to be
    // in the NCM table.
    return Existe(" SELECT *  FROM " + T::TabProdItem() + " A, " + T::TabNCM() + " B " + " WHERE " +
                      "       a.cd_mercadoria_ncm = b.ncm_codigo " + "   AND a.cd_produto_xvm = " + Q(codProdVlt) +
                      "   AND a.cd_mercadoria_ncm = " + Q(ncm),
                  conexao);
}

bool ExisteDetalheItem(const std::string& codProdVlt, const std::string& ncm, const std::string& detalhe,
                       TConexao* conexao) {
    // The item must carry this detail, and the same NCM code and detail must exist together in the
    // TabNCMVlt table.
    return Existe("SELECT *   FROM " + T::TabProdItem() + " A, " + T::TabNCMVlt() + " B  " +
                      " WHERE a.cd_mercadoria_ncm = b.vtncm_codigo " + "   AND a.vtncm_detalhe = b.vtncm_detalhe " +
                      "   AND a.cd_produto_xvm =  " + Q(codProdVlt) + "   AND a.cd_mercadoria_ncm = " + Q(ncm) +
                      "   AND a.vtncm_detalhe = " + Q(detalhe),
                  conexao);
}

int QuantidadeProdutosEmpresa(const std::string& inscricao, TConexao* conexao) {
    // COUNT(*) always returns exactly one row, so no emptiness check is needed; the result is 0
    // for a company without products.
    return TAccessSel::Abrir(" SELECT COUNT(*) AS quantidade    FROM " + T::TabExpProduto() + " T1 " +
                                 "  WHERE T1.emp_inscvlt = " + Q(inscricao),
                             conexao, [](TConsulta& q) { return static_cast<int>(q.Inteiro("quantidade")); });
}

} // namespace SelAccessUsoGeral
