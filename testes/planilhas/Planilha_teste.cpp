// The rows of spreadsheets as the import reads them: workbooks written as a spreadsheet program
// writes them (shared and inline texts, cached results of formulas, number formats, merged
// cells, rows far down the sheet), CSV files of the usual writers, and the files that are no
// readable spreadsheet.

#include "apoio/AmbienteTeste.h"
#include "apoio/Planilhas.h"
#include "comum/Erros.h"
#include "planilhas/LeitorXLSX.h"
#include "planilhas/Planilha.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

using T = TCelula::Tipo;

std::vector<TLinhaPlanilha> Linhas(TLeitorPlanilha& leitor) {
    std::vector<TLinhaPlanilha> linhas;
    for (TLinhaPlanilha linha; leitor.ProximaLinha(linha);) {
        linhas.push_back(linha);
    }
    return linhas;
}

std::string Erro(const fs::path& arquivo) {
    try {
        auto leitor = AbrirPlanilha(arquivo.string(), "Insumos");
        leitor->ContarLinhas();
        Linhas(*leitor);
    } catch (const ErroGeral& e) {
        return e.what();
    }
    return "(nenhum erro)";
}

class PlanilhaTeste : public ::testing::Test {
protected:
    fs::path Caminho(const std::string& nome) const { return ambiente.Raiz() / nome; }
    AmbienteTeste ambiente{AmbienteTeste::Opcoes{false, false}};
};

