/*
 * Parses CSV bytes pulled block by block from a caller's reader function. Olhar peeks at the next
 * byte, refilling the 64 KiB buffer and skipping a leading UTF-8 byte order mark on the first
 * fill, and Avancar consumes it. Proximo builds one record per call from these two, counting lines
 * in linha_ across quoted line breaks and CR, LF or CR LF ends. LerCSV wraps a whole in-memory
 * text in such a reader and collects every record.
 */
#include "comum/LeitorCSV.h"

#include "comum/Erros.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t kTamanhoBloco = 64 * 1024;
} // namespace

LeitorCSV::LeitorCSV(std::function<size_t(char*, size_t)> ler, std::string nome, FormatoCSV formato)
    : ler_(std::move(ler)), nome_(std::move(nome)), formato_(formato), buffer_(kTamanhoBloco) {}

int LeitorCSV::Olhar() {
    // The source is asked again only when the buffer is used up; once it has returned 0, fim_
    // keeps every later call at -1 without reading more.
    if (posicao_ == tamanho_) {
        if (fim_) {
            return -1;
        }
        tamanho_ = ler_(buffer_.data(), buffer_.size());
        posicao_ = 0;
        if (tamanho_ == 0) {
            fim_ = true;
            return -1;
        }
        if (inicio_) {
            inicio_ = false;
            // A byte order mark split across two reads cannot happen: the first read of a
            // file of at least three bytes gives them all, since the sources read whole blocks.
            if (tamanho_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) {
                posicao_ = 3;
                // Recursing covers a file that holds only the mark: position 3 equals size 3, so
                // the buffer refills and the end is reached.
                return Olhar();
            }
        }
    }
    // Going through unsigned char makes bytes 0x80-0xFF come out as 128-255, so they never collide
    // with the -1 end value.
    return static_cast<unsigned char>(buffer_[posicao_]);
}

void LeitorCSV::Avancar() {
    ++posicao_;
}

bool LeitorCSV::Proximo(RegistroCSV& r) {
    const char separador = formato_.separador;
    for (;;) {
        // Checked before each record so that the end of input between records returns false
        // instead of producing an empty field.
        if (Olhar() < 0) {
            return false;
        }
        r.linha = linha_;
        r.campos.clear();
        r.entreAspas.clear();
        bool fimRegistro = false;
        while (!fimRegistro) {
            std::string campo;
            bool aspas = false;
            int c = Olhar();
            if (c == '"') {
                aspas = true;
                Avancar();
                for (;;) {
                    c = Olhar();
                    if (c < 0) {
                        throw ErroGeral(nome_ + ", linha " + std::to_string(r.linha) + ": aspas sem fechamento.");
                    }
                    Avancar();
                    if (c == '"') {
                        // A doubled quote inside quotes is one literal quote; any other byte after
                        // a quote closes the field.
                        if (Olhar() == '"') {
                            campo += '"';
                            Avancar();
                            continue;
                        }
                        break;
                    }
                    // A line break inside quotes stays in the field but still advances the count,
                    // so later messages name the physical line while r.linha keeps the record's
                    // first line.
                    if (c == '\n') {
                        ++linha_;
                    }
                    campo += static_cast<char>(c);
                }
                c = Olhar();
                // In tolerant mode the text after the closing quote falls through to the unquoted
                // loop and is appended: "ab"cd gives the field abcd.
                if (c >= 0 && c != separador && c != '\n' && c != '\r') {
                    if (!formato_.tolerante) {
                        throw ErroGeral(nome_ + ", linha " + std::to_string(linha_) +
                                        ": caractere inesperado depois de um campo entre aspas.");
                    }
                }
            }
            // The unquoted field, or what a tolerant reading keeps after a closing quote.
            for (c = Olhar(); c >= 0 && c != separador && c != '\n' && c != '\r'; c = Olhar()) {
                if (c == '"' && !formato_.tolerante) {
                    throw ErroGeral(nome_ + ", linha " + std::to_string(linha_) +
                                    ": aspas no meio de um campo sem aspas.");
                }
                campo += static_cast<char>(c);
                Avancar();
            }
            r.campos.push_back(std::move(campo));
            r.entreAspas.push_back(aspas);
            if (c == separador) {
                Avancar();
                continue;
            }
            // A lone CR ends the line by itself; CR followed by LF is counted once, at the LF
            // below.
            if (c == '\r') {
                Avancar();
                c = Olhar();
                if (c != '\n') {
                    ++linha_;
                }
            }
            if (c == '\n') {
                Avancar();
                ++linha_;
            }
            fimRegistro = true;
        }
        // A blank line carries no record.
        if (!(r.campos.size() == 1 && r.campos[0].empty() && !r.entreAspas[0])) {
            return true;
        }
    }
}

std::vector<RegistroCSV> LerCSV(const std::string& texto, const std::string& nome) {
    size_t lido = 0;
    LeitorCSV leitor(
        [&texto, &lido](char* destino, size_t n) {
            // lido never passes texto.size(), so the subtraction cannot wrap and the last call
            // returns 0, which ends the reader.
            const size_t parte = std::min(n, texto.size() - lido);
            std::memcpy(destino, texto.data() + lido, parte);
            lido += parte;
            return parte;
        },
        nome);
    std::vector<RegistroCSV> registros;
    RegistroCSV registro;
    while (leitor.Proximo(registro)) {
        registros.push_back(std::move(registro));
        registro = {};
    }
    return registros;
}
