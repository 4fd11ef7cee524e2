#pragma once
// A company's export listing as plain values, and the interface of what writes it out (the
// export file, a spreadsheet, a printed report...). The listing source (FonteListagem.h) reads
// the database into these values, and a reader of export files can give the same values back:
// a writer knows nothing of where they come from.

#include <cstdint>
#include <string>

// One product of the listing: the fields of TClsLExProduto, with the model trimmed.
struct ProdutoListagem {
    std::string emp_inscvlt;
    int32_t exp_codprod = 0;
    std::string exp_codprodvlt;
    std::string exp_ncmprod;
    std::string exp_modprod;
    std::string codunid;
    std::string exp_tipoprodvlt;
    std::string cus_codigo;
    std::string mod_codemp;
};

// One input of a product: the fields of TclsLExInsumo, with the description and the technical
// specification trimmed and the coefficient at the full precision of the database.
struct InsumoListagem {
    std::string emp_inscvlt;
    std::string exp_codprodvlt; // the agency code of the product the input belongs to
    int32_t exp_codprod = 0;
    int32_t exp_codins = 0;
    std::string codunid;
    std::string exp_tipoins;
    std::string exp_ncmins;
    std::string exp_detinsvlt;
    std::string exp_descins;
    std::string exp_espetec;
    double exp_coeftec = 0.0;
    std::string exp_status;
    std::string ins_codemp;
};

// What a writer is told before the first product.
struct CabecalhoListagem {
    std::string emp_inscvlt; // the company whose listing follows
    int produtos = 0;        // how many products follow
};

// Receives a listing in order: Iniciar, then each product followed by its inputs, then
// Terminar; or Descartar, at any point, when the reading failed. Each call may throw ErroGeral
// (or one of its kinds) with a message for the user; the reading then stops and calls Descartar.
class IEscritorListagem {
public:
    virtual ~IEscritorListagem() = default;
    virtual void Iniciar(const CabecalhoListagem& cabecalho) = 0;
    virtual void GravarProduto(const ProdutoListagem& produto) = 0;
    // An input of the product given last to GravarProduto.
    virtual void GravarInsumo(const InsumoListagem& insumo) = 0;
    // The listing is complete: what was written takes its final form (a file its final name).
    virtual void Terminar() = 0;
    // Nothing of what was written is left; a writer that has not started, or has finished,
    // does nothing.
    virtual void Descartar() noexcept = 0;
};
