// The output step of the server engine: the neutral form of a Jet statement in PostgreSQL's SQL.
#include "comum/Erros.h"
#include "comum/LetrasCp1252.h"
#include "comum/Utf8.h"
#include "dados/motor/MotorPostgres.h"
#include "dados/motor/PadraoLike.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// Compares byte by byte after std::toupper on each byte as unsigned char, so only letters that
// toupper folds are matched without case; texts of different lengths are unequal at once.
bool IgualSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The lower-case form of an upper-case Windows-1252 letter, as the server's lower() gives it.
char32_t MinusculaCp1252(char32_t c) {
    // ASCII capitals shift by 32, e.g. 'A' (0x41) gives 'a' (0x61).
    if (c >= 'A' && c <= 'Z') {
        return c + 32;
    }
    // The Latin-1 capitals 0xC0 to 0xDE shift by 32 as well, e.g. 0xC9 gives 0xE9; 0xD7 is the
    // multiplication sign, not a letter, so it is left out.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 32;
    }
    // The Windows-1252 capitals whose code points lie outside Latin-1 are paired one by one; any
    // other value, lower-case letters included, comes back unchanged.
    switch (c) {
    case 0x178:
        return 0xFF;
    case 0x160:
        return 0x161;
    case 0x152:
        return 0x153;
    case 0x17D:
        return 0x17E;
    default:
        return c;
    }
}

// One character of the text in lower case as it stands in a regular expression.
std::string CaractereRegex(char32_t c) {
    // Going through the upper-case form first gives every case of a letter the same lower form,
    // matching the lower() applied to the column; ASCII characters other than letters and digits
    // get a backslash so that '.' or '+' match themselves, e.g. '.' gives "\." and 'É' gives "é".
    const char32_t l = MinusculaCp1252(MaiusculaCp1252(c));
    std::string saida;
    if (l < 0x80 && !std::isalnum(static_cast<int>(l))) {
        saida += '\\';
    }
    AcrescentarUtf8(saida, l);
    return saida;
}

// A Jet LIKE pattern (already checked by TPadraoLike) as an anchored regular expression over the
// text in lower case.
std::string RegexDoPadrao(std::string_view padrao, char32_t escape) {
    // The pattern is decoded from UTF-8 into code points, each in upper case, so wildcards,
    // escapes and bracket ranges are read over the upper-case forms.
    std::vector<char32_t> p;
    for (size_t i = 0; i < padrao.size();) {
        p.push_back(MaiusculaCp1252(LerUtf8(padrao, i)));
    }
    // The anchors make the expression match the whole text, as LIKE does.
    std::string saida = "^";
    for (size_t k = 0; k < p.size();) {
        const char32_t c = p[k];
        // An escape takes the next character literally; an escape that ends the pattern falls
        // through to the other cases. With escape '\', "a\%" gives "^a\%$".
        if (escape != 0 && c == escape && k + 1 < p.size()) {
            saida += CaractereRegex(p[k + 1]);
            k += 2;
        } else if (c == '%') {
            // '%' becomes any run of characters and '_' any single character.
            saida += ".*";
            ++k;
        } else if (c == '_') {
            saida += '.';
            ++k;
        } else if (c == '[') {
            // A '!' right after '[' turns the list into its negation.
            ++k;
            bool negada = false;
            if (k < p.size() && p[k] == '!') {
                negada = true;
                ++k;
            }
            std::set<char32_t> letras;
            while (k < p.size() && p[k] != ']') {
                char32_t de = p[k], ate = p[k];
                // A '-' between two members makes a range; a '-' just before ']' is a member
                // itself. "[a-c]" is read as 'A','-','C' and gives the letters a, b, c.
                if (k + 2 < p.size() && p[k + 1] == '-' && p[k + 2] != ']') {
                    ate = p[k + 2];
                    k += 3;
                } else {
                    ++k;
                }
                // Jet compares the upper-case forms: every one of the range, in lower case.
                for (char32_t u = de; u <= ate && letras.size() < 4096; ++u) {
                    letras.insert(MinusculaCp1252(u));
                }
            }
            // Steps past the closing ']'.
            ++k;
            // "[]" writes nothing at all, while "[!]" becomes a single any-character.
            if (letras.empty()) {
                if (negada) {
                    saida += '.';
                }
                continue; // "[]" stands for no character at all
            }
            // The set is written in code-point order, with ASCII non-alphanumerics escaped so that
            // ']', '-' or '^' inside the list stay literal.
            saida += negada ? "[^" : "[";
            for (char32_t l : letras) {
                if (l < 0x80 && !std::isalnum(static_cast<int>(l))) {
                    saida += '\\';
                }
                AcrescentarUtf8(saida, l);
            }
            saida += ']';
        } else {
            // Any other character is matched literally, in lower case.
            saida += CaractereRegex(c);
            ++k;
        }
    }
    return saida + "$";
}