// What a spreadsheet program writes: shared texts (a rich one, with a phonetic run that is not
// part of the text), an inline one, cached results of formulas (a number and a text), a formula
// without its result, dates by a built-in and by a custom format, an error, a logical value, a
// cell without its reference, escaped carriage returns, an empty row, and a merged cell over
// three rows.
TEST_F(PlanilhaTeste, LeCelulasComoOProgramaDePlanilhasAsGrava) {
    const std::string textos =
        "<si><t>Tipo</t></si><si><r><t>Descri</t></r><r><rPr><b/></rPr><t>ção</t></r><rPh><t>X</t></rPh></si>"
        "<si><t xml:space=\"preserve\">Linha 1_x000D_\nLinha 2 _x005F_x000D_</t></si>";
    const std::string estilos = "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
                                "<numFmt numFmtId=\"165\" formatCode=\"0.0000000&quot; kg&quot;\"/></numFmts>"
                                "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
                                "<xf numFmtId=\"165\"/></cellXfs>";
    const std::string folha =
        "<dimension ref=\"A1:D9\"/><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"D1\" "
        "t=\"s\"><v>2</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>E</t></is></c><c r=\"B2\"><f>1/8</f><v>0.125</v></c>"
        "<c r=\"C2\" t=\"str\"><f>A2&amp;\"x\"</f><v>Ex</v></c><c r=\"D2\"><f>B2*2</f></c></row>"
        "<row r=\"3\" spans=\"1:4\"><c r=\"A3\" s=\"1\"><v>45413</v></c><c r=\"B3\" s=\"2\"><v>45413.5</v></c>"
        "<c r=\"C3\" s=\"3\"><v>1.1234567</v></c><c r=\"D3\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row>"
        "<row r=\"4\" s=\"1\" customFormat=\"1\"/>"
        "<row r=\"5\"><c t=\"b\"><v>1</v></c><c><v>7</v></c><c r=\"D5\" t=\"d\"><v>2024-05-01T00:00:00</v></c></row>"
        "<row r=\"7\"><c r=\"A7\" t=\"inlineStr\"><is><t>topo</t></is></c><c r=\"B7\"><v>1</v></c></row>"
        "<row r=\"8\"><c r=\"A8\" s=\"0\"/><c r=\"B8\"><v>2</v></c></row>"
        "<row r=\"9\"><c r=\"B9\"><v>3</v></c></row>"
        "<row r=\"10\"><c r=\"A10\"/></row>"
        "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A7:A10\"/></mergeCells>";
    const fs::path arquivo = GravarZip(Caminho("excel.xlsx"), PartesPlanilha(folha, textos, estilos));
    TLeitorXLSX leitor(arquivo.string(), "Insumos");
    EXPECT_EQ(leitor.Descricao(), "planilha .xlsx, aba \"Plan1\"");
    EXPECT_EQ(leitor.ContarLinhas(), 7);
    const auto linhas = Linhas(leitor);
    ASSERT_EQ(linhas.size(), 7u);

    const auto celula = [&](size_t linha, size_t coluna) { return linhas[linha].Celula(coluna); };
    EXPECT_EQ(linhas[0].numero, 1);
    EXPECT_EQ(celula(0, 0), (TCelula{T::Texto, "Tipo"}));
    EXPECT_EQ(celula(0, 1), (TCelula{T::Texto, "Descrição"}));
    EXPECT_EQ(celula(0, 2), TCelula{});
    EXPECT_EQ(celula(0, 3), (TCelula{T::Texto, "Linha 1\r\nLinha 2 _x000D_"}));
    EXPECT_EQ(celula(1, 0), (TCelula{T::Texto, "E"}));
    EXPECT_EQ(celula(1, 1), (TCelula{T::Numero, "0.125"}));
    EXPECT_EQ(celula(1, 2), (TCelula{T::Texto, "Ex"}));
    EXPECT_EQ(celula(1, 3), (TCelula{T::Vazia, "", false, true}));
    EXPECT_EQ(celula(2, 0), (TCelula{T::Numero, "45413", true}));
    EXPECT_EQ(celula(2, 1), (TCelula{T::Numero, "45413.5", true}));
    EXPECT_EQ(celula(2, 2), (TCelula{T::Numero, "1.1234567", false})) << "a unit in quotes is no date";
    EXPECT_EQ(celula(2, 3), (TCelula{T::Erro, "#DIV/0!"}));
    EXPECT_EQ(linhas[3].numero, 5) << "the empty row 4 is left out";
    EXPECT_EQ(celula(3, 0), (TCelula{T::Logico, "1"}));
    EXPECT_EQ(celula(3, 1), (TCelula{T::Numero, "7"})) << "a cell without its reference follows the one before";
    EXPECT_EQ(celula(3, 3), (TCelula{T::Data, "2024-05-01T00:00:00"}));
    // The merged cell shows its value on every row it covers, marked as not the row's own.
    EXPECT_EQ(linhas[4].numero, 7);
    EXPECT_EQ(celula(4, 0), (TCelula{T::Texto, "topo"}));
    EXPECT_EQ(celula(5, 0), (TCelula{T::Texto, "topo", false, false, true}));
    EXPECT_EQ(celula(6, 0), (TCelula{T::Texto, "topo", false, false, true}));
    EXPECT_EQ(linhas[6].numero, 9) << "row 10 holds only the merged value";
}

// Another writer's prefixes and the sheet chosen by name, whatever its case and accents; a row
// at the very end of the largest sheet.
TEST_F(PlanilhaTeste, EscolheAAbaPeloNomeELeAtéAÚltimaLinha) {
    const std::string folha = "<x:sheetData xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                              "<x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>a</x:t></x:is></x:c></x:row>"
                              "<x:row r=\"1048576\"><x:c r=\"XFD1048576\"><x:v>5</x:v></x:c></x:row></x:sheetData>";
    const fs::path arquivo = GravarZip(Caminho("abas.xlsx"), PartesPlanilha(folha, "", "", {"Produtos", "INSUMOS"}));
    TLeitorXLSX leitor(arquivo.string(), "Insumos");
    EXPECT_EQ(leitor.Abas(), (std::vector<std::string>{"Produtos", "INSUMOS"}));
    EXPECT_EQ(leitor.AbaLida(), "INSUMOS");
    const auto linhas = Linhas(leitor);
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[1].numero, 1048576);
    EXPECT_EQ(linhas[1].Celula(16383), (TCelula{T::Numero, "5"}));

    // The columns kept are those asked for: the far one is dropped as read.
    leitor.ContarLinhas();
    leitor.LimitarColunas(3);
    EXPECT_EQ(Linhas(leitor).size(), 1u);
}

