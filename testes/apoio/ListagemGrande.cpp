/*
 * Fills a test database with a listing whose every value comes from arithmetic on product and
 * input numbers, so each run writes the same rows. CriarReferenciasListagemGrande has to run
 * first: it inserts the units, NCM codes, item details, zone products and types that
 * CriarListagemGrande's rows then point at, and both derive those codes through the same helpers
 * (Vlt, Tipo, NCMProduto, NCMItem, NCMInsumo). Each creator opens one TTransacao and calls
 * Confirmar only after its last insert. GravarArquivoLE feeds the listing through LerListagem into
 * the export file writer, and LinhasDoArquivo splits such a file back into lines for comparison.
 */
#include "apoio/ListagemGrande.h"

#include "comum/RotinasUteis.h"
#include "comum/Utf8.h"
#include "dados/BancoDados.h"
#include "dados/FonteListagem.h"
#include "envio/LexItemListagem.h"

#include <fstream>
#include <iterator>

namespace {

constexpr int kProdutosVlt = 10; // agency product codes 0500 to 0509, types 001 and 002
constexpr int kNCMsItem = 5;     // NCM codes of each agency product's standard list, two details each
constexpr int kNCMsInsumo = 20;  // NCM codes of the other inputs
constexpr int kUnidades = 12;

// Zone product code: "05" followed by the number padded to two digits, so 3 gives "0503".
std::string Vlt(int a) {
    return "05" + CompletaEsquerda(std::to_string(a), 2, "0");
}
std::string Tipo(int t) {
    return t == 0 ? "001" : "002";
}
// The offset t*3+k stays between 0 and 5, below 10, so no two (a, t, k) share a code: a=2, t=1,
// k=2 gives 25 and "85010025".
std::string NCMProduto(int a, int t, int k) {
    return "8501" + CompletaEsquerda(std::to_string(a * 10 + t * 3 + k), 4, "0");
}
// The prefixes 8502 and 3926 keep item codes and other input codes apart from the 8501 product
// codes.
std::string NCMItem(int j) {
    return "8502" + CompletaEsquerda(std::to_string(j), 4, "0");
}
std::string NCMInsumo(int j) {
    return "3926" + CompletaEsquerda(std::to_string(j), 4, "0");
}

// A text of exactly `tamanho` characters: the start, then the accented filler, ending in a letter.
std::string Texto(const std::string& inicio, size_t tamanho) {
    // The filler is appended until the text reaches the length in UTF-8 characters; it is then cut
    // to tamanho-1 characters and "Z" is added, so the text never ends in a space. A start longer
    // than tamanho is cut the same way.
    static const std::string kRecheio = " Ação Técnica çÇ ÁáÉéÍíÓóÚú ÂâÊêÔô ÃãÕõ Üü MixedCase xYz ºª";
    std::string texto = inicio;
    while (TamanhoUtf8(texto) < tamanho) {
        texto += kRecheio;
    }
    return SubUtf8(texto, 0, tamanho - 1) + "Z";
}

// Values are spliced in as SQL text, so each one must already be quoted by Q, be N's null, or be a
// bare number.
void Inserir(TConexao& c, const std::string& tabela, const std::string& colunas, const std::string& valores) {
    c.Executar("INSERT INTO " + tabela + " (" + colunas + ") VALUES (" + valores + ")");
}

// Optional columns get SQL null for an empty text rather than an empty string.
std::string N(const std::string& texto) {
    return texto.empty() ? "null" : Q(texto);
}

// The number of ten-millionths of input `i` of product `p`: the first inputs of every seventh
// product take the ends of the field's range, the others values spread between them.
int64_t Decimos(int p, int i) {
    // Read as ten-millionths, these give coefficients from 0,0000001 to 99.999.999,9999999.
    static const int64_t kExtremos[] = {1, 999'999'999'999'999, 10'000'000, 5'000'000, 123'456'789'876'543, 9};
    if (p % 7 == 1 && i <= 6) {
        return kExtremos[i - 1];
    }
    const int64_t n = static_cast<int64_t>(p) * 1000 + i;
    return n * 7'919'000'003LL % 999'999'999'999'999 + 1;
}

} // namespace

