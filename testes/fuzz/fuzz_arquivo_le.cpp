// Fuzz target: an export file as the viewer and the import read it. The bytes are written to a
// file named as the send run names one; the file's form is checked, and a file that passes is read
// whole into a writer of the listing and each value is written again as its line, which must have
// the line's width. A file that does not pass must say what is wrong, on a line it has.

#include "envio/LexItemListagem.h"
#include "migracao/LeitorArquivoLE.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Counts what it receives and writes each value again as a line of the file.
class Conferidor : public IEscritorListagem {
public:
    void Iniciar(const CabecalhoListagem&) override {}
    void GravarProduto(const ProdutoListagem& p) override {
        MontarLinhaProdutoLE(p, linha_);
        if (linha_.size() != kTamanhoLinhaProdutoLE) {
            std::abort();
        }
        ++produtos;
    }
    void GravarInsumo(const InsumoListagem& i) override {
        MontarLinhaInsumoLE(i, linha_);
        if (linha_.size() != kTamanhoLinhaInsumoLE) {
            std::abort();
        }
        ++insumos;
    }
    void Terminar() override {}
    void Descartar() noexcept override {}

    size_t produtos = 0;
    int64_t insumos = 0;

private:
    std::string linha_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    static const std::filesystem::path arquivo = std::filesystem::temp_directory_path() /
                                                 ("fuzz-" + std::to_string(getpid())) /
                                                 "LE20012345607NOV2018143005.TXT";
    std::filesystem::create_directories(arquivo.parent_path());
    {
        std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(dados), static_cast<std::streamsize>(tamanho));
    }
    const TArquivoLE lido = ConferirArquivoLE(arquivo.string());
    if (!lido.Valido()) {
        for (const TFalhaArquivoLE& falha : lido.falhas) {
            if (falha.mensagem.empty() || falha.linha < 0 || falha.linha > lido.linhas) {
                std::abort();
            }
        }
        return 0;
    }
    Conferidor conferidor;
    LerArquivoLE(lido, conferidor);
    if (conferidor.produtos != lido.produtos.size() || conferidor.insumos != lido.insumos) {
        std::abort();
    }
    return 0;
}