// A Nome piece whose text equals the keyword, ignoring case.
bool EhPalavra(const PecaSQL& p, std::string_view palavra) {
    return p.marca == MarcaSQL::Nome && IgualSemCaixa(p.texto, palavra);
}

// Walks the neutral pieces and appends the PostgreSQL text and its parameters to the SQLTraduzido;
// the constructor works out nesting levels and unnamed sub-queries before anything is written.
class Escritor {
public:
    // nivel_ has one entry more than there are pieces, so the position after the last piece has a
    // level too.
    Escritor(InstrucaoNeutra& pecas, SQLTraduzido& saida) : p_(pecas), s_(saida), nivel_(pecas.size() + 1, 0) {
        int nivel = 0;
        for (size_t i = 0; i < p_.size(); ++i) {
            nivel_[i] = nivel;
            const PecaSQL& peca = p_[i];
            // Only Mid and Switch count their Abre and Fecha as a level, like "(" and ")". For "(
            // a )" the levels before each piece are 0, 1, 1, and 0 after the end.
            const bool funcao = peca.construcao == ConstrucaoSQL::Mid || peca.construcao == ConstrucaoSQL::Switch;
            if ((peca.marca == MarcaSQL::Simbolo && peca.texto == "(") || (funcao && peca.marca == MarcaSQL::Abre)) {
                ++nivel;
            } else if ((peca.marca == MarcaSQL::Simbolo && peca.texto == ")") ||
                       (funcao && peca.marca == MarcaSQL::Fecha)) {
                --nivel;
            }
        }
        nivel_[p_.size()] = nivel;
        // Needs nivel_ complete, so it must run after the loop.
        MarcarDerivadas();
    }

    // Writes [a, b): an Abre goes to Construcao together with everything up to its Fecha; ORDER
    // followed by BY goes to Ordenacao, which gives the position to resume from; any other piece
    // goes to Simples alone.
    void Escrever(size_t a, size_t b) {
        for (size_t i = a; i < b;) {
            const PecaSQL& peca = p_[i];
            if (peca.marca == MarcaSQL::Abre) {
                const size_t fim = Fecho(i);
                Construcao(i, fim);
                i = fim + 1;
            } else if (EhPalavra(peca, "ORDER") && Seguinte(i, b) < b && EhPalavra(p_[Seguinte(i, b)], "BY")) {
                i = Ordenacao(i, b);
            } else {
                Simples(i);
                ++i;
            }
        }
    }

private:
    // The index of the first non-space piece after i, or b if there is none.
    size_t Seguinte(size_t i, size_t b) const {
        ++i;
        while (i < b && p_[i].marca == MarcaSQL::Espaco) {
            ++i;
        }
        return i;
    }

    // The Fecha of the construct opened at `abre`.
    size_t Fecho(size_t abre) const {
        // Counts from `abre` itself, so the depth is 1 inside the construct and the first Fecha
        // back at 0 is the match; an unbalanced construct refuses the statement.
        int profundidade = 0;
        for (size_t i = abre; i < p_.size(); ++i) {
            if (p_[i].marca == MarcaSQL::Abre) {
                ++profundidade;
            } else if (p_[i].marca == MarcaSQL::Fecha && --profundidade == 0) {
                return i;
            }
        }
        throw ErroBanco("Instrução SQL recusada: construção sem fim.", TipoFalhaBanco::InstrucaoRecusada);
    }

