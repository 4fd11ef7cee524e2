/*
 * Tests reading a listing export file back into listing values. The fixture builds a test database
 * listing of 2 products with 3 inputs each, writes it to an export file, and keeps that file's
 * lines. The tests then feed one Coletor from the file and one from the database and compare them,
 * check the counts and byte positions that ConferirArquivoLE records, or write altered copies of
 * the lines and check the first failure's file, line and message. TLeitorArquivoLE works from an
 * already checked TArquivoLE and reads the file again later, so the file on disk must still match
 * what was checked.
 */
#include "apoio/AmbienteTeste.h"
#include "apoio/ListagemGrande.h"
#include "comum/Cp1252.h"
#include "dados/BancoDados.h"
#include "dados/FonteListagem.h"
#include "envio/GeracaoLE.h"
#include "migracao/LeitorArquivoLE.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Every value of a listing as text, one line per product or input, the coefficient in full.
class Coletor : public IEscritorListagem {
public:
    // Every writer call adds one line, so comparing two Coletor objects compares the call order as
    // well as the values.
    void Iniciar(const CabecalhoListagem& c) override { linhas.push_back("empresa " + c.emp_inscvlt); }
    void GravarProduto(const ProdutoListagem& p) override {
        // Each field is separated by "|" and the product code is printed as a number, so a shifted
        // or cut field shows up as a different string.
        linhas.push_back("P|" + p.emp_inscvlt + "|" + std::to_string(p.exp_codprod) + "|" + p.exp_codprodvlt + "|" +
                         p.exp_ncmprod + "|" + p.exp_modprod + "|" + p.codunid + "|" + p.exp_tipoprodvlt + "|" +
                         p.cus_codigo + "|" + p.mod_codemp);
    }
    void GravarInsumo(const InsumoListagem& i) override {
        char coeficiente[40];
        // "%.17g" gives enough digits to tell any two doubles apart, so a coefficient that differs
        // by a single bit gives a different line.
        std::snprintf(coeficiente, sizeof coeficiente, "%.17g", i.exp_coeftec);
        linhas.push_back("I|" + i.emp_inscvlt + "|" + i.exp_codprodvlt + "|" + std::to_string(i.exp_codprod) + "|" +
                         std::to_string(i.exp_codins) + "|" + i.codunid + "|" + i.exp_tipoins + "|" + i.exp_ncmins +
                         "|" + i.exp_detinsvlt + "|" + i.exp_descins + "|" + i.exp_espetec + "|" + coeficiente + "|" +
                         i.ins_codemp);
    }
    void Terminar() override { linhas.push_back("fim"); }
    // Marks the discard in the same list, so a test can see that it came after whatever was
    // written before it.
    void Descartar() noexcept override { linhas.push_back("descartado"); }

    std::vector<std::string> linhas;
};

void GravarBytes(const fs::path& caminho, const std::string& bytes) {
    // Binary mode writes the bytes as given. Without it, a text-mode stream on Windows would turn
    // each "\n" into CR LF and hide the line-ending cases.
    std::ofstream(caminho, std::ios::binary) << bytes;
}

// CR LF is the default ending because it is what a good export file uses. Passing "\n" builds the
// LF-only file.
std::string Juntar(const std::vector<std::string>& linhas, const std::string& fim = "\r\n") {
    std::string bytes;
    for (const std::string& linha : linhas) {
        bytes += linha + fim;
    }
    return bytes;
}

// The name is "LE", the registration number, then day, month abbreviation, year, hour, minute and
// second, then ".TXT". The first test reads this name back as 07/11/2018 14:30:05.
const std::string kNome = std::string("LE") + kInscricaoListagemGrande + "07NOV2018143005.TXT";

class LeitorArquivoLETeste : public ::testing::Test {
protected:
    void SetUp() override {
        ambiente.Conectar(conexao);
        CriarReferenciasListagemGrande(conexao);
        // This creates 2 products with 3 inputs each, which gives the 9 lines the tests index
        // into: index 0 is the version line, indexes 1 and 5 are products, and the rest are
        // inputs.
        CriarListagemGrande(conexao, 2, 3);
        arquivo = ambiente.Raiz() / kNome;
        // The file is written from the database, so its lines are the reference for every test
        // below.
        GravarArquivoLE(conexao, arquivo, kInscricaoListagemGrande);
        linhas = LinhasDoArquivo(arquivo);
    }

