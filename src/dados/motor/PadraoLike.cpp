/*
 * Folds the pattern and the text alike, decoding UTF-8 and upper-casing each code point with
 * MaiusculaCp1252, so that comparisons ignore case. The constructor compiles the pattern once into
 * elements: any run, one character, a fixed letter, or a list of ranges. Lists are appended
 * through LerLista. Combina then walks the text against those elements, backtracking only to the
 * most recent run.
 */
#include "dados/motor/PadraoLike.h"

#include "comum/Erros.h"
#include "comum/LetrasCp1252.h"
#include "comum/Utf8.h"

#include <string>

namespace {

std::vector<char32_t> Dobrar(std::string_view t) {
    std::vector<char32_t> saida;
    saida.reserve(t.size());
    size_t i = 0;
    // LerUtf8 advances i past each character it reads. The result holds code points, so it is
    // shorter than the input whenever a character takes several bytes.
    while (i < t.size()) {
        saida.push_back(MaiusculaCp1252(LerUtf8(t, i)));
    }
    return saida;
}

} // namespace

TPadraoLike::TPadraoLike(std::string_view padrao, char32_t escape) : escape_(escape) {
    const std::vector<char32_t> p = Dobrar(padrao);
    for (size_t k = 0; k < p.size();) {
        const char32_t c = p[k];
        // An escape that is the pattern's last character has nothing to make plain, so it falls
        // through to the branches below.
        if (escape != 0 && c == escape && k + 1 < p.size()) {
            elementos_.emplace_back(Tipo::Letra, p[k + 1]);
            k += 2;
        } else if (c == '%') {
            // Adjacent "%" collapse into one run element, so "%%" compiles the same as "%".
            if (elementos_.empty() || elementos_.back().tipo != Tipo::Sequencia) {
                elementos_.emplace_back(Tipo::Sequencia);
            }
            ++k;
        } else if (c == '_') {
            elementos_.emplace_back(Tipo::Um);
            ++k;
        } else if (c == '[') {
            k = LerLista(p, k + 1);
        } else {
            elementos_.emplace_back(Tipo::Letra, c);
            ++k;
        }
    }
}

// Greedy match that retries from the last run. Pattern "A%C" against "abcc" gives [A, run, C] and
// "ABCC". C first meets the first C, then text remains, so the run takes one more character and C
// matches the last one: true.
bool TPadraoLike::Combina(std::string_view texto) const {
    const std::vector<char32_t> t = Dobrar(texto);
    size_t ti = 0;
    size_t pi = 0;
    size_t sequenciaP = std::string::npos;
    size_t sequenciaT = 0;
    while (ti < t.size()) {
        if (pi < elementos_.size()) {
            if (elementos_[pi].tipo == Tipo::Sequencia) {
                sequenciaP = pi++;
                sequenciaT = ti;
                continue;
            }
            if (elementos_[pi].Aceita(t[ti])) {
                ++pi;
                ++ti;
                continue;
            }
        }
        // With no earlier run to widen, the mismatch is final.
        if (sequenciaP == std::string::npos) {
            return false;
        }
        pi = sequenciaP + 1;
        ti = ++sequenciaT;
    }
    // Runs left at the end of the pattern match empty text.
    while (pi < elementos_.size() && elementos_[pi].tipo == Tipo::Sequencia) {
        ++pi;
    }
    return pi == elementos_.size();
}

bool TPadraoLike::Elemento::Aceita(char32_t c) const {
    switch (tipo) {
    case Tipo::Um:
        return true;
    case Tipo::Letra:
        return c == letra;
    case Tipo::Lista:
        for (const auto& [de, ate] : faixas) {
            if (c >= de && c <= ate) {
                return !negada;
            }
        }
        return negada;
    case Tipo::Sequencia:
        break;
    }
    return false;
}

// The list that starts at p[k], just after its "[": returns the position after its "]".
// "-" between two characters makes a range; first or last it is itself. An empty list
// "[]" stands for no character at all; "[!]" takes any one character.
size_t TPadraoLike::LerLista(const std::vector<char32_t>& p, size_t k) {
    Elemento lista(Tipo::Lista);
    if (k < p.size() && p[k] == '!') {
        lista.negada = true;
        ++k;
    }
    while (k < p.size() && p[k] != ']') {
        // A "-" before the closing "]" stays literal, so "[a-]" lists 'a' and '-'.
        if (k + 2 < p.size() && p[k + 1] == '-' && p[k + 2] != ']') {
            if (p[k] > p[k + 2]) {
                throw ErroBanco("Padrão inválido no LIKE: a faixa de uma lista entre colchetes vai em ordem "
                                "crescente ([a-z], não [z-a]).");
            }
            lista.faixas.emplace_back(p[k], p[k + 2]);
            k += 3;
        } else {
            lista.faixas.emplace_back(p[k], p[k]);
            ++k;
        }
    }
    if (k >= p.size()) {
        throw ErroBanco("Padrão inválido no LIKE: \"[\" sem o \"]\" que fecha a lista (para procurar o próprio "
                        "\"[\", use \"[[]\").");
    }
    if (!lista.faixas.empty() || lista.negada) {
        elementos_.push_back(std::move(lista));
    }
    return k + 1;
}

char32_t EscapeLike(std::string_view texto) {
    const std::vector<char32_t> letras = Dobrar(texto);
    return letras.size() == 1 ? letras[0] : 0;
}

bool CombinaLike(std::string_view texto, std::string_view padrao) {
    return TPadraoLike(padrao, 0).Combina(texto);
}