    // The parts of a construct, each as [begin, end) between its Separa pieces.
    std::vector<std::pair<size_t, size_t>> Partes(size_t abre, size_t fecha) const {
        // Only Separa pieces at depth 0 split, so those of nested constructs stay inside a part,
        // and the separators belong to no part. With no Separa the whole interior is one part;
        // Abre x Separa y Fecha at 0..4 gives [1,2) and [3,4).
        std::vector<std::pair<size_t, size_t>> partes;
        size_t inicio = abre + 1;
        int profundidade = 0;
        for (size_t i = abre + 1; i < fecha; ++i) {
            if (p_[i].marca == MarcaSQL::Abre) {
                ++profundidade;
            } else if (p_[i].marca == MarcaSQL::Fecha) {
                --profundidade;
            } else if (p_[i].marca == MarcaSQL::Separa && profundidade == 0) {
                partes.emplace_back(inicio, i);
                inicio = i + 1;
            }
        }
        partes.emplace_back(inicio, fecha);
        return partes;
    }

    // Placeholders are numbered by the count of parameters, so the first is $1; `tipo` is a cast
    // appended after it, e.g. "$2::int8".
    void Parametro(ParametroSQL valor, const char* tipo) {
        s_.parametros.push_back(std::move(valor));
        s_.texto += '$' + std::to_string(s_.parametros.size()) + tipo;
    }

    void Simples(size_t i) {
        PecaSQL& peca = p_[i];
        switch (peca.marca) {
        case MarcaSQL::Literal:
            // Untyped: the server reads it as the column it meets wants (a text, a code, a number).
            Parametro(std::move(peca.valor), "");
            break;
        case MarcaSQL::Numero:
            // An integer right after =, > or < goes untyped.
            if (std::holds_alternative<int64_t>(peca.valor) && DepoisDeComparacao(i)) {
                // Compared with a text column the number is its text, as the listing file compares it.
                Parametro(std::move(peca.valor), "");
            } else {
                // Other numbers are cast: integers to int8, the rest to float8.
                Parametro(std::move(peca.valor), std::holds_alternative<int64_t>(peca.valor) ? "::int8" : "::float8");
            }
            break;
        case MarcaSQL::IdentidadeLinha:
            // The row's ctid, qualified by the piece's text when there is one, e.g. "t" gives
            // "t.ctid".
            s_.texto += peca.texto.empty() ? "ctid" : peca.texto + ".ctid";
            break;
        case MarcaSQL::Nome:
            s_.texto += Nome(peca.texto);
            break;
        default:
            // Written as it stands; a ")" recorded in derivadas_ also gets an alias made from its
            // index, e.g. " AS derivada_12".
            s_.texto += peca.texto;
            if (std::find(derivadas_.begin(), derivadas_.end(), i) != derivadas_.end()) {
                s_.texto += " AS derivada_" + std::to_string(i);
            }
        }
    }

    // A sub-query in FROM or JOIN without a name of its own: the server wants one.
    void MarcarDerivadas() {
        // A clause keyword right after the ")" shows that the sub-query has no alias.
        static const char* const kSeguem[] = {"WHERE",  "ORDER", "GROUP", "HAVING", "UNION", "INTERSECT",
                                              "EXCEPT", "JOIN",  "INNER", "LEFT",   "RIGHT", "FULL",
                                              "CROSS",  "ON",    "LIMIT", "OFFSET"};
        for (size_t i = 0; i < p_.size(); ++i) {
            // Only a "(" that comes, past spaces, after FROM or JOIN is considered.
            if (p_[i].marca != MarcaSQL::Simbolo || p_[i].texto != "(" || i == 0) {
                continue;
            }
            size_t antes = i;
            while (antes > 0 && p_[antes - 1].marca == MarcaSQL::Espaco) {
                --antes;
            }
            if (antes == 0 || !(EhPalavra(p_[antes - 1], "FROM") || EhPalavra(p_[antes - 1], "JOIN"))) {
                continue;
            }
            // The matching ")" is the first one whose level before it is the level inside the "(";
            // a "(" with no match is skipped.
            size_t fecha = i + 1;
            while (fecha < p_.size() && !(nivel_[fecha] == nivel_[i] + 1 && p_[fecha].marca == MarcaSQL::Simbolo &&
                                          p_[fecha].texto == ")")) {
                ++fecha;
            }
            if (fecha >= p_.size()) {
                continue;
            }
            const size_t seguinte = Seguinte(fecha, p_.size());
            // "FROM (SELECT ...) WHERE" is marked, while "FROM (SELECT ...) q" is not.
            bool semNome = seguinte >= p_.size() || p_[seguinte].marca != MarcaSQL::Nome;
            for (const char* palavra : kSeguem) {
                semNome = semNome || (seguinte < p_.size() && EhPalavra(p_[seguinte], palavra));
            }
            if (semNome) {
                derivadas_.push_back(fecha);
            }
        }
    }

