#include "dados/DialetoJet.h"

#include "comum/Erros.h"
#include "dados/Esquema.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Tokens of a Jet statement: the pieces of its neutral form, marked as they are read and rewritten.

using Token = PecaSQL;

bool InicioIdentificador(unsigned char c) {
    return std::isalpha(c) || c == '_' || c >= 0x80;
}
bool ParteIdentificador(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

bool IgualSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Names and key words: only their ASCII letters have case here, whatever the program's locale
    // says of other bytes. Every statement comes through here many times.
    const auto maiuscula = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (maiuscula(a[i]) != maiuscula(b[i])) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void Recusar(const std::string& motivo) {
    throw ErroBanco("Instrução SQL recusada: " + motivo, TipoFalhaBanco::InstrucaoRecusada);
}

// What a statement holds that a rewrite looks for, noted while it is read: most statements need
// none of the rewrites, and pass them without a look.
struct Presenca {
    bool algo = false; // anything but blanks
    bool pontoEVirgula = false;
    bool eComercial = false;
    bool trim = false;
    bool like = false;
    bool funcao = false;     // mid or switch
    bool posicional = false; // ORDER, GROUP, LIMIT or OFFSET
};

void Notar(std::string_view palavra, Presenca& p) {
    switch (palavra.size()) {
    case 3:
        p.funcao = p.funcao || IgualSemCaixa(palavra, "MID");
        break;
    case 4:
        p.trim = p.trim || IgualSemCaixa(palavra, "TRIM");
        p.like = p.like || IgualSemCaixa(palavra, "LIKE");
        break;
    case 5:
        p.posicional = p.posicional || IgualSemCaixa(palavra, "ORDER") || IgualSemCaixa(palavra, "GROUP") ||
                       IgualSemCaixa(palavra, "LIMIT");
        break;
    case 6:
        p.funcao = p.funcao || IgualSemCaixa(palavra, "SWITCH");
        p.posicional = p.posicional || IgualSemCaixa(palavra, "OFFSET");
        // These act on the database file itself, not on its rows: its password, its journal, other
        // files joined to it, a rewrite of the whole file. Some act while the statement is only
        // being prepared (also after EXPLAIN), so the word alone is refused, wherever it stands.
        for (std::string_view arquivo : {"PRAGMA", "ATTACH", "DETACH", "VACUUM"}) {
            if (IgualSemCaixa(palavra, arquivo)) {
                Recusar(std::string(arquivo) +
                        " não é aceito: muda o arquivo do banco de dados (a senha, o diário ou os arquivos "
                        "ligados a ele), não as suas linhas.");
            }
        }
        break;
    default:
        break;
    }
}

std::vector<Token> Tokenizar(std::string_view s, Presenca& presenca) {
    std::vector<Token> tokens;
    // About one token every four characters in the program's statements (a long quoted text is one).
    tokens.reserve(std::min<size_t>(s.size() / 4, 256) + 8);
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t inicio = i;
        if (std::isspace(c)) {
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) {
                ++i;
            }
            tokens.push_back({MarcaSQL::Espaco, std::string(s.substr(inicio, i - inicio)), {}});
        } else if (c == '\'') {
            std::string valor;
            ++i;
            bool fechado = false;
            while (i < s.size()) {
                if (s[i] == '\'') {
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        valor.push_back('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    fechado = true;
                    break;
                }
                valor.push_back(s[i++]);
            }
            if (!fechado) {
                // Left as it stands, so that the engine reports the broken statement.
                tokens.push_back({MarcaSQL::Simbolo, std::string(s.substr(inicio)), {}});
            } else {
                tokens.push_back({MarcaSQL::Literal, std::string(s.substr(inicio, i - inicio)), valor});
            }
        } else if (std::isdigit(c) ||
                   (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            bool real = false;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
                ++i;
            }
            if (i < s.size() && s[i] == '.') {
                real = true;
                ++i;
                while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
                    ++i;
                }
            }
            if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
                size_t j = i + 1;
                if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
                    ++j;
                }
                if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
                    real = true;
                    i = j;
                    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
                        ++i;
                    }
                }
            }
            if (i < s.size() && ParteIdentificador(static_cast<unsigned char>(s[i]))) {
                // Not a number after all (e.g. 1abc): leave it for the engine.
                while (i < s.size() && ParteIdentificador(static_cast<unsigned char>(s[i]))) {
                    ++i;
                }
                tokens.push_back({MarcaSQL::Simbolo, std::string(s.substr(inicio, i - inicio)), {}});
                continue;
            }
            std::string texto(s.substr(inicio, i - inicio));
            ParametroSQL valor;
            if (real || texto.size() > 18) {
                valor = std::strtod(texto.c_str(), nullptr);
            } else {
                valor = static_cast<int64_t>(std::strtoll(texto.c_str(), nullptr, 10));
            }
            tokens.push_back({MarcaSQL::Numero, texto, valor});
        } else if (InicioIdentificador(c)) {
            while (i < s.size() && ParteIdentificador(static_cast<unsigned char>(s[i]))) {
                ++i;
            }
            Notar(s.substr(inicio, i - inicio), presenca);
            tokens.push_back({MarcaSQL::Nome, std::string(s.substr(inicio, i - inicio)), {}});
        } else if (c == '"' || c == '[' || c == '`') {
            char fim = c == '[' ? ']' : static_cast<char>(c);
            ++i;
            while (i < s.size() && s[i] != fim) {
                ++i;
            }
            if (i < s.size()) {
                ++i;
            }
            tokens.push_back({MarcaSQL::Nome, std::string(s.substr(inicio, i - inicio)), {}});
        } else {
            const char seguinte = i + 1 < s.size() ? s[i + 1] : '\0';
            // The engine would take these for comments, swallowing the rest of the
            // statement with the literals bound to it; Jet has no comments.
            if ((c == '-' && seguinte == '-') || (c == '/' && seguinte == '*')) {
                Recusar("comentários (\"--\" ou \"/*\") não são aceitos.");
            }
            // The engine would take these for parameter markers and bind them to the
            // literals of the statement, shifting every value.
            if (c == '?' || c == ':' || c == '@' || c == '$' || c == '#') {
                Recusar("o caractere \"" + std::string(1, static_cast<char>(c)) +
                        "\" fora de aspas não é aceito; os valores vão entre aspas na própria instrução.");
            }
            ++i;
            presenca.pontoEVirgula = presenca.pontoEVirgula || c == ';';
            presenca.eComercial = presenca.eComercial || c == '&';
            tokens.push_back({MarcaSQL::Simbolo, std::string(1, static_cast<char>(c)), {}});
        }
    }
    presenca.algo = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return t.marca != MarcaSQL::Espaco && !(t.marca == MarcaSQL::Simbolo && t.texto == ";");
    });
    return tokens;
}

