#pragma once
// The listing database's tables as data: the program's own tables, the agency's reference
// tables and their natural keys and lookup indexes. Each engine writes them in its own DDL
// (TMotorBanco::CriarTabelas). The program itself never creates or alters tables; korvex-admin
// creates them with this schema.

#include "dados/motor/Motor.h"

#include <string>
#include <string_view>
#include <vector>

class TConexao;

// A text column that statements compare as TRIM(column) = 'text' (the duplicate checks). An index
// of its table holds the column's key (ChaveJet of the trimmed text, ParteIndice::chaveTexto), and
// the Jet pass marks such a comparison (ConstrucaoSQL::ChaveTexto) so that the engine finds its rows
// through that key instead of trimming the text of every row.
struct TextoComChave {
    std::string_view tabela;
    std::string_view coluna;
};
inline constexpr TextoComChave kTextosComChave[] = {{"KX_EXPINSUMO", "exp_descins"}, {"KX_EXPINSUMO", "exp_espetec"}};

// The version of the schema that CriarEsquema makes, kept by the engine in the database.
inline constexpr int kVersaoEsquema = 2;

// Every table of the listing database, in creation order.
const std::vector<TabelaEsquema>& TabelasEsquema();

// The table of that name (compared without case), or nullptr.
const TabelaEsquema* TabelaEsquemaPorNome(const std::string& nome);

// Creates every table and index on a new, empty database, in one transaction.
void CriarEsquema(TConexao& conexao);

// Brings a listing database made by an earlier version of the program to this schema with the
// engine's upgrade steps, in one transaction, keeping every row as it was; does nothing to a
// current database or to a file without the listing's tables. Version 1 indexes the keys of the
// trimmed texts; version 2 adds the record of the send runs, KX_ENVIO.
void AtualizarEsquema(TConexao& conexao);

// Refreshes the query planner's statistics of the tables that the listing query joins. The
// query ties a product's code to the first four characters of the zone product's code, which
// no index serves: without statistics the engine reads every zone product once for each
// listing product, with them it reads the zone products once and finds the listing products
// by index. The statistics change no data.
void AtualizarEstatisticas(TConexao& conexao);
