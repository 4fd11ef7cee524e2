/*
 * Holds the lookup dialog's thirteen search definitions, builds a search query from one of them,
 * and turns a chosen row back into named values. DefinicaoPesquisa returns a definition by its
 * Tipo. TabelaPesquisa or TabelaPesquisaComParametros gives the FROM source for the same Tipo.
 * MontarSQL builds the statement, and TPesquisaGerador::Executar runs it. LerSelecao stores the
 * picked row in the definition, and GravarRetorno then writes its returned fields out. The SELECT
 * columns, each result row and Campos share one order, which is what lets LerSelecao match values
 * to fields by position.
 */
#include "dados/CompPesqReg.h"

#include "comum/Erros.h"
#include "comum/RotinasUteis.h"
#include "dados/SQLListas.h"
#include "dados/clsTabACCESS.h"

#include <memory>

namespace {

// One stored field: caption, column, width, type, searchable, returned.
TItemCampo Campo(const char* legenda, const char* nome, int largura, bool procura, bool retorno,
                 enumTipoCampo tipo = enumTipoCampo::tcString) {
    // The arguments come as caption, column, width, searchable, returned, type, but the braces
    // follow TItemCampo's member order, so a swap in either list silently mixes widths, flags or
    // names; the trailing {} starts the last member empty.
    return TItemCampo{legenda, largura, tipo, procura, retorno, nome, {}};
}

constexpr auto tcInteiro = enumTipoCampo::tcInteiro;

// The thirteen lookup definitions of the dialog, by kind.
const std::vector<TCompPesquisa>& Definicoes() {
    // Built once, on the first call, and shared afterwards. The position of each entry is its
    // Tipo: 0 pairs with TabEmpresa, 5 with SQLProdutosXVM and 8 with TabNCM in TabelaPesquisa,
    // and 6, 7 and 9 to 12 with the parameterised queries. Inserting or reordering an entry shifts
    // every Tipo.
    static const std::vector<TCompPesquisa> definicoes = [] {
        // Shared by Tipo 10 and 11; each of those entries gets its own copy of the list.
        const TListaCampos insumosForaLote = {
            Campo("Cód. Insumo", "EXP_CODINS", 80, true, true),
            Campo("Tipo", "EXP_TIPODESC", 100, false, true),
            Campo("NCM", "EXP_NCMINS", 0, false, true),
            Campo("Descrição Insumo", "EXP_DESCINS", 400, true, true),
            Campo("EXP_ESPETEC", "EXP_ESPETEC", 0, false, true),
            Campo("CODUNID", "CODUNID", 0, false, true, tcInteiro),
            Campo("EXP_COEFTEC", "EXP_COEFTEC", 0, false, true),
            Campo("EXP_TIPOINS", "EXP_TIPOINS", 0, false, true),
            Campo("EXP_DETINSVLT", "EXP_DETINSVLT", 0, false, true),
        };
        return std::vector<TCompPesquisa>{
            {"CompPesqInscVlt",
             {Campo("Razão Social", "EMP_RAZAO", 400, true, true),
              Campo("Insc. Vlt.", "EMP_INSCVLT", 80, true, true, tcInteiro)},
             "",
             "Empresa"},
            {"CompPesqPaises",
             {Campo("Código Pais", "PAI_CODIGO", 80, true, true, tcInteiro),
              Campo("Desc. Pais", "PAI_DESC", 400, true, true)},
             "",
             "Países"},
            {"CompPesqPorto",
             {Campo("Código Porto", "POR_CODIGO", 80, true, true, tcInteiro),
              Campo("Desc. Porto", "POR_DESC", 400, true, true)},
             "",
             "Porto"},
            {"CompPesqMoeda",
             {Campo("Código Moeda", "MOE_CODIGO", 80, true, true, tcInteiro),
              Campo("Desc. Moeda", "MOE_DESC", 400, true, true)},
             "",
             "Moeda"},
            {"CompPesqUnidade",
             {Campo("Código Unidade", "CODUNID", 80, true, true, tcInteiro),
              Campo("Desc. Unidade", "DESCUNID", 400, true, true)},
             "",
             "Unidade"},
            {"CompPesqProdXVM",
             {Campo("Código Produto", "CD_PRODUTO_XVM", 120, true, true),
              Campo("Desc. Produto", "NM_PRODUTO_XVM", 400, true, true)},
             "",
             "Produtos"},
            {"CompPesqPRJNCMPRODVLT",
             {Campo("Cód. NCM", "NCM_CODIGO", 100, true, true),
              Campo("NCM Descrição", "NCM_DESCRICAO", 400, true, true),
              Campo("NCM Det", "NPS_CODTIPO", 100, false, false), Campo("Cod. Unid", "UNI_CODIGO", 0, false, true)},
             "",
             "Insumos"},
            {"CompPesqPRODITEM",
             {Campo("Cód. NCM", "NCM_CODIGO", 100, true, true),
              Campo("NCM Descrição", "NCM_DESCRICAO", 400, true, true),
              Campo("NCM Detalhe", "VTNCM_DETALHE", 100, false, false),
              Campo("Cod. Unid", "UNI_CODIGO", 0, false, true)},
             "",
             "Insumos"},
            {"CompPesqPRJNCM",
             {Campo("Cód. NCM", "NCM_CODIGO", 100, true, true),
              Campo("NCM Descrição", "NCM_DESCRICAO", 400, true, true),
              Campo("Cod. Unid", "UNI_CODIGO", 0, false, true)},
             "",
             "Insumos"},
            {"CompPesqProdNCad",
             {Campo("Cód. Prod. KORVEX", "EXP_CODPROD", 150, true, true),
              Campo("Cód. Prod. Veltran", "EXP_CODPRODVLT", 0, false, true),
              Campo("NCM", "EXP_NCMPROD", 0, false, true), Campo("Descrição", "NM_PRODUTO_XVM", 500, true, true),
              Campo("Tipo", "PRDT_DESCTIPO", 80, true, true),
              Campo("Modelo", "EXP_MODPROD", 400, true, true, tcInteiro),
              Campo("Tipo", "EXP_TIPOPRODVLT", 0, false, true), Campo("Unidade", "CODUNID", 0, false, true)},
             "",
             "Insumos"},
            {"CompPesqInsNacNCad", insumosForaLote, "", "Insumos"},
            {"CompPesqInsEstNCad", insumosForaLote, "", "Insumos"},
            {"CompPesqLoteBase", {Campo("Lote Número", "LOT_NUMERO", 200, true, true)}, "", "Insumos"},
        };
    }();
    return definicoes;
}

} // namespace

