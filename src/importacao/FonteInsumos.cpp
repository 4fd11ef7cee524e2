/*
 * Implements the two input sources behind TFonteInsumos and the coefficient parser.
 * AbrirFonteInsumos chooses by file kind: a text file gets TFonteEstruturaPropria, which reads
 * fixed-length lines and lets TclsInfoInsumoTXT parse each one, while any other kind gets
 * TFontePlanilha. That source reads the header row at construction, maps header names to field
 * columns, and turns each row into a TCamposInsumo, recording a reason for each unusable cell.
 * Contar resets each source so that the next Proximo returns the first input. The spreadsheet
 * source also throws when rows name different products.
 */
#include "importacao/FonteInsumos.h"

#include "comum/Erros.h"
#include "comum/Numeros.h"
#include "comum/RotinasUteis.h"
#include "importacao/LeitorArquivoTexto.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

// The lines of an own-structure file, as many as ContaLinhas counts.
class TFonteEstruturaPropria : public TFonteInsumos {
public:
    // Nothing is opened until the first Proximo.
    explicit TFonteEstruturaPropria(std::string arquivo) : arquivo_(std::move(arquivo)) {}

    std::string Descricao() const override { return {}; }

    int Contar() override {
        const int linhas = ContaLinhas(arquivo_);
        leitor_.reset();
        numero_ = 0;
        return linhas;
    }

    bool Proximo(TclsInfoInsumoTXT& insumo, const TDestinoInsumos& destino, int& numero) override {
        if (!leitor_) {
            leitor_ = std::make_unique<TclsLeitorArquivoTexto>(arquivo_, kTamanhoLinhaEstruturaPropria);
        }
        if (!leitor_->LerLinha(linha_)) {
            return false;
        }
        // The 1-based count of lines read, which is the input's line number in the file.
        numero = ++numero_;
        insumo.LerLinha(linha_, destino.inscricao, destino.codProdVlt, destino.codProd);
        return true;
    }

    std::optional<std::string> NomeColuna(TColunaInsumo) const override { return std::nullopt; }

private:
    std::string arquivo_;
    std::unique_ptr<TclsLeitorArquivoTexto> leitor_;
    std::string linha_;
    int numero_ = 0;
};

// The whole text must parse: "12abc", "" and " 1" give nothing, and so do "inf" and "nan", which
// from_chars accepts but isfinite rejects. A leading '+' is also rejected, which is why
// CoeficienteDaPlanilha strips it.
std::optional<double> Numero(std::string_view texto) {
    double valor = 0.0;
    const char* fim = texto.data() + texto.size();
    const auto [p, erro] = std::from_chars(texto.data(), fim, valor);
    if (erro != std::errc() || p != fim || !std::isfinite(valor)) {
        return std::nullopt;
    }
    return valor;
}

const char* const kFormulaSemValor = "a fórmula da célula não tem o resultado gravado no arquivo; abra a planilha no "
                                     "programa de planilhas e salve-a de novo";

// A code written as a number loses its leading zeros: the agency's codes have fixed widths.
std::string CodigoDeNumero(const std::string& valor, size_t largura) {
    const auto numero = Numero(valor);
    // Only whole numbers from 0 to below 1e15 are padded; 1e15 keeps the cast to long long exact.
    // Example: "123" with width 8 gives "00000123", "12.5" goes to FormatoGeral, and text that is
    // not a number comes back unchanged. Width 0 adds no zeros.
    if (!numero || *numero < 0 || *numero != std::floor(*numero) || *numero >= 1e15) {
        return numero ? FormatoGeral(*numero) : valor;
    }
    std::string digitos = std::to_string(static_cast<long long>(*numero));
    if (digitos.size() < largura) {
        digitos.insert(0, largura - digitos.size(), '0');
    }
    return digitos;
}

