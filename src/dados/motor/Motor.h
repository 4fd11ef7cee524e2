#pragma once
// The database engine interface: what the data layer (TConexao, TConsulta, TTransacao, the schema,
// the maintenance of the database) asks of the engine that holds a listing database, and the forms
// in which it hands the engine statements, schema and values. Nothing here names an engine: the
// listing file's engine is SQLCipher (MotorSQLite.h); a server engine is a second implementation.
//
// What an engine gives:
//  - Abrir an existing database with its password (a wrong password or a file that is no database
//    fails here, not at the first statement), Criar a new empty one, Fechar;
//  - transactions: IniciarTransacao takes the right to write at once (a second writer waits at its
//    start, never halfway through), IniciarLeitura reads one picture of the database without
//    holding writers back, ConfirmarTransacao, DesfazerTransacao, EmTransacao; TravarLinha holds one
//    parent row for the writing transaction (the serialising of new codes under that parent);
//  - Saida, its output step for the statements: the neutral form of a Jet statement (InstrucaoNeutra,
//    made by the Jet pass of DialetoJet.h) written in the engine's own SQL with the values apart, in
//    the order of their placeholders. The same neutral form always gives the same text, which keys
//    the connection's cache of prepared statements. What each mark asks is said at MarcaSQL and
//    ConstrucaoSQL; together they give the statements Jet's meaning:
//      . text comparisons (=, <>, IN, ORDER BY, GROUP BY, MAX) on text columns and quoted texts ignore
//        the case of every Windows-1252 letter and keep accents, as CompararJet does;
//      . LIKE folds the same letters and knows Jet's lists [abc], [a-c] and [!a] (TPadraoLike);
//      . & joins texts, a null as no text, null only when every operand is null, a number written
//        as the program reads it (FormatoGeral: "1,5");
//      . mid(text, start[, length]) counts characters from 1 (an error for start < 1 or length < 0,
//        null for a null argument); switch(cond, value, ...) gives the value of the first true
//        condition, null when none is;
//  - Preparar such a text as one statement (TComandoMotor): bound values, column names, rows with
//    typed cells (null, whole number, floating-point number, text; another type as one of these),
//    rows affected by a command; ExecutarNativo runs the engine's own script text as it stands;
//  - failures as ErroBanco of the TipoFalhaBanco that the engine's code means, with the engine's own
//    message (FalhaBanco of comum/Falhas.h); a database busy with another writer is waited for
//    kEsperaBancoOcupadoMs, then fails as EmUso;
//  - the schema: the tables and indexes of the schema as data (TabelaEsquema) in the engine's DDL,
//    the schema's version, the tables and columns that exist, the engine's upgrade steps;
//  - the maintenance of a database: copy it whole into another of the same engine, hold it alone,
//    its integrity problems, its journal, its planner statistics;
//  - the program's own SQL functions (TFuncaoSQL), on every connection that asks for them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// How long a connection waits for another process that is writing to the database before
// the operation fails with "O banco de dados está em uso ...".
inline constexpr int kEsperaBancoOcupadoMs = 5000;

// One cell of a result.
using ValorBanco = std::variant<std::monostate, int64_t, double, std::string>;

// A value bound to a statement: a literal taken out of the Jet text.
using ParametroSQL = std::variant<int64_t, double, std::string>;

// ---------------------------------------------------------------------------
// Statements in the neutral form: the pieces of the Jet text, each with a mark saying what it is.
// Pieces without a construct are written in order; Espaco, Nome and Simbolo as they stand.

enum class MarcaSQL : uint8_t {
    Espaco,          // blanks (none at all where a construct's mark took the pieces in)
    Nome,            // a name or key word as written (a quoted name with its quotes)
    Simbolo,         // an operator or punctuation; also text left for the engine to refuse (an unclosed quote)
    Literal,         // a quoted text, bound as a value; valor: the text without its quotes. Compared with
                     // a text column or another quoted text, it compares by Jet's rule of letters.
    Numero,          // a number, bound as a value; valor: int64_t or double; texto: as written
    Posicional,      // a number after ORDER BY, GROUP BY, LIMIT or OFFSET (a column position, a count):
                     // written as it stands
    IdentidadeLinha, // the identity of a row of the table that an UPDATE or DELETE with an alias changes,
                     // in the rewrite "WHERE <id> IN (SELECT A.<id> FROM table AS A WHERE ...)"; texto:
                     // the qualifier (the alias) or empty. Any identity that is unique per row serves.
    Abre,            // opens a construct (construcao)
    Separa,          // parts the construct at its own level
    Fecha,           // closes the construct
};