// Counts only searchable fields: entrada-- runs only when bClasula is true. In CompPesqPRODITEM
// (searchable, searchable, no, no), 0 gives NCM_CODIGO, 1 gives NCM_DESCRICAO and 2 gives nullptr;
// a negative number also gives nullptr.
const TItemCampo* TListaCampos::CampoDaEntrada(int entrada) const {
    if (entrada < 0) {
        return nullptr;
    }
    for (const auto& campo : itens_) {
        if (campo.bClasula && entrada-- == 0) {
            return &campo;
        }
    }
    return nullptr;
}

// Copies the row into Campos by position, so the row must come from a query whose columns follow
// Campos, as MontarSQL's do; a short row leaves the missing fields empty. Returns the value of the
// first returned field, e.g. the "Razão Social" column for CompPesqInscVlt, or an empty string
// when no field is returned.
std::string TCompPesquisa::LerSelecao(const std::vector<std::string>& linha) {
    std::string escolhido;
    bool achou = false;
    for (int i = 0; i < Campos.Quantidade(); ++i) {
        TItemCampo& campo = Campos[i];
        campo.Valor = static_cast<size_t>(i) < linha.size() ? linha[static_cast<size_t>(i)] : std::string();
        if (campo.bRetorno && !achou) {
            escolhido = campo.Valor;
            achou = true;
        }
    }
    return escolhido;
}

// Reads the values LerSelecao stored, so it reports only the last row read; each returned field
// goes under its column name.
void TCompPesquisa::GravarRetorno(TListaNomeValor& Retorno) const {
    for (const auto& campo : Campos) {
        if (campo.bRetorno) {
            Retorno.DefinirValor(campo.NomeCampo, campo.Valor);
        }
    }
}

// Returns a copy, so LerSelecao on it leaves the shared table untouched; a Tipo outside 0 to 12
// gives nullopt.
std::optional<TCompPesquisa> DefinicaoPesquisa(int Tipo) {
    const auto& definicoes = Definicoes();
    if (Tipo < 0 || static_cast<size_t>(Tipo) >= definicoes.size()) {
        return std::nullopt;
    }
    return definicoes[static_cast<size_t>(Tipo)];
}