    AmbienteTeste ambiente;
    TConexao conexao;
    fs::path arquivo;
    std::vector<std::string> linhas; // the good file's lines: version, P 1 and its 3 inputs, P 2 and its 3
};

TEST_F(LeitorArquivoLETeste, LeDeVoltaOsValoresQueOEnvioGravou) {
    ASSERT_EQ(linhas.size(), 9u);
    Coletor doBanco, doArquivo;
    // Reads the same listing straight from the database, so the file's values are compared with
    // their source and not with constants.
    LerListagem(conexao, {kInscricaoListagemGrande, std::nullopt, {}}, doBanco);
    LerArquivoLE(arquivo.string(), doArquivo);
    // The input status is not in the file; every other value comes back as the database holds
    // it, the coefficient to the last bit.
    EXPECT_EQ(doArquivo.linhas, doBanco.linhas);

    const TArquivoLE a = ConferirArquivoLE(arquivo.string());
    ASSERT_TRUE(a.Valido());
    EXPECT_EQ(a.nome, kNome);
    EXPECT_EQ(a.inscricao, kInscricaoListagemGrande);
    ASSERT_TRUE(a.doNome);
    EXPECT_EQ(a.doNome->momento.Texto(), "07/11/2018 14:30:05");
    ASSERT_EQ(a.produtos.size(), 2u);
    EXPECT_EQ(a.produtos[1].produto.exp_codprod, 2);
    EXPECT_EQ(a.produtos[1].linha, 6);
    // The position is a byte offset. The version line has 17 characters plus CR LF, which is 19
    // bytes. A product line has 326 + 2 = 328 bytes, and each input line has 4061 + 2 = 4063
    // bytes. Product 2 therefore starts at 19 + 328 + 3 * 4063 = 12536.
    EXPECT_EQ(a.produtos[1].posicao, static_cast<int64_t>(19 + 328 + 3 * 4063));
    EXPECT_EQ(a.produtos[1].insumos, 3);
    EXPECT_EQ(a.insumos, 6);
    EXPECT_EQ(a.linhas, 9);

    // Inputs of one product, read on their own, with their lines.
    TLeitorArquivoLE leitor(a);
    std::vector<std::string> lidos;
    leitor.LerInsumos(1, [&](int linha, const InsumoListagem& i) {
        lidos.push_back(std::to_string(linha) + ":" + std::to_string(i.exp_codins) + ":" + i.exp_codprodvlt);
    });
    std::vector<std::string> esperados;
    for (size_t k = 6; k < 9; ++k) {
        // Line numbers are 1-based, so index k is line k + 1. The input code is in columns 15 to
        // 19. Only its first character is compared with the number read back, which holds while
        // the codes have a single digit.
        esperados.push_back(std::to_string(k + 1) + ":" + linhas[k].substr(14, 5).substr(0, 1) + ":0502");
    }
    EXPECT_EQ(lidos, esperados);
}

TEST_F(LeitorArquivoLETeste, CoeficienteVoltaComSeteDecimaisExatos) {
    // Product 1 takes the ends of the coefficient's range in its first inputs.
    std::map<int, double> coeficientes;
    TArquivoLE a = ConferirArquivoLE(arquivo.string());
    // Index 0 is product 1, and the map is keyed by input code.
    TLeitorArquivoLE(a).LerInsumos(0,
                                   [&](int, const InsumoListagem& i) { coeficientes[i.exp_codins] = i.exp_coeftec; });
    // Exact equality with the literals means the 7-decimal text was read back as the same double
    // the compiler makes from the literal.
    EXPECT_EQ(coeficientes[1], 0.0000001);
    EXPECT_EQ(coeficientes[2], 99999999.9999999);
    EXPECT_EQ(coeficientes[3], 1.0);
    EXPECT_EQ(CoeficienteLE(coeficientes[1]), "0,0000001");
    // The display format groups thousands with dots and keeps all seven decimals after a comma.
    EXPECT_EQ(CoeficienteLE(coeficientes[2]), "99.999.999,9999999");
    EXPECT_EQ(NomeTipoInsumoLE("P"), "Padrao");
    EXPECT_EQ(NomeTipoInsumoLE("E"), "Estrangeiro");
    EXPECT_EQ(NomeTipoInsumoLE("N"), "Nacional");
    EXPECT_EQ(NomeTipoInsumoLE("R"), "Regional");
    // A type code that is not known comes back unchanged.
    EXPECT_EQ(NomeTipoInsumoLE("x"), "x");
}

