/*
 * Writes a readable summary of an export file to a stream. The header comes first: the file's
 * path, the company's registration and name, when the file was generated, the version, and the
 * product and input counts. EscreverResumoArquivoLE writes the header itself, then hands an
 * EscritorResumo to LerArquivoLE, which calls GravarProduto and GravarInsumo as it reads. The
 * writer's Terminar flushes the stream.
 */
#include "migracao/ResumoArquivoLE.h"

namespace {

// The listing as text, one product after the other, each input indented under its product.
class EscritorResumo : public IEscritorListagem {
public:
    explicit EscritorResumo(std::ostream& saida) : saida_(saida) {}

    // Nothing is written here because EscreverResumoArquivoLE has already written the header
    // before reading starts.
    void Iniciar(const CabecalhoListagem&) override {}
    void GravarProduto(const ProdutoListagem& p) override {
        saida_ << "\nProduto " << p.exp_codprod << "\n"
               << "    Cód. Produto: " << p.exp_codprodvlt << "    Tipo Produto: " << p.exp_tipoprodvlt
               << "    NCM: " << p.exp_ncmprod << "    Unidade: " << p.codunid << "\n"
               << "    Descrição Modelo: " << p.exp_modprod << "\n"
               << "    Centro de Custo: " << p.cus_codigo << "    Código do Modelo na Empresa: " << p.mod_codemp
               << "\n";
    }
    void GravarInsumo(const InsumoListagem& i) override {
        // Inputs are indented four spaces deeper than their product, so each one reads as
        // belonging to the product written just before it. The coefficient and the type's name
        // come from CoeficienteLE and NomeTipoInsumoLE, not the raw fields.
        saida_ << "    Insumo " << i.exp_codins << " - " << NomeTipoInsumoLE(i.exp_tipoins) << "\n"
               << "        Cód. NCM: " << i.exp_ncmins << "    Item: " << i.exp_detinsvlt
               << "    Cód. Unidade: " << i.codunid << "    Coeficiente Técnico: " << CoeficienteLE(i.exp_coeftec)
               << "\n"
               << "        Insumo: " << i.exp_descins << "\n"
               << "        Part Number: " << i.ins_codemp << "\n"
               << "        Especificação Técnica: " << i.exp_espetec << "\n";
    }
    void Terminar() override { saida_.flush(); }
    // There is nothing to undo: text already written stays in the stream.
    void Descartar() noexcept override {}

private:
    std::ostream& saida_;
};

} // namespace

void EscreverResumoArquivoLE(const TArquivoLE& arquivo, const std::string& razao, std::ostream& saida) {
    // The name follows " - " only when it is given. A file with no doNome gets a note instead of
    // the moment. substr(7) drops the first seven characters of kLinhaVersaoLE.
    saida << "Arquivo: " << arquivo.caminho << "\n"
          << "Empresa: " << arquivo.inscricao << (razao.empty() ? "" : " - " + razao) << "\n"
          << "Gerado em: "
          << (arquivo.doNome ? arquivo.doNome->momento.Texto() : "(o nome do arquivo não traz o momento da geração)")
          << "\n"
          << "Versão: " << kLinhaVersaoLE.substr(7) << "\n"
          << ProdutosEInsumosLE(static_cast<int64_t>(arquivo.produtos.size()), arquivo.insumos) << "\n";
    EscritorResumo escritor(saida);
    // Reading after the header keeps the products below it. Anything the reader throws passes to
    // the caller with the header already written.
    LerArquivoLE(arquivo, escritor);
}