// A construct is the run of pieces from an Abre to its Fecha, in parts divided by Separa at its own
// level; each part holds whole constructs only.
enum class ConstrucaoSQL : uint8_t {
    Nenhuma,
    // a & b & c: the parts are the operands; Separa texto "&"; Abre and Fecha take no text.
    Concatenacao,
    // mid(...) and switch(...): Abre texto the name and "(" as written ("switch ("), Separa the
    // commas between arguments, Fecha the ")".
    Mid,
    Switch,
    // x LIKE p, x NOT LIKE p: the parts are the text and the pattern; Abre and Fecha take no text,
    // Separa texto "LIKE" or "NOT LIKE" as written. A third part, after a second Separa "ESCAPE",
    // is the escape character.
    Like,
    // TRIM(q.column) = 'text' where the table has an index on the key of that column's trimmed text
    // (kTextosComChave, ParteIndice::chaveTexto): inside, the comparison as written; Abre texto the
    // column as written ("q.column"), valor the literal's text; Fecha takes no text. An engine whose
    // index holds the key puts the key comparison beside it (ChaveJet, the same for texts equal by
    // Jet's rule once trimmed); another writes the comparison alone.
    ChaveTexto,
};

struct PecaSQL {
    MarcaSQL marca;
    std::string texto;
    ParametroSQL valor{};
    ConstrucaoSQL construcao = ConstrucaoSQL::Nenhuma;
};

// One Jet statement read by the Jet pass.
using InstrucaoNeutra = std::vector<PecaSQL>;

struct SQLTraduzido {
    std::string texto;                    // the statement in the engine's SQL, values replaced by placeholders
    std::vector<ParametroSQL> parametros; // the values, in the order of the placeholders
};

// The output step of one engine.
class TSaidaSQL {
public:
    virtual ~TSaidaSQL() = default;
    virtual SQLTraduzido Escrever(InstrucaoNeutra&& instrucao) const = 0;
};

// ---------------------------------------------------------------------------
// The schema as data.

struct ColunaEsquema {
    std::string nome;
    std::string tipo; // "TEXT", "INTEGER" or "REAL"
};

// One part of an index: a column, or the key of the column's trimmed text (ChaveJet).
struct ParteIndice {
    ParteIndice(const char* c, bool chave = false) : coluna(c), chaveTexto(chave) {}
    std::string coluna;
    bool chaveTexto;
};

struct TabelaEsquema {
    std::string nome;
    std::vector<ColunaEsquema> colunas;
    std::vector<std::string> chave;                // primary key columns
    std::vector<std::vector<ParteIndice>> indices; // further indexes, named IX_<table>_<n> in this order
    bool referencia = false;                       // filled from the agency's data
};

// ---------------------------------------------------------------------------

// A function of the program that statements call by name (e.g. TO_NUMBER of the record-structure
// library).
struct TFuncaoSQL {
    std::string nome;
    int argumentos; // how many it takes
    // The value for the arguments; an ErroGeral refuses them, failing the statement with its message.
    std::function<ValorBanco(const std::vector<ValorBanco>& argumentos)> calcular;
};

// How a database keeps its journal.
enum class DiarioBanco {
    Compartilhado, // beside the database, so that readers go on while another connection writes
    ArquivoUnico,  // inside it: the database alone is everything (a backup copy, read-only media)
};

// A prepared statement of an engine. The connection keeps it for the next statement of the same
// text; one query uses it at a time, from Vincular to Reiniciar.
class TComandoMotor {
public:
    virtual ~TComandoMotor() = default;
    // Binds the values, in the order of the placeholders.
    virtual void Vincular(const std::vector<ParametroSQL>& valores) = 0;
    // The names of the result's columns as the engine gives them (none for a command).
    virtual std::vector<std::string> Colunas() = 0;
    // Runs to the next row: true with its cells in *linha (one per column; a null pointer skips them),
    // false when the statement is done.
    virtual bool Proxima(std::vector<ValorBanco>* linha) = 0;
    // Rows that the finished statement inserted, changed or deleted (0 for one that only reads).
    virtual int LinhasAfetadas() = 0;
    // Back to the start with no values bound: nothing of it stays open on the connection.
    virtual void Reiniciar() noexcept = 0;
};