    bool DepoisDeComparacao(size_t i) const {
        // Looks back past spaces: only a symbol whose text is exactly "=", ">" or "<" counts.
        while (i > 0) {
            const PecaSQL& antes = p_[--i];
            if (antes.marca != MarcaSQL::Espaco) {
                return antes.marca == MarcaSQL::Simbolo &&
                       (antes.texto == "=" || antes.texto == ">" || antes.texto == "<");
            }
        }
        return false;
    }

    // A quoted name ([x], `x`, "x") in the server's quotes; the server keeps unquoted names in lower
    // case, as the schema made them.
    static std::string Nome(const std::string& texto) {
        // Unquoted or one-character names are returned as they are. For a quoted one the first and
        // last characters are dropped, inner double quotes are doubled and the rest goes through
        // tolower, e.g. "[Nome Cliente]" gives "\"nome cliente\"".
        if (texto.size() < 2 || (texto[0] != '[' && texto[0] != '`' && texto[0] != '"')) {
            return texto;
        }
        std::string saida = "\"";
        for (size_t k = 1; k + 1 < texto.size(); ++k) {
            const char c = texto[k];
            saida += c == '"' ? std::string("\"\"") : std::string(1, static_cast<char>(std::tolower(c)));
        }
        return saida + "\"";
    }

    void Construcao(size_t abre, size_t fecha) {
        const auto partes = Partes(abre, fecha);
        switch (p_[abre].construcao) {
        case ConstrucaoSQL::Concatenacao:
            // a & b gives concatenar_jet(texto_jet(a), texto_jet(b)).
            s_.texto += "concatenar_jet(";
            for (size_t k = 0; k < partes.size(); ++k) {
                s_.texto += k ? ", texto_jet(" : "texto_jet(";
                Escrever(partes[k].first, partes[k].second);
                s_.texto += ')';
            }
            s_.texto += ')';
            break;
        case ConstrucaoSQL::Mid:
            // The construct's own text comes first. The first part is wrapped in texto_jet and
            // closed with "),", each later part but the last is followed by its separator's text,
            // and the Fecha's text ends it.
            s_.texto += p_[abre].texto + "texto_jet(";
            for (size_t k = 0; k < partes.size(); ++k) {
                Escrever(partes[k].first, partes[k].second);
                s_.texto += k ? (k + 1 < partes.size() ? p_[partes[k].second].texto : std::string()) : "),";
            }
            s_.texto += p_[fecha].texto;
            break;
        case ConstrucaoSQL::Switch:
            // An odd count is refused before anything is written.
            if (partes.size() % 2 != 0) {
                throw ErroBanco("switch: the arguments must come in pairs of condition and value",
                                TipoFalhaBanco::InstrucaoRecusada);
            }
            // Each condition goes through verdade_jet; with no ELSE, a row that meets no condition
            // gets NULL.
            s_.texto += "(CASE";
            for (size_t k = 0; k < partes.size(); k += 2) {
                s_.texto += " WHEN verdade_jet(";
                Escrever(partes[k].first, partes[k].second);
                s_.texto += ") THEN (";
                Escrever(partes[k + 1].first, partes[k + 1].second);
                s_.texto += ')';
            }
            s_.texto += " END)";
            break;
        case ConstrucaoSQL::Like:
            Like(partes);
            break;
        case ConstrucaoSQL::ChaveTexto:
            // The index of the trimmed text under the column's collation serves the comparison itself.
            Escrever(abre + 1, fecha);
            break;
        // Only the interior is written; the Abre and Fecha pieces themselves are not.
        case ConstrucaoSQL::Nenhuma:
            Escrever(abre + 1, fecha);
            break;
        }
    }