// Index of the next token that is not blank, from `i` on, or tokens.size().
size_t Proximo(const std::vector<Token>& t, size_t i) {
    while (i < t.size() && t[i].marca == MarcaSQL::Espaco) {
        ++i;
    }
    return i;
}

bool EhPalavra(const std::vector<Token>& t, size_t i, std::string_view palavra) {
    return i < t.size() && t[i].marca == MarcaSQL::Nome && IgualSemCaixa(t[i].texto, palavra);
}

bool EhSimbolo(const std::vector<Token>& t, size_t i, std::string_view simbolo) {
    return i < t.size() && t[i].marca == MarcaSQL::Simbolo && t[i].texto == simbolo;
}

Token Palavra(std::string texto) {
    return {MarcaSQL::Nome, std::move(texto), {}};
}
Token Simbolo(std::string texto) {
    return {MarcaSQL::Simbolo, std::move(texto), {}};
}
Token Branco() {
    return {MarcaSQL::Espaco, " ", {}};
}
Token Identidade(std::string qualificador) {
    return {MarcaSQL::IdentidadeLinha, std::move(qualificador), {}};
}
Token Marca(MarcaSQL marca, ConstrucaoSQL construcao, std::string texto = {}) {
    return {marca, std::move(texto), {}, construcao};
}

