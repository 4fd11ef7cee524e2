// The import from spreadsheets: a workbook or a CSV file gives the same inputs as the
// own-structure file of the same inputs, through the same checks with the same messages (and
// the sheet's row and column), all or nothing; the troubles of a spreadsheet's cells get their
// reasons; and the empty template, read by an independent reader, imports once filled in.

#include "apoio/AmbienteTeste.h"
#include "apoio/EstruturaPropria.h"
#include "apoio/Planilhas.h"
#include "comum/CaixasRoteiro.h"
#include "comum/Erros.h"
#include "dados/BancoDados.h"
#include "dados/InfoGerais.h"
#include "importacao/FonteInsumos.h"
#include "importacao/ImportacaoEstruturaPropria.h"
#include "planilhas/ModeloPlanilha.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// One input, as the own-structure file and the spreadsheets spell it.
struct Entrada {
    // Every field is text, in the order and width that MontarLinha takes for an own-structure
    // line, except naPlanilha.
    std::string tipo, ncm, detalhe, descricao;
    std::string coeficiente; // the own-structure field: 7 integer and 8 decimal digits
    std::string naPlanilha;  // the coefficient's cell, in Python (a number, or a text as typed)
    std::string unidade, partNumber, especificacao;
};

// The five inputs pair each own-structure coefficient with a different spelling in the cell.
// "000000150000000" (1.5) is the text '1.5'. "000000000000010" (0.0000001) is the text '0,0000001'
// with a comma. "999999900000000" (9999999) is the text '9.999.999' with dot grouping. The others
// are plain Python numbers.
const std::vector<Entrada> kEntradas = {
    {"P", "85299020", "0001", "ignorada", "000000150000000", "'1.5'", "1", "PN-1", "Tela 32\" IPS"},
    {"E", "39269090", "", "Tampa 'A' 100% ação", "000012345678901", "123.45678901", "2", "O'Brien", "Espec. ação €"},
    {"N", "73181500", "", "Arruela", "000000000000010", "'0,0000001'", "10", "", ""},
    {"R", "73181500", "", "Porca", "999999900000000", "'9.999.999'", "1", "", "Aço"},
    {"N", "73181500", "", "Parafuso sextavado", "000000012345670", "0.1234567", "2", "", ""},
};

// Py wraps the text values in the sheet script. Coefficients and numeric codes go in unwrapped so
// that they become number cells.
const auto Py = LiteralPython;

class ImportacaoPlanilhaTeste : public ::testing::Test {
protected:
    void SetUp() override {
        ambiente.Conectar(conexao);
        CriarInfoGerais(&conexao);
        PreencherDadosImportacao(conexao);
        importacao.AoRegistrar = [this](const std::string& linha) { log.push_back(linha); };
    }

    fs::path Caminho(const std::string& nome) const { return ambiente.Raiz() / nome; }

    // Builds each line from the entry's fields in MontarLinha's order and writes one own-structure
    // file from them.
    fs::path EstruturaPropria(const std::vector<Entrada>& entradas) {
        std::vector<std::string> linhas;
        for (const Entrada& e : entradas) {
            linhas.push_back(MontarLinha(
                {e.tipo, e.ncm, e.detalhe, e.descricao, e.coeficiente, e.unidade, e.partNumber, e.especificacao}));
        }
        return GravarArquivoEstruturaPropria(ambiente.Raiz(), linhas);
    }

