/*
 * Callbacks behind the SQL functions and the collation that RegistrarFuncoesJet installs on an
 * SQLite connection. Each callback reads its arguments through the sqlite3_value API and sets
 * exactly one result. A refusal goes through Recusar, so the statement fails with kFuncaoRecusada
 * and the function's own message. like() keeps its parsed pattern as SQLite auxdata between rows
 * of one statement.
 */
#include "dados/motor/FuncoesSQLite.h"

#include "comum/Erros.h"
#include "comum/LetrasCp1252.h"
#include "comum/Numeros.h"
#include "comum/Utf8.h"
#include "dados/motor/PadraoLike.h"

// In the loadable extension the engine's functions are reached through the table that the
// loading client hands over.
#ifdef KORVEX_EXTENSAO_SQLITE
SQLITE_EXTENSION_INIT3
#endif

#include <memory>
#include <new>
#include <string>

namespace {

// The -1 length copies the message up to its terminating NUL. The second call replaces the plain
// SQLITE_ERROR that the first one sets.
void Recusar(sqlite3_context* ctx, const char* mensagem) {
    sqlite3_result_error(ctx, mensagem, -1);
    sqlite3_result_error_code(ctx, kFuncaoRecusada);
}

// sqlite3_value_text converts the value to UTF-8 first, so the byte count read after it is that
// text's length. A null pointer gives an empty view.
std::string_view TextoDe(sqlite3_value* v) {
    auto p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    int n = sqlite3_value_bytes(v);
    return p ? std::string_view(p, static_cast<size_t>(n)) : std::string_view();
}

// mid('abcdef', 2, 3) passes offset 1 and count 3 to SubUtf8, giving 'bcd'. Without a third
// argument the count is npos, which takes the rest of the text.
void FuncaoMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int k = 0; k < argc; ++k) {
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    std::string_view texto = TextoDe(argv[0]);
    sqlite3_int64 inicio = sqlite3_value_int64(argv[1]);
    if (inicio < 1) {
        Recusar(ctx, "Invalid procedure call or argument (mid)");
        return;
    }
    size_t quantidade = std::string::npos;
    if (argc == 3) {
        sqlite3_int64 q = sqlite3_value_int64(argv[2]);
        if (q < 0) {
            Recusar(ctx, "Invalid procedure call or argument (mid)");
            return;
        }
        quantidade = static_cast<size_t>(q);
    }
    std::string parte = SubUtf8(texto, static_cast<size_t>(inicio - 1), quantidade);
    // SQLITE_TRANSIENT makes SQLite copy the text, since `parte` is destroyed on return.
    sqlite3_result_text(ctx, parte.data(), static_cast<int>(parte.size()), SQLITE_TRANSIENT);
}

// A condition counts as true when it is not null and its numeric value is not zero. switch(0, 'a',
// 1, 'b') gives 'b', and a text condition such as 'abc' reads as 0. With no arguments, or no true
// condition, the result is null.
void FuncaoSwitch(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc % 2 != 0) {
        Recusar(ctx, "switch: the arguments must come in pairs of condition and value");
        return;
    }
    for (int k = 0; k < argc; k += 2) {
        if (sqlite3_value_type(argv[k]) != SQLITE_NULL && sqlite3_value_double(argv[k]) != 0.0) {
            sqlite3_result_value(ctx, argv[k + 1]);
            return;
        }
    }
    sqlite3_result_null(ctx);
}

// a & b: the texts of the operands joined, a number written as the program reads it
// ("1,5"), a null as no text; null only when every operand is null.
void FuncaoConcatenar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // An empty text still sets `algum`, so concatenar_jet('', NULL) gives '' and not null. Blobs
    // fall to the default case and are read as text.
    std::string texto;
    bool algum = false;
    for (int k = 0; k < argc; ++k) {
        switch (sqlite3_value_type(argv[k])) {
        case SQLITE_NULL:
            continue;
        case SQLITE_INTEGER:
            texto += std::to_string(sqlite3_value_int64(argv[k]));
            break;
        case SQLITE_FLOAT:
            texto += FormatoGeral(sqlite3_value_double(argv[k]));
            break;
        default:
            texto += TextoDe(argv[k]);
        }
        algum = true;
    }
    if (!algum) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_text(ctx, texto.data(), static_cast<int>(texto.size()), SQLITE_TRANSIENT);
}

void FuncaoLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int k = 0; k < argc; ++k) {
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    // An escape of 0 means none. EscapeLike returns 0 for an argument that is not one character,
    // so a given ESCAPE can never yield 0 and be mistaken for none.
    char32_t escape = 0;
    if (argc == 3) {
        escape = EscapeLike(TextoDe(argv[2]));
        if (escape == 0) {
            Recusar(ctx, "ESCAPE expression must be a single character");
            return;
        }
    }
    // "text LIKE pattern" calls like(pattern, text). The pattern is read once per statement
    // and kept with it while it stays the same.
    try {
        // Slot 0 belongs to argument 0, the pattern. SQLite drops it when the pattern changes from
        // row to row. The escape is checked separately because it can still differ while the
        // pattern stays.
        auto* guardado = static_cast<TPadraoLike*>(sqlite3_get_auxdata(ctx, 0));
        std::unique_ptr<TPadraoLike> novo;
        if (!guardado || guardado->Escape() != escape) {
            novo = std::make_unique<TPadraoLike>(TextoDe(argv[0]), escape);
            guardado = novo.get();
        }
        sqlite3_result_int(ctx, guardado->Combina(TextoDe(argv[1])) ? 1 : 0);
        if (novo) {
            // Ownership passes to SQLite with the deleter. Setting it after the result keeps the
            // freshly built pattern alive for Combina.
            sqlite3_set_auxdata(ctx, 0, novo.release(), [](void* p) { delete static_cast<TPadraoLike*>(p); });
        }
    } catch (const ErroBanco& e) {
        // A pattern that cannot be read throws ErroBanco and becomes a refusal. No exception may
        // leave a callback into SQLite's C code.
        Recusar(ctx, e.what());
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

// chave_jet(text): the key of the trimmed text (ChaveJet), null for null.
void FuncaoChaveJet(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
    } else {
        sqlite3_result_int64(ctx, ChaveJet(TextoDe(argv[0])));
    }
}

// SQLite passes lengths and no terminating NUL, so the views are built from them. With SQLITE_UTF8
// registration both byte runs are UTF-8.
int ColacaoJet(void*, int na, const void* a, int nb, const void* b) {
    return CompararJet(std::string_view(static_cast<const char*>(a), static_cast<size_t>(na)),
                       std::string_view(static_cast<const char*>(b), static_cast<size_t>(nb)));
}

} // namespace

// Each registration runs only if the previous one succeeded, so the first failing code is
// returned. The fixed arities of mid and like are registered one by one, and -1 lets switch and
// concatenar_jet take any count. Replacing like overrides SQLite's LIKE operator, which calls
// like(pattern, text), or with ESCAPE the three-argument form.
int RegistrarFuncoesJet(sqlite3* banco) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function(banco, "mid", 2, flags, nullptr, FuncaoMid, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_function(banco, "mid", 3, flags, nullptr, FuncaoMid, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_function(banco, "switch", -1, flags, nullptr, FuncaoSwitch, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_function(banco, "concatenar_jet", -1, flags, nullptr, FuncaoConcatenar, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_function(banco, "like", 2, flags, nullptr, FuncaoLike, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_function(banco, "like", 3, flags, nullptr, FuncaoLike, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_function(banco, "chave_jet", 1, flags, nullptr, FuncaoChaveJet, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_collation(banco, "JET", SQLITE_UTF8, nullptr, ColacaoJet);
    }
    return rc;
}