// Words that end an operand of & (and so never name a column or a function).
bool EhPalavraReservada(std::string_view p) {
    static constexpr std::string_view kReservadas[] = {
        "AND",      "OR",     "NOT",     "XOR",   "EQV",    "IMP",    "LIKE",   "IS",     "IN",    "BETWEEN", "SELECT",
        "DISTINCT", "TOP",    "FROM",    "WHERE", "AS",     "SET",    "ON",     "HAVING", "GROUP", "ORDER",   "BY",
        "ASC",      "DESC",   "VALUES",  "INTO",  "UPDATE", "DELETE", "INSERT", "JOIN",   "INNER", "LEFT",    "RIGHT",
        "OUTER",    "CROSS",  "UNION",   "ALL",   "ESCAPE", "EXISTS", "CASE",   "WHEN",   "THEN",  "ELSE",    "END",
        "LIMIT",    "OFFSET", "COLLATE", "GLOB",  "MATCH",  "REGEXP", "USING",  "NATURAL"};
    for (std::string_view r : kReservadas) {
        if (IgualSemCaixa(p, r)) {
            return true;
        }
    }
    return false;
}

// UPDATE <table> [AS] <alias> SET ... and DELETE [*] FROM <table> [AS] <alias> WHERE ...:
// the engine takes no alias there, so the statement names the table alone and its WHERE
// clause picks the rows through a sub-query in which the alias still means the target
// table, whatever sub-queries the clause holds (writing the table's name where the alias
// stood would rebind the alias to any sub-query over that same table). A column that a
// SET list assigns loses its qualifier, and the alias in a value of the SET list becomes
// the table's name. DELETE * FROM and DELETE <name>.* FROM are Jet's way of saying that
// whole rows go.
void ReescreverAlvo(std::vector<Token>& t) {
    const size_t comando = Proximo(t, 0);
    const bool exclusao = EhPalavra(t, comando, "DELETE");
    if (!exclusao && !EhPalavra(t, comando, "UPDATE")) {
        return;
    }
    std::vector<Token> saida(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(comando) + 1);
    size_t i = Proximo(t, comando + 1);
    if (exclusao) {
        size_t estrela = i;
        if (i < t.size() && t[i].marca == MarcaSQL::Nome && !EhPalavra(t, i, "FROM") &&
            EhSimbolo(t, Proximo(t, i + 1), ".")) {
            estrela = Proximo(t, Proximo(t, i + 1) + 1);
        }
        if (EhSimbolo(t, estrela, "*")) {
            i = Proximo(t, estrela + 1);
        }
        if (!EhPalavra(t, i, "FROM")) {
            return;
        }
        saida.push_back(Branco());
        saida.push_back(t[i]);
        i = Proximo(t, i + 1);
    }
    const size_t tabela = i;
    if (tabela >= t.size() || t[tabela].marca != MarcaSQL::Nome || EhPalavraReservada(t[tabela].texto)) {
        return;
    }
    saida.push_back(Branco());
    saida.push_back(t[tabela]);
    size_t resto = tabela + 1;
    std::string alias;
    size_t candidato = Proximo(t, tabela + 1);
    if (EhPalavra(t, candidato, "AS")) {
        candidato = Proximo(t, candidato + 1);
    }
    if (candidato < t.size() && t[candidato].marca == MarcaSQL::Nome && !EhPalavraReservada(t[candidato].texto)) {
        alias = t[candidato].texto;
        resto = candidato + 1;
    } else if (candidato != Proximo(t, tabela + 1)) {
        return; // AS without a name: left for the engine to report
    }
    const std::string& nomeTabela = t[tabela].texto;
    auto qualifica = [&](size_t k, std::string_view nome) {
        return k < t.size() && t[k].marca == MarcaSQL::Nome && IgualSemCaixa(t[k].texto, nome) &&
               EhSimbolo(t, Proximo(t, k + 1), ".");
    };

    int profundidade = 0;
    bool listaSet = false;
    bool inicioDeAtribuicao = false;
    for (size_t k = resto; k < t.size(); ++k) {
        const Token& tk = t[k];
        if (tk.marca == MarcaSQL::Simbolo && (tk.texto == "(" || tk.texto == ")")) {
            profundidade += tk.texto == "(" ? 1 : -1;
        }
        if (profundidade == 0 && !exclusao && EhPalavra(t, k, "SET")) {
            listaSet = true;
            inicioDeAtribuicao = true;
            saida.push_back(tk);
            continue;
        }
        if (profundidade == 0 && EhPalavra(t, k, "WHERE")) {
            listaSet = false;
            if (!alias.empty()) {
                // The whole clause moves, unchanged, into the sub-query that declares the alias.
                const Token selecao[] = {Palavra("WHERE"), Branco(),          Identidade(""), Branco(),
                                         Palavra("IN"),    Branco(),          Simbolo("("),   Palavra("SELECT"),
                                         Branco(),         Identidade(alias), Branco(),       Palavra("FROM"),
                                         Branco(),         t[tabela],         Branco(),       Palavra("AS"),
                                         Branco(),         Palavra(alias),    Branco()};
                saida.insert(saida.end(), std::begin(selecao), std::end(selecao));
                size_t fimWhere = k + 1;
                for (; fimWhere < t.size(); ++fimWhere) {
                    if (EhSimbolo(t, fimWhere, "(")) {
                        ++profundidade;
                    } else if (EhSimbolo(t, fimWhere, ")")) {
                        --profundidade;
                    } else if (profundidade == 0 && EhSimbolo(t, fimWhere, ";")) {
                        break;
                    }
                }
                saida.push_back(tk);
                saida.insert(saida.end(), t.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                             t.begin() + static_cast<std::ptrdiff_t>(fimWhere));
                saida.push_back(Simbolo(")"));
                saida.insert(saida.end(), t.begin() + static_cast<std::ptrdiff_t>(fimWhere), t.end());
                t = std::move(saida);
                return;
            }
        }
        if (listaSet) {
            if (profundidade == 0 && EhSimbolo(t, k, ",")) {
                inicioDeAtribuicao = true;
                saida.push_back(tk);
                continue;
            }
            if (inicioDeAtribuicao && tk.marca != MarcaSQL::Espaco) {
                inicioDeAtribuicao = false;
                if ((!alias.empty() && qualifica(k, alias)) || qualifica(k, nomeTabela)) {
                    k = Proximo(t, Proximo(t, k + 1) + 1);
                    if (k >= t.size()) {
                        break;
                    }
                    saida.push_back(t[k]);
                    continue;
                }
            }
            if (!alias.empty() && qualifica(k, alias)) {
                saida.push_back(t[tabela]);
                continue;
            }
        }
        saida.push_back(tk);
    }
    t = std::move(saida);
}

