#pragma once
// Moving a whole listing database between engines: from the listing file to a database on a
// server and back, or between two databases of one engine.

#include <cstdint>
#include <string>
#include <vector>

class TConexao;

struct TabelaMigrada {
    std::string nome;
    int64_t linhas = 0;
};

// Copies every row of every table of the listing database of `origem` into the one of `destino`
// (both open, at the current schema): the listing's own tables and the agency's reference tables,
// the latter replacing what `destino` had. `origem` is read in one consistent picture while other
// programs may go on writing to it; everything is written in one transaction of `destino`, which
// then reads every table back and compares its row count and content (every cell, its type and its
// exact value) with what was read; only then is the copy confirmed. Refuses with ErroGeral, changing
// nothing, a destination that already holds rows of the listing (companies, units, products, inputs,
// errors, lots, sends) and a copy that does not match. Returns the rows copied per table, in the
// schema's order.
std::vector<TabelaMigrada> MigrarBanco(TConexao& origem, TConexao& destino);
