// The listing out to a spreadsheet: the workbook read by openpyxl and the CSV file by Python's
// csv module (independent readers), under the C locale and under a Brazilian one; a product's
// inputs written out and imported into another product come back as they were; a destination
// that cannot be written leaves nothing behind; and korvex-admin planilha.

#include "apoio/AmbienteTeste.h"
#include "apoio/EstruturaPropria.h"
#include "apoio/LocaleBrasileiro.h"
#include "apoio/Planilhas.h"
#include "comum/CaixasRoteiro.h"
#include "comum/Cp1252.h"
#include "comum/Erros.h"
#include "dados/BancoDados.h"
#include "dados/FonteListagem.h"
#include "dados/InfoGerais.h"
#include "importacao/ImportacaoEstruturaPropria.h"
#include "planilhas/PlanilhaListagem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <fstream>
#include <random>
#include <sys/stat.h>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Every character of Windows-1252 but the controls and the five bytes it leaves unassigned.
std::string TodasAsLetras() {
    std::string bytes;
    for (int b = 0x21; b <= 0xFF; ++b) {
        if (b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) {
            bytes += static_cast<char>(b);
        }
        if (b == 'Z') {
            bytes += ' ';
        }
    }
    return Cp1252ParaUtf8(bytes);
}

struct Insumo {
    std::string tipo, ncm, detalhe, descricao;
    double coeficiente;
    std::string unidade, partNumber, especificacao;
    bool operator==(const Insumo&) const = default;
};

std::ostream& operator<<(std::ostream& saida, const Insumo& i) {
    return saida << "{" << i.tipo << "|" << i.ncm << "|" << i.detalhe << "|" << i.descricao << "|" << i.coeficiente
                 << "|" << i.unidade << "|" << i.partNumber << "|" << i.especificacao << "}";
}

const std::string kLetras = TodasAsLetras();

// The inputs of product 3, which the tests write out; a "P" input's description is the agency's
// one (the import takes it from there).
const std::vector<Insumo> kInsumos = {
    {"P", "85299020", "0001", "Painel de cristal líquido", 0.0000001, "1", "00123",
     "Linha 1\r\nLinha 2; \"aspas\"\r\n_x0041_ fica como está"},
    {"E", "39269090", "", kLetras, 99999999.9999999, "10", "PN;\"1\"", kLetras},
    {"N", "73181500", "", "Arruela de pressão", 1234.5678901, "2", "", ""},
    {"R", "73181500", "", "Porca — “M6”", 0.1234567, "1", "O'Brien", "Aço\r\n\r\ninox"},
    {"E", "39269090", "", "Tampa", 12.5, "1", "007", "=1+1"},
};

const char* const kProdutoFonte = "3";
const char* const kProdutoDestino = "4";

// The listing's rows in the order of its product list: products 1, 3 and 4 ("0401", by NCM),
// then product 2 ("0402", no inputs). Product 1 has its input 7 of the import fixture.
void CriarListagem(TConexao& c) {
    PreencherDadosImportacao(c);
    TTransacao transacao(c);
    c.Executar("INSERT INTO T_PROXVM (cd_produto_xvm, nm_produto_xvm) VALUES ('040101', 'Televisor'), "
               "('040201', 'Ar condicionado')");
    c.Executar("INSERT INTO PRJ_TIPO_PROD (prdt_codprod, prdt_codtipo, prdt_desctipo) VALUES ('0401', '001', "
               "'Padrão'), ('0402', '001', 'Padrão')");
    c.Executar("INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt, "
               "exp_tipoprodvlt, exp_modprod, cus_codigo, mod_codemp) VALUES (" +
               Q(kInscricaoTeste) +
               ", 3, '10', '85287300', '0401', '001', 'TV 43\" AÇÃO; “premium”', 'CC-01', '007'), (" +
               Q(kInscricaoTeste) + ", 4, '1', '85287400', '0401', '001', 'TV 50', null, null)");
    for (size_t k = 0; k < kInsumos.size(); ++k) {
        const Insumo& i = kInsumos[k];
        const auto nulo = [](const std::string& texto) { return texto.empty() ? std::string("null") : Q(texto); };
        char coeficiente[64];
        *std::to_chars(coeficiente, std::end(coeficiente) - 1, i.coeficiente).ptr = '\0';
        c.Executar("INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, exp_ncmins, "
                   "exp_detinsvlt, exp_descins, exp_espetec, exp_coeftec, ins_codemp) VALUES (" +
                   Q(kInscricaoTeste) + ", " + kProdutoFonte + ", " + std::to_string(k + 1) + ", " + Q(i.unidade) +
                   ", " + Q(i.tipo) + ", " + Q(i.ncm) + ", " + nulo(i.detalhe) + ", " + Q(i.descricao) + ", " +
                   nulo(i.especificacao) + ", " + coeficiente + ", " + nulo(i.partNumber) + ")");
    }
    transacao.Confirmar();
}

