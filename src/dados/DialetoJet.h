#pragma once
// The Jet pass: how the program's Jet statements are read before any engine sees them. The pass
// is the same for every engine; each engine's output step (TSaidaSQL, dados/motor/Motor.h) then
// writes the neutral form in its own SQL.
//  - quoted texts and numbers become values, bound apart from the text (a number after ORDER BY,
//    GROUP BY, LIMIT or OFFSET stays a position), so quoted text is never changed;
//  - the alias of an UPDATE or DELETE keeps meaning its table, also inside sub-queries, through
//    the identity of the table's rows; DELETE * FROM and DELETE name.* FROM delete whole rows;
//  - & chains, mid() and switch() calls, LIKE with its operands and the comparisons of trimmed
//    texts that have a key are marked as constructs;
//  - what Jet would not read the same way is refused with ErroBanco (InstrucaoRecusada) "Instrução
//    SQL recusada: ..." saying why: more than one statement, a comment ("--", "/*"), a parameter
//    marker ("?", ":", "@", "$", "#") outside quotes, an & with nothing on one side, and the words
//    PRAGMA, ATTACH, DETACH and VACUUM, which change the database file (its password, its journal,
//    the files joined to it) rather than its rows.
// Statements of the same shape give the same neutral form, so their prepared form can be reused.

#include "dados/motor/Motor.h"

#include <string_view>

// Reads one Jet statement into its neutral form.
InstrucaoNeutra LerJet(std::string_view jet);

// The statement in an engine's SQL: the Jet pass and then the engine's output step.
SQLTraduzido TraduzirSQL(std::string_view jet, const TSaidaSQL& saida);