    // The inputs on a sheet as a user lays it out: columns in another order, names in other
    // cases and accents, an extra column, codes as numbers, an empty row between the inputs.
    fs::path Planilha(const std::vector<Entrada>& entradas, const std::string& nome = "insumos.xlsx") {
        // The sheet's first column, Observação, matches no field. The other headers differ from
        // the canonical names in order, case, accents and abbreviation ("Cód. NCM", "Descricao").
        std::string corpo = "ws.title = 'Insumos'\n"
                            "ws.append(['Observação', 'ESPECIFICACAO TECNICA', 'tipo', 'Cód. NCM', 'Detalhe', "
                            "'Descricao', 'Coeficiente técnico', 'Unidade', 'part number'])\n";
        for (size_t i = 0; i < entradas.size(); ++i) {
            const Entrada& e = entradas[i];
            // The NCM and unit of the 73181500 inputs are written as numbers, so numeric cells
            // must be read as the same codes as text.
            const bool numeros = e.ncm == "73181500";
            corpo += "ws.append(['nota', " + Py(e.especificacao) + ", " + Py(e.tipo) + ", " +
                     (numeros ? e.ncm : Py(e.ncm)) + ", " + Py(e.detalhe) + ", " + Py(e.descricao) + ", " +
                     e.naPlanilha + ", " + (numeros ? e.unidade : Py(e.unidade)) + ", " + Py(e.partNumber) + "])\n";
            // The empty row comes after the second input, so inputs sit on rows 2 and 3 and then
            // on rows 5 to 7, with the header on row 1.
            if (i == 1) {
                corpo += "ws.append([])\n";
            }
        }
        return GravarPlanilhaOpenpyxl(Caminho(nome), corpo);
    }

    TResultadoImportacao Importar(const fs::path& arquivo) {
        caixas.Responder(kBotaoSim);
        return importacao.ImportarArquivo({arquivo.string(), kInscricaoTeste, kProdutoComInsumos, "0401"});
    }

    // Collects every refusal the check reports. It continues past a refusal, as the count of
    // refusals asserted below shows, while Importar stops at the first one.
    std::vector<TRecusa> Validar(const fs::path& arquivo) {
        std::vector<TRecusa> recusas;
        importacao.ValidarArquivo({arquivo.string(), kInscricaoTeste, kProdutoComInsumos, "0401"},
                                  [&recusas](const TRecusa& r) { recusas.push_back(r); });
        return recusas;
    }

    // The product's inputs after importing the file, which are then removed again.
    std::vector<std::string> Importados(const fs::path& arquivo) {
        EXPECT_EQ(Importar(arquivo), TResultadoImportacao::Concluida) << importacao.MensagemErro();
        const auto insumos = InsumosDoProduto(conexao, kProdutoComInsumos);
        // Removes the inputs numbered above the existing 7, so each later import numbers its
        // inputs from 8 again and the lists compare equal.
        conexao.Executar("DELETE FROM KX_EXPINSUMO WHERE exp_codprod = 1 AND exp_codins > 7");
        return insumos;
    }

    AmbienteTeste ambiente;
    CaixasRoteiro caixas;
    TConexao conexao;
    TclsImportacaoEstruturaPropria importacao{conexao};
    std::vector<std::string> log;
};

