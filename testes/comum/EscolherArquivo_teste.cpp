/*
 * Tests the file-choosing layer without a real dialog. LerFiltro turns a filter text into pairs:
 * descriptions and mask lists take turns between '|' marks. While an EscolhaArquivoRoteiro is
 * alive, EscolherArquivo and EscolherArquivos take its queued answers in order, and the roteiro
 * records each request with the path it received. Once the roteiro is gone, a call throws
 * ErroGeral. A chooser that overrides only the single-file method still serves EscolherArquivos,
 * giving one file.
 */
#include "comum/EscolherArquivo.h"

#include "comum/Erros.h"

#include <gtest/gtest.h>

namespace {

TEST(LerFiltro, ParesDeDescricaoEMascaras) {
    EXPECT_EQ(LerFiltro("Arquivos de Produtos|*.txt"), (std::vector<ParFiltro>{{"Arquivos de Produtos", {"*.txt"}}}));
    // Masks joined by ';' inside one mask part stay together in the same pair, in their written
    // order.
    EXPECT_EQ(LerFiltro("Textos|*.txt;*.TXT|Todos|*.*"),
              (std::vector<ParFiltro>{{"Textos", {"*.txt", "*.TXT"}}, {"Todos", {"*.*"}}}));
    // Nothing, a description without masks and a dangling description give no pair.
    EXPECT_TRUE(LerFiltro("").empty());
    // A description whose mask part is empty yields no pair at all.
    EXPECT_TRUE(LerFiltro("Textos|").empty());
    // The trailing description has no mask part, so it is dropped while the complete pair before
    // it is kept.
    EXPECT_EQ(LerFiltro("Textos|*.txt|Sobra"), (std::vector<ParFiltro>{{"Textos", {"*.txt"}}}));
}

TEST(EscolherArquivo, RoteiroRespondeNaOrdemEGuardaOsPedidos) {
    const DialogoArquivo dialogo{"dlgCaminho", "Abrir", "Arquivos de Produtos|*.txt", "*.txt"};
    {
        EscolhaArquivoRoteiro roteiro;
        roteiro.ResponderArquivo("/dados/insumos.txt");
        std::string caminho = "/antes.txt";
        EXPECT_TRUE(EscolherArquivo(dialogo, caminho));
        EXPECT_EQ(caminho, "/dados/insumos.txt");
        // Without an answer the dialog is cancelled and the path stays.
        EXPECT_FALSE(EscolherArquivo(dialogo, caminho));
        EXPECT_EQ(caminho, "/dados/insumos.txt");
        // Both calls are recorded, the cancelled one too, each with the path as it stood when the
        // call began.
        EXPECT_EQ(roteiro.Pedidos(), (std::vector<EscolhaArquivoRoteiro::Pedido>{{dialogo, "/antes.txt"},
                                                                                 {dialogo, "/dados/insumos.txt"}}));
    }
    std::string caminho;
    // The roteiro was destroyed with its block, so nothing answers and the call throws instead of
    // returning false.
    EXPECT_THROW(EscolherArquivo(dialogo, caminho), ErroGeral);
}

TEST(EscolherArquivo, VariosArquivosOuUmSoPorOmissao) {
    const DialogoArquivo dialogo{"dlgArquivo", "Abrir", "Arquivos LE|LE*.TXT", "*.TXT"};
    EscolhaArquivoRoteiro roteiro;
    // The two answers are queued: EscolherArquivos consumes the first, and the later
    // EscolherArquivo consumes the second.
    roteiro.ResponderArquivos({"/a/LE1.TXT", "/a/LE2.TXT"});
    roteiro.ResponderArquivos({"/a/LE3.TXT", "/a/LE4.TXT"});
    std::string caminho = "/a";
    std::vector<std::string> arquivos;
    EXPECT_TRUE(EscolherArquivos(dialogo, caminho, arquivos));
    EXPECT_EQ(arquivos, (std::vector<std::string>{"/a/LE1.TXT", "/a/LE2.TXT"}));
    // The path is set to the first file of the chosen list.
    EXPECT_EQ(caminho, "/a/LE1.TXT");
    // A dialog of one file takes the first of the answer.
    EXPECT_TRUE(EscolherArquivo(dialogo, caminho));
    EXPECT_EQ(caminho, "/a/LE3.TXT");

    // A dialog that knows only one file at a time gives that one.
    class UmSo : public IEscolhaArquivo {
        // The comma expression stores the path and then returns true; EscolherArquivos is not
        // overridden, so it falls back on this method.
        bool EscolherArquivo(const DialogoArquivo&, std::string& c) override { return c = "/b/LE.TXT", true; }
    } umSo;
    DefinirEscolhaArquivo(&umSo);
    EXPECT_TRUE(EscolherArquivos(dialogo, caminho, arquivos));
    EXPECT_EQ(arquivos, (std::vector<std::string>{"/b/LE.TXT"}));
    // Puts the roteiro back so the local umSo, destroyed when the test ends, is not left
    // installed.
    DefinirEscolhaArquivo(&roteiro);
}

} // namespace