// The inputs of a product as the listing source reads them.
class Coletor : public IEscritorListagem {
public:
    void Iniciar(const CabecalhoListagem&) override {}
    void GravarProduto(const ProdutoListagem&) override {}
    void GravarInsumo(const InsumoListagem& i) override { insumos.push_back(i); }
    void Terminar() override {}
    void Descartar() noexcept override {}
    std::vector<InsumoListagem> insumos;
};

// In the order of their codes.
std::vector<Insumo> InsumosDe(TConexao& conexao, const char* produto) {
    Coletor coletor;
    LerListagem(conexao, {kInscricaoTeste, std::vector<int32_t>{std::stoi(produto)}, {}}, coletor);
    std::sort(coletor.insumos.begin(), coletor.insumos.end(),
              [](const InsumoListagem& a, const InsumoListagem& b) { return a.exp_codins < b.exp_codins; });
    std::vector<Insumo> insumos;
    for (const InsumoListagem& i : coletor.insumos) {
        insumos.push_back({i.exp_tipoins, i.exp_ncmins, i.exp_detinsvlt, i.exp_descins, i.exp_coeftec, i.codunid,
                           i.ins_codemp, i.exp_espetec});
    }
    return insumos;
}

// A text as a spreadsheet's cell holds it: line breaks as LF.
std::string NaCelula(std::string texto) {
    for (size_t i; (i = texto.find("\r\n")) != std::string::npos;) {
        texto.replace(i, 2, "\n");
    }
    return texto;
}

// Python literals.
std::string Py(const std::string& texto) {
    return LiteralPython(texto);
}
std::string Py(double numero) {
    char texto[64];
    return std::string(texto, std::to_chars(texto, std::end(texto), numero).ptr);
}
std::string Py(int numero) {
    return std::to_string(numero);
}
template <typename... T> std::string Lista(const T&... valores) {
    std::string lista;
    ((lista += (lista.empty() ? "" : ", ") + Py(valores)), ...);
    return "[" + lista + "]";
}
std::string Lista(const std::vector<std::string>& textos) {
    std::string lista;
    for (const std::string& texto : textos) {
        lista += (lista.empty() ? "" : ", ") + Py(texto);
    }
    return "[" + lista + "]";
}

const std::vector<std::string> kColunasProduto = {"Cód. Produto",    "Cód. Prod. Vlt.",    "Cód. Tipo do Produto",
                                                  "NCM do Produto",  "Modelo do Produto",  "Unidade do Produto",
                                                  "Centro de Custo", "Cód. Modelo Empresa"};