TEST_F(ImportacaoPlanilhaTeste, PlanilhaECSVDaoOsMesmosInsumosQueOArquivoDeEstruturaPropria) {
    // The expected list is the product's existing input plus the five imported ones.
    const auto esperados = Importados(EstruturaPropria(kEntradas));
    ASSERT_EQ(esperados.size(), kEntradas.size() + 1);

    log.clear();
    EXPECT_EQ(Importados(Planilha(kEntradas)), esperados);
    // The second log line names the kind of file and the sheet that was read.
    EXPECT_EQ(log, (std::vector<std::string>{"Início da Importação dos arquivos de Estrutura Própria\r\n",
                                             "Lendo planilha .xlsx, aba \"Insumos\".",
                                             "Recebendo arquivo de insumo - [5] registros\r\n", "Fim da Importação."}));

    // Excel's CSV (Windows-1252, ";", decimal comma) and LibreOffice's (UTF-8, ",", quotes everywhere).
    std::string excel = "Tipo;NCM;Detalhe;Descri\xE7\xE3o;Coeficiente T\xE9"
                        "cnico;Unidade;Part Number;"
                        "Especifica\xE7\xE3o T\xE9"
                        "cnica\r\n"
                        "P;85299020;0001;ignorada;1,5;1;PN-1;\"Tela 32\"\" IPS\"\r\n"
                        "E;39269090;;Tampa 'A' 100% a\xE7\xE3o;123,45678901;2;O'Brien;Espec. a\xE7\xE3o \x80\r\n"
                        ";;;;;;;\r\n"
                        "N;73181500;;Arruela;0,0000001;10;;\r\n"
                        "R;73181500;;Porca;9.999.999,00;1;;A\xE7o\r\n"
                        "N;73181500;;Parafuso sextavado;0,1234567;2;;\r\n";
    log.clear();
    // The row of separators only is skipped like an empty row. The coefficients use a decimal
    // comma, and "9.999.999,00" also uses dot grouping.
    EXPECT_EQ(Importados(GravarBytes(Caminho("excel.csv"), excel)), esperados);
    // The detected encoding and separator are reported in the second log line.
    EXPECT_EQ(log.at(1), "Lendo arquivo CSV em Windows-1252, separado por \";\".");

    // LibreOffice's spelling of the same inputs: text quoted, coefficients bare with a decimal
    // point, 1E-07 in scientific form, and a blank line where the empty row is.
    std::string libre = "\"Tipo\",\"NCM\",\"Detalhe\",\"Descrição\",\"Coeficiente Técnico\",\"Unidade\",\"Part "
                        "Number\",\"Especificação Técnica\"\n"
                        "\"P\",\"85299020\",\"0001\",\"ignorada\",1.5,\"1\",\"PN-1\",\"Tela 32\"\" IPS\"\n"
                        "\"E\",\"39269090\",,\"Tampa 'A' 100% ação\",123.45678901,\"2\",\"O'Brien\",\"Espec. ação €\"\n"
                        "\n"
                        "\"N\",\"73181500\",,\"Arruela\",1E-07,\"10\",,\n"
                        "\"R\",\"73181500\",,\"Porca\",9999999,\"1\",,\"Aço\"\n"
                        "\"N\",\"73181500\",,\"Parafuso sextavado\",0.1234567,\"2\",,\n";
    log.clear();
    EXPECT_EQ(Importados(GravarBytes(Caminho("libre.csv"), libre)), esperados);
    EXPECT_EQ(log.at(1), "Lendo arquivo CSV em UTF-8, separado por \",\".");
}

// Line breaks of the technical specification stay as the input window keeps them; a cell of a
// one-line field gets a space for its line break.
TEST_F(ImportacaoPlanilhaTeste, QuebrasDeLinhaDaEspecificacao) {
    // Both quoted cells hold line breaks. The description has one LF, and the specification has an
    // LF and a CRLF.
    const fs::path arquivo =
        GravarBytes(Caminho("quebras.csv"), "Tipo;NCM;Detalhe;Descrição;Coeficiente;Unidade;Especificação\n"
                                            "E;39269090;;\"Tampa\nsuperior\";1;2;\"Linha 1\nLinha 2\r\nLinha 3\"\n");
    const auto insumos = Importados(arquivo);
    ASSERT_EQ(insumos.size(), 2u);
    // The first item is the product's existing input, so the imported one comes second. The
    // description's break became a space, and every break in the specification is stored as CRLF.
    EXPECT_THAT(insumos[1], HasSubstr("|Tampa superior|Linha 1\r\nLinha 2\r\nLinha 3|"));
}