// Line breaks as the technical specification's memo keeps them (CR LF), or, in a field of
// one line, as a space.
std::string QuebrasDeLinha(const std::string& texto, bool multilinha) {
    // Text without CR or LF is returned as is, without building a copy.
    if (texto.find_first_of("\r\n") == std::string::npos) {
        return texto;
    }
    std::string saida;
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '\r' || c == '\n') {
            // A CR LF pair counts as one break, and a lone CR or LF also counts as one:
            // "a\r\nb\nc" gives "a\r\nb\r\nc" as multiline and "a b c" otherwise.
            if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') {
                ++i;
            }
            saida += multilinha ? "\r\n" : " ";
        } else {
            saida += c;
        }
    }
    return saida;
}

// The rows of a spreadsheet whose first row names the columns.
class TFontePlanilha : public TFonteInsumos {
public:
    // The header is read here, so a bad header throws out of AbrirFonteInsumos before any row is
    // read.
    explicit TFontePlanilha(const std::string& arquivo) : leitor_(AbrirPlanilha(arquivo, kAbaInsumos)) {
        LerCabecalho();
    }

    std::string Descricao() const override { return leitor_->Descricao(); }

    int Contar() override {
        const int linhas = leitor_->ContarLinhas();
        pularCabecalho_ = true;
        // One less for the header; max keeps an empty sheet at 0 instead of -1.
        return std::max(0, linhas - 1);
    }

    bool Proximo(TclsInfoInsumoTXT& insumo, const TDestinoInsumos& destino, int& numero) override {
        for (;;) {
            if (!leitor_->ProximaLinha(linha_)) {
                return false;
            }
            // exchange returns the old flag and clears it, so only the first row read after Contar
            // is skipped as the header.
            if (std::exchange(pularCabecalho_, false)) {
                continue;
            }
            // Blank rows are skipped and return no number.
            if (EmBranco()) {
                continue;
            }
            const TCamposInsumo campos = Campos();
            // The sample row is recognized only when the sheet has a PartNumber column.
            if (indice_[static_cast<size_t>(TColunaInsumo::PartNumber)] && Aparar(campos.partNumber) == kMarcaExemplo) {
                if (AoRegistrar) {
                    AoRegistrar("A linha " + std::to_string(linha_.numero) +
                                " é o exemplo do modelo de planilha e não foi importada.");
                }
                continue;
            }
            // Throws when this row names another product, which stops the whole run.
            VerificarProduto();
            // The sheet's own row number, so skipped rows leave gaps in the numbering.
            numero = linha_.numero;
            insumo.LerCampos(campos, destino.inscricao, destino.codProdVlt, destino.codProd);
            return true;
        }
    }

