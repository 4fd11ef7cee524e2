/*
 * Checks and reads export listing files in two passes over the bytes. LinhasBrutas splits the file
 * into lines, reading 1 MiB blocks and recording each line's byte offset and line end. Conferencia
 * gets those lines in order from ConferirArquivoLE, records every fault in the TArquivoLE, and
 * lists each product with the offset of its line and its count of inputs. TLeitorArquivoLE later
 * seeks to a product's offset and rereads that product line and exactly that many input lines,
 * checking them again. LerArquivoLE puts the two passes together for a listing writer, which is
 * told to Descartar if anything fails after it has started.
 */
#include "migracao/LeitorArquivoLE.h"

#include "comum/Cp1252.h"
#include "comum/Falhas.h"
#include "comum/Numeros.h"
#include "comum/RotinasUteis.h"
#include "comum/Utf8.h"
#include "dados/clsLExInsumo.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

// ---- Raw lines ----------------------------------------------------------------------------------

enum class FimLinha { CRLF, LF, Nenhum };

// One line as it stands in the file, without its line end. Only the first kLimiteLinha bytes are
// kept (no line of an export file is longer); `tamanho` is the whole line's.
struct LinhaBruta {
    std::string bytes;
    size_t tamanho = 0;
    FimLinha fim = FimLinha::Nenhum;
    int64_t posicao = 0; // where the line begins in the file
};

// Twice the input line's length, so a line that is too long is still kept well past where it
// should end, while the memory used for one line stays bounded.
constexpr size_t kLimiteLinha = 2 * kTamanhoLinhaInsumoLE;

// The file's lines in order, through a 1 MiB buffer.
class LinhasBrutas {
public:
    // posicao_ starts at the given offset, so every LinhaBruta::posicao is an absolute file
    // offset, even when reading starts at a product line.
    LinhasBrutas(const std::string& caminho, int64_t posicao) : caminho_(caminho), posicao_(posicao) {
        arquivo_.reset(AbrirArquivoLeitura(caminho));
        if (posicao > 0 && std::fseek(arquivo_.get(), static_cast<long>(posicao), SEEK_SET) != 0) {
            FalhaArquivo("ler", caminho, errno);
        }
        buffer_.resize(1 << 20);
    }

    // Whether the file's first block (up to 1 MiB) has a zero byte, which no text has.
    bool InicioTemNulo() const { return inicioTemNulo_; }

    // The next line; false at the end of the file.
    bool Proxima(LinhaBruta& linha) {
        // A line can span several blocks, so pieces are appended until a LF is found or the file
        // ends.
        linha.bytes.clear();
        linha.tamanho = 0;
        linha.posicao = posicao_;
        bool algum = false;
        for (;;) {
            // When the file ends just after a LF, the next call arrives here before reading any
            // byte, and algum stays false, which ends the loop. When the file ends without a LF,
            // the last line is still returned with fim Nenhum.
            if (inicio_ == fim_ && !Carregar()) {
                // A file cut between the CR and the LF: the CR is not text of the line.
                linha.fim = FimLinha::Nenhum;
                // ultimo_ can only be '\r' if this line appended at least one byte, because it is
                // reset after each line, so Recuar never runs on an empty line.
                if (ultimo_ == '\r') {
                    Recuar(linha);
                }
                ultimo_ = '\0';
                return algum;
            }
            algum = true;
            const char* de = buffer_.data() + inicio_;
            const size_t disponivel = fim_ - inicio_;
            const auto* lf = static_cast<const char*>(std::memchr(de, '\n', disponivel));
            const size_t parte = lf ? static_cast<size_t>(lf - de) : disponivel;
            Acrescentar(linha, de, parte);
            inicio_ += parte;
            posicao_ += static_cast<int64_t>(parte);
            if (lf) {
                ++inicio_;
                ++posicao_;
                // ultimo_ carries over block loads. A CR at the end of one block followed by a LF
                // at the start of the next appends a zero-length piece, which leaves ultimo_ as
                // '\r', so the line is still CRLF.
                linha.fim = ultimo_ == '\r' ? FimLinha::CRLF : FimLinha::LF;
                if (linha.fim == FimLinha::CRLF) {
                    Recuar(linha);
                }
                ultimo_ = '\0';
                return true;
            }
        }
    }

private:
    // fread returns 0 both at the end of the file and on an error, and ferror tells them apart.
    // Only the first block loaded by this reader sets inicioTemNulo_.
    bool Carregar() {
        inicio_ = 0;
        fim_ = std::fread(buffer_.data(), 1, buffer_.size(), arquivo_.get());
        if (fim_ == 0 && std::ferror(arquivo_.get())) {
            FalhaArquivo("ler", caminho_, errno);
        }
        if (primeiro_) {
            inicioTemNulo_ = std::memchr(buffer_.data(), '\0', fim_) != nullptr;
            primeiro_ = false;
        }
        return fim_ > 0;
    }