// Jet's & joins the texts of its operands: an operand chain a & b & c becomes one construct
// (ConstrucaoSQL::Concatenacao) with the operands as its parts. & binds looser than arithmetic
// and tighter than comparisons, so an operand is the run of values, names, calls, parentheses
// and arithmetic between two & or up to a comma, a comparison or a keyword.
enum class PapelItem { Espaco, Operando, E, Fronteira };

struct Item {
    PapelItem papel;
    std::vector<Token> tokens;
};

PapelItem PapelDe(const Token& t) {
    switch (t.marca) {
    case MarcaSQL::Espaco:
        return PapelItem::Espaco;
    case MarcaSQL::Literal:
    case MarcaSQL::Numero:
    case MarcaSQL::Posicional:
    case MarcaSQL::IdentidadeLinha:
        return PapelItem::Operando;
    case MarcaSQL::Nome:
        return EhPalavraReservada(t.texto) ? PapelItem::Fronteira : PapelItem::Operando;
    case MarcaSQL::Simbolo:
        if (t.texto == "&") {
            return PapelItem::E;
        }
        for (const char* s : {".", "+", "-", "*", "/", "%", "^", "\\"}) {
            if (t.texto == s) {
                return PapelItem::Operando;
            }
        }
        return PapelItem::Fronteira;
    case MarcaSQL::Abre:
    case MarcaSQL::Separa:
    case MarcaSQL::Fecha:
        break;
    }
    return PapelItem::Fronteira;
}