// One connection of an engine.
class TMotorBanco {
public:
    virtual ~TMotorBanco() = default;

    // `local` is where the database is (for a file engine, the file's path). The messages give the
    // cause; the connection adds which database.
    virtual void Abrir(const std::string& local, const std::string& senha) = 0;
    virtual void Criar(const std::string& local, const std::string& senha) = 0;
    // Closes; every TComandoMotor of the connection is gone before.
    virtual void Fechar() noexcept = 0;

    virtual bool EmTransacao() const = 0;
    virtual void IniciarTransacao() = 0;
    virtual void ConfirmarTransacao() = 0;
    virtual void DesfazerTransacao() = 0;
    // Begins a transaction that only reads: until it ends (ConfirmarTransacao, DesfazerTransacao)
    // every statement sees the database as the first one saw it, and other connections write on.
    virtual void IniciarLeitura() = 0;
    // Holds the one row of `tabela` whose `colunas` equal `valores` (the whole primary key, texts
    // compared exactly) for the caller's write transaction, and tells whether that row exists. Until
    // the transaction ends, another transaction's TravarLinha of the same row, and its UPDATE or
    // DELETE of it, wait; inserts into other tables that refer to the row, and everything on other
    // rows, go on. Taking a new code (the largest existing one + 1 under a parent) and inserting the
    // row under it is made safe between clients by holding the parent this way first. Outside a
    // transaction it only tells whether the row exists. An engine whose IniciarTransacao already
    // serialises every writer (SQLite's immediate transaction) only looks the row up; a server
    // engine locks it (PostgreSQL: SELECT 1 FROM tabela WHERE ... FOR NO KEY UPDATE, which does not
    // block the foreign-key checks of child inserts as FOR UPDATE would).
    virtual bool TravarLinha(const std::string& tabela, const std::vector<std::string>& colunas,
                             const std::vector<ParametroSQL>& valores) = 0;

    virtual const TSaidaSQL& Saida() const = 0;
    // One statement written by Saida; "A instrução SQL está vazia." when it holds none.
    virtual std::unique_ptr<TComandoMotor> Preparar(const std::string& texto) = 0;
    virtual void ExecutarNativo(const std::string& script) = 0;
    // Makes the function known to this connection (again after each Abrir: the connection calls it).
    virtual void RegistrarFuncao(const TFuncaoSQL& funcao) = 0;

    // Creates the tables and their indexes (inside the caller's transaction).
    virtual void CriarTabelas(const std::vector<TabelaEsquema>& tabelas) = 0;
    // The engine's upgrade steps from schema version `versao` to the current one, on those tables of
    // the database (inside the caller's transaction; the caller then writes the version).
    virtual void AtualizarTabelas(int versao, const std::vector<const TabelaEsquema*>& tabelas) = 0;
    virtual int VersaoEsquema() = 0;
    virtual void GravarVersaoEsquema(int versao) = 0;
    // The tables of the database, and the columns of one (none when it does not exist).
    virtual std::vector<std::string> Tabelas() = 0;
    virtual std::vector<std::string> Colunas(const std::string& tabela) = 0;
    // Refreshes the query planner's statistics of those tables; no data changes.
    virtual void AtualizarEstatisticas(const std::vector<std::string>& tabelas) = 0;

    // Replaces the whole database of `destino` (of the same engine) by one consistent read of this
    // one, inside one transaction of the destination, or not at all.
    virtual void CopiarPara(TMotorBanco& destino) = 0;
    // Holds the database for this connection alone until it closes; fails as EmUso at once when
    // another connection has it open. The database is then wholly in its file (the journal emptied
    // into it).
    virtual void ReservarExclusivo() = 0;
    // The engine's check of the database: empty when sound, else its findings.
    virtual std::vector<std::string> ProblemasIntegridade() = 0;
    virtual void DefinirDiario(DiarioBanco diario) = 0;
};