const std::vector<std::string> kColunasInsumo = {
    "Tipo", "NCM", "Detalhe", "Descrição", "Coeficiente Técnico", "Unidade", "Part Number", "Especificação Técnica"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The rows of the products (listing order) and of their inputs, as Python lists of cells.
struct Esperado {
    std::vector<std::string> produtos; // Python lists of the 8 product cells
    std::vector<std::string> insumos;  // Python lists of the product's code, agency code, then the 8 input cells
};

std::string CelulasInsumo(const Insumo& i) {
    return Py(i.tipo) + ", " + Py(i.ncm) + ", " + Py(i.detalhe) + ", " + Py(NaCelula(i.descricao)) + ", " +
           Py(i.coeficiente) + ", " + Py(i.unidade) + ", " + Py(NaCelula(i.partNumber)) + ", " +
           Py(NaCelula(i.especificacao));
}

Esperado ListagemEsperada() {
    Esperado e;
    e.produtos = {
        Lista(1, std::string("0401"), std::string("001"), std::string("85287200"), std::string("TV-32"),
              std::string("1"), std::string(), std::string()),
        Lista(3, std::string("0401"), std::string("001"), std::string("85287300"),
              std::string("TV 43\" AÇÃO; “premium”"), std::string("10"), std::string("CC-01"), std::string("007")),
        Lista(4, std::string("0401"), std::string("001"), std::string("85287400"), std::string("TV 50"),
              std::string("1"), std::string(), std::string()),
        Lista(2, std::string("0402"), std::string("001"), std::string("85287200"), std::string("SPLIT-9000"),
              std::string("1"), std::string(), std::string()),
    };
    e.insumos.push_back("[1, '0401', " +
                        CelulasInsumo({"N", "73181500", "", "Parafuso M3", 0.25, "2", "", "Aço inox"}) + "]");
    for (const Insumo& i : kInsumos) {
        e.insumos.push_back("[3, '0401', " + CelulasInsumo(i) + "]");
    }
    return e;
}

// The workbook as openpyxl reads it: its sheets, the bold, frozen and filtered header rows, the
// widths, each cell's value, type and number format.
void ConferirPastaDeTrabalho(const fs::path& arquivo) {
    const Esperado e = ListagemEsperada();
    std::string produtos = "[" + Lista(kColunasProduto);
    for (const auto& linha : e.produtos) {
        produtos += ",\n " + linha;
    }
    std::string insumos =
        "[" + Lista(std::vector<std::string>(kColunasProduto.begin(), kColunasProduto.begin() + 2) + kColunasInsumo);
    for (const auto& linha : e.insumos) {
        insumos += ",\n " + linha;
    }
    ExecutarPython(
        "import openpyxl\n"
        "from openpyxl.utils import get_column_letter\n"
        "from openpyxl.utils.escape import unescape\n"
        "wb = openpyxl.load_workbook(" +
        Py(arquivo.string()) +
        ")\n"
        "assert wb.sheetnames == ['Produtos', 'Insumos'], wb.sheetnames\n"
        "assert wb.active.title == 'Produtos'\n"
        "def largura(valor):\n"
        "    if isinstance(valor, float):\n"
        "        return len('%.7f' % valor)\n"
        "    return max(len(linha) for linha in str(valor).split('\\n'))\n"
        "def conferir(ws, linhas):\n"
        "    cabecalho = linhas[0]\n"
        "    assert [c.value for c in ws[1]] == cabecalho, [c.value for c in ws[1]]\n"
        "    assert all(c.font.b for c in ws[1])\n"
        "    assert ws.freeze_panes == 'A2', ws.freeze_panes\n"
        "    assert ws.max_row == len(linhas) and ws.max_column == len(cabecalho), (ws.max_row, ws.max_column)\n"
        "    fim = '%s%d' % (get_column_letter(len(cabecalho)), len(linhas))\n"
        "    assert ws.auto_filter.ref == 'A1:' + fim, ws.auto_filter.ref\n"
        "    for r, esperada in enumerate(linhas[1:], start=2):\n"
        "        for k, valor in enumerate(esperada, start=1):\n"
        "            c = ws.cell(r, k)\n"
        "            onde = (ws.title, c.coordinate, c.value, valor)\n"
        "            if valor == '':\n"
        "                assert c.value is None, onde\n"
        "            elif isinstance(valor, str):\n"
        // openpyxl leaves the "_xHHHH_" of texts kept in their cells as they are; spreadsheet
        // programs read them as the character.
        "                assert c.data_type == 's' and unescape(c.value) == valor, onde\n"
        "                assert c.number_format == '@' and bool(c.alignment.wrap_text) == ('\\n' in valor), onde\n"
        "            elif isinstance(valor, float):\n"
        "                assert c.data_type == 'n' and c.value == valor, onde\n"
        "                assert c.number_format == '0.0000000', onde\n"
        "            else:\n"
        "                assert c.data_type == 'n' and c.value == valor and c.number_format == 'General', onde\n"
        // A row of several lines of text is as tall as they are, once they wrap at 80 characters.
        "        textos = [v for v in esperada if isinstance(v, str) and '\\n' in v]\n"
        "        quantas = max([sum(max(1, -(-len(l) // 80)) for l in v.split('\\n')) for v in textos], default=1)\n"
        "        altura = ws.row_dimensions[r].height\n"
        "        assert altura == (15 * min(quantas, 27) if quantas > 1 else None), (ws.title, r, altura)\n"
        "    for k, nome in enumerate(cabecalho, start=1):\n"
        "        coluna = get_column_letter(k)\n"
        "        maior = max([largura(l[k - 1]) + 1 for l in linhas[1:]] + [len(nome) + 3])\n"
        "        w = ws.column_dimensions[coluna].width\n"
        "        assert min(maior, 80) <= w < min(maior, 80) + 1, (ws.title, coluna, w, maior)\n"
        "conferir(wb['Produtos'], " +
        produtos +
        "])\n"
        "conferir(wb['Insumos'], " +
        insumos + "])\n");
}

class PlanilhaListagemTeste : public ::testing::Test {
protected:
    void SetUp() override {
        ambiente.Conectar(conexao);
        CriarInfoGerais(&conexao);
        CriarListagem(conexao);
    }

    fs::path Caminho(const std::string& nome) const { return ambiente.Raiz() / nome; }

    AmbienteTeste ambiente;
    CaixasRoteiro caixas;
    TConexao conexao;
};

// Under a Brazilian locale the C library writes "0,5" where the file needs "0.5": the workbook
// must come out the same.
TEST_F(PlanilhaListagemTeste, PastaDeTrabalhoLidaPeloOpenpyxl) {
    const fs::path arquivo = Caminho("listagem.xlsx");
    EXPECT_EQ(GravarPlanilhaListagem(conexao, kInscricaoTeste, arquivo.string()).insumos, 6);
    ConferirPastaDeTrabalho(arquivo);
    // The company's data: its owner's only, as every file the program writes.
    struct stat info {};
    ASSERT_EQ(stat(arquivo.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    if (!PrepararLocaleBrasileiro()) {
        GTEST_SKIP() << "sem o locale " << kLocaleBrasileiro << " (pacote locales)";
    }
    const std::string anterior = std::setlocale(LC_ALL, nullptr);
    ASSERT_TRUE(std::setlocale(LC_ALL, kLocaleBrasileiro));
    const fs::path brasileiro = Caminho("brasileiro.XLSX");
    GravarPlanilhaListagem(conexao, kInscricaoTeste, brasileiro.string());
    std::setlocale(LC_ALL, anterior.c_str());
    ConferirPastaDeTrabalho(brasileiro);
}

TEST_F(PlanilhaListagemTeste, ArquivoCSVLidoPeloModuloCsv) {
    const fs::path arquivo = Caminho("listagem.csv");
    const ResumoPlanilha resumo = GravarPlanilhaListagem(conexao, kInscricaoTeste, arquivo.string());
    EXPECT_EQ(resumo.produtos, 4);
    EXPECT_EQ(resumo.insumos, 6);

    const std::string coeficientes[] = {"0,0000001", "99999999,9999999", "1234,5678901", "0,1234567", "12,5000000"};
    // One row per input, the product's columns first; product 4 and product 2, without inputs,
    // have a row of their own with the input columns empty.
    std::string linhas = "[" + Lista(kColunasProduto + kColunasInsumo) +
                         ",\n ['1', '0401', '001', '85287200', 'TV-32', '1', '', '', 'N', '73181500', '', "
                         "'Parafuso M3', '0,2500000', '2', '', " +
                         Py(std::string("Aço inox")) + "]";
    for (size_t k = 0; k < kInsumos.size(); ++k) {
        const Insumo& i = kInsumos[k];
        linhas += ",\n ['3', '0401', '001', '85287300', " + Py(std::string("TV 43\" AÇÃO; “premium”")) +
                  ", '10', 'CC-01', '007', " + Py(i.tipo) + ", " + Py(i.ncm) + ", " + Py(i.detalhe) + ", " +
                  Py(i.descricao) + ", " + Py(coeficientes[k]) + ", " + Py(i.unidade) + ", " + Py(i.partNumber) + ", " +
                  Py(NaCelula(i.especificacao)) + "]";
    }
    linhas += ",\n ['4', '0401', '001', '85287400', 'TV 50', '1', '', '', '', '', '', '', '', '', '', '']"
              ",\n ['2', '0402', '001', '85287200', 'SPLIT-9000', '1', '', '', '', '', '', '', '', '', '', '']]";
    ExecutarPython("import csv, io\n"
                   "dados = open(" +
                   Py(arquivo.string()) +
                   ", 'rb').read()\n"
                   "assert dados.startswith(b'\\xef\\xbb\\xbf'), dados[:3]\n"
                   "linhas = list(csv.reader(io.StringIO(dados.decode('utf-8-sig'), newline=''), delimiter=';', "
                   "strict=True))\n"
                   "esperadas = " +
                   linhas +
                   "\n"
                   "for k, (linha, esperada) in enumerate(zip(linhas, esperadas)):\n"
                   "    assert linha == esperada, (k, linha, esperada)\n"
                   "assert len(linhas) == len(esperadas), len(linhas)\n"
                   // Rows end with CR LF; a line break inside a field is a LF, in quotes.
                   "assert dados.endswith(b'\\r\\n') and dados.count(b'\\r\\n') == len(esperadas)\n"
                   "assert dados.count(b'\\r') == len(esperadas)\n"
                   // Quotes only where a spreadsheet program puts them.
                   "assert b'\\r\\n1;0401;001;85287200;TV-32;1;;;N;73181500;;Parafuso M3;0,2500000;2;;' in dados\n"
                   "assert b';\"PN;\"\"1\"\"\";' in dados\n");
}

// A product's inputs written out and imported into another product of the same agency code are
// the same inputs, from a workbook and from a CSV file. The whole listing in one file names
// several products: the import refuses it and stores nothing.
TEST_F(PlanilhaListagemTeste, IdaEVoltaDosInsumosDeUmProduto) {
    ASSERT_EQ(InsumosDe(conexao, kProdutoFonte), kInsumos);
    TclsImportacaoEstruturaPropria importacao(conexao);
    for (const char* nome : {"produto3.xlsx", "produto3.csv"}) {
        SCOPED_TRACE(nome);
        const fs::path arquivo = Caminho(nome);
        const ResumoPlanilha resumo = GravarPlanilhaListagem(conexao, kInscricaoTeste, arquivo.string(),
                                                             std::vector<int32_t>{std::stoi(kProdutoFonte)});
        EXPECT_EQ(resumo.produtos, 1);
        EXPECT_EQ(resumo.insumos, static_cast<int>(kInsumos.size()));
        caixas.Responder(kBotaoSim);
        ASSERT_EQ(importacao.ImportarArquivo({arquivo.string(), kInscricaoTeste, kProdutoDestino, "0401"}),
                  TResultadoImportacao::Concluida)
            << importacao.MensagemErro();
        EXPECT_EQ(InsumosDe(conexao, kProdutoDestino), kInsumos);
        conexao.Executar("DELETE FROM KX_EXPINSUMO WHERE exp_codprod = " + std::string(kProdutoDestino));
    }

    for (const char* nome : {"todos.xlsx", "todos.csv"}) {
        SCOPED_TRACE(nome);
        const fs::path arquivo = Caminho(nome);
        GravarPlanilhaListagem(conexao, kInscricaoTeste, arquivo.string());
        caixas.Responder(kBotaoSim);
        EXPECT_EQ(importacao.ImportarArquivo({arquivo.string(), kInscricaoTeste, kProdutoDestino, "0401"}),
                  TResultadoImportacao::Falhou);
        EXPECT_EQ(importacao.MensagemErro(),
                  "A linha 3 da planilha é de outro produto (Cód. Produto 3, Cód. Prod. Vlt. 0401) que a linha 2 "
                  "(Cód. Produto 1, Cód. Prod. Vlt. 0401): os insumos de uma importação vão todos para um só "
                  "produto. Deixe na planilha só as linhas de um produto, ou apague a coluna \"Cód. Produto\" e a "
                  "coluna \"Cód. Prod. Vlt.\" para importar todas as linhas neste produto.");
        EXPECT_TRUE(InsumosDe(conexao, kProdutoDestino).empty());
    }
}

// Nothing of the file is left when it cannot be written, and a file already there stays.
TEST_F(PlanilhaListagemTeste, DestinoQueNaoPodeSerGravado) {
    fs::create_directories(Caminho("pasta.xlsx"));
    const struct {
        fs::path arquivo;
        std::string mensagem;
    } casos[] = {
        {Caminho("nao-existe") / "l.xlsx", "Não foi possível gravar o arquivo " +
                                               (Caminho("nao-existe") / "l.xlsx").string() +
                                               ": o arquivo ou a pasta não existe"},
        {Caminho("nao-existe") / "l.csv", "Não foi possível criar o arquivo " +
                                              (Caminho("nao-existe") / "l.csv").string() +
                                              ": o arquivo ou a pasta não existe"},
        {Caminho("pasta.xlsx"), "Não foi possível gravar o arquivo " + Caminho("pasta.xlsx").string()},
        {Caminho("listagem.xls"), "O nome do arquivo " + Caminho("listagem.xls").string() +
                                      " deve terminar em .xlsx (pasta de trabalho do Excel) ou .csv (texto separado "
                                      "por \";\")."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.arquivo);
        try {
            GravarPlanilhaListagem(conexao, kInscricaoTeste, caso.arquivo.string());
            ADD_FAILURE() << "gravou";
        } catch (const ErroGeral& e) {
            EXPECT_THAT(e.what(), HasSubstr(caso.mensagem));
        }
    }
    std::vector<fs::path> arquivos;
    for (const auto& entrada : fs::recursive_directory_iterator(ambiente.Raiz())) {
        if (entrada.is_regular_file() && entrada.path().string().find("VELTRAN") == std::string::npos) {
            arquivos.push_back(entrada.path());
        }
    }
    EXPECT_TRUE(arquivos.empty()) << arquivos.front();
}

// korvex-admin planilha: the file, what it holds, and each refusal with its reason and status;
// a disk that fills up while the file is written leaves no file, and the one already there as it was.
TEST_F(PlanilhaListagemTeste, ComandoPlanilhaDoKorvexAdmin) {
    std::string saida;
    const fs::path arquivo = Caminho("produtos.xlsx");
    ASSERT_EQ(ExecutarAdmin(ambiente.Raiz(), "planilha " + kInscricaoTeste + " " + arquivo.string() + " --produtos 3,1",
                            saida),
              0)
        << saida;
    EXPECT_EQ(saida, "Planilha gravada em " + arquivo.string() + ": 2 produtos e 6 insumos.\n");
    ExecutarPython("import openpyxl\nwb = openpyxl.load_workbook(" + Py(arquivo.string()) +
                   ")\n"
                   "assert [r[0] for r in wb['Produtos'].iter_rows(min_row=2, values_only=True)] == [1, 3]\n"
                   "assert wb['Insumos'].max_row == 7\n");

    const struct {
        std::string argumentos;
        int status;
        std::string mensagem;
    } casos[] = {
        {"planilha " + kInscricaoTeste + " " + arquivo.string() + " --produtos 9", 1,
         "Erro: O produto 9 não está na listagem da empresa 200123456.\n"},
        {"planilha 200999999 " + arquivo.string(), 1,
         "Erro: A empresa 200999999 não tem produtos na listagem de exportação.\n"},
        {"planilha 2001 " + arquivo.string(), 2,
         "Erro: Inscrição inválida: \"2001\". A inscrição Veltran tem 9 dígitos."},
        {"planilha " + kInscricaoTeste + " " + arquivo.string() + " --produtos 1,x", 2,
         "Erro: Código de produto inválido em --produtos: \"x\"."},
        {"planilha " + kInscricaoTeste, 2, "Erro: Informe o arquivo da planilha."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.argumentos);
        EXPECT_EQ(ExecutarAdmin(ambiente.Raiz(), caso.argumentos, saida), caso.status);
        EXPECT_THAT(saida, HasSubstr(caso.mensagem));
    }

    // Inputs enough for files larger than the limit, compressed or not: texts that do not repeat.
    std::mt19937 sorteio(26);
    for (int primeiro = 1; primeiro <= 400; primeiro += 50) {
        std::string valores;
        for (int k = primeiro; k < primeiro + 50; ++k) {
            std::string especificacao;
            for (int c = 0; c < 300; ++c) {
                especificacao += static_cast<char>('a' + sorteio() % 26);
            }
            valores += std::string(valores.empty() ? "" : ", ") + "(" + Q(kInscricaoTeste) + ", 4, " +
                       std::to_string(k) + ", '1', 'N', '73181500', 'Insumo " + std::to_string(k) + "', " +
                       Q(especificacao) + ", 1.5)";
        }
        conexao.Executar("INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, "
                         "exp_ncmins, exp_descins, exp_espetec, exp_coeftec) VALUES " +
                         valores);
    }
    for (const char* nome : {"cheio.xlsx", "cheio.csv"}) {
        SCOPED_TRACE(nome);
        const fs::path destino = Caminho(nome);
        std::ofstream(destino) << "anterior";
        EXPECT_EQ(ExecutarAdmin(ambiente.Raiz(), "planilha " + kInscricaoTeste + " " + destino.string(), saida,
                                {.tamanhoMaximoArquivo = 64 * 1024}),
                  1);
        EXPECT_THAT(saida, HasSubstr("Erro: Não foi possível gravar"));
        std::ifstream entrada(destino);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(entrada), {}), "anterior");
        size_t arquivos = 0;
        for (const auto& item : fs::directory_iterator(ambiente.Raiz())) {
            arquivos += item.path().filename().string().starts_with(nome) ? 1 : 0;
        }
        EXPECT_EQ(arquivos, 1u) << "só o arquivo anterior";
    }
}

} // namespace