void EmitirCadeia(std::vector<Token>& saida, std::vector<Item>& cadeia) {
    bool temE = false;
    for (const Item& item : cadeia) {
        temE = temE || item.papel == PapelItem::E;
    }
    if (!temE) {
        for (Item& item : cadeia) {
            saida.insert(saida.end(), item.tokens.begin(), item.tokens.end());
        }
        cadeia.clear();
        return;
    }
    size_t inicio = 0;
    size_t fim = cadeia.size();
    while (cadeia[inicio].papel == PapelItem::Espaco) {
        ++inicio;
    }
    while (cadeia[fim - 1].papel == PapelItem::Espaco) {
        --fim;
    }
    for (size_t k = 0; k < inicio; ++k) {
        saida.insert(saida.end(), cadeia[k].tokens.begin(), cadeia[k].tokens.end());
    }
    saida.push_back(Marca(MarcaSQL::Abre, ConstrucaoSQL::Concatenacao));
    bool operandoVazio = true;
    for (size_t k = inicio; k < fim; ++k) {
        if (cadeia[k].papel == PapelItem::E) {
            if (operandoVazio) {
                break;
            }
            saida.push_back(Marca(MarcaSQL::Separa, ConstrucaoSQL::Concatenacao, "&"));
            operandoVazio = true;
            continue;
        }
        operandoVazio = operandoVazio && cadeia[k].papel != PapelItem::Operando;
        saida.insert(saida.end(), cadeia[k].tokens.begin(), cadeia[k].tokens.end());
    }
    if (operandoVazio) {
        Recusar("falta um valor de um dos lados de \"&\".");
    }
    saida.push_back(Marca(MarcaSQL::Fecha, ConstrucaoSQL::Concatenacao));
    for (size_t k = fim; k < cadeia.size(); ++k) {
        saida.insert(saida.end(), cadeia[k].tokens.begin(), cadeia[k].tokens.end());
    }
    cadeia.clear();
}

// Rewrites the & chains from t[i] to the parenthesis that closes the current level (left
// in t[i]) or to the end; nested levels are rewritten first, each as one operand.
std::vector<Token> ReescreverConcatenacao(const std::vector<Token>& t, size_t& i) {
    std::vector<Token> saida;
    std::vector<Item> cadeia;
    while (i < t.size() && !EhSimbolo(t, i, ")")) {
        Item item{PapelDe(t[i]), {t[i]}};
        if (EhSimbolo(t, i, "(")) {
            ++i;
            std::vector<Token> interno = ReescreverConcatenacao(t, i);
            item = {PapelItem::Operando, {Simbolo("(")}};
            item.tokens.insert(item.tokens.end(), interno.begin(), interno.end());
            if (i < t.size()) {
                item.tokens.push_back(t[i]);
            }
        }
        ++i;
        if (item.papel == PapelItem::Fronteira) {
            EmitirCadeia(saida, cadeia);
            saida.insert(saida.end(), item.tokens.begin(), item.tokens.end());
        } else {
            cadeia.push_back(std::move(item));
        }
    }
    EmitirCadeia(saida, cadeia);
    return saida;
}

void TraduzirConcatenacao(std::vector<Token>& t) {
    std::vector<Token> saida;
    size_t i = 0;
    for (;;) {
        std::vector<Token> nivel = ReescreverConcatenacao(t, i);
        saida.insert(saida.end(), nivel.begin(), nivel.end());
        if (i >= t.size()) {
            break;
        }
        saida.push_back(t[i++]); // a ")" without its "(": left for the engine to report
    }
    t = std::move(saida);
}

bool EhPalavra(const Token& t, std::string_view palavra) {
    return t.marca == MarcaSQL::Nome && IgualSemCaixa(t.texto, palavra);
}

bool EhSimbolo(const Token& t, std::string_view simbolo) {
    return t.marca == MarcaSQL::Simbolo && t.texto == simbolo;
}

