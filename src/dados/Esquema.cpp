/*
 * Describes the listing database's tables as data, then uses that description to create a new
 * database, upgrade an older one, or refresh planner statistics. Montar builds the table list
 * once, and TabelasEsquema keeps it in a static, so the pointers that TabelaEsquemaPorNome returns
 * stay valid for the life of the program. CriarEsquema and AtualizarEsquema each make their
 * changes inside one TTransacao and write the schema version before Confirmar. AtualizarEsquema
 * first checks the stored version and which tables exist, then checks the version again inside the
 * transaction before running the upgrade steps.
 */
#include "dados/Esquema.h"

#include "dados/BancoDados.h"

#include <algorithm>
#include <cctype>

namespace {

// Each entry gives the table name, its columns with their types, the natural key, the lookup
// indexes, and a flag. The flag is false for the program's own tables and true for those under the
// agency heading. Engines create the tables in this vector order.
std::vector<TabelaEsquema> Montar() {
    const std::string T = "TEXT";
    const std::string I = "INTEGER";
    const std::string R = "REAL";
    std::vector<TabelaEsquema> t;

    // Own tables.
    t.push_back({"KX_EMPRESA", {{"emp_inscvlt", T}, {"emp_razao", T}}, {"emp_inscvlt"}, {{"emp_razao"}}, false});
    t.push_back({"KXUNIDADES", {{"codunid", T}, {"descunid", T}}, {"codunid"}, {{"descunid"}}, false});
    t.push_back({"KX_EXPPRODUTO",
                 {{"emp_inscvlt", T},
                  {"exp_codprod", I},
                  {"codunid", T},
                  {"exp_ncmprod", T},
                  {"exp_codprodvlt", T},
                  {"exp_tipoprodvlt", T},
                  {"exp_modprod", T},
                  {"exp_status", T},
                  {"cus_codigo", T},
                  {"mod_codemp", T}},
                 {"emp_inscvlt", "exp_codprod"},
                 {{"emp_inscvlt", "exp_codprodvlt", "exp_tipoprodvlt"}, {"codunid"}},
                 false});
    t.push_back({"KX_EXPINSUMO",
                 {{"emp_inscvlt", T},
                  {"exp_codprod", I},
                  {"exp_codins", I},
                  {"codunid", T},
                  {"exp_tipoins", T},
                  {"exp_ncmins", T},
                  {"exp_detinsvlt", T},
                  {"exp_descins", T},
                  {"exp_espetec", T},
                  {"exp_coeftec", R},
                  {"exp_status", T},
                  {"ins_codemp", T}},
                 {"emp_inscvlt", "exp_codprod", "exp_codins"},
                 // The duplicate checks of inputs look for rows of one type and NCM code with the same
                 // trimmed description, or the same item detail and trimmed specification: each finds
                 // its few candidate rows through the key of that text (an integer, which no collation
                 // touches), however many inputs share the NCM code.
                 {{"emp_inscvlt", "exp_codprod", "exp_tipoins", "exp_ncmins", {"exp_descins", true}},
                  {"emp_inscvlt", "exp_codprod", "exp_tipoins", "exp_ncmins", "exp_detinsvlt", {"exp_espetec", true}},
                  {"codunid"}},
                 false});
    // KX_ERRO has an empty natural key, so nothing makes its rows unique. Its lookups go through
    // the index on company and product.
    t.push_back({"KX_ERRO",
                 {{"emp_inscvlt", T}, {"exp_codprod", I}, {"err_sequencia", I}, {"err_descricao", T}},
                 {},
                 {{"emp_inscvlt", "exp_codprod"}},
                 false});
    // The lot tables have no extra indexes because their natural key already starts with the
    // columns that are looked up.
    t.push_back({"KX_LOTE",
                 {{"emp_inscvlt", T}, {"lot_numero", T}, {"lot_ehkit", T}},
                 {"emp_inscvlt", "lot_numero"},
                 {},
                 false});
    t.push_back({"KX_PRODUTO",
                 {{"emp_inscvlt", T}, {"exp_codprod", I}, {"lot_numero", T}},
                 {"emp_inscvlt", "exp_codprod", "lot_numero"},
                 {},
                 false});
    t.push_back({"KX_INSUMO",
                 {{"emp_inscvlt", T}, {"exp_codprod", I}, {"exp_codins", I}, {"lot_numero", T}},
                 {"emp_inscvlt", "exp_codprod", "exp_codins", "lot_numero"},
                 {},
                 false});
    t.push_back({"KX_PAIS", {{"PAI_CODIGO", T}, {"PAI_DESC", T}}, {"PAI_CODIGO"}, {}, false});
    t.push_back({"KX_PORTO", {{"POR_CODIGO", T}, {"POR_DESC", T}}, {"POR_CODIGO"}, {}, false});
    t.push_back({"KX_MOEDA", {{"MOE_CODIGO", T}, {"MOE_DESC", T}}, {"MOE_CODIGO"}, {}, false});
    // The record of every send run (version 2): one row per run, numbered in the order of the runs.
    t.push_back({"KX_ENVIO",
                 {{"env_sequencia", I},
                  {"env_momento", T},
                  {"emp_inscvlt", T},
                  {"env_arquivo", T},
                  {"env_pasta", T},
                  {"env_somentegerar", I},
                  {"env_produtos", I},
                  {"env_insumos", I},
                  {"env_bytes", I},
                  {"env_sucesso", I},
                  {"env_falha", T},
                  {"env_resposta", T}},
                 {"env_sequencia"},
                 {{"emp_inscvlt", "env_sequencia"}},
                 false});

    // The agency's reference tables.
    t.push_back({"T_PROXVM", {{"cd_produto_xvm", T}, {"nm_produto_xvm", T}}, {"cd_produto_xvm"}, {}, true});
    t.push_back({"PRJ_TIPO_PROD",
                 {{"prdt_codprod", T}, {"prdt_codtipo", T}, {"prdt_desctipo", T}},
                 {"prdt_codprod", "prdt_codtipo"},
                 {},
                 true});
    t.push_back({"PRJ_NCM", {{"ncm_codigo", T}, {"ncm_descricao", T}, {"uni_codigo", T}}, {"ncm_codigo"}, {}, true});
    t.push_back({"PRJ_NCM_PROD_VLT",
                 {{"nps_codprod", T}, {"nps_codtipo", T}, {"nps_ncm", T}},
                 {"nps_codprod", "nps_codtipo", "nps_ncm"},
                 {{"nps_ncm"}},
                 true});
    t.push_back({"PROD_ITEM",
                 {{"cd_produto_xvm", T}, {"cd_mercadoria_ncm", T}, {"vtncm_detalhe", T}},
                 {"cd_produto_xvm", "cd_mercadoria_ncm", "vtncm_detalhe"},
                 {{"cd_mercadoria_ncm"}},
                 true});
    t.push_back({"VLT_NCM",
                 {{"vtncm_codigo", T}, {"vtncm_detalhe", T}, {"vtncm_descricao", T}},
                 {"vtncm_codigo", "vtncm_detalhe"},
                 {},
                 true});
    return t;
}

// Both names go through TabelaEsquemaPorNome, so a lower-case name from a server resolves to the
// same schema entry as the upper-case one. An engine table outside the schema gives nullptr, so it
// never matches the schema name passed in.
bool ExisteTabela(TMotorBanco& motor, const std::string& nome) {
    // A server gives the names in lower case.
    const auto tabelas = motor.Tabelas();
    return std::any_of(tabelas.begin(), tabelas.end(),
                       [&](const std::string& t) { return TabelaEsquemaPorNome(t) == TabelaEsquemaPorNome(nome); });
}

} // namespace