// Covers only the Tipos whose source needs no parameters; any other Tipo, including 6, 7 and 9 to
// 12, gives an empty string. Tipo 5's query is wrapped in parentheses so it can stand after FROM.
std::string TabelaPesquisa(int Tipo) {
    switch (Tipo) {
    case 0:
        return clsTabACCESS::TabEmpresa();
    case 1:
        return clsTabACCESS::TabPais();
    case 2:
        return clsTabACCESS::TabPorto();
    case 3:
        return clsTabACCESS::TabMoeda();
    case 4:
        return clsTabACCESS::TabUnidades();
    case 5:
        return "(" + SQLProdutosXVM() + ")";
    case 8:
        return clsTabACCESS::TabNCM();
    default:
        return {};
    }
}

// Each Tipo reads its own named values, e.g. Tipo 10 reads InscVlt, LotNumero and CodPrd. Any
// other Tipo gives an empty string rather than an empty pair of parentheses.
std::string TabelaPesquisaComParametros(int Tipo, const TListaNomeValor& Parametros) {
    const auto p = [&Parametros](const char* nome) { return Parametros.Valor(nome); };
    std::string sql;
    switch (Tipo) {
    case 6:
        sql = SQLNCMsProduto(p("CodPrdVlt"), p("TipoPrdVlt"));
        break;
    case 7:
        sql = SQLNCMsItem(p("CodPrdVlt"));
        break;
    case 9:
        sql = SQLProdutosForaLote(p("InscVlt"), p("LotNumero"));
        break;
    case 10:
        sql = SQLInsumosNacRegForaLote(p("InscVlt"), p("LotNumero"), p("CodPrd"));
        break;
    case 11:
        sql = SQLInsumosEstPadForaLote(p("InscVlt"), p("LotNumero"), p("CodPrd"));
        break;
    case 12:
        sql = SQLLotesKit(p("InscVlt"));
        break;
    default:
        return {};
    }
    return "(" + sql + ")";
}

// The column list takes every field in Campos order, searchable or not, while the WHERE tests only
// the chosen searchable field. For Tipo 1, entry 1, tbQualquerParte and "br", the result is "
// SELECT  PAI_CODIGO, PAI_DESC FROM " + Tabela + " WHERE PAI_DESC LIKE " + Q("%br%").
std::string MontarSQL(const TCompPesquisa& Comp, int EntradaCampo, enumTipoBusca TipoBusca, std::string_view Texto) {
    const TItemCampo* procura = Comp.Campos.CampoDaEntrada(EntradaCampo);
    if (!procura) {
        throw ErroGeral("Nenhum campo de procura foi selecionado.");
    }
    const std::string texto = Aparar(Texto);
    std::string padrao;
    switch (TipoBusca) {
    case enumTipoBusca::tbInicioCampo:
        padrao = texto + "%";
        break;
    case enumTipoBusca::tbFinalCampo:
        padrao = "%" + texto;
        break;
    case enumTipoBusca::tbQualquerParte:
        padrao = "%" + texto + "%";
        break;
    }
    std::string colunas;
    for (const auto& campo : Comp.Campos) {
        colunas += (colunas.empty() ? " " : ", ") + campo.NomeCampo;
    }
    return " SELECT " + colunas + " FROM " + Comp.Tabela + " WHERE " + procura->NomeCampo + " LIKE " + Q(padrao);
}

// Each row holds the first campos columns of a record as text, so campos should equal the
// definition's field count for LerSelecao to fill every field. Throws when the generator has no
// query.
std::vector<std::vector<std::string>> TPesquisaGerador::Executar(const std::string& sql, int campos) {
    if (!Consulta()) {
        throw ErroGeral("A pesquisa não está ligada ao banco de dados.");
    }
    TConsulta& q = Consulta()->Abrir(sql);
    std::vector<std::vector<std::string>> linhas;
    linhas.reserve(static_cast<size_t>(q.QuantidadeRegistros()));
    for (; !q.Fim(); q.Proximo()) {
        auto& linha = linhas.emplace_back();
        for (int i = 0; i < campos; ++i) {
            linha.push_back(q.Texto(i));
        }
    }
    return linhas;
}