// Units 1 to 12, the 20 input NCM codes with unit '1' and the 5 item NCM codes with unit '2' come
// first. Each item code has details 0001 and 0002, with texts of 254 and 60 characters.
void CriarReferenciasListagemGrande(TConexao& c) {
    TTransacao transacao(c);
    for (int u = 1; u <= kUnidades; ++u) {
        Inserir(c, "KXUNIDADES", "codunid, descunid",
                Q(std::to_string(u)) + ", " + Q("Unidade Ç " + std::to_string(u)));
    }
    for (int j = 0; j < kNCMsInsumo; ++j) {
        Inserir(c, "PRJ_NCM", "ncm_codigo, ncm_descricao, uni_codigo",
                Q(NCMInsumo(j)) + ", " + Q("Obras de plástico nº " + std::to_string(j)) + ", '1'");
    }
    for (int j = 0; j < kNCMsItem; ++j) {
        Inserir(c, "PRJ_NCM", "ncm_codigo, ncm_descricao, uni_codigo",
                Q(NCMItem(j)) + ", " + Q("Partes de motores nº " + std::to_string(j)) + ", '2'");
        for (int d = 1; d <= 2; ++d) {
            Inserir(c, "VLT_NCM", "vtncm_codigo, vtncm_detalhe, vtncm_descricao",
                    Q(NCMItem(j)) + ", " + Q("000" + std::to_string(d)) + ", " +
                        Q(Texto("Item " + NCMItem(j) + "/" + std::to_string(d), d == 1 ? 254 : 60)));
        }
    }
    // Each zone product gets a T_PROXVM row whose code is the zone code followed by "01", two
    // types, and three NCM codes per type, registered both in PRJ_NCM and in PRJ_NCM_PROD_VLT.
    for (int a = 0; a < kProdutosVlt; ++a) {
        Inserir(c, "T_PROXVM", "cd_produto_xvm, nm_produto_xvm",
                Q(Vlt(a) + "01") + ", " + Q("Motor Elétrico " + Vlt(a)));
        for (int t = 0; t < 2; ++t) {
            Inserir(c, "PRJ_TIPO_PROD", "prdt_codprod, prdt_codtipo, prdt_desctipo",
                    Q(Vlt(a)) + ", " + Q(Tipo(t)) + ", " + Q(t == 0 ? "Padrão" : "Luxo"));
            for (int k = 0; k < 3; ++k) {
                Inserir(c, "PRJ_NCM", "ncm_codigo, ncm_descricao, uni_codigo",
                        Q(NCMProduto(a, t, k)) + ", " + Q("Motores elétricos nº " + NCMProduto(a, t, k)) + ", '1'");
                Inserir(c, "PRJ_NCM_PROD_VLT", "nps_codprod, nps_codtipo, nps_ncm",
                        Q(Vlt(a)) + ", " + Q(Tipo(t)) + ", " + Q(NCMProduto(a, t, k)));
            }
        }
        // Every zone product is linked to all ten item/detail pairs, so any 'P' input below finds
        // its pair whatever product it belongs to.
        for (int j = 0; j < kNCMsItem; ++j) {
            for (int d = 1; d <= 2; ++d) {
                Inserir(c, "PROD_ITEM", "cd_produto_xvm, cd_mercadoria_ncm, vtncm_detalhe",
                        Q(Vlt(a)) + ", " + Q(NCMItem(j)) + ", " + Q("000" + std::to_string(d)));
            }
        }
    }
    transacao.Confirmar();
}