// A function-local static is initialised once, even when several threads make the first call
// together. Every call returns the same vector.
const std::vector<TabelaEsquema>& TabelasEsquema() {
    static const std::vector<TabelaEsquema> tabelas = Montar();
    return tabelas;
}

const TabelaEsquema* TabelaEsquemaPorNome(const std::string& nome) {
    for (const auto& t : TabelasEsquema()) {
        // The four-iterator std::equal rejects names of different lengths. The upper-case
        // comparison lets "kx_empresa" match "KX_EMPRESA".
        if (std::equal(t.nome.begin(), t.nome.end(), nome.begin(), nome.end(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
            })) {
            return &t;
        }
    }
    return nullptr;
}

void CriarEsquema(TConexao& conexao) {
    TTransacao transacao(conexao);
    // The tables and the version are committed together by Confirmar, so a committed version
    // always comes with its tables.
    conexao.Motor().CriarTabelas(TabelasEsquema());
    conexao.Motor().GravarVersaoEsquema(kVersaoEsquema);
    transacao.Confirmar();
}

void AtualizarEsquema(TConexao& conexao) {
    TMotorBanco& motor = conexao.Motor();
    const int versao = motor.VersaoEsquema();
    // A current database returns here without opening a transaction.
    if (versao >= kVersaoEsquema) {
        return;
    }
    // The tables that the steps up to now change (version 1: those with keys of trimmed texts).
    std::vector<const TabelaEsquema*> tabelas;
    for (const auto& texto : kTextosComChave) {
        const TabelaEsquema* t = TabelaEsquemaPorNome(std::string(texto.tabela));
        // Both kTextosComChave entries name KX_EXPINSUMO, and the find keeps it only once. Tables
        // missing from the file are skipped, so a file without the listing's tables ends with an
        // empty list.
        if (std::find(tabelas.begin(), tabelas.end(), t) == tabelas.end() && ExisteTabela(motor, t->nome)) {
            tabelas.push_back(t);
        }
    }
    // An empty list leaves the file untouched, including its stored version.
    if (tabelas.empty()) {
        return;
    }
    // A second copy of the program opening the same file waits here and then finds it done.
    TTransacao transacao(conexao);
    // The version is read again under the transaction because another copy may have finished the
    // upgrade between the first read and this point.
    const int agora = motor.VersaoEsquema();
    if (agora >= kVersaoEsquema) {
        return;
    }
    // Version 1 indexed the keys of the trimmed texts (the engine's own step).
    motor.AtualizarTabelas(agora, tabelas);
    // Version 2 records every send run.
    if (agora < 2) {
        motor.CriarTabelas({*TabelaEsquemaPorNome("KX_ENVIO")});
    }
    motor.GravarVersaoEsquema(kVersaoEsquema);
    transacao.Confirmar();
}

void AtualizarEstatisticas(TConexao& conexao) {
    // These are the four tables the listing query joins.
    conexao.Motor().AtualizarEstatisticas({"KX_EXPPRODUTO", "T_PROXVM", "PRJ_TIPO_PROD", "KXUNIDADES"});
}