// Whether the table named or aliased `qualificador` indexes the key of `coluna`'s trimmed text.
// `tabelas` pairs each name and alias of a table with such keys in the statement with the table.
bool TemChave(const std::vector<std::pair<std::string, std::string_view>>& tabelas, const std::string& qualificador,
              const std::string& coluna) {
    for (const auto& [nome, tabela] : tabelas) {
        if (IgualSemCaixa(nome, qualificador)) {
            for (const auto& texto : kTextosComChave) {
                if (texto.tabela == tabela && IgualSemCaixa(texto.coluna, coluna)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// TRIM(A.column) = 'text' trims the text of every row it looks at, and no index can serve it. Where
// A is a table (or its alias) with an index on the key of that column's trimmed text
// (kTextosComChave), the comparison becomes a construct (ConstrucaoSQL::ChaveTexto) in which an
// engine adds the comparison of the keys (SQLite: chave_jet(A.column) = <key of 'text'> AND ...):
// texts equal under the collation have equal keys, so exactly the same rows match, and the index
// finds the few rows that share the key. Only a comparison that stands whole after WHERE, AND, OR
// or an opening parenthesis, up to AND, OR, a closing parenthesis or the end, is marked.
void AcrescentarChavesTexto(std::vector<Token>& t) {
    if (std::any_of(t.begin(), t.end(), [](const Token& k) { return EhPalavra(k, "BETWEEN"); })) {
        return; // (the AND of a BETWEEN is no conjunction)
    }
    std::vector<std::pair<std::string, std::string_view>> tabelas;
    for (size_t i = 0; i < t.size(); ++i) {
        const auto texto = std::find_if(std::begin(kTextosComChave), std::end(kTextosComChave), [&](const auto& k) {
            return t[i].marca == MarcaSQL::Nome && IgualSemCaixa(t[i].texto, k.tabela);
        });
        if (texto == std::end(kTextosComChave)) {
            continue;
        }
        const std::string_view tabela = texto->tabela;
        tabelas.emplace_back(t[i].texto, tabela);
        size_t alias = Proximo(t, i + 1);
        if (alias < t.size() && EhPalavra(t[alias], "AS")) {
            alias = Proximo(t, alias + 1);
        }
        if (alias < t.size() && t[alias].marca == MarcaSQL::Nome) {
            tabelas.emplace_back(t[alias].texto, tabela);
        }
    }
    size_t anterior = t.size();
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].marca == MarcaSQL::Espaco) {
            continue;
        }
        const bool inicioDeTermo =
            anterior < t.size() && (EhPalavra(t[anterior], "WHERE") || EhPalavra(t[anterior], "AND") ||
                                    EhPalavra(t[anterior], "OR") || EhSimbolo(t[anterior], "("));
        anterior = i;
        if (!inicioDeTermo || !EhPalavra(t[i], "TRIM")) {
            continue;
        }
        // p: TRIM ( qualifier . column ) = 'text', then the token after the comparison (or the end).
        size_t p[9] = {i};
        for (size_t k = 1; k < 9; ++k) {
            p[k] = p[k - 1] < t.size() ? Proximo(t, p[k - 1] + 1) : t.size();
        }
        if (p[7] >= t.size() || !EhSimbolo(t[p[1]], "(") || t[p[2]].marca != MarcaSQL::Nome ||
            !EhSimbolo(t[p[3]], ".") || t[p[4]].marca != MarcaSQL::Nome || !EhSimbolo(t[p[5]], ")") ||
            !EhSimbolo(t[p[6]], "=") || t[p[7]].marca != MarcaSQL::Literal) {
            continue;
        }
        if (p[8] < t.size() && !EhPalavra(t[p[8]], "AND") && !EhPalavra(t[p[8]], "OR") && !EhSimbolo(t[p[8]], ")")) {
            continue;
        }
        if (!TemChave(tabelas, t[p[2]].texto, t[p[4]].texto)) {
            continue;
        }
        Token abre = Marca(MarcaSQL::Abre, ConstrucaoSQL::ChaveTexto, t[p[2]].texto + "." + t[p[4]].texto);
        abre.valor = t[p[7]].valor;
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(p[7]) + 1, Marca(MarcaSQL::Fecha, ConstrucaoSQL::ChaveTexto));
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(i), std::move(abre));
        i = p[7] + 2;
        anterior = i;
    }
}
bool SimboloDe(const Token& t, char c) {
    return t.marca == MarcaSQL::Simbolo && t.texto.size() == 1 && t.texto[0] == c;
}

bool Abertura(const Token& t) {
    return t.marca == MarcaSQL::Abre || SimboloDe(t, '(');
}

bool Fechamento(const Token& t) {
    return t.marca == MarcaSQL::Fecha || SimboloDe(t, ')');
}

// The piece that closes the group opened at t[i] (a "(" or an Abre), or t.size() when none does.
size_t FimDoGrupo(const std::vector<Token>& t, size_t i) {
    int nivel = 0;
    for (size_t k = i; k < t.size(); ++k) {
        if (Abertura(t[k])) {
            ++nivel;
        } else if (Fechamento(t[k]) && --nivel == 0) {
            return k;
        }
    }
    return t.size();
}

