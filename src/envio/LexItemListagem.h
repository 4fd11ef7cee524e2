#pragma once
// The export listing file (LE file) that the agency receives: the version line, one "P" line
// per product and one "I" line per input of that product. Fields have fixed widths, are filled
// with spaces on the right (the coefficient with zeros on the left) and are never cut; the
// bytes are Windows-1252 and every line ends with CR LF. The file is written under the name
// "<caminho>.parcial" in the same folder until it is complete (TArquivoParcial).
//
// TEscritorArquivoLE writes the file from the listing source. The records TLExItemProduto and
// TLExItemInsumo write the same lines from their own fields into the module's one file, open
// between AbrirArquivo and FecharArquivo (or DescartarArquivo).

#include "comum/ArquivoParcial.h"
#include "dados/EscritorListagem.h"
#include "dados/clsLExInsumo.h"
#include "dados/clsLExProduto.h"

#include <optional>
#include <string>

// The export file as a writer of the listing: Iniciar creates the temporary folder when it is
// missing (one level; a failure shows up when the file is created), creates the file for
// `caminho` and writes the version line; Terminar flushes the file onto the disk and gives it
// its final name, replacing a file of that name, which stays as it was until then.
// Failures to create or write the file throw ErroEntradaSaida naming the file and the cause; a
// value that the file cannot hold throws ErroGeral naming the product or the input.
class TEscritorArquivoLE : public IEscritorListagem {
public:
    explicit TEscritorArquivoLE(std::string caminho) : caminho_(std::move(caminho)) {}

    void Iniciar(const CabecalhoListagem& cabecalho) override;
    void GravarProduto(const ProdutoListagem& produto) override;
    void GravarInsumo(const InsumoListagem& insumo) override;
    void Terminar() override;
    void Descartar() noexcept override;

private:
    std::string caminho_;
    TArquivoParcial arquivo_;
    std::string linha_; // the line being written, kept from one input to the next
};

// The product line, resp. the input line, in Windows-1252 bytes, without its line end, into
// `linha`. Throw ErroGeral naming the product (and the input) when a field has a character
// that Windows-1252 cannot hold, or the coefficient does not fit its field.
void MontarLinhaProdutoLE(const ProdutoListagem& produto, std::string& linha);
void MontarLinhaInsumoLE(const InsumoListagem& insumo, std::string& linha);

// The product record that writes itself as a "P" line, and opens and closes the file.
class TLExItemProduto : public TClsLExProduto {
public:
    // As TEscritorArquivoLE::Iniciar, without the version line.
    void AbrirArquivo(const std::string& caminho);
    // "VERSAO 07/11/2018".
    void GravarVersao();
    // The product line of this record's fields.
    void GravarProduto();
    // As TEscritorArquivoLE::Terminar; nothing happens when no file is open.
    void FecharArquivo();
    // Closes and removes the file being written, after a failure; nothing is left in the folder
    // and a file of that name that was already there stays as it was.
    void DescartarArquivo();

    // The product line in Windows-1252 bytes, without its line end (MontarLinhaProdutoLE).
    std::string LinhaProduto() const;
};

// The input record that writes itself as an "I" line into the file opened by AbrirArquivo.
class TLExItemInsumo : public TclsLExInsumo {
public:
    void GravarInsumo();

    // The input line in Windows-1252 bytes, without its line end (MontarLinhaInsumoLE).
    std::string LinhaInsumo() const;
};

// The coefficient's field: round(coeficiente x 10,000,000) in 20 digits filled with "0" on
// the left (1234,5 gives 00000000012345000000).
// Nothing when the coefficient is outside 0 <= c < 100.000.000 or rounds up to 100.000.000:
// the field cannot hold it.
std::optional<std::string> CampoCoeficienteLE(double coeficiente);