// A sheet of 1,048,576 rows, read twice (counted, then read) a row at a time.
TEST_F(PlanilhaTeste, LeUmaAbaDeUmMilhaoDeLinhas) {
    const fs::path arquivo = Caminho("milhao.xlsx");
    const auto partes = PartesPlanilha("@FOLHA@");
    std::string programa =
        "import zipfile\nz = zipfile.ZipFile('" + arquivo.string() + "', 'w', zipfile.ZIP_DEFLATED)\n";
    for (const auto& [nome, conteudo] : partes) {
        if (nome != "xl/worksheets/sheet1.xml") {
            programa += "z.writestr('" + nome + "', '''" + conteudo + "''')\n";
        }
    }
    const std::string folha = partes.at("xl/worksheets/sheet1.xml");
    const size_t marca = folha.find("@FOLHA@");
    programa += "with z.open('xl/worksheets/sheet1.xml', 'w') as f:\n"
                "    f.write(b'''" +
                folha.substr(0, marca) +
                "<sheetData>''')\n"
                "    for r in range(1, 1048577):\n"
                "        f.write(b'<row r=\"%d\"><c r=\"A%d\"><v>%d</v></c></row>' % (r, r, r))\n"
                "    f.write(b'''</sheetData>" +
                folha.substr(marca + 7) +
                "''')\n"
                "z.close()\n";
    ASSERT_TRUE(ExecutarPython(programa));
    auto leitor = AbrirPlanilha(arquivo.string(), "Insumos");
    EXPECT_EQ(leitor->ContarLinhas(), 1048576);
    int linhas = 0;
    TLinhaPlanilha linha;
    while (leitor->ProximaLinha(linha)) {
        ++linhas;
    }
    EXPECT_EQ(linhas, 1048576);
    EXPECT_EQ(linha.Celula(0), (TCelula{T::Numero, "1048576"}));
}

