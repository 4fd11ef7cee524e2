#pragma once
// The field rules of a listing product: the checks that the product window makes before it
// saves, in their order and with their messages, over the reference questions of
// TConsultasProduto, for every caller that brings a product into the listing.

#include "dados/clsLExProduto.h"

#include <optional>
#include <string>

// Reference questions of the product rules. By default each is the statement of the lookup
// module on the program's connection; an importer may answer from a cache or another
// connection, and the window answers the description questions with what it shows.
class TConsultasProduto {
public:
    virtual ~TConsultasProduto() = default;

    virtual std::string NomeProdutoXVM(const std::string& codProdVlt);
    virtual std::string DescricaoTipoProduto(const std::string& codProdVlt, const std::string& codTipo);
    virtual std::string DescricaoNCMProduto(const std::string& codProdVlt, const std::string& codTipo,
                                            const std::string& ncm);
    virtual std::string DescricaoUnidade(const std::string& codunid);
    virtual bool ExisteProdutoLE(const std::string& inscricao, const std::string& codProdVlt,
                                 const std::string& codTipo, const std::string& modelo);
};

// The product's field that a failed check is about.
enum class TCampoProduto {
    exp_codprodvlt,
    exp_tipoprodvlt,
    exp_modprod,
    exp_ncmprod,
    codunid,
    Registro, // the product as a whole: the company already lists one like it
};

// The first check that a product fails: its field and the message the user reads.
struct TFalhaProduto {
    TCampoProduto campo;
    std::string mensagem;
};

// The checks of one product of a company, in order.
class TRegrasProduto {
public:
    // Over the lookup module's statements.
    TRegrasProduto();
    explicit TRegrasProduto(TConsultasProduto& consultas);

    // The agency product code names a product of the zone, the type is one of that product's,
    // the model is given, the NCM code is registered for the product and type, and the unit is
    // in the register; a new product (`inclusao`) must not repeat the company's agency code, type
    // and model. An edit is never tested for duplicates.
    std::optional<TFalhaProduto> Conferir(const TClsLExProduto& produto, bool inclusao) const;

private:
    TConsultasProduto& consultas_;
};