    // The one literal that a part holds, or nullptr.
    const std::string* LiteralSo(std::pair<size_t, size_t> parte) const {
        // Spaces are skipped; any other piece, or a second literal, gives nullptr, and so does an
        // empty part.
        const std::string* achado = nullptr;
        for (size_t i = parte.first; i < parte.second; ++i) {
            if (p_[i].marca == MarcaSQL::Espaco) {
                continue;
            }
            if (p_[i].marca != MarcaSQL::Literal || achado) {
                return nullptr;
            }
            achado = &std::get<std::string>(p_[i].valor);
        }
        return achado;
    }

    void Like(const std::vector<std::pair<size_t, size_t>>& partes) {
        // Part 0 is the tested text, the Separa after it holds LIKE or NOT LIKE, part 1 is the
        // pattern and an optional part 2 is the escape.
        const bool negado = IgualSemCaixa(p_[partes[0].second].texto, "NOT LIKE");
        const std::string* padrao = LiteralSo(partes[1]);
        const std::string* escape = partes.size() > 2 ? LiteralSo(partes[2]) : nullptr;
        // The tested value is cast to text and lowered, and COLLATE "C" fixes its collation
        // whatever the column's collation is.
        s_.texto += "(lower((";
        Escrever(partes[0].first, partes[0].second);
        s_.texto += ")::text) COLLATE \"C\"";
        // The regular-expression path is taken only when the pattern is a lone literal and the
        // escape is either absent or a lone literal too.
        if (padrao && (partes.size() == 2 || escape)) {
            char32_t caractere = 0;
            if (escape) {
                // A zero from EscapeLike means the escape is not a single character.
                caractere = EscapeLike(*escape);
                if (caractere == 0) {
                    throw ErroBanco("ESCAPE expression must be a single character", TipoFalhaBanco::InstrucaoRecusada);
                }
            }
            // Built only for its checks, which refuse a bad pattern before any of it is written.
            TPadraoLike confere(*padrao, caractere); // the same refusals as the listing file's LIKE
            s_.texto += negado ? " !~ " : " ~ ";
            Parametro(RegexDoPadrao(*padrao, caractere), "::text");
        } else {
            // A pattern that only the rows give: the server's LIKE, Jet's lists excepted.
            s_.texto += negado ? " NOT LIKE lower((" : " LIKE lower((";
            // The pattern is lowered the same way, so the match ignores case.
            Escrever(partes[1].first, partes[1].second);
            s_.texto += ")::text) COLLATE \"C\" ESCAPE ";
            if (partes.size() > 2) {
                s_.texto += "lower((";
                Escrever(partes[2].first, partes[2].second);
                s_.texto += ")::text)";
            } else {
                // ESCAPE '' turns off the server's default backslash escape, so a backslash in the
                // pattern stands for itself.
                s_.texto += "''";
            }
        }
        s_.texto += ')';
    }