    // The trimmed header text as written, or nothing when the sheet lacks the column.
    std::optional<std::string> NomeColuna(TColunaInsumo coluna) const override {
        return nomes_[static_cast<size_t>(coluna)];
    }

private:
    void LerCabecalho() {
        TLinhaPlanilha cabecalho;
        // A sheet without even a header row is reported as empty.
        if (!leitor_->ProximaLinha(cabecalho)) {
            throw ErroGeral("Erro no Arquivo! Este encontra-se VAZIO.");
        }
        const auto& colunas = ColunasInsumos();
        size_t ultima = 0;
        for (size_t k = 0; k < cabecalho.celulas.size(); ++k) {
            const std::string nome = NomeNormalizado(cabecalho.celulas[k].valor);
            // Only the first header cell matching a product column counts; later duplicates are
            // ignored, whereas a duplicate field column throws below.
            for (ColunaProduto& produto : produto_) {
                if (!produto.indice && nome == NomeNormalizado(produto.nome)) {
                    produto.indice = k;
                    ultima = std::max(ultima, k);
                }
            }
            for (const TDefinicaoColunaInsumo& definicao : colunas) {
                // A header cell matches a field by its main name or by any of its other names, all
                // compared after NomeNormalizado.
                bool mesmo = NomeNormalizado(definicao.nome) == nome;
                for (const char* outro : definicao.outrosNomes) {
                    mesmo = mesmo || NomeNormalizado(outro) == nome;
                }
                if (!mesmo) {
                    continue;
                }
                auto& indice = indice_[static_cast<size_t>(definicao.coluna)];
                // Example: the same field named in columns B and E raises an error quoting "B e
                // E".
                if (indice) {
                    throw ErroGeral("A linha " + std::to_string(cabecalho.numero) + " da planilha tem duas colunas \"" +
                                    definicao.nome + "\" (" + LetraColuna(*indice) + " e " + LetraColuna(k) +
                                    "): deixe só uma.");
                }
                indice = k;
                nomes_[static_cast<size_t>(definicao.coluna)] = Aparar(cabecalho.celulas[k].valor);
                ultima = std::max(ultima, k);
            }
        }
        // Only required fields are checked; an optional field that is absent reads as empty cells.
        std::vector<std::string> faltam;
        for (const TDefinicaoColunaInsumo& definicao : colunas) {
            if (definicao.obrigatoria && !indice_[static_cast<size_t>(definicao.coluna)]) {
                faltam.push_back(std::string("\"") + definicao.nome + "\"");
            }
        }
        if (!faltam.empty()) {
            std::string lista;
            for (size_t i = 0; i < faltam.size(); ++i) {
                // Joins the names as a sentence: one name stands alone, and three give "A, B e C".
                lista += (i == 0 ? "" : i + 1 == faltam.size() ? " e " : ", ") + faltam[i];
            }
            std::string todas;
            for (const TDefinicaoColunaInsumo& definicao : colunas) {
                todas += (todas.empty() ? "" : ", ") + std::string(definicao.nome);
            }
            throw ErroGeral(
                std::string(faltam.size() == 1 ? "Falta na planilha a coluna " : "Faltam na planilha as colunas ") +
                lista + ". A primeira linha (linha " + std::to_string(cabecalho.numero) +
                ") deve dar o nome das colunas: " + todas + ".");
        }
        // One past the highest column recognized: recognized columns 0, 3 and 6 give 7.
        leitor_->LimitarColunas(ultima + 1);
    }

    // The inputs of one import go into one product. A sheet whose rows name their product (the
    // listing's workbook or CSV file does) and name more than one is refused: the user keeps
    // the rows of the product meant, or removes the product columns to bring them all in.
    void VerificarProduto() {
        std::string linha, anterior, colunas;
        bool outro = false;
        for (const ColunaProduto& produto : produto_) {
            if (produto.indice) {
                const std::string valor = Aparar(linha_.Celula(*produto.indice).valor);
                // A blank cell on either side never counts as a different product; only two
                // non-empty, unequal values do.
                outro = outro || (!valor.empty() && !produto.valor.empty() && valor != produto.valor);
                linha += (linha.empty() ? "" : ", ") + std::string(produto.nome) + " " + valor;
                anterior += (anterior.empty() ? "" : ", ") + std::string(produto.nome) + " " + produto.valor;
                colunas += (colunas.empty() ? "a coluna \"" : " e a coluna \"") + std::string(produto.nome) + "\"";
            }
        }
        if (outro) {
            throw ErroGeral("A linha " + std::to_string(linha_.numero) + " da planilha é de outro produto (" + linha +
                            ") que a linha " + std::to_string(linhaProduto_) + " (" + anterior +
                            "): os insumos de uma importação vão todos para um só produto. Deixe na planilha só as "
                            "linhas de um produto, ou apague " +
                            colunas + " para importar todas as linhas neste produto.");
        }
        // Keeps the first non-empty value of each product column; linhaProduto_ records only the
        // first row that named any product.
        for (ColunaProduto& produto : produto_) {
            if (produto.indice && produto.valor.empty()) {
                produto.valor = Aparar(linha_.Celula(*produto.indice).valor);
                if (!produto.valor.empty() && linhaProduto_ == 0) {
                    linhaProduto_ = linha_.numero;
                }
            }
        }
    }

    const TCelula& Celula(TColunaInsumo coluna) const {
        // Absent columns read as this static empty cell, which is Vazia and has no formula.
        static const TCelula vazia;
        const auto& indice = indice_[static_cast<size_t>(coluna)];
        return indice ? linha_.Celula(*indice) : vazia;
    }

