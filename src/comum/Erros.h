#pragma once
// The kinds of error the program raises; each carries its message in what().

#include <stdexcept>
#include <string>

// General error with a message in the product's words.
class ErroGeral : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that cannot be converted to a number, date or other value.
class ErroConversao : public ErroGeral {
public:
    using ErroGeral::ErroGeral;
};

// A file that cannot be opened, read, written or closed.
class ErroEntradaSaida : public ErroGeral {
public:
    using ErroGeral::ErroGeral;
};

// What went wrong in the database, the same whatever engine holds it: each engine tells its own
// failures by these kinds, the Portuguese texts are chosen from the kind (DescreverErroBanco), and
// callers and tests look at the kind, never at an engine's wording.
enum class TipoFalhaBanco {
    Outra,             // none of the kinds below: the engine's message as it stands
    EmUso,             // another program holds the database and did not let go in time
    DiscoCheio,        // no room left for the database
    ErroDisco,         // reading or writing the database's disk failed
    Danificado,        // the database is damaged or cut short
    NaoEhBanco,        // not a database of the program, damaged, or protected with another password
    Inacessivel,       // the database does not exist or cannot be opened
    SomenteLeitura,    // the database cannot be changed (read-only file or folder)
    AcessoNegado,      // the database refuses this user
    SemMemoria,        // the engine ran out of memory
    ChaveDuplicada,    // a row with the same key exists
    ConexaoPerdida,    // the connection to the database was lost (a server engine)
    InstrucaoRecusada, // the statement was refused: by the program's Jet rules or by the engine
};

// A failure of the database: its kind and a message in the product's words, which carries the
// engine's own message (in brackets after the Portuguese text, or alone for Outra).
class ErroBanco : public ErroGeral {
public:
    explicit ErroBanco(const std::string& mensagem, TipoFalhaBanco tipo = TipoFalhaBanco::Outra)
        : ErroGeral(mensagem), tipo_(tipo) {}
    TipoFalhaBanco Tipo() const { return tipo_; }

private:
    TipoFalhaBanco tipo_;
};

// A save refused because another clerk changed or deleted the row (or its parent) after this
// window read it: nothing was written, and the message says so in the product's words.
class ErroConcorrencia : public ErroGeral {
public:
    using ErroGeral::ErroGeral;
};