// The same checks in the same order with the same messages as the own-structure file; the
// sheet's refusals name the row and the column, and each is told as soon as it is found.
TEST_F(ImportacaoPlanilhaTeste, MesmasVerificacoesEMensagensQueOArquivoDeEstruturaPropria) {
    // Only the first input is valid, and each later one trips a different check. In order they
    // are: a lowercase type, an unknown NCM, an unknown detail, an empty description, a zero
    // coefficient, an unknown unit, an E input with no specification, and a second Arruela spelled
    // in capitals.
    const std::vector<Entrada> entradas = {
        {"N", "73181500", "", "Arruela", "000000150000000", "1.5", "1", "", ""},
        {"p", "85299020", "0001", "", "000000150000000", "1.5", "1", "", "x"},
        {"N", "11111111", "", "Sem NCM", "000000150000000", "1.5", "1", "", ""},
        {"P", "85299020", "9999", "", "000000150000000", "1.5", "1", "", "x"},
        {"N", "73181500", "", "", "000000150000000", "1.5", "1", "", ""},
        {"E", "39269090", "", "Gabinete", "000000000000000", "0", "1", "", "ABS"},
        {"N", "73181500", "", "Porca", "000000150000000", "1.5", "99", "", ""},
        {"E", "39269090", "", "Gabinete", "000000150000000", "1.5", "1", "", ""},
        {"N", "73181500", "", "ARRUELA", "000000150000000", "1.5", "1", "", ""},
    };
    const auto antes = InsumosDoProduto(conexao, kProdutoComInsumos);
    const auto propria = Validar(EstruturaPropria(entradas));
    // Every input but the first is refused, which shows the check keeps going after a refusal.
    ASSERT_EQ(propria.size(), entradas.size() - 1);

    int passos = 0;
    importacao.AoAvancarProgresso = [&passos] { ++passos; };
    std::vector<int> passosAoRecusar;
    std::vector<TRecusa> planilha;
    importacao.ValidarArquivo({Planilha(entradas).string(), kInscricaoTeste, kProdutoComInsumos, "0401"},
                              [&](const TRecusa& r) {
                                  planilha.push_back(r);
                                  passosAoRecusar.push_back(passos);
                              });
    ASSERT_EQ(planilha.size(), propria.size());
    // Each refusal names its column as the sheet's header spells it. The last refusal, the
    // repeated input, names no column.
    const char* const colunas[] = {
        "tipo", "Cód. NCM", "Detalhe", "Descricao", "Coeficiente técnico", "Unidade", "ESPECIFICACAO TECNICA", nullptr};
    for (size_t i = 0; i < planilha.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(planilha[i].mensagem, propria[i].mensagem);
        EXPECT_FALSE(propria[i].coluna);
        EXPECT_EQ(planilha[i].coluna, colunas[i] ? std::optional<std::string>(colunas[i]) : std::nullopt);
        // Row 4 is left empty between the second and third inputs.
        EXPECT_EQ(planilha[i].numero, static_cast<int>(i) + (i == 0 ? 3 : 4));
        // Refusal i belongs to input i+1, and progress has advanced once for each input before it.
        // Both the valid rows and the refused ones count, and the empty row does not.
        EXPECT_EQ(passosAoRecusar[i], static_cast<int>(i) + 1) << "told before the next row is read";
    }
    // Refusal 5 is the unknown unit on row 9. Its text puts the row and column before the
    // own-structure message.
    EXPECT_EQ(TextoRecusa(planilha[5]), "Linha 9 da planilha, coluna \"Unidade\": " + propria[5].mensagem);
    EXPECT_EQ(TextoRecusa(planilha.back()), "Linha 11 da planilha: " + propria.back().mensagem);
    // An own-structure refusal has no row or column, so its text is the bare message.
    EXPECT_EQ(TextoRecusa(propria[5]), propria[5].mensagem);

    // The import stops at the first refusal and keeps nothing.
    EXPECT_EQ(Importar(Planilha(entradas)), TResultadoImportacao::Falhou);
    // The import reports the first refusal with the same row and column prefix the check gives.
    EXPECT_EQ(importacao.MensagemErro(), TextoRecusa(planilha[0]));
    EXPECT_EQ(caixas.Mostradas().back(),
              (CaixaMostrada{TipoCaixa::Erro, "Erro",
                             "Houve um erro ao executar esta operação! \n\n[Linha 3 da planilha, coluna \"tipo\": "
                             "Erro no Tipo do Insumo! Tipo do Insumo [p] não existe.]"}));
    EXPECT_EQ(InsumosDoProduto(conexao, kProdutoComInsumos), antes);
}

