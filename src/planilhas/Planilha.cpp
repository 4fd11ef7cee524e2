/*
 * Turns a file into rows of cells behind TLeitorPlanilha. AbrirPlanilha checks that the file
 * opens, then picks, by TipoArquivoPlanilha, the CSV reader defined here or TLeitorXLSX. The CSV
 * reader makes one pass over the bytes when built, to settle the byte order mark, the encoding and
 * the separator. It then opens a LeitorCSV over the file and hands out non-blank rows, turning
 * Windows-1252 fields into UTF-8. Row and cell helpers, column letters and the name normalization
 * live here too.
 */
#include "planilhas/Planilha.h"

#include "comum/Cp1252.h"
#include "comum/Erros.h"
#include "comum/Falhas.h"
#include "comum/LeitorCSV.h"
#include "comum/RotinasUteis.h"
#include "comum/Utf8.h"
#include "planilhas/LeitorXLSX.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Returned by reference for any column past a row's last cell, so it must outlive every caller.
const TCelula kCelulaVazia{};

// The extension with its dot, in lower case: "Dados.XLSX" gives ".xlsx"; a name without one gives
// an empty string.
std::string Extensao(const std::string& arquivo) {
    std::string ext = std::filesystem::path(arquivo).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Checks UTF-8 a block at a time: a sequence may be split between two blocks.
class ConferenciaUtf8 {
public:
    // A lead byte sets faltam_ to its count of continuation bytes, and each of those must be
    // 10xxxxxx. Only the first continuation is bounded by minimo_ and maximo_, which keep out
    // overlong forms (after E0, F0), surrogates (after ED) and values past U+10FFFF (after F4).
    // C0, C1 and F5 to FF never lead. Once a byte is invalid, checking stops.
    void Acrescentar(const unsigned char* p, size_t n) {
        for (size_t i = 0; i < n && valido_; ++i) {
            const unsigned char b = p[i];
            if (faltam_ > 0) {
                if ((b & 0xC0) != 0x80 || (minimo_ && b < minimo_) || (maximo_ && b > maximo_)) {
                    valido_ = false;
                }
                minimo_ = maximo_ = 0;
                --faltam_;
                continue;
            }
            if (b < 0x80) {
                continue;
            }
            naoAscii_ = true;
            if (b >= 0xC2 && b <= 0xDF) {
                faltam_ = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                faltam_ = 2;
                minimo_ = b == 0xE0 ? 0xA0 : 0;
                maximo_ = b == 0xED ? 0x9F : 0;
            } else if (b >= 0xF0 && b <= 0xF4) {
                faltam_ = 3;
                minimo_ = b == 0xF0 ? 0x90 : 0;
                maximo_ = b == 0xF4 ? 0x8F : 0;
            } else {
                valido_ = false;
            }
        }
    }
    // A sequence still open at the end makes the text invalid, so this means something only after
    // the last block.
    bool Valido() const { return valido_ && faltam_ == 0; }
    bool NaoAscii() const { return naoAscii_; }

private:
    int faltam_ = 0;
    unsigned char minimo_ = 0;
    unsigned char maximo_ = 0;
    bool valido_ = true;
    bool naoAscii_ = false;
};

// The rows of a CSV file, as a spreadsheet program opens it: the separator (";" or ",") from
// the first line, the text in UTF-8 (with or without a byte order mark) or, when it is not
// valid UTF-8, in Windows-1252.
class TLeitorCSVPlanilha : public TLeitorPlanilha {
public:
    explicit TLeitorCSVPlanilha(const std::string& arquivo) : arquivo_(arquivo) {
        Examinar();
        Abrir();
    }
    ~TLeitorCSVPlanilha() override { Fechar(); }
    TLeitorCSVPlanilha(const TLeitorCSVPlanilha&) = delete;
    TLeitorCSVPlanilha& operator=(const TLeitorCSVPlanilha&) = delete;

    std::string Descricao() const override {
        return std::string("arquivo CSV em ") +
               (cp1252_ ? "Windows-1252"
                : bom_  ? "UTF-8 com BOM"
                        : "UTF-8") +
               ", separado por \"" + formato_.separador + "\"";
    }

    bool ProximaLinha(TLinhaPlanilha& linha) override {
        for (;;) {
            if (!leitor_->Proximo(registro_)) {
                return false;
            }
            // Excel's hint "sep=;" on the first line names the separator and is no row.
            if (registro_.linha == 1 && linhaSeparador_) {
                continue;
            }
            linha.numero = registro_.linha;
            linha.celulas.clear();
            // Fields past the column limit are dropped; empty fields stay Vazia, so a row of empty
            // fields is blank and the loop reads on.
            const size_t n = std::min(registro_.campos.size(), limiteColunas_);
            linha.celulas.resize(n);
            for (size_t k = 0; k < n; ++k) {
                std::string& campo = registro_.campos[k];
                if (!campo.empty()) {
                    linha.celulas[k].tipo = TCelula::Tipo::Texto;
                    // The field is moved out of registro_, which the next Proximo call refills.
                    linha.celulas[k].valor = cp1252_ ? Cp1252ParaUtf8(campo) : std::move(campo);
                }
            }
            if (!linha.EmBranco()) {
                return true;
            }
        }
    }

    // The first reopen counts from the top whatever was read already; the second leaves the reader
    // at the first row again.
    int ContarLinhas() override {
        Fechar();
        Abrir();
        int linhas = 0;
        for (TLinhaPlanilha linha; ProximaLinha(linha);) {
            ++linhas;
        }
        Fechar();
        Abrir();
        return linhas;
    }

    void LimitarColunas(size_t colunas) override { limiteColunas_ = colunas; }

private:
    // One pass over the bytes: the byte order mark, the separator of the first line and
    // whether the whole text is UTF-8.
    void Examinar() {
        std::FILE* f = AbrirArquivoLeitura(arquivo_);
        std::vector<unsigned char> bloco(64 * 1024);
        ConferenciaUtf8 utf8;
        std::string primeira;
        bool primeiraCompleta = false;
        bool aspas = false;
        size_t n;
        bool inicio = true;
        // The whole file is read, because the UTF-8 check needs every byte. The BOM is looked for
        // only at the start of the first block, and it is kept out of both the check and the first
        // line.
        while ((n = std::fread(bloco.data(), 1, bloco.size(), f)) > 0) {
            size_t de = 0;
            if (inicio && n >= 3 && std::memcmp(bloco.data(), "\xEF\xBB\xBF", 3) == 0) {
                bom_ = true;
                de = 3;
            }
            inicio = false;
            utf8.Acrescentar(bloco.data() + de, n - de);
            for (size_t i = de; i < n && !primeiraCompleta; ++i) {
                const char c = static_cast<char>(bloco[i]);
                // A CR or LF inside quotes belongs to the first record, so it stays in the first
                // line.
                aspas = c == '"' ? !aspas : aspas;
                if (!aspas && (c == '\n' || c == '\r')) {
                    primeiraCompleta = true;
                } else {
                    primeira += c;
                }
            }
        }
        const bool falhou = std::ferror(f);
        // errno is taken before fclose can change it.
        const int erro = errno;
        std::fclose(f);
        if (falhou) {
            FalhaArquivo("ler", arquivo_, erro);
        }
        // A BOM means UTF-8 even if some bytes are not valid; without one, any invalid sequence
        // means Windows-1252. Pure ASCII counts as UTF-8.
        cp1252_ = !bom_ && !utf8.Valido();
        if (primeira.size() == 5 && primeira.compare(0, 4, "sep=") == 0) {
            formato_.separador = primeira[4];
            linhaSeparador_ = true;
            return;
        }
        size_t pontoVirgula = 0, virgula = 0;
        aspas = false;
        for (char c : primeira) {
            aspas = c == '"' ? !aspas : aspas;
            pontoVirgula += !aspas && c == ';';
            virgula += !aspas && c == ',';
        }
        // Separators inside quotes don't count, and ";" wins a tie only if it appears. "a;b,c"
        // gives ";", "a,b" gives ",", and a line with neither gives ",".
        formato_.separador = pontoVirgula >= virgula && pontoVirgula > 0 ? ';' : ',';
    }

    void Abrir() {
        arquivoAberto_ = AbrirArquivoLeitura(arquivo_);
        std::FILE* f = arquivoAberto_;
        const std::string nome = arquivo_;
        // The reader pulls bytes through this callback; a count of 0 is the end unless ferror
        // reports a failed read.
        leitor_ = std::make_unique<LeitorCSV>(
            [f, nome](char* destino, size_t n) {
                const size_t lidos = std::fread(destino, 1, n, f);
                if (lidos == 0 && std::ferror(f)) {
                    FalhaArquivo("ler", nome, errno);
                }
                return lidos;
            },
            arquivo_, formato_);
    }

    void Fechar() {
        // The reader goes first, because its callback holds the FILE* that is closed next.
        leitor_.reset();
        if (arquivoAberto_) {
            std::fclose(arquivoAberto_);
            arquivoAberto_ = nullptr;
        }
    }

    std::string arquivo_;
    FormatoCSV formato_{',', true};
    bool bom_ = false;
    bool cp1252_ = false;
    bool linhaSeparador_ = false;
    std::FILE* arquivoAberto_ = nullptr;
    std::unique_ptr<LeitorCSV> leitor_;
    RegistroCSV registro_;
    size_t limiteColunas_ = 16384;
};

// The first bytes of a zip file and of an old Office document.
bool AssinaturaBinaria(const std::string& arquivo) {
    std::FILE* f = std::fopen(arquivo.c_str(), "rb");
    if (!f) {
        return false;
    }
    unsigned char inicio[4] = {};
    const size_t n = std::fread(inicio, 1, sizeof inicio, f);
    std::fclose(f);
    // A file shorter than four bytes, or one that cannot be opened, matches neither signature.
    return n == 4 && ((std::memcmp(inicio, "PK\x03\x04", 4) == 0) || std::memcmp(inicio, "\xD0\xCF\x11\xE0", 4) == 0);
}

} // namespace