    // Only mapped columns are looked at; a row with text only in unrecognized columns counts as
    // blank.
    bool EmBranco() const {
        for (const auto& indice : indice_) {
            if (indice && !CelulaEmBranco(linha_.Celula(*indice))) {
                return false;
            }
        }
        return true;
    }

    // A text field's cell as the sheet shows it.
    std::string Texto(TColunaInsumo coluna, TCamposInsumo& campos, size_t larguraCodigo = 0) const {
        const TCelula& celula = Celula(coluna);
        // Only the specification field keeps its line breaks.
        const bool multilinha = coluna == TColunaInsumo::Especificacao;
        switch (celula.tipo) {
        case TCelula::Tipo::Texto:
            return QuebrasDeLinha(celula.valor, multilinha);
        case TCelula::Tipo::Numero:
            // A numeric cell in a code field gets its leading zeros back at larguraCodigo; width 0
            // just gives the number's text, so 5 gives "5".
            return CodigoDeNumero(celula.valor, larguraCodigo);
        case TCelula::Tipo::Logico:
            // A logical cell stores "1" for true.
            return celula.valor == "1" ? "VERDADEIRO" : "FALSO";
        case TCelula::Tipo::Erro:
        case TCelula::Tipo::Data:
            return celula.valor;
        case TCelula::Tipo::Vazia:
            // An empty cell gives empty text; a reason is recorded only when a formula has no
            // stored result.
            if (celula.formulaSemValor) {
                campos.motivos[coluna] = kFormulaSemValor;
            }
            break;
        }
        return {};
    }

    double Coeficiente(TCamposInsumo& campos) const {
        const TCelula& celula = Celula(TColunaInsumo::Coeficiente);
        std::string motivo;
        std::optional<double> valor;
        switch (celula.tipo) {
        case TCelula::Tipo::Numero:
            // A numeric value shown as a date or time is refused, even though it holds a number.
            if (celula.formatoData) {
                motivo = "a célula está formatada como data ou hora; formate a coluna como número e digite o "
                         "coeficiente de novo";
            } else if (!(valor = Numero(celula.valor))) {
                motivo = "o valor [" + celula.valor + "] não é um número";
            }
            break;
        case TCelula::Tipo::Texto:
            // Text is read with local marks, so "1.234,5" gives 1234.5.
            if (!(valor = CoeficienteDaPlanilha(celula.valor))) {
                motivo = "o texto [" + QuebrasDeLinha(Aparar(celula.valor), false) + "] não é um número";
            }
            break;
        case TCelula::Tipo::Data:
            motivo = "a célula tem uma data; formate a coluna como número e digite o coeficiente de novo";
            break;
        case TCelula::Tipo::Erro:
            motivo = "a fórmula da célula dá o erro " + celula.valor;
            break;
        case TCelula::Tipo::Logico:
            motivo = "a célula tem um valor lógico, não um número";
            break;
        case TCelula::Tipo::Vazia:
            if (celula.formulaSemValor) {
                motivo = kFormulaSemValor;
            }
            break;
        }
        // A refused cell yields 0 together with its reason; an empty cell without a formula yields
        // 0 with no reason.
        if (!motivo.empty()) {
            campos.motivos[TColunaInsumo::Coeficiente] = motivo;
        }
        return valor.value_or(0.0);
    }

    TCamposInsumo Campos() const {
        TCamposInsumo c;
        c.tipo = Texto(TColunaInsumo::Tipo, c);
        // NCM codes are padded to 8 digits and details to 4.
        c.ncm = Texto(TColunaInsumo::NCM, c, 8);
        // "8471.30.12", as the code is usually printed.
        if (std::string digitos = c.ncm; std::erase(digitos, '.') > 0 && digitos.size() == 8 && EhInteiro(digitos) &&
                                         std::isdigit(static_cast<unsigned char>(digitos[0]))) {
            // Dots are removed only when exactly 8 digits remain: "8471.30.12" gives "84713012",
            // while "84.71" stays as written. The isdigit check refuses a leading sign that
            // EhInteiro might accept.
            c.ncm = digitos;
        }
        c.detalhe = Texto(TColunaInsumo::Detalhe, c, 4);
        c.descricao = Texto(TColunaInsumo::Descricao, c);
        c.coeficiente = Coeficiente(c);
        c.unidade = Texto(TColunaInsumo::Unidade, c);
        c.partNumber = Texto(TColunaInsumo::PartNumber, c);
        c.especificacao = Texto(TColunaInsumo::Especificacao, c);
        return c;
    }

