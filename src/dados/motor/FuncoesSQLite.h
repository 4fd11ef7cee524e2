#pragma once
// The program's SQL functions and collation on an SQLite connection: mid(), switch(),
// concatenar_jet() (the & of Jet), chave_jet() (the key of a trimmed text), the JET collation of
// the text columns and the LIKE that folds letters and knows Jet's lists. The engine registers
// them on each of its connections; the loadable extension korvex_jet.so is built from the same
// source, so that any SQLite client reads the listing database as the program does.

#ifdef KORVEX_EXTENSAO_SQLITE
#include <sqlite3ext.h>
#else
#include <sqlite3.h>
#endif

// The result code of a statement whose call of one of the program's functions was refused (a bad
// argument, a LIKE pattern that is not one): the function's own message, in the product's words,
// reaches the user as it stands.
inline constexpr int kFuncaoRecusada = SQLITE_MISMATCH;

// Registers everything on the connection. Returns SQLITE_OK or the engine's code of the first
// registration that failed.
int RegistrarFuncoesJet(sqlite3* banco);