TEST_F(PlanilhaTeste, LeCSVDosProgramasDePlanilhas) {
    struct Caso {
        std::string nome;
        std::string bytes;
        std::string descricao;
    };
    const Caso casos[] = {
        // Excel in Portuguese: Windows-1252, ";", decimal comma, CR LF.
        {"excel.csv",
         "Tipo;Descri\xE7\xE3o;Coef\r\nE;\"Parafuso 3/4\"\" a\xE7o\";0,5\r\n\r\nN;\"Linha 1\r\nLinha 2\";1\r\n",
         "arquivo CSV em Windows-1252, separado por \";\""},
        // LibreOffice: UTF-8 without a byte order mark, ",", quotes, LF.
        {"libre.csv", "Tipo,Descrição,Coef\nE,\"Parafuso 3/4\"\" aço\",0.5\n\nN,\"Linha 1\r\nLinha 2\",1\n",
         "arquivo CSV em UTF-8, separado por \",\""},
        // UTF-8 with the mark, Excel's separator hint, a quote inside an unquoted field.
        {"bom.csv",
         "\xEF\xBB\xBFsep=;\r\nTipo;Descrição;Coef\r\nE;Parafuso 3/4\" aço;0,5\r\n\r\nN;\"Linha 1\r\nLinha 2\";1",
         "arquivo CSV em UTF-8 com BOM, separado por \";\""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto leitor = AbrirPlanilha(GravarBytes(Caminho(caso.nome), caso.bytes).string(), "Insumos");
        EXPECT_EQ(leitor->Descricao(), caso.descricao);
        EXPECT_EQ(leitor->ContarLinhas(), 3);
        const auto linhas = Linhas(*leitor);
        ASSERT_EQ(linhas.size(), 3u);
        EXPECT_EQ(linhas[0].Celula(1), (TCelula{T::Texto, "Descrição"}));
        EXPECT_EQ(linhas[1].Celula(1), (TCelula{T::Texto, "Parafuso 3/4\" aço"}));
        EXPECT_EQ(linhas[2].Celula(1), (TCelula{T::Texto, "Linha 1\r\nLinha 2"}));
        EXPECT_EQ(linhas[2].numero, linhas[0].numero + 3) << "the file line on which the row starts";
    }
    EXPECT_THAT(Erro(GravarBytes(Caminho("aberta.csv"), "Tipo;Descrição\nE;\"sem fim\n")),
                HasSubstr("aberta.csv, linha 2: aspas sem fechamento."));
}

// Each file that is no readable workbook gets a message saying what to do.
TEST_F(PlanilhaTeste, RecusaOQueNaoEPlanilhaLegivel) {
    const std::string composto = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0');
    std::string cifrado = composto + std::string(1024, '\0');
    for (char c : std::string("EncryptedPackage")) {
        cifrado += c;
        cifrado += '\0';
    }
    const fs::path bom = GravarZip(Caminho("boa.xlsx"), PartesPlanilha("<sheetData/>"));
    std::string bytes;
    {
        std::ifstream entrada(bom, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(entrada), {});
    }
    auto partesQuebradas = PartesPlanilha("<sheetData><row r=\"1\"><c><v>1</v></row></sheetData>");
    struct Caso {
        fs::path arquivo;
        std::string mensagem;
    };
    const Caso casos[] = {
        {GravarBytes(Caminho("antiga.xls"), composto),
         "está no formato antigo do Excel (.xls), que o programa não lê. Abra-o no programa de planilhas e salve-o "
         "como pasta de trabalho do Excel (.xlsx) ou como CSV (.csv)."},
        {GravarBytes(Caminho("senha.xlsx"), cifrado),
         "está protegida por senha e não pode ser lida. Abra-a no programa de planilhas, retire a senha de abertura "
         "e salve-a de novo como .xlsx."},
        {GravarBytes(Caminho("cortada.xlsx"), bytes.substr(0, bytes.size() / 2)),
         "não é uma planilha .xlsx válida: está danificado, incompleto ou em outro formato."},
        {GravarBytes(Caminho("texto.xlsx"), "Tipo;NCM\n"), "não é uma planilha .xlsx válida"},
        {GravarBytes(Caminho("vazia.xlsx"), ""), "não é uma planilha .xlsx válida"},
        {GravarZip(Caminho("calc.ods"),
                   {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", "<x/>"}}),
         "está no formato OpenDocument (.ods), que o programa não lê."},
        {GravarZip(Caminho("zip.xlsx"), {{"leia.txt", "x"}}), "está danificada ou não é uma pasta de trabalho do Excel "
                                                              "(falta a parte xl/workbook.xml)"},
        {GravarZip(Caminho("quebrada.xlsx"), partesQuebradas),
         "está danificada ou não é uma pasta de trabalho do Excel (xl/worksheets/sheet1.xml, linha 2 [mismatched "
         "tag])"},
        {Caminho("nao-existe.xlsx"), "nao-existe.xlsx: o arquivo ou a pasta não existe"},
    };
    for (const Caso& caso : casos) {
        EXPECT_THAT(Erro(caso.arquivo), HasSubstr(caso.mensagem)) << caso.arquivo;
    }
    EXPECT_EQ(Erro(bom), "(nenhum erro)");
}

TEST(NomeNormalizado, IgnoraCaixaAcentosEPontuacao) {
    EXPECT_EQ(NomeNormalizado("Cód. NCM"), "codncm");
    EXPECT_EQ(NomeNormalizado("  ESPECIFICAÇÃO  técnica:"), "especificacaotecnica");
    EXPECT_EQ(NomeNormalizado("exp_tipoins"), "exptipoins");
    EXPECT_EQ(LetraColuna(0), "A");
    EXPECT_EQ(LetraColuna(27), "AB");
    EXPECT_EQ(LetraColuna(16383), "XFD");
}

} // namespace