// The piece that opens the group closed at t[i], or t.size() when none does.
size_t InicioDoGrupo(const std::vector<Token>& t, size_t i) {
    int nivel = 0;
    for (size_t k = i + 1; k-- > 0;) {
        if (Fechamento(t[k])) {
            ++nivel;
        } else if (Abertura(t[k]) && --nivel == 0) {
            return k;
        }
    }
    return t.size();
}

// The pieces from t[de] to before t[ate], taken into a construct's mark, are left as blanks with no text
// (cheaper than taking them out of the statement).
void Esvaziar(std::vector<Token>& t, size_t de, size_t ate) {
    for (size_t k = de; k < ate; ++k) {
        t[k].marca = MarcaSQL::Espaco;
        t[k].texto.clear();
    }
}

// The piece becomes a mark of the construct, keeping its text.
void Marcar(Token& t, MarcaSQL marca, ConstrucaoSQL construcao) {
    t.marca = marca;
    t.construcao = construcao;
}

// mid(...) and switch(...) become constructs, their arguments its parts.
void MarcarFuncoes(std::vector<Token>& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        const bool mid = EhPalavra(t[i], "mid");
        if (!mid && !EhPalavra(t[i], "switch")) {
            continue;
        }
        const size_t abre = Proximo(t, i + 1);
        const size_t fecha = abre < t.size() && EhSimbolo(t[abre], "(") ? FimDoGrupo(t, abre) : t.size();
        if (fecha >= t.size()) {
            continue;
        }
        const ConstrucaoSQL construcao = mid ? ConstrucaoSQL::Mid : ConstrucaoSQL::Switch;
        int nivel = 0;
        for (size_t k = abre + 1; k < fecha; ++k) {
            if (Abertura(t[k])) {
                ++nivel;
            } else if (Fechamento(t[k])) {
                --nivel;
            } else if (nivel == 0 && EhSimbolo(t[k], ",")) {
                Marcar(t[k], MarcaSQL::Separa, construcao);
            }
        }
        Marcar(t[fecha], MarcaSQL::Fecha, construcao);
        for (size_t k = i + 1; k <= abre; ++k) {
            t[i].texto += t[k].texto;
        }
        Marcar(t[i], MarcaSQL::Abre, construcao);
        Esvaziar(t, i + 1, abre + 1);
    }
}

// Whether a piece continues an operand of LIKE: a value, a name, a dot or an arithmetic operator (a
// group, a call or a construct is taken whole by the callers).
bool ParteDeOperando(const Token& t) {
    return !Abertura(t) && !Fechamento(t) && PapelDe(t) == PapelItem::Operando;
}

// The last piece of the operand that starts at or after t[i], or t.size() when none starts there.
size_t FimDoOperando(const std::vector<Token>& t, size_t i) {
    size_t fim = t.size();
    for (size_t k = Proximo(t, i); k < t.size(); k = Proximo(t, k + 1)) {
        if (Abertura(t[k])) {
            k = FimDoGrupo(t, k);
            if (k >= t.size()) {
                return t.size();
            }
        } else if (!ParteDeOperando(t[k])) {
            break;
        }
        fim = k;
    }
    return fim;
}

// The first piece of the operand that ends at or before t[i], or t.size() when none ends there.
size_t InicioDoOperando(const std::vector<Token>& t, size_t i) {
    size_t inicio = t.size();
    for (size_t k = i + 1; k-- > 0;) {
        if (t[k].marca == MarcaSQL::Espaco) {
            continue;
        }
        if (Fechamento(t[k])) {
            k = InicioDoGrupo(t, k);
            if (k >= t.size()) {
                return t.size();
            }
        } else if (!ParteDeOperando(t[k])) {
            break;
        }
        inicio = k;
    }
    return inicio;
}