    // ORDER BY at `i`: each item ordered by CompararJet (ordem_jet) with nulls first as the listing
    // file orders them. Gives the position after the last item.
    size_t Ordenacao(size_t i, size_t b) {
        // ORDER, the spaces and BY are written as they stand.
        const size_t by = Seguinte(i, b);
        s_.texto += p_[i].texto;
        Escrever(i + 1, by + 1);
        const int nivel = nivel_[i];
        // The end of the items: the end of the level, or a clause that follows ORDER BY.
        size_t fim = by + 1;
        // The items end where the level drops, or at a ")", ";", LIMIT, OFFSET, FETCH or FOR at
        // the same level.
        while (fim < b && nivel_[fim] >= nivel) {
            const PecaSQL& peca = p_[fim];
            if (nivel_[fim] == nivel &&
                ((peca.marca == MarcaSQL::Simbolo && (peca.texto == ")" || peca.texto == ";")) ||
                 EhPalavra(peca, "LIMIT") || EhPalavra(peca, "OFFSET") || EhPalavra(peca, "FETCH") ||
                 EhPalavra(peca, "FOR"))) {
                break;
            }
            ++fim;
        }
        // The items of a DISTINCT or of a UNION must be output columns as they stand.
        bool envolver = true;
        // Looks back over this level, stopping at the first piece of an outer level; a DISTINCT or
        // set operator anywhere before it at this level turns off wrapping.
        for (size_t k = i; k-- > 0 && nivel_[k] >= nivel;) {
            if (nivel_[k] == nivel && (EhPalavra(p_[k], "DISTINCT") || EhPalavra(p_[k], "UNION") ||
                                       EhPalavra(p_[k], "INTERSECT") || EhPalavra(p_[k], "EXCEPT"))) {
                envolver = false;
            }
        }
        size_t inicio = by + 1;
        // Items are split on commas at this level that belong to no construct; k == fim closes the
        // last item, and the commas are written back between items.
        for (size_t k = by + 1; k <= fim; ++k) {
            if (k == fim || (p_[k].marca == MarcaSQL::Simbolo && p_[k].texto == "," && nivel_[k] == nivel &&
                             p_[k].construcao == ConstrucaoSQL::Nenhuma)) {
                Item(inicio, k, envolver);
                if (k < fim) {
                    s_.texto += ',';
                }
                inicio = k + 1;
            }
        }
        return fim;
    }

    void Item(size_t a, size_t b, bool envolver) {
        // The direction and the place of nulls, when written, at the end of the item.
        size_t fimExpressao = b;
        bool descendente = false, nulos = false;
        // Scans back from the end past spaces. For "x DESC NULLS LAST", LAST and NULLS mark the
        // null place as written and DESC sets the direction and the end of the expression; the
        // first other piece stops the scan.
        for (size_t k = b; k-- > a;) {
            if (p_[k].marca == MarcaSQL::Espaco) {
                continue;
            }
            if (EhPalavra(p_[k], "ASC") || EhPalavra(p_[k], "DESC")) {
                descendente = EhPalavra(p_[k], "DESC");
                fimExpressao = k;
                continue;
            }
            if (EhPalavra(p_[k], "NULLS") || EhPalavra(p_[k], "FIRST") || EhPalavra(p_[k], "LAST")) {
                nulos = true;
                continue;
            }
            break;
        }
        size_t primeiro = a;
        // Leading spaces are copied first, so "ordem_jet(" sits next to the expression.
        while (primeiro < fimExpressao && p_[primeiro].marca == MarcaSQL::Espaco) {
            s_.texto += p_[primeiro++].texto;
        }
        // A lone Posicional piece (ORDER BY 2) names an output column and is not wrapped.
        const bool posicao = Seguinte(primeiro, fimExpressao) >= fimExpressao && primeiro < fimExpressao &&
                             p_[primeiro].marca == MarcaSQL::Posicional;
        if (envolver && !posicao) {
            s_.texto += "ordem_jet(";
            Escrever(primeiro, fimExpressao);
            s_.texto += ')';
        } else {
            Escrever(primeiro, fimExpressao);
        }
        // The direction and null words are written as they were given.
        Escrever(fimExpressao, b);
        if (!nulos) {
            // Descending flips the default, so nulls stay at the low end of the order.
            s_.texto += descendente ? " NULLS LAST" : " NULLS FIRST";
        }
    }

    // Not const: Simples moves values out of the pieces, so each piece can be written only once.
    InstrucaoNeutra& p_;
    SQLTraduzido& s_;
    std::vector<int> nivel_;        // parentheses open before each piece
    std::vector<size_t> derivadas_; // the ")" of each sub-query of FROM that has no name
};

class TSaidaPostgres final : public TSaidaSQL {
public:
    // Takes the pieces as an rvalue because the writer moves their values out; a new Escritor is
    // built for each statement.
    SQLTraduzido Escrever(InstrucaoNeutra&& pecas) const override {
        SQLTraduzido saida;
        Escritor escritor(pecas, saida);
        escritor.Escrever(0, pecas.size());
        return saida;
    }
};

} // namespace

const TSaidaSQL& SaidaPostgres() {
    // A single instance, built on the first call.
    static const TSaidaPostgres saida;
    return saida;
}
