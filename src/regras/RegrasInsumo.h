#pragma once
// The field rules of a listing input: the checks that the input windows make before they save
// and those that the own-structure import makes on each line, in their order and with their
// messages, over the reference questions of TConsultasInsumo. Whoever brings an input in (a
// window, an import) calls these, so the two sets of checks cannot drift apart.

#include "dados/clsLExInsumo.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

// Reference questions of the input rules. By default each is the statement of the lookup
// module on the program's connection; an importer may answer from a cache or another
// connection, and a window answers the description questions with what it shows.
class TConsultasInsumo {
public:
    virtual ~TConsultasInsumo() = default;

    virtual std::string DescricaoNCM(const std::string& ncm);
    virtual std::string DescricaoNCMItem(const std::string& codProdVlt, const std::string& ncm);
    virtual std::string DescricaoUnidade(const std::string& codunid);
    virtual bool ExisteNCM(const std::string& ncm);
    virtual bool ExisteNCMItem(const std::string& codProdVlt, const std::string& ncm);
    virtual bool ExisteDetalheItem(const std::string& codProdVlt, const std::string& ncm, const std::string& detalhe);
    virtual bool ExisteUnidade(const std::string& codunid);
    virtual bool ExisteInsumoLE(const std::string& inscricao, const std::string& codProd, const std::string& tipoIns,
                                const std::string& ncm, const std::string& detalhe, const std::string& especificacao);
    virtual bool ExisteInsumoDescricao(const std::string& inscricao, const std::string& codProd,
                                       const std::string& tipoIns, const std::string& ncm, const std::string& descricao,
                                       const std::string& especificacao);
};

// The reference questions of one run of an import: each answer about the reference tables (NCM
// codes, the product's items and their details, units) is asked of the database once and then
// remembered, since the reference tables do not change while an import runs; the questions about
// the product's own inputs (the duplicate checks) are asked each time, because every line saved
// changes their answers.
class TConsultasReferenciaMemorizadas : public TConsultasInsumo {
public:
    std::string DescricaoNCM(const std::string& ncm) override;
    std::string DescricaoNCMItem(const std::string& codProdVlt, const std::string& ncm) override;
    std::string DescricaoUnidade(const std::string& codunid) override;
    bool ExisteNCM(const std::string& ncm) override;
    bool ExisteNCMItem(const std::string& codProdVlt, const std::string& ncm) override;
    bool ExisteDetalheItem(const std::string& codProdVlt, const std::string& ncm, const std::string& detalhe) override;
    bool ExisteUnidade(const std::string& codunid) override;

private:
    using Chave = std::tuple<int, std::string, std::string, std::string>; // the question and its arguments
    std::map<Chave, std::string> textos_;
    std::map<Chave, bool> existencias_;
};

// The input's field that a failed check is about.
enum class TCampoInsumo {
    exp_tipoins,
    exp_ncmins,
    exp_detinsvlt,
    exp_descins,
    exp_espetec,
    codunid,
    exp_coeftec,
    Registro, // the input as a whole: the product already lists one like it
};

// The first check that an input fails: its field and the message the user reads.
struct TFalhaInsumo {
    TCampoInsumo campo;
    std::string mensagem;
};

// The checks of one input of a product, in the order and with the texts of the caller's kind.
class TRegrasInsumo {
public:
    // Over the lookup module's statements.
    TRegrasInsumo();
    explicit TRegrasInsumo(TConsultasInsumo& consultas);

    // As the input windows check before saving: a "P" input as the standard-list window (the NCM
    // an item of the product, an item detail of it chosen), any other as the window of foreign,
    // national and regional inputs. `coeficiente` is the coefficient as typed, which these checks
    // read instead of the record's number: "0" is refused, "0,0" is zero. `inclusao` is false for
    // an edit, which is never tested for duplicates. `codProdVlt` is the product's agency code.
    std::optional<TFalhaInsumo> ConferirComoJanela(const TclsLExInsumo& insumo, const std::string& codProdVlt,
                                                   std::string_view coeficiente, bool inclusao) const;

    // As the own-structure import checks each line (always a new input); its messages name the
    // type, the NCM code and the value refused.
    std::optional<TFalhaInsumo> ConferirComoEstruturaPropria(const TclsLExInsumo& insumo,
                                                             const std::string& codProdVlt) const;

    // An input outside the standard list carries no item detail: empties it for "E", "N" and "R".
    static void DescartarDetalhe(TclsLExInsumo& insumo);

private:
    bool JaCadastrado(const TclsLExInsumo& insumo) const;

    TConsultasInsumo& consultas_;
};

// The number of a coefficient as typed in the input windows (digits and at most one comma or
// dot, the dot taken as a thousands point: "1.5" is fifteen), or nothing when the text is not
// a coefficient: no decimal, no number (a lone comma), or below zero.
std::optional<double> CoeficienteDigitado(std::string_view texto);