    // A column that names the product of its row, and the product the rows read so far name.
    struct ColunaProduto {
        const char* nome;
        std::optional<size_t> indice{};
        std::string valor{};
    };

    std::unique_ptr<TLeitorPlanilha> leitor_;
    // Both product columns are checked, in this order, which is also the order of the names in the
    // error message.
    ColunaProduto produto_[2] = {{kColunaCodProd}, {kColunaCodProdVlt}};
    int linhaProduto_ = 0; // the row that named it first
    // Indexed by the TColunaInsumo value cast to size_t; nomes_ uses the same index.
    std::optional<size_t> indice_[8];
    std::optional<std::string> nomes_[8];
    TLinhaPlanilha linha_;
    bool pularCabecalho_ = false;
};

} // namespace

// Worked example: "1.234,5" has both marks, and the later one, the comma, is decimal; the point at
// index 1 is followed by three digits, so "1234.5" is parsed. "1.234.567" has a repeated point, so
// it has no decimal mark and gives 1234567. A lone mark is always decimal, so "1,234" gives 1.234.
std::optional<double> CoeficienteDaPlanilha(std::string_view texto) {
    const std::string t = Aparar(texto);
    const size_t virgula = t.rfind(',');
    const size_t ponto = t.rfind('.');
    // The later mark is the decimal one when both are there; a mark that comes more than once
    // separates thousands; a lone one is the decimal mark.
    char decimal = 0;
    if (virgula != std::string::npos && ponto != std::string::npos) {
        decimal = virgula > ponto ? ',' : '.';
    } else if (virgula != std::string::npos) {
        decimal = std::count(t.begin(), t.end(), ',') == 1 ? ',' : 0;
    } else if (ponto != std::string::npos) {
        decimal = std::count(t.begin(), t.end(), '.') == 1 ? '.' : 0;
    }
    // The index of the last decimal mark, or the text's length when there is none, so that no
    // index matches.
    const size_t fimInteiro = decimal ? t.rfind(decimal) : t.size();
    std::string numero;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (i == fimInteiro) {
            numero += '.';
        } else if (c == '.' || c == ',') {
            // A thousands mark stands in the integer part, before groups of three digits.
            const size_t proxima = t.find_first_not_of("0123456789", i + 1);
            // A thousands mark is refused after the decimal mark, at the start, or when it is not
            // followed by exactly three digits: "12,34.5" gives nothing.
            if (i > fimInteiro || i == 0 || (proxima == std::string::npos ? t.size() : proxima) - i - 1 != 3) {
                return std::nullopt;
            }
        } else {
            numero += c;
        }
    }
    // from_chars refuses a leading '+'.
    if (!numero.empty() && numero[0] == '+') {
        numero.erase(0, 1);
    }
    // Digits, at most one decimal point and an exponent: no letters, spaces or signs inside.
    if (numero.empty() || !std::isdigit(static_cast<unsigned char>(numero.back())) ||
        numero.find_first_not_of("0123456789.eE-+") != std::string::npos) {
        return std::nullopt;
    }
    return Numero(numero);
}

std::unique_ptr<TFonteInsumos> AbrirFonteInsumos(const std::string& arquivo) {
    // Text files are read as own-structure lines; every other kind is read as a spreadsheet.
    if (TipoArquivoPlanilha(arquivo) == TTipoArquivo::Texto) {
        return std::make_unique<TFonteEstruturaPropria>(arquivo);
    }
    return std::make_unique<TFontePlanilha>(arquivo);
}
