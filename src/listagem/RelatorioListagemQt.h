#pragma once
// The printed listing of a company: an A4 document that the company signs off and keeps (and
// shows the agency in audits). Every page has a header with the company's name and
// registration, the date of issue and "Página N de M"; each product shows its fields, then a
// table of its inputs whose header is repeated on every page it continues on. A row of the
// table is never cut between two pages, unless it alone is taller than a page (a technical
// specification of thousands of characters); its specification then goes on in the next page.
//
// TRelatorioListagem is a writer of the listing (dados/EscritorListagem.h): LerListagem hands
// it the products and inputs, and it paints them onto a printer (the print preview's) or writes
// them into a PDF file. The total of pages is only known at the end, so the first pass lays the
// pages out while it keeps the listing in a temporary file, and Terminar paints them from it:
// one product's inputs at a time are held in memory, however long the listing.

#include "dados/EscritorListagem.h"
#include "dados/FonteListagem.h"

#include <memory>
#include <string>

class QPagedPaintDevice;

class TRelatorioListagem : public IEscritorListagem {
public:
    // Paints the report onto `dispositivo` (a QPrinter), which the caller has set up and keeps.
    TRelatorioListagem(QPagedPaintDevice& dispositivo, std::string razaoSocial);
    // Writes the report into the PDF file `caminho`, under "<caminho>.parcial" until it is
    // complete (TArquivoParcial): a report that fails leaves no file, and a file of that name
    // that was there stays as it was. Failures to write throw ErroEntradaSaida naming the file.
    TRelatorioListagem(std::string caminho, std::string razaoSocial);
    ~TRelatorioListagem() override;

    // The date of issue on every page, "dd/mm/aaaa hh:mm"; the moment of Iniciar if not given.
    void DefinirEmissao(std::string emissao);
    // Pages of the report, once Terminar has run.
    int Paginas() const;

    void Iniciar(const CabecalhoListagem& cabecalho) override;
    void GravarProduto(const ProdutoListagem& produto) override;
    void GravarInsumo(const InsumoListagem& insumo) override;
    void Terminar() override;
    void Descartar() noexcept override;

private:
    struct Dados;
    std::unique_ptr<Dados> d_;
};

// The report of a company's listing (PedidoListagem: every product, or the given ones in that order) read
// over the program's connection, in one picture of the database, into the PDF file or onto a printer.
// InfoGerais must exist: the company's name and the names of the codes come from its lookups. Return the
// number of pages; throw ErroGeral (or one of its kinds) with a message for the user.
int GerarRelatorioPDF(const PedidoListagem& pedido, const std::string& caminho);
int ImprimirRelatorio(const PedidoListagem& pedido, QPagedPaintDevice& dispositivo);