// x LIKE p and x NOT LIKE p (with ESCAPE e, which Jet does not know but the engines do) become
// constructs, so that an engine can write its own LIKE around the operands. LIKE binds looser than
// & and arithmetic: an operand is the run of values, names, calls, groups and arithmetic up to a
// key word, a comparison or a comma. A LIKE without both operands is left for the engine to refuse.
void MarcarLike(std::vector<Token>& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (!EhPalavra(t[i], "LIKE")) {
            continue;
        }
        size_t separa = i;
        size_t antes = i;
        while (antes > 0 && t[antes - 1].marca == MarcaSQL::Espaco) {
            --antes;
        }
        if (antes > 0 && antes < i && EhPalavra(t[antes - 1], "NOT")) {
            separa = antes - 1;
        }
        const size_t inicio = separa > 0 ? InicioDoOperando(t, separa - 1) : t.size();
        size_t fim = FimDoOperando(t, i + 1);
        if (inicio >= t.size() || fim >= t.size()) {
            continue;
        }
        const size_t escape = Proximo(t, fim + 1);
        const size_t fimEscape = EhPalavra(t, escape, "ESCAPE") ? FimDoOperando(t, escape + 1) : t.size();
        if (fimEscape < t.size()) {
            Marcar(t[escape], MarcaSQL::Separa, ConstrucaoSQL::Like);
            fim = fimEscape;
        }
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(fim) + 1, Marca(MarcaSQL::Fecha, ConstrucaoSQL::Like));
        for (size_t k = separa + 1; k <= i; ++k) {
            t[separa].texto += t[k].texto;
        }
        Marcar(t[separa], MarcaSQL::Separa, ConstrucaoSQL::Like);
        Esvaziar(t, separa + 1, i + 1);
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(inicio), Marca(MarcaSQL::Abre, ConstrucaoSQL::Like));
        i = separa + 1;
    }
}

// Numbers after ORDER BY, GROUP BY, LIMIT or OFFSET keep their positional meaning and stay in the
// text; elsewhere they are values, bound like the quoted texts.
void MarcarPosicionais(std::vector<Token>& t) {
    bool posicional = false;
    for (Token& k : t) {
        if (k.marca == MarcaSQL::Nome) {
            static constexpr std::string_view kVoltamAValor[] = {"SELECT", "FROM", "WHERE", "SET", "VALUES",
                                                                 "HAVING", "ON",   "AND",   "OR"};
            static constexpr std::string_view kPosicionais[] = {"ORDER", "GROUP", "LIMIT", "OFFSET"};
            if (std::any_of(std::begin(kVoltamAValor), std::end(kVoltamAValor),
                            [&](std::string_view p) { return IgualSemCaixa(k.texto, p); })) {
                posicional = false;
            } else if (std::any_of(std::begin(kPosicionais), std::end(kPosicionais),
                                   [&](std::string_view p) { return IgualSemCaixa(k.texto, p); })) {
                posicional = true;
            }
        } else if (posicional && k.marca == MarcaSQL::Numero) {
            k.marca = MarcaSQL::Posicional;
        }
    }
}

// One statement at a time: a ";" may only end it. An engine would run the first statement and
// drop whatever follows without a word.
void ConferirUmComando(const std::vector<Token>& t) {
    bool antes = false;
    bool terminada = false;
    for (const Token& k : t) {
        if (EhSimbolo(k, ";")) {
            terminada = antes;
        } else if (k.marca != MarcaSQL::Espaco) {
            if (terminada) {
                Recusar("há mais de um comando, separados por \";\"; execute um de cada vez.");
            }
            antes = true;
        }
    }
}

} // namespace

InstrucaoNeutra LerJet(std::string_view jet) {
    Presenca presenca;
    std::vector<Token> tokens = Tokenizar(jet, presenca);
    if (!presenca.algo) {
        throw ErroBanco("A instrução SQL está vazia.", TipoFalhaBanco::InstrucaoRecusada);
    }
    if (presenca.pontoEVirgula) {
        ConferirUmComando(tokens);
    }
    ReescreverAlvo(tokens);
    if (presenca.eComercial) {
        TraduzirConcatenacao(tokens);
    }
    if (presenca.trim) {
        AcrescentarChavesTexto(tokens);
    }
    if (presenca.funcao) {
        MarcarFuncoes(tokens);
    }
    if (presenca.like) {
        MarcarLike(tokens);
    }
    if (presenca.posicional) {
        MarcarPosicionais(tokens);
    }
    return tokens;
}

SQLTraduzido TraduzirSQL(std::string_view jet, const TSaidaSQL& saida) {
    return saida.Escrever(LerJet(jet));
}