// Product p uses zone product p%10, type p%2, unit 1+p%12 and NCMProduto(a, t, p%3), a code the
// references registered for that pair. Example p=13: a=3, t=1, NCM "85010034", unit "2".
void CriarListagemGrande(TConexao& c, int produtos, int insumos) {
    TTransacao transacao(c);
    const std::string inscricao = Q(kInscricaoListagemGrande);
    Inserir(c, "KX_EMPRESA", "emp_inscvlt, emp_razao", inscricao + ", 'MOTORES DA AMAZÔNIA S.A.'");
    // Indexed by i%4: inputs 1, 2 and 3 are 'E', 'N' and 'R', input 4 is 'P', and the cycle
    // repeats.
    const char* const kTipos = "PENR";
    for (int p = 1; p <= produtos; ++p) {
        const int a = p % kProdutosVlt, t = p % 2;
        const std::string numero = std::to_string(p);
        Inserir(c, "KX_EXPPRODUTO",
                "emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt, exp_tipoprodvlt, exp_modprod, "
                "cus_codigo, mod_codemp",
                inscricao + ", " + numero + ", " + Q(std::to_string(1 + p % kUnidades)) + ", " +
                    Q(NCMProduto(a, t, p % 3)) + ", " + Q(Vlt(a)) + ", " + Q(Tipo(t)) + ", " +
                    Q(Texto("Modelo Ímpar nº " + numero, 255)) + ", " + Q(Texto("CÇ" + numero, 10)) + ", " +
                    Q(Texto("Cód. Modelo " + numero, 30)));
        for (int i = 1; i <= insumos; ++i) {
            const char tipo = kTipos[i % 4];
            const std::string codigo = numero + "/" + std::to_string(i);
            std::string ncm, detalhe, descricao;
            if (tipo == 'P') {
                // Example i=4: j=1, d=1, so NCM "85020001" with detail "0001". For i=24, i/4=6
                // gives j=1, and 6/5=1 gives d=2.
                const int j = i / 4 % kNCMsItem, d = 1 + i / 4 / kNCMsItem % 2;
                ncm = NCMItem(j);
                detalhe = "000" + std::to_string(d);
                descricao = Texto("Item " + ncm + "/" + std::to_string(d), d == 1 ? 254 : 60);
            } else {
                // Other types take one of the 20 input codes; every third input gets a
                // 254-character description, the rest 40.
                ncm = NCMInsumo(i % kNCMsInsumo);
                descricao = Texto("Insumo " + std::string(1, tipo) + " nº " + codigo, i % 3 == 0 ? 254 : 40);
            }
            // National and regional inputs may go without a specification.
            const bool semEspecificacao = (tipo == 'N' || tipo == 'R') && i % 8 >= 6;
            const std::string especificacao =
                semEspecificacao ? std::string() : Texto("Especificação do insumo " + codigo, i % 2 ? 3723 : 100);
            // Non-'P' inputs leave detail null through N, and every fifth input has a null part
            // number.
            Inserir(c, "KX_EXPINSUMO",
                    "emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, exp_ncmins, exp_coeftec, "
                    "exp_detinsvlt, exp_descins, ins_codemp, exp_espetec",
                    inscricao + ", " + numero + ", " + std::to_string(i) + ", " + Q(std::to_string(1 + i % kUnidades)) +
                        ", " + Q(std::string(1, tipo)) + ", " + Q(ncm) + ", " +
                        FloatParaSQL(static_cast<double>(Decimos(p, i)) / 10'000'000.0) + ", " + N(detalhe) + ", " +
                        Q(descricao) + ", " + N(i % 5 == 0 ? std::string() : Texto("PN-" + codigo, 30)) + ", " +
                        N(especificacao));
        }
    }
    transacao.Confirmar();
}

void GravarArquivoLE(TConexao& conexao, const std::filesystem::path& caminho, const std::string& inscricao,
                     std::optional<std::vector<int32_t>> produtos) {
    // With produtos absent, LerListagem reads all of the company's products; otherwise it reads
    // the listed ones in their given order.
    TEscritorArquivoLE escritor(caminho.string());
    LerListagem(conexao, {inscricao, std::move(produtos), {}}, escritor);
}

// Only CR LF splits lines, so a lone LF stays inside its line. A last line without CR LF is kept,
// a final CR LF adds no empty line, and an empty or unreadable file gives no lines.
std::vector<std::string> LinhasDoArquivo(const std::filesystem::path& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(arquivo), {}};
    std::vector<std::string> linhas;
    for (size_t inicio = 0; inicio < bytes.size();) {
        const size_t fim = bytes.find("\r\n", inicio);
        linhas.push_back(bytes.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
        inicio = fim == std::string::npos ? bytes.size() : fim + 2;
    }
    return linhas;
}