// What a spreadsheet's cell can hold that an own-structure line cannot: each refusal says why.
TEST_F(ImportacaoPlanilhaTeste, CelulasQueNaoServemDizemPorque) {
    const std::string cabecalho =
        "ws.append(['Tipo', 'NCM', 'Detalhe', 'Descrição', 'Coeficiente Técnico', 'Unidade', 'Part Number', "
        "'Especificação Técnica'])\n";
    struct Caso {
        std::string linha; // Python that writes row 2
        std::string mensagem;
    };
    // Each expected message below is built from these two shared pieces.
    const std::string doTipo = " referente ao Insumo do Tipo [Nacional] e NCM [73181500] ";
    const std::string vazio = "Erro no Coeficiente Técnico! Coeficiente Técnico" + doTipo + "encontra-se VAZIO (";
    // Each case writes row 2 after the header. The date case formats the coefficient cell as a
    // date, and the formula case stores "=1/8" with no result saved in the file. The limits are
    // 254 characters for the description and 30 for the part number. For the specification, with
    // each break counting two: row 2 has 1461 + 400×2 + 1462 = 3723 characters and passes, and row
    // 3 has 3724 and is refused.
    const Caso casos[] = {
        {"ws.append(['N', '73181500', None, 'Arruela', datetime.datetime(2024, 5, 1), '1'])\n"
         "ws['E2'].number_format = 'DD/MM/YYYY'\n",
         "Linha 2 da planilha, coluna \"Coeficiente Técnico\": " + vazio +
             "a célula está formatada como data ou hora; formate a coluna como número e digite o coeficiente de "
             "novo)"},
        {"ws.append(['N', '73181500', None, 'Arruela', '=1/8', '1'])\n",
         "Linha 2 da planilha, coluna \"Coeficiente Técnico\": " + vazio +
             "a fórmula da célula não tem o resultado gravado no arquivo; abra a planilha no programa de planilhas e "
             "salve-a de novo)"},
        {"ws.append(['N', '73181500', None, 'Arruela', 'um e meio', '1'])\n",
         "Linha 2 da planilha, coluna \"Coeficiente Técnico\": " + vazio + "o texto [um e meio] não é um número)"},
        {"ws.append(['N', '73181500', None, 'A' * 255, 1, '1'])\n",
         "Linha 2 da planilha, coluna \"Descrição\": Erro na Descrição! Descrição" + doTipo +
             "tem 255 caracteres; o arquivo da listagem aceita até 254."},
        {"ws.append(['N', '73181500', None, 'Arruela', 1, '1', 'P' * 31])\n",
         "Linha 2 da planilha, coluna \"Part Number\": Erro no Part Number! Part Number" + doTipo +
             "tem 31 caracteres; o arquivo da listagem aceita até 30."},
        {"ws.append(['N', '73181500', None, 'Arruela', 1, '1', None, 'Diâmetro ≥ 3 mm'])\n",
         "Linha 2 da planilha, coluna \"Especificação Técnica\": Erro na Especificacao Técnica! Especificação "
         "Técnica" +
             doTipo + "tem o caractere [≥], que o arquivo da listagem não aceita."},
        // Each line break counts two characters, as in the input window.
        {"ws.append(['N', '73181500', None, 'Arruela', 1, '1', None, 'x' * 1461 + '\\n' * 400 + 'x' * 1462])\n"
         "ws.append(['N', '73181500', None, 'Porca', 1, '1', None, 'x' * 1461 + '\\n' * 400 + 'x' * 1463])\n",
         "Linha 3 da planilha, coluna \"Especificação Técnica\": Erro na Especificacao Técnica! Especificação "
         "Técnica" +
             doTipo + "tem 3724 caracteres; o arquivo da listagem aceita até 3723."},
    };
    const auto antes = InsumosDoProduto(conexao, kProdutoComInsumos);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.linha);
        // Every case overwrites the same workbook and must leave the product's inputs as they
        // were.
        EXPECT_EQ(Importar(GravarPlanilhaOpenpyxl(Caminho("celulas.xlsx"), cabecalho + caso.linha)),
                  TResultadoImportacao::Falhou);
        EXPECT_EQ(importacao.MensagemErro(), caso.mensagem);
        EXPECT_EQ(InsumosDoProduto(conexao, kProdutoComInsumos), antes);
    }
}

