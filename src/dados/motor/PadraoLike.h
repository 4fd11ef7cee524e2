#pragma once
// Jet's LIKE: % any run of characters, _ one character, [abc], [a-c] and [!a] one character of
// or outside a list, letters folded as CompararJet folds them (every Windows-1252 letter, accented
// ones included), in the pattern and in the text alike. The engines give their LIKE this meaning.

#include <string_view>
#include <utility>
#include <vector>

// A LIKE pattern read once, for any number of texts. The escape character, when not 0, makes
// the next one plain. An unclosed list or a descending range raises ErroBanco.
class TPadraoLike {
public:
    TPadraoLike(std::string_view padrao, char32_t escape);

    char32_t Escape() const { return escape_; }
    bool Combina(std::string_view texto) const;

private:
    enum class Tipo { Sequencia, Um, Letra, Lista };

    struct Elemento {
        explicit Elemento(Tipo t, char32_t l = 0) : tipo(t), letra(l) {}
        bool Aceita(char32_t c) const;

        Tipo tipo;
        char32_t letra;
        bool negada = false;
        std::vector<std::pair<char32_t, char32_t>> faixas;
    };

    size_t LerLista(const std::vector<char32_t>& p, size_t k);

    std::vector<Elemento> elementos_;
    char32_t escape_;
};

// An escape character given as text: its one character, folded as a pattern's are; 0 when the
// text is not one character.
char32_t EscapeLike(std::string_view texto);

// Whether the text matches the pattern (no escape character).
bool CombinaLike(std::string_view texto, std::string_view padrao);