TEST(NomeArquivoLE, LeOMomentoQueOEnvioPoeNoNome) {
    std::tm momento{};
    momento.tm_year = 2018 - 1900;
    // std::tm counts months from 0, so 10 is November. It shows up as month 11 in TMomentoLE, and
    // the year is stored as an offset from 1900.
    momento.tm_mon = 10;
    momento.tm_mday = 7;
    momento.tm_hour = 14;
    momento.tm_min = 30;
    momento.tm_sec = 5;
    const auto lido = LerNomeArquivoLE("LE200123456" + CarimboArquivoLE(momento) + ".TXT");
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->inscricao, "200123456");
    EXPECT_EQ(lido->momento, (TMomentoLE{2018, 11, 7, 14, 30, 5}));
    // The name is accepted in lowercase as well.
    EXPECT_TRUE(LerNomeArquivoLE("le20012345607nov2018143005.txt"));
    // The moments compare by date and time, not as text: "31DEZ2018" sorts before "01JAN2019" even
    // though "31" > "01".
    EXPECT_LT(LerNomeArquivoLE("LE20012345631DEZ2018235959.TXT")->momento,
              LerNomeArquivoLE("LE20012345601JAN2019000000.TXT")->momento);
    // Rejected in turn: day 32, an unknown month, hour 24, a letter in the registration number,
    // the wrong extension, a seconds field one digit short, and a name with no stamp at all.
    for (const char* nome : {"LE20012345632NOV2018143005.TXT", "LE20012345607XYZ2018143005.TXT",
                             "LE20012345607NOV2018243005.TXT", "LE2001234X607NOV2018143005.TXT",
                             "LE20012345607NOV2018143005.DOC", "LE20012345607NOV201814300.TXT", "insumos.txt"}) {
        EXPECT_FALSE(LerNomeArquivoLE(nome)) << nome;
    }
}

// A file a user may bring instead of a sound export file, made from the good file's lines.
struct CasoRuim {
    const char* nome;
    // The builder gets the lines by value, so each case edits its own copy and the fixture's lines
    // stay intact for the next case.
    std::function<std::string(std::vector<std::string>)> bytes;
    // The 1-based line of the first failure, or 0 when the file has no lines at all.
    int linha;
    const char* mensagem;
};

// The position is 1-based, as in the failure messages, and only por.size() characters are
// overwritten. For example, Trocar(l, 11, "1   ") rewrites columns 11 to 14, the product code.
std::string Trocar(std::string linha, size_t posicao, const std::string& por) {
    return linha.replace(posicao - 1, por.size(), por);
}

