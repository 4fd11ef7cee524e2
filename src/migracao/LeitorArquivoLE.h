#pragma once
// The reader of export listing files (LE files): what the send run wrote, read back into the
// listing's plain values (dados/EscritorListagem.h), so that a company's old files can be looked
// at and brought into the listing.
//
// A file is read in two steps. ConferirArquivoLE checks the form of every line (the version
// line, the "P" and "I" lines at their positions, Windows-1252 bytes, CR LF line ends, one
// company with a 9-digit registration, each input after its product) and lists the products
// with where they are; nothing else is kept in memory, whatever the file's size. A file that
// passed is then read product by product (TLeitorArquivoLE), or whole into any writer of the
// listing (LerArquivoLE).

#include "comum/Erros.h"
#include "dados/EscritorListagem.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The first line of every export file.
inline constexpr std::string_view kLinhaVersaoLE = "VERSAO 07/11/2018";
// Length of a product line and of an input line, without the line end.
inline constexpr size_t kTamanhoLinhaProdutoLE = 326;
inline constexpr size_t kTamanhoLinhaInsumoLE = 4061;

// A fault of a file: the file's name, the line (from 1; 0 for the file as a whole) and what is
// wrong, in the user's words.
struct TFalhaArquivoLE {
    std::string arquivo;
    int linha = 0;
    std::string mensagem;
    bool operator==(const TFalhaArquivoLE&) const = default;

    // "LE...TXT, linha 12: mensagem", or "LE...TXT: mensagem" for the whole file.
    std::string Texto() const;
};

// A file that cannot be read as an export file; what() tells the first fault and how many
// there are.
class ErroArquivoLE : public ErroGeral {
public:
    explicit ErroArquivoLE(std::vector<TFalhaArquivoLE> falhas);
    const std::vector<TFalhaArquivoLE>& Falhas() const { return falhas_; }

private:
    std::vector<TFalhaArquivoLE> falhas_;
};

// The local time of a send run, as the file's name carries it.
struct TMomentoLE {
    int ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0;
    auto operator<=>(const TMomentoLE&) const = default;

    // "07/11/2018 14:30:05".
    std::string Texto() const;
};

// What the name of an export file says: "LE" + registration + stamp + ".TXT", the stamp being
// day, month as three upper-case letters ("JAN" ... "DEZ"), year, hour, minutes and seconds.
struct TNomeArquivoLE {
    std::string inscricao;
    TMomentoLE momento;
};

// The registration and moment of a file's name (the plain name, without folder; the extension in
// any case), or nothing when the name is not of that form.
std::optional<TNomeArquivoLE> LerNomeArquivoLE(std::string_view nome);

// One product of a file: its values, its line and where its line begins, and its inputs' count.
struct TProdutoArquivoLE {
    ProdutoListagem produto;
    int linha = 0;
    int64_t posicao = 0;
    int insumos = 0;
};

// What the check of a file found.
struct TArquivoLE {
    std::string caminho;
    std::string nome;                     // the plain file name, as the messages name the file
    std::optional<TNomeArquivoLE> doNome; // the name's registration and moment, when it has them
    std::string inscricao;                // the company of the lines
    std::vector<TProdutoArquivoLE> produtos;
    int64_t insumos = 0;
    int linhas = 0;
    std::vector<TFalhaArquivoLE> falhas; // every fault found; none: the file can be read

    bool Valido() const { return falhas.empty(); }
};

// Checks the form of every line of the file and lists its products. Never throws for what the
// file holds or for a file that cannot be read: each fault goes into `falhas`. A fault that makes
// the rest of the file meaningless (not an export file, line ends changed to LF, text converted to
// UTF-8, no text at all) is the last one of the file.
TArquivoLE ConferirArquivoLE(const std::string& caminho);

// Reads the inputs of the products of a file that passed ConferirArquivoLE, product by product.
class TLeitorArquivoLE {
public:
    explicit TLeitorArquivoLE(const TArquivoLE& arquivo);
    ~TLeitorArquivoLE();
    TLeitorArquivoLE(const TLeitorArquivoLE&) = delete;
    TLeitorArquivoLE& operator=(const TLeitorArquivoLE&) = delete;

    // The inputs of product `indice` of the file's list, in the file's order, each with its line
    // (the input value is reused from one call to the next). Throws ErroEntradaSaida when the file
    // cannot be read and ErroArquivoLE when it no longer holds what the check found.
    void LerInsumos(size_t indice, const std::function<void(int linha, const InsumoListagem& insumo)>& receber);

private:
    struct Estado;
    const TArquivoLE& arquivo_;
    std::unique_ptr<Estado> estado_;
};

// Reads a whole export file into a writer of the listing: Iniciar with the lines' company and
// the number of products, each product followed by its inputs, Terminar. A file that does not
// pass ConferirArquivoLE throws ErroArquivoLE before the writer is told anything; any failure
// after Iniciar tells the writer to Descartar first.
void LerArquivoLE(const std::string& caminho, IEscritorListagem& escritor);
void LerArquivoLE(const TArquivoLE& arquivo, IEscritorListagem& escritor);

// Whether file `a` was generated after file `b`, by the moments in their names; a name without one
// counts as older than any with one.
bool MaisNovoLE(const TArquivoLE& a, const TArquivoLE& b);

// The name of an input type letter as the windows show it ("Padrao", "Estrangeiro", "Nacional",
// "Regional"), or the letter itself for any other.
std::string NomeTipoInsumoLE(const std::string& tipo);

// "1 produto e 3 insumos", "5 produtos e 28 insumos".
std::string ProdutosEInsumosLE(int64_t produtos, int64_t insumos);

// A coefficient as the file holds it, with the thousands point and the decimal comma:
// 99.999.999,9999999, 0,0000001.
std::string CoeficienteLE(double coeficiente);