    // Returns early on an empty piece, so ultimo_ keeps the last byte of the previous piece. The
    // CRLF test depends on that.
    void Acrescentar(LinhaBruta& linha, const char* bytes, size_t quantidade) {
        if (quantidade == 0) {
            return;
        }
        // Bytes beyond kLimiteLinha are dropped, but tamanho still counts them, so the length
        // checks see the real length.
        if (linha.bytes.size() < kLimiteLinha) {
            linha.bytes.append(bytes, std::min(quantidade, kLimiteLinha - linha.bytes.size()));
        }
        linha.tamanho += quantidade;
        ultimo_ = bytes[quantidade - 1];
    }

    // The CR before the line feed belongs to the line end.
    static void Recuar(LinhaBruta& linha) {
        // When the line was cut at kLimiteLinha, its CR was never stored, so only the count goes
        // down.
        if (linha.bytes.size() == linha.tamanho) {
            linha.bytes.pop_back();
        }
        --linha.tamanho;
    }

    std::string caminho_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> arquivo_{nullptr, std::fclose};
    std::vector<char> buffer_;
    // inicio_..fim_ is the part of buffer_ not yet returned in any line.
    size_t inicio_ = 0, fim_ = 0;
    int64_t posicao_;
    // The last byte appended to the current line; it decides whether a LF ends a CRLF line.
    char ultimo_ = '\0';
    bool primeiro_ = true;
    bool inicioTemNulo_ = false;
};

// ---- Fields ---------------------------------------------------------------------------------------

// Field `largura` bytes from `posicao` (counted from 1); the line has been checked to hold it.
std::string_view Campo(std::string_view linha, size_t posicao, size_t largura) {
    // Counted from 1: Campo(linha, 11, 4) gives the bytes at indices 10 to 13. Callers must first
    // make sure the line is long enough.
    return linha.substr(posicao - 1, largura);
}

std::string_view SemEspacosADireita(std::string_view campo) {
    while (!campo.empty() && campo.back() == ' ') {
        campo.remove_suffix(1);
    }
    return campo;
}

// A padded text field in the program's own text.
std::string Texto(std::string_view linha, size_t posicao, size_t largura) {
    // Only trailing spaces are removed, before the conversion, so leading spaces of a padded field
    // stay.
    return Cp1252ParaUtf8(SemEspacosADireita(Campo(linha, posicao, largura)));
}

// A trimmed text field (the model, the description, the specification).
std::string TextoAparado(std::string_view linha, size_t posicao, size_t largura) {
    return Aparar(Cp1252ParaUtf8(Campo(linha, posicao, largura)));
}

// A field's bytes as the user may read them in a message.
std::string Mostrar(std::string_view bytes) {
    // Cuts to 40 bytes before converting, and adds "..." when the field was longer. Replacing
    // bytes below space only touches ASCII control characters, because UTF-8 multibyte sequences
    // use bytes of 0x80 and above.
    std::string texto = Cp1252ParaUtf8(bytes.substr(0, 40));
    for (char& c : texto) {
        if (static_cast<unsigned char>(c) < ' ') {
            c = ' ';
        }
    }
    return bytes.size() > 40 ? texto + "..." : texto;
}