TEST_F(LeitorArquivoLETeste, ArquivoRuimDizOQueTemEAQueLinha) {
    const std::string proprio = "E39269000    Arruela" + std::string(247, ' ') + "000000150000000" + "1 ";
    const std::vector<CasoRuim> casos = {
        {"vazio", [](auto) { return std::string(); }, 0, "o arquivo está vazio."},
        {"fim de linha LF", [](auto l) { return Juntar(l, "\n"); }, 1, "terminam só com LF, sem o CR"},
        {"convertido para UTF-8", [](auto l) { return Cp1252ParaUtf8(Juntar(l)); }, 2,
         "caracteres em vez de 326 e os seus acentos estão em UTF-8"},
        {"UTF-8 com marca", [](auto l) { return "\xEF\xBB\xBF" + Juntar(l); }, 1, "convertido para UTF-8"},
        {"cortado no meio de uma linha", [](auto l) { return Juntar(l).substr(0, 19 + 328 + 4063 + 2000); }, 4,
         "termina no meio desta linha"},
        {"cortado entre o CR e o LF", [](auto l) { return Juntar(l).substr(0, 19 + 328 + 4062); }, 3,
         "termina no meio desta linha"},
        {"de estrutura própria",
         [&](auto) {
             return Juntar({proprio, proprio});
         },
         1, "parece um arquivo de estrutura própria"},
        {"texto qualquer",
         [](auto) {
             // With arbitrary text, the message quotes both the expected version line and the line
             // that was found.
             return Juntar({"Lista de compras", "Arroz"});
         },
         1, "a primeira linha deveria ser \"VERSAO 07/11/2018\" e é \"Lista de compras\""},
        {"binário", [](auto) { return std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16); }, 1, "bytes nulos"},
        {"sem a linha de versão",
         [](auto l) {
             // Builds the file from the second line onward, so the first line is a product line
             // where the version line should be.
             return Juntar({l.begin() + 1, l.end()});
         },
         1, "falta a linha de versão"},
        {"de outra versão", [](auto l) { return Juntar((l[0] = "VERSAO 01/02/2020", l)); }, 1,
         "versão \"VERSAO 01/02/2020\""},
        {"insumo antes do produto", [](auto l) { return std::swap(l[1], l[2]), Juntar(l); }, 2,
         "nenhum produto veio antes dela"},
        {"insumo de outro produto", [](auto l) { return Juntar((l[7] = Trocar(l[7], 11, "1   "), l)); }, 8,
         "é de um insumo do produto 1, mas vem depois do produto 2 (linha 6)"},
        {"duas empresas", [](auto l) { return Juntar((l[5] = Trocar(l[5], 2, "200999999"), l)); }, 6,
         "a linha é da empresa 200999999, e as anteriores da empresa 200345678"},
        {"registro desconhecido", [](auto l) { return Juntar((l[3] = Trocar(l[3], 1, "X"), l)); }, 4,
         "a linha começa com \"X\""},
        {"linha longa", [](auto l) { return Juntar((l[2] += " ", l)); }, 3, "tem 4062 caracteres, mais que os 4061"},
        {"linha curta", [](auto l) { return Juntar((l[1].resize(300), l)); }, 2,
         "tem 300 caracteres, e deveria ter 326"},
        {"linha vazia", [](auto l) { return Juntar((l.insert(l.begin() + 3, ""), l)); }, 4, "a linha está vazia."},
        {"coeficiente com letra", [](auto l) { return Juntar((l[2] = Trocar(l[2], 40, "A"), l)); }, 3,
         "o coeficiente técnico (posições 35 a 54) é \"00000A"},
        {"coeficiente grande demais", [](auto l) { return Juntar((l[2] = Trocar(l[2], 35, "00001"), l)); }, 3,
         "mais do que o arquivo aceita (até 99.999.999,9999999)"},
        {"código em branco", [](auto l) { return Juntar((l[1] = Trocar(l[1], 11, "    "), l)); }, 2,
         "o código do produto (posições 11 a 14) está em branco."},
        {"código que não é número", [](auto l) { return Juntar((l[2] = Trocar(l[2], 15, "1a   "), l)); }, 3,
         "o código do insumo (posições 15 a 19) é \"1a\", que não é um número."},
        {"byte fora do Windows-1252", [](auto l) { return Juntar((l[2] = Trocar(l[2], 100, "\x81"), l)); }, 3,
         "o byte 0x81 na posição 100"},
        {"caractere de controle", [](auto l) { return Juntar((l[1] = Trocar(l[1], 40, "\t"), l)); }, 2,
         "caractere de controle (código 9) na posição 40"},
        {"produto repetido", [](auto l) { return Juntar((l.push_back(l[1]), l)); }, 10,
         "o produto 1 já apareceu na linha 2."},
        {"insumo repetido", [](auto l) { return Juntar((l.insert(l.begin() + 3, l[2]), l)); }, 4,
         "já apareceu na linha 3."},
        {"versão repetida", [](auto l) { return Juntar((l.push_back(l[0]), l)); }, 10, "a linha de versão se repete"},
    };
    for (const CasoRuim& caso : casos) {
        const fs::path ruim = ambiente.Raiz() / (std::string("ruim ") + caso.nome + ".TXT");
        GravarBytes(ruim, caso.bytes(linhas));
        const TArquivoLE a = ConferirArquivoLE(ruim.string());
        ASSERT_FALSE(a.Valido()) << caso.nome;
        // The failure names the file by its file name only, not its full path.
        EXPECT_EQ(a.falhas.front().arquivo, ruim.filename().string()) << caso.nome;
        EXPECT_EQ(a.falhas.front().linha, caso.linha) << caso.nome;
        EXPECT_THAT(a.falhas.front().mensagem, HasSubstr(caso.mensagem)) << caso.nome;
        // Nothing of such a file reaches a writer.
        Coletor coletor;
        EXPECT_THROW(LerArquivoLE(ruim.string(), coletor), ErroArquivoLE) << caso.nome;
        // Not even Iniciar or Descartar reached the writer, so a bad file is refused before any
        // writing starts.
        EXPECT_TRUE(coletor.linhas.empty()) << caso.nome;
    }

    // A name of another company than the lines'.
    const fs::path renomeado = ambiente.Raiz() / "LE20099999907NOV2018143005.TXT";
    // Only the name changes, so the one failure reported is the mismatch between the name's
    // company and the lines' company.
    fs::copy_file(arquivo, renomeado);
    const TArquivoLE a = ConferirArquivoLE(renomeado.string());
    ASSERT_EQ(a.falhas.size(), 1u);
    EXPECT_EQ(a.falhas[0].Texto(), "LE20099999907NOV2018143005.TXT: o nome do arquivo é da empresa 200999999, mas as "
                                   "linhas são da empresa 200345678: o arquivo foi renomeado ou editado.");
    EXPECT_THAT(ConferirArquivoLE((ambiente.Raiz() / "nenhum.TXT").string()).falhas.front().mensagem,
                HasSubstr("não existe"));

    // The Ctrl+Z that a copy in text mode adds at the end only marks the end.
    const fs::path copiado = ambiente.Raiz() / "copiado.TXT";
    // A trailing 0x1A byte after the last CR LF is taken as the end of the file, not as a line.
    GravarBytes(copiado, Juntar(linhas) + "\x1A");
    EXPECT_TRUE(ConferirArquivoLE(copiado.string()).Valido());
}