TEST_F(ImportacaoPlanilhaTeste, CabecalhoSemAsColunasOuRepetido) {
    // The list every header message ends with, naming all eight columns.
    const std::string todas = "Tipo, NCM, Detalhe, Descrição, Coeficiente Técnico, Unidade, Part Number, "
                              "Especificação Técnica.";
    struct Caso {
        std::string csv;
        std::string mensagem;
    };
    // In the first case, "Descricao" and "Especificacao" without accents are accepted, so only the
    // coefficient column is missing. A first row of data names none of the columns. Part Number is
    // never reported missing. "Cód. NCM" in column H counts as a second NCM beside column B. A
    // header followed only by an empty row, and a file with no bytes at all, are both reported as
    // an empty file.
    const Caso casos[] = {
        {"Tipo;NCM;Detalhe;Descricao;Unidade;Especificacao\nN;73181500;;Arruela;1;\n",
         "Falta na planilha a coluna \"Coeficiente Técnico\". A primeira linha (linha 1) deve dar o nome das "
         "colunas: " +
             todas},
        {"N;73181500;;Arruela\n",
         "Faltam na planilha as colunas \"Tipo\", \"NCM\", \"Detalhe\", \"Descrição\", \"Coeficiente Técnico\", "
         "\"Unidade\" e \"Especificação Técnica\". A primeira linha (linha 1) deve dar o nome das colunas: " +
             todas},
        {"Tipo;NCM;Detalhe;Descrição;Coeficiente;Unidade;Especificação;Cód. NCM\n",
         "A linha 1 da planilha tem duas colunas \"NCM\" (B e H): deixe só uma."},
        {"Tipo;NCM;Detalhe;Descrição;Coeficiente;Unidade;Especificação\n;;;;;;\n",
         "Erro no Arquivo! Este encontra-se VAZIO."},
        {"", "Erro no Arquivo! Este encontra-se VAZIO."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.csv);
        EXPECT_EQ(Importar(GravarBytes(Caminho("cabecalho.csv"), caso.csv)), TResultadoImportacao::Falhou);
        EXPECT_EQ(importacao.MensagemErro(), caso.mensagem);
    }
    // A header or empty-file refusal leaves no transaction open.
    EXPECT_FALSE(conexao.EmTransacao());
}