// A code written as the file writes integers: digits from the field's first position, then
// spaces.
std::optional<int32_t> LerCodigo(std::string_view campo) {
    // Trailing spaces are dropped, but a leading or inner space makes it fail. "12  " gives 12; "
    // 12 " and "1 2 " give nothing. The fields read are at most 5 digits wide, so the value fits
    // in int32_t.
    const std::string_view digitos = SemEspacosADireita(campo);
    if (digitos.empty() || digitos.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    int32_t valor = 0;
    for (const char c : digitos) {
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

// The coefficient's 20 digits, the number of ten-millionths; nothing when they are not 20 digits
// or give 100.000.000 or more, which the field never holds.
std::optional<double> LerCoeficiente(std::string_view campo) {
    // The first five digits must be zero, and the other 15 are the ten-millionths. For
    // "00000000000012345670", substr(5) is "000000012345670", which is 12345670, and that gives
    // 1.234567. Fifteen nines are below 2^53, so the integer is exact.
    if (campo.find_first_not_of("0123456789") != std::string_view::npos ||
        campo.substr(0, 5).find_first_not_of('0') != std::string_view::npos) {
        return std::nullopt;
    }
    int64_t decimos = 0;
    for (const char c : campo.substr(5)) {
        decimos = decimos * 10 + (c - '0');
    }
    // Both numbers are exact in a double, so the quotient is the double nearest the seven-decimal
    // value: written again it gives the same digits.
    return static_cast<double>(decimos) / 10'000'000.0;
}

// ---- Bytes ----------------------------------------------------------------------------------------

enum class Byte : uint8_t { Texto, Controle, SemCaractere };

// Bytes 0 to 31 (tab and CR included) are controls, and the five listed bytes are the ones
// Windows-1252 leaves without a character. Every other byte, 127 included, counts as text.
constexpr std::array<Byte, 256> kBytes = [] {
    std::array<Byte, 256> tabela{};
    for (int b = 0; b < 32; ++b) {
        tabela[b] = Byte::Controle;
    }
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        tabela[b] = Byte::SemCaractere;
    }
    return tabela;
}();

// The first byte of the line that no export file has, as a message; nothing when all are text.
std::optional<std::string> ByteEstranho(std::string_view linha) {
    // Reports only the first odd byte, with its position counted from 1.
    for (size_t i = 0; i < linha.size(); ++i) {
        const auto b = static_cast<unsigned char>(linha[i]);
        switch (kBytes[b]) {
        case Byte::Texto:
            break;
        case Byte::Controle:
            return "a linha tem um caractere de controle (código " + std::to_string(b) + ") na posição " +
                   std::to_string(i + 1) + ", que um arquivo LE não tem.";
        case Byte::SemCaractere: {
            char hexa[8];
            std::snprintf(hexa, sizeof hexa, "0x%02X", b);
            return std::string("a linha tem o byte ") + hexa + " na posição " + std::to_string(i + 1) +
                   ", que não é um caractere do Windows-1252.";
        }
        }
    }
    return std::nullopt;
}

// Bytes above 127 that all form UTF-8 sequences: text converted to UTF-8 (Windows-1252 text with
// accents practically never does).
bool EmUtf8(std::string_view bytes) {
    // LerUtf8 moves i past each character it reads. Pure ASCII returns false, because it shows no
    // conversion. The Windows-1252 "ç" (E7) alone is not valid UTF-8, but its converted form C3 A7
    // is.
    bool multibyte = false;
    for (size_t i = 0; i < bytes.size();) {
        const bool ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
        if (LerUtf8(bytes, i) == kCaractereInvalido) {
            return false;
        }
        multibyte = multibyte || !ascii;
    }
    return multibyte;
}

constexpr const char* kUseOriginal = "Use o arquivo original, como o programa o gerou.";

std::string ConvertidoUtf8(size_t tamanho, size_t esperado) {
    return "a linha tem " + std::to_string(tamanho) + " caracteres em vez de " + std::to_string(esperado) +
           " e os seus acentos estão em UTF-8: o arquivo foi convertido para UTF-8, e um arquivo LE é gravado em "
           "Windows-1252. " +
           kUseOriginal;
}

// ---- Lines ----------------------------------------------------------------------------------------

constexpr const char* kFalhaCortado = "o arquivo termina no meio desta linha, sem o fim de linha CR LF: está "
                                      "incompleto, como fica um arquivo cujo envio ou cópia foi interrompido.";

const char* NomeLinha(char tipo) {
    return tipo == 'P' ? "a linha de produto" : "a linha de insumo";
}

// Any type other than 'P' is measured as an input line; FalhaForma calls this only for 'P' and
// 'I'.
std::optional<std::string> FalhaTamanho(char tipo, size_t tamanho) {
    const size_t esperado = tipo == 'P' ? kTamanhoLinhaProdutoLE : kTamanhoLinhaInsumoLE;
    if (tamanho < esperado) {
        return std::string(NomeLinha(tipo)) + " tem " + std::to_string(tamanho) + " caracteres, e deveria ter " +
               std::to_string(esperado) + ": está incompleta.";
    }
    if (tamanho > esperado) {
        return std::string(NomeLinha(tipo)) + " tem " + std::to_string(tamanho) + " caracteres, mais que os " +
               std::to_string(esperado) +
               " que deveria ter: algum campo passou da sua largura e empurrou os seguintes, e a linha não pode "
               "ser lida.";
    }
    return std::nullopt;
}

// Once the length check has passed, the field is exactly 9 bytes, so "only digits" means 9 digits.
std::optional<std::string> FalhaInscricao(std::string_view linha) {
    const std::string_view inscricao = Campo(linha, 2, 9);
    if (inscricao.find_first_not_of("0123456789") != std::string_view::npos) {
        return "a inscrição da empresa (posições 2 a 10) é \"" + Mostrar(inscricao) + "\" e deveria ter 9 dígitos.";
    }
    return std::nullopt;
}

// Separates a blank field from one holding something that is not a number, so the message can say
// which.
std::optional<std::string> FalhaCodigo(std::string_view linha, size_t posicao, size_t largura, const char* nome) {
    const std::string_view campo = Campo(linha, posicao, largura);
    if (LerCodigo(campo)) {
        return std::nullopt;
    }
    const std::string onde = std::string("o código do ") + nome + " (posições " + std::to_string(posicao) + " a " +
                             std::to_string(posicao + largura - 1) + ")";
    if (SemEspacosADireita(campo).empty()) {
        return onde + " está em branco.";
    }
    return onde + " é \"" + Mostrar(SemEspacosADireita(campo)) + "\", que não é um número.";
}

// What is wrong with the form of a product or input line by itself (its length, registration,
// codes and coefficient); nothing when it can be read.
std::optional<std::string> FalhaForma(std::string_view linha, size_t tamanho) {
    // The length is checked first: every later Campo assumes the field lies inside the line. Once
    // the length is right, bytes hold the whole line, because both expected lengths are below
    // kLimiteLinha.
    const char tipo = linha[0];
    if (auto falha = FalhaTamanho(tipo, tamanho)) {
        return falha;
    }
    if (auto falha = FalhaInscricao(linha)) {
        return falha;
    }
    if (auto falha = FalhaCodigo(linha, 11, 4, "produto")) {
        return falha;
    }
    if (tipo == 'I') {
        if (auto falha = FalhaCodigo(linha, 15, 5, "insumo")) {
            return falha;
        }
        const std::string_view coeficiente = Campo(linha, 35, 20);
        if (coeficiente.find_first_not_of("0123456789") != std::string_view::npos) {
            return "o coeficiente técnico (posições 35 a 54) é \"" + Mostrar(coeficiente) +
                   "\" e deveria ter 20 dígitos.";
        }
        // Here the field is known to be 20 digits, so failing means the first five digits are not
        // all zero.
        if (!LerCoeficiente(coeficiente)) {
            return "o coeficiente técnico (posições 35 a 54) é " + std::string(coeficiente) +
                   ", mais do que o arquivo aceita (até 99.999.999,9999999).";
        }
    }
    return std::nullopt;
}

// Runs only after FalhaForma has passed, which is why the LerCodigo results can be dereferenced.
// The registration is kept as its raw 9 digits.
void LerProduto(std::string_view linha, ProdutoListagem& p) {
    p.emp_inscvlt = std::string(Campo(linha, 2, 9));
    p.exp_codprod = *LerCodigo(Campo(linha, 11, 4));
    p.codunid = Texto(linha, 15, 2);
    p.exp_ncmprod = Texto(linha, 17, 8);
    p.exp_codprodvlt = Texto(linha, 25, 4);
    p.exp_tipoprodvlt = Texto(linha, 29, 3);
    p.exp_modprod = TextoAparado(linha, 32, 255);
    p.cus_codigo = Texto(linha, 287, 10);
    p.mod_codemp = Texto(linha, 297, 30);
}

// The same precondition as LerProduto. The InsumoListagem is reused from call to call, so every
// field this function writes is overwritten, and exp_status is cleared so no earlier value stays.
// exp_codprodvlt is not set here.
void LerInsumo(std::string_view linha, InsumoListagem& i) {
    i.emp_inscvlt.assign(Campo(linha, 2, 9));
    i.exp_codprod = *LerCodigo(Campo(linha, 11, 4));
    i.exp_codins = *LerCodigo(Campo(linha, 15, 5));
    i.codunid = Texto(linha, 20, 2);
    i.exp_tipoins = Texto(linha, 22, 1);
    i.exp_ncmins = Texto(linha, 23, 8);
    i.exp_detinsvlt = Texto(linha, 31, 4);
    i.exp_coeftec = *LerCoeficiente(Campo(linha, 35, 20));
    i.ins_codemp = Texto(linha, 55, 30);
    i.exp_descins = TextoAparado(linha, 85, 254);
    i.exp_espetec = TextoAparado(linha, 339, 3723);
    i.exp_status.clear();
}

// ---- The check of a whole file ---------------------------------------------------------------------

class Conferencia {
public:
    explicit Conferencia(TArquivoLE& arquivo) : a_(arquivo) {}

    // Checks one line; false when the rest of the file cannot be read. `inicioTemNulo`: the file's
    // beginning has zero bytes.
    bool Linha(const LinhaBruta& l, int numero, bool inicioTemNulo) {
        // Records the number of the last line seen; Fim takes 0 to mean no line was read.
        a_.linhas = numero;
        // A UTF-16 byte order mark can only appear at the start of the file, so only the first
        // line is tested for one.
        if (numero == 1 && (l.bytes.starts_with("\xFF\xFE") || l.bytes.starts_with("\xFE\xFF"))) {
            Falha(numero, std::string("o arquivo foi convertido para UTF-16, e um arquivo LE é gravado em "
                                      "Windows-1252. ") +
                              kUseOriginal);
            return false;
        }
        // inicioTemNulo is passed as true only for the first line. It covers a zero byte anywhere
        // in the first block, even one after the first line's end.
        if (inicioTemNulo || std::memchr(l.bytes.data(), '\0', l.bytes.size())) {
            Falha(numero, "o arquivo não é um arquivo de texto (tem bytes nulos), e não é um arquivo da listagem "
                          "de exportação (LE).");
            return false;
        }
        return numero == 1 ? Versao(l) : Registro(l, numero);
    }

    void Fim() {
        // An empty file gives no line, so Linha never ran and the check for a missing version line
        // never fired.
        if (a_.linhas == 0) {
            Falha(0, "o arquivo está vazio.");
        }
        // Only compared when the name could be parsed and at least one line gave a company.
        if (a_.doNome && !a_.inscricao.empty() && a_.doNome->inscricao != a_.inscricao) {
            Falha(0, "o nome do arquivo é da empresa " + a_.doNome->inscricao + ", mas as linhas são da empresa " +
                         a_.inscricao + ": o arquivo foi renomeado ou editado.");
        }
    }

private:
    void Falha(int linha, std::string mensagem) { a_.falhas.push_back({a_.nome, linha, std::move(mensagem)}); }

    // Any false return here ends the check of the file. The rules for the first line are stricter
    // than later ones, because nothing else of the file can be trusted when it is wrong.
    bool Versao(const LinhaBruta& l) {
        const std::string_view linha = l.bytes;
        if (linha.starts_with("\xEF\xBB\xBF")) {
            Falha(1, std::string("o arquivo foi convertido para UTF-8 (começa com a marca do UTF-8), e um arquivo LE "
                                 "é gravado em Windows-1252. ") +
                         kUseOriginal);
            return false;
        }
        // A version line that lost its line end gets a fault but returns true: the file has
        // already ended, so nothing more is read.
        if (linha == kLinhaVersaoLE && l.tamanho == linha.size()) {
            if (l.fim == FimLinha::LF) {
                Falha(1, std::string("as linhas do arquivo terminam só com LF, sem o CR: o arquivo foi editado num "
                                     "editor de texto que trocou o fim de linha CR LF por LF. ") +
                             kUseOriginal);
                return false;
            }
            if (l.fim == FimLinha::Nenhum) {
                Falha(1, kFalhaCortado);
            }
            return true;
        }
        if (linha.starts_with("VERSAO ")) {
            Falha(1, "o arquivo é da versão \"" + Mostrar(linha) + "\" do arquivo LE, e este programa lê a versão " +
                         std::string(kLinhaVersaoLE.substr(7)) + ".");
        } else if ((linha.starts_with('P') && l.tamanho == kTamanhoLinhaProdutoLE) ||
                   (linha.starts_with('I') && l.tamanho == kTamanhoLinhaInsumoLE)) {
            Falha(1, "falta a linha de versão \"" + std::string(kLinhaVersaoLE) +
                         "\" no começo do arquivo: a primeira linha já é de um " +
                         (linha[0] == 'P' ? "produto." : "insumo."));
        } else if (linha.size() >= 9 && std::string_view("PENR").find(linha[0]) != std::string_view::npos &&
                   linha.substr(1, 8).find_first_not_of("0123456789") == std::string_view::npos && l.tamanho <= 4037) {
            Falha(1, "o arquivo não é um arquivo da listagem de exportação (LE), que começa com a linha \"" +
                         std::string(kLinhaVersaoLE) +
                         "\": parece um arquivo de estrutura própria (os insumos de um produto, um por linha), que se "
                         "importa em \"Importação Arq. Estrut. Própria\".");
        } else {
            Falha(1, "o arquivo não é um arquivo da listagem de exportação (LE): a primeira linha deveria ser \"" +
                         std::string(kLinhaVersaoLE) + "\" e é \"" + Mostrar(linha) + "\".");
        }
        return false;
    }

    bool Registro(const LinhaBruta& l, int numero) {
        const std::string_view linha = l.bytes;
        // An unterminated line can only be the last one, so returning true ends nothing early.
        if (l.fim == FimLinha::Nenhum) {
            Falha(numero, kFalhaCortado);
            return true;
        }
        // Unlike on the first line, a LF here is reported and the line is still checked.
        if (l.fim == FimLinha::LF) {
            Falha(numero, "a linha termina só com LF, sem o CR: o arquivo foi editado.");
        }
        if (linha.empty()) {
            Falha(numero, "a linha está vazia.");
            return true;
        }
        const char tipo = linha[0];
        const size_t esperado = tipo == 'P' ? kTamanhoLinhaProdutoLE : kTamanhoLinhaInsumoLE;
        if ((tipo == 'P' || tipo == 'I') && l.tamanho != esperado && EmUtf8(linha)) {
            Falha(numero, ConvertidoUtf8(l.tamanho, esperado));
            return false;
        }
        // An odd byte is reported, but the line's form is still checked.
        if (auto falha = ByteEstranho(linha)) {
            Falha(numero, *falha);
        }
        if (tipo != 'P' && tipo != 'I') {
            if (linha.starts_with(kLinhaVersaoLE)) {
                Falha(numero, "a linha de versão se repete aqui: o arquivo parece ser dois arquivos juntados.");
            } else {
                Falha(numero, "a linha começa com \"" + Mostrar(linha.substr(0, 1)) +
                                  "\", e um arquivo LE só tem, depois da linha de versão, linhas de produto (\"P\") e "
                                  "de insumo (\"I\").");
            }
            // Inputs that follow are skipped without a fault of their own, because they cannot be
            // tied to a product.
            atual_ = kDesconhecido;
            return true;
        }
        if (auto falha = FalhaForma(linha, l.tamanho)) {
            Falha(numero, *falha);
            // A bad product line hides its inputs. A bad input line leaves atual_ alone, so later
            // inputs of the same product are still checked.
            if (tipo == 'P') {
                atual_ = kDesconhecido;
            }
            return true;
        }
        // Every readable line is compared with the company of the first readable line.
        Empresa(std::string(Campo(linha, 2, 9)), numero);
        const int32_t produto = *LerCodigo(Campo(linha, 11, 4));
        if (tipo == 'P') {
            Produto(linha, l.posicao, produto, numero);
        } else {
            Insumo(produto, *LerCodigo(Campo(linha, 15, 5)), numero);
        }
        return true;
    }

    void Empresa(const std::string& inscricao, int numero) {
        if (a_.inscricao.empty()) {
            a_.inscricao = inscricao;
        } else if (inscricao != a_.inscricao) {
            Falha(numero, "a linha é da empresa " + inscricao + ", e as anteriores da empresa " + a_.inscricao +
                              ": um arquivo LE tem as linhas de uma só empresa.");
        }
    }

    void Produto(std::string_view linha, int64_t posicao, int32_t codigo, int numero) {
        // Input duplicates are only looked for within one product, so the set starts again at each
        // product line.
        insumosVistos_.clear();
        // try_emplace keeps the line where the code first appeared, so that line can be named in
        // the message.
        const auto [anterior, novo] = produtosVistos_.try_emplace(codigo, numero);
        if (!novo) {
            Falha(numero, "o produto " + std::to_string(codigo) + " já apareceu na linha " +
                              std::to_string(anterior->second) + ".");
            atual_ = kDesconhecido;
            return;
        }
        TProdutoArquivoLE produto;
        LerProduto(linha, produto.produto);
        produto.linha = numero;
        produto.posicao = posicao;
        a_.produtos.push_back(std::move(produto));
        // The product's inputs are counted into this entry until the next product line. In a file
        // with no faults every input line was counted, so the counted lines follow the product
        // line directly. LerInsumos depends on that.
        atual_ = static_cast<int>(a_.produtos.size()) - 1;
    }

    void Insumo(int32_t produto, int32_t codigo, int numero) {
        if (atual_ == kDesconhecido) {
            return; // the product line above could not be read: its own fault says so
        }
        if (atual_ == kNenhum) {
            Falha(numero, "a linha é de um insumo, e nenhum produto veio antes dela: os insumos de um produto vêm "
                          "logo depois da linha do produto.");
            atual_ = kDesconhecido;
            return;
        }
        TProdutoArquivoLE& dono = a_.produtos[static_cast<size_t>(atual_)];
        if (produto != dono.produto.exp_codprod) {
            Falha(numero, "a linha é de um insumo do produto " + std::to_string(produto) +
                              ", mas vem depois do produto " + std::to_string(dono.produto.exp_codprod) + " (linha " +
                              std::to_string(dono.linha) +
                              "): os insumos de um produto vêm logo depois da linha do produto.");
            atual_ = kDesconhecido;
            return;
        }
        // A repeated input is reported but atual_ is kept, so the rest of the product's inputs are
        // still checked.
        const auto [anterior, novo] = insumosVistos_.try_emplace(codigo, numero);
        if (!novo) {
            Falha(numero, "o insumo " + std::to_string(codigo) + " do produto " + std::to_string(produto) +
                              " já apareceu na linha " + std::to_string(anterior->second) + ".");
            return;
        }
        ++dono.insumos;
        ++a_.insumos;
    }

    static constexpr int kNenhum = -1;       // no product line yet
    static constexpr int kDesconhecido = -2; // the last product line could not be read

    TArquivoLE& a_;
    int atual_ = kNenhum; // index of the product whose inputs follow
    // A product code mapped to the line where it first appeared, over the whole file.
    std::unordered_map<int32_t, int> produtosVistos_;
    std::unordered_map<int32_t, int> insumosVistos_;
};

} // namespace

// ---- Public ------------------------------------------------------------------------------------------

std::string TFalhaArquivoLE::Texto() const {
    // linha 0 marks a fault of the whole file, which is shown without a line.
    return linha > 0 ? arquivo + ", linha " + std::to_string(linha) + ": " + mensagem : arquivo + ": " + mensagem;
}

namespace {
// With three faults the text is the first one plus " (e mais 2 falhas)".
std::string DescreverFalhas(const std::vector<TFalhaArquivoLE>& falhas) {
    if (falhas.empty()) {
        return "O arquivo não pode ser lido.";
    }
    std::string texto = falhas.front().Texto();
    if (falhas.size() > 1) {
        texto += " (e mais " + std::to_string(falhas.size() - 1) + (falhas.size() == 2 ? " falha)" : " falhas)");
    }
    return texto;
}
} // namespace

// The base class is built before falhas_, so DescreverFalhas reads the vector before it is moved.
ErroArquivoLE::ErroArquivoLE(std::vector<TFalhaArquivoLE> falhas)
    : ErroGeral(DescreverFalhas(falhas)), falhas_(std::move(falhas)) {}

std::string TMomentoLE::Texto() const {
    char texto[32];
    // snprintf is bounded by the buffer's size, so fields with more digits than expected are cut
    // off instead of writing past it.
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d %02d:%02d:%02d", dia, mes, ano, hora, minuto, segundo);
    return texto;
}

std::optional<TNomeArquivoLE> LerNomeArquivoLE(std::string_view nomeDado) {
    // "LE" + 9 digits + DD + MMM + YYYY + HH + MM + SS + ".TXT", in any case (a copy may have
    // changed it).
    std::string nome(nomeDado);
    for (char& c : nome) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // 30 characters: "LE", 9 digits of registration, a 15-character stamp and ".TXT". For
    // "le12345678907nov2018143005.txt", after upper-casing, the registration is 123456789, the day
    // is 7, the month is the one whose MesAbreviado gives "NOV", the year is 2018 and the time is
    // 14:30:05.
    if (nome.size() != 2 + 9 + 15 + 4 || !nome.starts_with("LE") || !nome.ends_with(".TXT")) {
        return std::nullopt;
    }
    const auto numero = [&nome](size_t de, size_t quantos) -> std::optional<int> {
        const std::string digitos = nome.substr(de, quantos);
        if (digitos.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        return std::stoi(digitos);
    };
    int mes = 0;
    // The name has been upper-cased, so the month must match MesAbreviado's spelling in upper
    // case; mes stays 0 when no month matches.
    for (int m = 1; m <= 12; ++m) {
        if (nome.compare(13, 3, MesAbreviado(m)) == 0) {
            mes = m;
        }
    }
    const auto inscricao = numero(2, 9), dia = numero(11, 2), ano = numero(16, 4), hora = numero(20, 2),
               minuto = numero(22, 2), segundo = numero(24, 2);
    // The day is only checked to be between 1 and 31, not against the month.
    if (!inscricao || !dia || !ano || !hora || !minuto || !segundo || mes == 0 || *dia < 1 || *dia > 31 || *hora > 23 ||
        *minuto > 59 || *segundo > 59) {
        return std::nullopt;
    }
    return TNomeArquivoLE{nome.substr(2, 9), {*ano, mes, *dia, *hora, *minuto, *segundo}};
}

TArquivoLE ConferirArquivoLE(const std::string& caminho) {
    TArquivoLE arquivo;
    arquivo.caminho = caminho;
    arquivo.nome = fs::path(caminho).filename().string();
    // doNome stays empty when the name is not of that form, and then Fim does not compare the
    // companies.
    arquivo.doNome = LerNomeArquivoLE(arquivo.nome);
    try {
        LinhasBrutas linhas(caminho, 0);
        Conferencia conferencia(arquivo);
        LinhaBruta linha;
        for (int numero = 1; linhas.Proxima(linha); ++numero) {
            // A copy in text mode may end the file with Ctrl+Z, which only marks its end.
            if (numero > 1 && linha.fim == FimLinha::Nenhum && linha.bytes == "\x1A") {
                break;
            }
            if (!conferencia.Linha(linha, numero, numero == 1 && linhas.InicioTemNulo())) {
                // A stopping fault returns at once, so Fim is skipped: that fault stays the last
                // one.
                return arquivo;
            }
        }
        conferencia.Fim();
    } catch (const ErroEntradaSaida& e) {
        // A failure to open or read the file becomes a fault of the whole file instead of an
        // exception.
        arquivo.falhas.push_back({arquivo.nome, 0, e.what()});
    }
    return arquivo;
}

// Kept between calls so the line's string and the input's strings can reuse their storage.
struct TLeitorArquivoLE::Estado {
    LinhaBruta linha;
    InsumoListagem insumo;
};

// Only a reference to arquivo is kept, so it must outlive the reader. A file with faults never
// gets a reader, so LerInsumos always works on a checked file.
TLeitorArquivoLE::TLeitorArquivoLE(const TArquivoLE& arquivo) : arquivo_(arquivo), estado_(std::make_unique<Estado>()) {
    if (!arquivo.Valido()) {
        throw ErroArquivoLE(arquivo.falhas);
    }
}

TLeitorArquivoLE::~TLeitorArquivoLE() = default;

void TLeitorArquivoLE::LerInsumos(size_t indice,
                                  const std::function<void(int linha, const InsumoListagem& insumo)>& receber) {
    const TProdutoArquivoLE& produto = arquivo_.produtos.at(indice);
    const auto mudou = [&](int linha) {
        throw ErroArquivoLE({{arquivo_.nome, linha,
                              "o arquivo mudou depois de conferido (outro programa o está gravando?): abra-o "
                              "novamente."}});
    };
    // Starts at the product line's recorded offset instead of reading the file again from its
    // start.
    LinhasBrutas linhas(arquivo_.caminho, produto.posicao);
    LinhaBruta& l = estado_->linha;
    InsumoListagem& insumo = estado_->insumo;
    // LerInsumo never writes this field, so it is set once from the product for all of its inputs.
    insumo.exp_codprodvlt = produto.produto.exp_codprodvlt;
    // The product line must still be where the check found it, with the same length and code;
    // otherwise the file changed.
    if (!linhas.Proxima(l) || !l.bytes.starts_with('P') || l.tamanho != kTamanhoLinhaProdutoLE ||
        LerCodigo(Campo(l.bytes, 11, 4)) != produto.produto.exp_codprod) {
        mudou(produto.linha);
    }
    for (int k = 1; k <= produto.insumos; ++k) {
        // Inputs follow their product line directly, so input k is on the product's line plus k.
        const int numero = produto.linha + k;
        // Each input line gets the same form, byte and company checks again, plus a check that it
        // still belongs to this product. Duplicate codes are not checked again.
        if (!linhas.Proxima(l) || l.fim != FimLinha::CRLF || !l.bytes.starts_with('I') ||
            FalhaForma(l.bytes, l.tamanho) || ByteEstranho(l.bytes) || Campo(l.bytes, 2, 9) != arquivo_.inscricao ||
            LerCodigo(Campo(l.bytes, 11, 4)) != produto.produto.exp_codprod) {
            mudou(numero);
        }
        LerInsumo(l.bytes, insumo);
        receber(numero, insumo);
    }
}

void LerArquivoLE(const std::string& caminho, IEscritorListagem& escritor) {
    // An unchecked file with faults throws from TLeitorArquivoLE's constructor, before the writer
    // hears anything.
    LerArquivoLE(ConferirArquivoLE(caminho), escritor);
}

void LerArquivoLE(const TArquivoLE& arquivo, IEscritorListagem& escritor) {
    // Built outside the try, so a failing check does not call Descartar on a writer that was never
    // started.
    TLeitorArquivoLE leitor(arquivo);
    try {
        escritor.Iniciar({arquivo.inscricao, static_cast<int>(arquivo.produtos.size())});
        for (size_t i = 0; i < arquivo.produtos.size(); ++i) {
            escritor.GravarProduto(arquivo.produtos[i].produto);
            leitor.LerInsumos(i, [&escritor](int, const InsumoListagem& insumo) { escritor.GravarInsumo(insumo); });
        }
        escritor.Terminar();
    } catch (...) {
        // Any exception after Iniciar, the writer's own included, makes it Descartar before being
        // thrown again.
        escritor.Descartar();
        throw;
    }
}

bool MaisNovoLE(const TArquivoLE& a, const TArquivoLE& b) {
    // TMomentoLE compares its fields in order, year first, so the comparison follows time. When
    // neither name has a moment, the result is false.
    return a.doNome && (!b.doNome || a.doNome->momento > b.doNome->momento);
}

std::string NomeTipoInsumoLE(const std::string& tipo) {
    TclsLExInsumo registro;
    registro.Set_exp_tipoins(tipo);
    const std::string nome = registro.DescricaoTipo();
    // The letter itself is returned when DescricaoTipo gives nothing for it.
    return nome.empty() ? tipo : nome;
}

std::string ProdutosEInsumosLE(int64_t produtos, int64_t insumos) {
    // Only exactly 1 takes the singular, so 0 reads "0 produtos e 0 insumos".
    return std::to_string(produtos) + (produtos == 1 ? " produto e " : " produtos e ") + std::to_string(insumos) +
           (insumos == 1 ? " insumo" : " insumos");
}

std::string CoeficienteLE(double coeficiente) {
    // Seven decimals, matching the ten-millionths that LerCoeficiente reads.
    return FormatarComMilhar(coeficiente, 7);
}