TEST_F(LeitorArquivoLETeste, ArquivoQueMudaDepoisDeConferidoERecusado) {
    const TArquivoLE a = ConferirArquivoLE(arquivo.string());
    linhas[7] = Trocar(linhas[7], 2, "200999999");
    GravarBytes(arquivo, Juntar(linhas));
    TLeitorArquivoLE leitor(a);
    try {
        leitor.LerInsumos(1, [](int, const InsumoListagem&) {});
        FAIL() << "o arquivo mudou";
    } catch (const ErroArquivoLE& e) {
        ASSERT_EQ(e.Falhas().size(), 1u);
        EXPECT_EQ(e.Falhas()[0].linha, 8);
        EXPECT_THAT(e.what(), HasSubstr("o arquivo mudou depois de conferido"));
    }

    // A writer that fails is told to discard what it got.
    class Falho : public Coletor {
        void GravarInsumo(const InsumoListagem&) override { throw ErroGeral("disco cheio"); }
    } falho;
    // Writes a fresh good file, because the one above was changed on purpose.
    GravarArquivoLE(conexao, arquivo, kInscricaoListagemGrande);
    EXPECT_THROW(LerArquivoLE(arquivo.string(), falho), ErroGeral);
    // The error from GravarInsumo passes out of LerArquivoLE, and Descartar is the last call the
    // writer receives.
    EXPECT_EQ(falho.linhas.back(), "descartado");
}

} // namespace