TEST(CoeficienteDaPlanilha, VirgulaOuPontoDecimal) {
    // The decimal mark is a comma or a point, and the other mark may only group thousands.
    // "1.234,5" and "1,234.5" are both 1234.5, and "1.234.567" with only dots is 1234567. Refused
    // are two commas ("1,2,3"), a group of other than three digits ("1.23,5", "1.234.56"), a comma
    // before a point in "1,5.000", an inner space and a percent sign. Outer spaces, a sign, an
    // exponent and a leading ".5" are accepted.
    const std::pair<const char*, std::optional<double>> casos[] = {
        {"1,5", 1.5},
        {"1.5", 1.5},
        {"0,1234567", 0.1234567},
        {"1.234,5", 1234.5},
        {"1,234.5", 1234.5},
        {"1.234.567", 1234567},
        {" 2 ", 2.0},
        {"1E-05", 1e-5},
        {"-0,5", -0.5},
        {"+3", 3.0},
        {"1,2,3", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1 5", std::nullopt},
        {"12%", std::nullopt},
        {",", std::nullopt},
        {"1.23,5", std::nullopt},
        {"1,5.000", std::nullopt},
        {".5", 0.5},
        {"1.234.56", std::nullopt},
    };
    for (const auto& [texto, valor] : casos) {
        EXPECT_EQ(CoeficienteDaPlanilha(texto), valor) << texto;
    }
}

// The template read by an independent reader, then filled below its example and imported.
TEST_F(ImportacaoPlanilhaTeste, ModeloDePlanilhaLidoPorOutroLeitorEImportado) {
    const fs::path modelo = Caminho("modelo.xlsx");
    // The template is written from the connection, and its Unidades sheet lists the units the
    // database holds.
    GravarModeloPlanilha(modelo.string(), conexao);
    const fs::path relatorio = Caminho("modelo.txt");
    // A separate openpyxl script dumps the workbook, one repr per line. It records the sheet
    // names, the header, the example row, whether the header is bold, the frozen cell, the number
    // formats of columns B and E and of cell E2, the data validations, and the Unidades sheet.
    ASSERT_TRUE(ExecutarPython(
        "import openpyxl\nwb = openpyxl.load_workbook('" + modelo.string() +
        "')\nws = wb['Insumos']\n"
        "linhas = [wb.sheetnames, [c.value for c in ws[1]], [c.value for c in ws[2]], [c.font.b for c in ws[1]],\n"
        "  ws.freeze_panes, ws.column_dimensions['B'].number_format, ws.column_dimensions['E'].number_format, "
        "ws['E2'].number_format,\n"
        "  sorted((str(d.sqref), d.formula1) for d in ws.data_validations.dataValidation),\n"
        "  [[c.value for c in r] for r in wb['Unidades'].iter_rows()]]\n"
        "open('" +
        relatorio.string() + "', 'w').write('\\n'.join(repr(l) for l in linhas))\n"));
    std::ifstream entrada(relatorio);
    std::vector<std::string> lido;
    for (std::string linha; std::getline(entrada, linha);) {
        lido.push_back(linha);
    }
    // The header is bold and frozen above A2. Column B is text ('@'), and the coefficient column
    // shows seven decimals. Type cells must be one of E, N, R or P, and unit cells must come from
    // the three codes on the Unidades sheet.
    EXPECT_EQ(lido, (std::vector<std::string>{
                        "['Insumos', 'Unidades']",
                        "['Tipo', 'NCM', 'Detalhe', 'Descrição', 'Coeficiente Técnico', 'Unidade', 'Part Number', "
                        "'Especificação Técnica']",
                        "['E', '84733099', None, 'Parafuso de aço inox', 0.00125, '1', 'EXEMPLO - apague esta linha', "
                        "'Aço inox AISI 304, rosca M6 x 20 mm']",
                        "[True, True, True, True, True, True, True, True]",
                        "'A2'",
                        "'@'",
                        "'0.0000000'",
                        "'0.0000000'",
                        "[('A2:A1048576', '\"E,N,R,P\"'), ('F2:F1048576', 'Unidades!$A$2:$A$4')]",
                        "[['Código', 'Descrição'], ['1', 'UNIDADE'], ['10', 'CONJUNTO'], ['2', 'QUILOGRAMA']]",
                    }));

    // Appends a filled row below the template's example row and saves the workbook in place.
    ASSERT_TRUE(ExecutarPython("import openpyxl\nwb = openpyxl.load_workbook('" + modelo.string() +
                               "')\nws = wb['Insumos']\n"
                               "ws.append(['N', '73181500', None, 'Arruela', 0.5, '1', None, None])\n"
                               "wb.save('" +
                               modelo.string() + "')\n"));
    log.clear();
    const auto insumos = Importados(modelo);
    // Only the appended row is imported. The example on row 2 is skipped, and the fourth log line
    // says so.
    ASSERT_EQ(insumos.size(), 2u);
    // The appended cell's 0.5 is stored with a decimal comma.
    EXPECT_THAT(insumos[1], HasSubstr("|N|73181500|<nulo>|Arruela|<nulo>|0,5|"));
    EXPECT_EQ(log.at(3), "A linha 2 é o exemplo do modelo de planilha e não foi importada.");

    // A folder that does not exist: the message names the file, and nothing is left anywhere.
    const fs::path semPasta = Caminho("nao-existe") / "modelo.xlsx";
    try {
        // Writing into a missing folder must throw ErroEntradaSaida. If it returns normally, the
        // test records a failure.
        GravarModeloPlanilha(semPasta.string(), conexao);
        ADD_FAILURE() << "gravou";
    } catch (const ErroEntradaSaida& e) {
        EXPECT_THAT(e.what(), HasSubstr("Não foi possível gravar o arquivo " + semPasta.string() +
                                        ": o arquivo ou a pasta não existe"));
    }
    // No file with ".parcial" in its name may be left in the test root after the failed write.
    for (const auto& item : fs::directory_iterator(ambiente.Raiz())) {
        EXPECT_EQ(item.path().string().find(".parcial"), std::string::npos) << item.path();
    }
}

} // namespace