const TCelula& TLinhaPlanilha::Celula(size_t coluna) const {
    return coluna < celulas.size() ? celulas[coluna] : kCelulaVazia;
}

// A formula without a cached value counts as content although its type is Vazia; text counts only
// if Aparar leaves something.
bool CelulaEmBranco(const TCelula& c) {
    return c.daMesclagem || (c.tipo == TCelula::Tipo::Vazia && !c.formulaSemValor) ||
           (c.tipo == TCelula::Tipo::Texto && Aparar(c.valor).empty());
}

bool TLinhaPlanilha::EmBranco() const {
    return std::all_of(celulas.begin(), celulas.end(), CelulaEmBranco);
}

std::string LetraColuna(size_t coluna) {
    std::string letras;
    // Letters in base 26 with no zero digit. 25 gives n = 26, letter 'Z', then n = 0, so "Z". 26
    // gives n = 27, letter 'A', then n = 1, letter 'A', so "AA".
    for (size_t n = coluna + 1; n > 0; n = (n - 1) / 26) {
        letras.insert(letras.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return letras;
}

std::string NomeNormalizado(const std::string& nome) {
    // The letters of Latin-1 without their accents, from U+00C0.
    static const char kSemAcento[] = "aaaaaaaceeeeiiiidnooooo*ouuuuyts"
                                     "aaaaaaaceeeeiiiidnooooo/ouuuuyty";
    std::string normalizado;
    for (size_t i = 0; i < nome.size();) {
        char32_t c = LerUtf8(nome, i);
        // Code points from U+00C0 to U+00FF take the table's letter; anything then outside ASCII
        // letters and digits, spaces and punctuation included, is dropped.
        if (c >= 0xC0 && c <= 0xFF) {
            c = static_cast<unsigned char>(kSemAcento[c - 0xC0]);
        }
        if (c < 0x80 && std::isalnum(static_cast<int>(c))) {
            normalizado += static_cast<char>(std::tolower(static_cast<int>(c)));
        }
    }
    return normalizado;
}

TTipoArquivo TipoArquivoPlanilha(const std::string& arquivo) {
    const std::string ext = Extensao(arquivo);
    // The zip or old-Office signature makes any file a workbook whatever its extension; .xls and
    // .ods names also go to the workbook reader.
    if (ext == ".xlsx" || ext == ".xlsm" || ext == ".xls" || ext == ".ods" || AssinaturaBinaria(arquivo)) {
        return TTipoArquivo::XLSX;
    }
    return ext == ".csv" ? TTipoArquivo::CSV : TTipoArquivo::Texto;
}

std::unique_ptr<TLeitorPlanilha> AbrirPlanilha(const std::string& arquivo, const std::string& abaPreferida) {
    std::fclose(AbrirArquivoLeitura(arquivo)); // a file that cannot be opened, in the program's words
    // Anything not CSV, text files included, goes to the workbook reader.
    if (TipoArquivoPlanilha(arquivo) == TTipoArquivo::CSV) {
        return std::make_unique<TLeitorCSVPlanilha>(arquivo);
    }
    return std::make_unique<TLeitorXLSX>(arquivo, abaPreferida);
}
