/*
 * Runs the listing database on a PostgreSQL server through libpq. TMotorPostgres owns one
 * connection and its transaction state, and hands out TComandoPostgres objects, each holding one
 * statement text, its parameters as text and a result that is fetched lazily. A command runs on
 * its first Colunas or Proxima call: outside a transaction it lets the engine reconnect first, it
 * prepares itself again whenever the engine's session counter has moved, it sets a savepoint
 * inside a transaction, and then it executes. Every libpq failure goes through FalharResultado,
 * which maps the SQLSTATE to a TipoFalhaBanco and throws. The password callback and the last
 * successful answer are process-wide statics guarded by one mutex.
 */
#include "dados/motor/MotorPostgres.h"

#include "comum/Erros.h"
#include "comum/Falhas.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Text shown for SQLSTATE 42501; FalharResultado puts it in front of the server's own message
// through ComOriginal.
constexpr const char* kSemPermissao = "O usuário do servidor não tem permissão para esta operação no banco de dados.";

// What the server's SQLSTATE codes mean.
TipoFalhaBanco TipoDoEstado(const std::string& estado) {
    // The tests run in order, exact codes before class prefixes, so the first match wins. For
    // example "08006" matches the "08" prefix and gives ConexaoPerdida, while "42P01" reaches the
    // "42" prefix and gives InstrucaoRecusada.
    if (estado == "23505") {
        return TipoFalhaBanco::ChaveDuplicada;
    }
    if (estado == "40001" || estado == "40P01" || estado == "55P03" || estado == "55006") {
        return TipoFalhaBanco::EmUso;
    }
    // rfind with position 0 is a prefix test: it is true only when the code starts with "08".
    if (estado.rfind("08", 0) == 0 || estado == "57P01" || estado == "57P02" || estado == "57P03") {
        return TipoFalhaBanco::ConexaoPerdida;
    }
    // "42501" is tested here before the "42" class prefix below, so it yields AcessoNegado instead
    // of InstrucaoRecusada.
    if (estado == "28P01" || estado == "28000" || estado == "42501") {
        return TipoFalhaBanco::AcessoNegado;
    }
    if (estado == "53100") {
        return TipoFalhaBanco::DiscoCheio;
    }
    if (estado == "53200") {
        return TipoFalhaBanco::SemMemoria;
    }
    if (estado == "58030") {
        return TipoFalhaBanco::ErroDisco;
    }
    if (estado == "XX001" || estado == "XX002") {
        return TipoFalhaBanco::Danificado;
    }
    if (estado == "25006") {
        return TipoFalhaBanco::SomenteLeitura;
    }
    // Syntax, unknown names and types, wrong values: the statement; the program's own refusals
    // (mid, switch) keep their message.
    if (estado.rfind("42", 0) == 0 || estado.rfind("22", 0) == 0 || estado.rfind("0A", 0) == 0) {
        return TipoFalhaBanco::InstrucaoRecusada;
    }
    // Any code not matched above lands here, including P0001, which the server functions' RAISE
    // EXCEPTION produces. FalharResultado handles P0001 separately.
    return TipoFalhaBanco::Outra;
}

// libpq's connection messages can end in a line break. Trimming trailing newlines and spaces lets
// the text be embedded in a sentence. A text made only of these characters becomes empty.
std::string SemQuebraFinal(std::string texto) {
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == ' ')) {
        texto.pop_back();
    }
    return texto;
}

// The server's own text of a failed result ("duplicate key value violates unique constraint ..."),
// or the connection's when there is no result.
std::string MensagemServidor(PGconn* conexao, const PGresult* resultado) {
    // The primary message field of the result comes first. When there is no result, or the field
    // is missing or empty, the connection-wide error text is used instead.
    const char* primaria = resultado ? PQresultErrorField(resultado, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (primaria && *primaria) {
        return primaria;
    }
    return SemQuebraFinal(PQerrorMessage(conexao));
}

// Never returns. The SQLSTATE sets the type, but a connection now in CONNECTION_BAD always gives
// ConexaoPerdida, whatever the code said. P0001 and 42501 are thrown as ErroBanco with the
// server's text; every other failure becomes FalhaBanco. A null result has no SQLSTATE and
// therefore starts as Outra.
[[noreturn]] void FalharResultado(PGconn* conexao, const PGresult* resultado) {
    const char* estado = resultado ? PQresultErrorField(resultado, PG_DIAG_SQLSTATE) : nullptr;
    TipoFalhaBanco tipo = estado ? TipoDoEstado(estado) : TipoFalhaBanco::Outra;
    if (PQstatus(conexao) == CONNECTION_BAD) {
        tipo = TipoFalhaBanco::ConexaoPerdida;
    }
    const std::string mensagem = MensagemServidor(conexao, resultado);
    // The program's own refusals (mid, switch) read as they do on the listing file.
    if (estado && std::strcmp(estado, "P0001") == 0) {
        throw ErroBanco(mensagem, TipoFalhaBanco::Outra);
    }
    // A right the role lacks, rather than the listing file's permissions.
    if (estado && std::strcmp(estado, "42501") == 0) {
        throw ErroBanco(ComOriginal(kSemPermissao, mensagem), TipoFalhaBanco::AcessoNegado);
    }
    throw FalhaBanco(tipo, mensagem);
}

// Deleter that makes every PGresult held in a Resultado be freed with PQclear, including when an
// exception unwinds past it.
struct LiberarResultado {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Resultado = std::unique_ptr<PGresult, LiberarResultado>;

// Only COMMAND_OK and TUPLES_OK count as success. Any other status, such as a fatal error or an
// empty query, is treated as a failure.
bool Sucesso(const PGresult* r) {
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// PQexec accepts several semicolon-separated statements in one string and returns only the last
// result. A null result or an unsuccessful status throws through FalharResultado, so a returned
// value is always a successful result.
Resultado Executar(PGconn* conexao, const std::string& sql) {
    Resultado r(PQexec(conexao, sql.c_str()));
    if (!r || !Sucesso(r.get())) {
        FalharResultado(conexao, r.get());
    }
    return r;
}

// Returns column 0 of every row as text. libpq gives a null as an empty string, which
// VersaoEsquema reads as "no version".
std::vector<std::string> PrimeiraColuna(PGconn* conexao, const std::string& sql) {
    Resultado r = Executar(conexao, sql);
    std::vector<std::string> valores;
    for (int l = 0; l < PQntuples(r.get()); ++l) {
        valores.emplace_back(PQgetvalue(r.get(), l, 0));
    }
    return valores;
}

// Joins with ", ", so {"a","b"} gives "a, b"; an empty vector gives an empty string.
std::string Juntar(const std::vector<std::string>& partes) {
    std::string saida;
    for (size_t i = 0; i < partes.size(); ++i) {
        saida += (i ? ", " : "") + partes[i];
    }
    return saida;
}

// Builds a SQL string literal by doubling single quotes: O'Neil becomes 'O''Neil'.
std::string Aspas(const std::string& texto) {
    std::string saida = "'";
    for (char c : texto) {
        saida += c == '\'' ? std::string("''") : std::string(1, c);
    }
    return saida + "'";
}

// Lowers case byte by byte, matching how the server folds unquoted identifiers, so catalog lookups
// compare against lower-case names. The unsigned char cast keeps bytes above 127 out of the
// negative values that tolower does not accept.
std::string Minusculas(std::string texto) {
    for (char& c : texto) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return texto;
}

// What the schema creates before the tables: the collation of the texts and the functions that
// give the statements their Jet meaning on the server.
const char* const kFuncoesServidor = R"SQL(
CREATE COLLATION IF NOT EXISTS jet_ci (provider = icu, locale = 'und-u-ks-level2', deterministic = false);

CREATE TABLE IF NOT EXISTS korvex_versao (versao integer NOT NULL);

-- Letters in upper case as the program folds them, then their base letter: the order of CompararJet
-- is that of the bases and then of the upper-case letters, code point by code point.
CREATE OR REPLACE FUNCTION ordem_jet(t text) RETURNS bytea LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN convert_to(
    translate(translate(t, 'abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿšœž',
                           'ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞŸŠŒŽ'),
              'ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝŸŠŽŒ', 'AAAAAAACEEEEIIIIDNOOOOOOUUUUYYSZO')
    || E'\x01' ||
    translate(t, 'abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿšœž',
                 'ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞŸŠŒŽ'), 'UTF8');
CREATE OR REPLACE FUNCTION ordem_jet(anyelement) RETURNS anyelement LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS 'SELECT $1';

-- A value as the program reads it as text: a number in the general format with a decimal comma.
CREATE OR REPLACE FUNCTION texto_jet(v double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT
PARALLEL SAFE AS $$
DECLARE
    s text;
    sinal text := '';
    digitos text;
    expoente integer;
BEGIN
    IF v = 'NaN'::float8 THEN RETURN 'NAN'; END IF;
    IF v = 'Infinity'::float8 THEN RETURN 'INF'; END IF;
    IF v = '-Infinity'::float8 THEN RETURN '-INF'; END IF;
    IF v = 0 THEN RETURN '0'; END IF;
    s := btrim(to_char(v, '9.99999999999999EEEE'));
    IF left(s, 1) = '-' THEN sinal := '-'; s := substr(s, 2); END IF;
    digitos := rtrim(replace(split_part(s, 'e', 1), '.', ''), '0');
    expoente := split_part(s, 'e', 2)::integer + 1;
    IF expoente > 15 OR expoente < -3 THEN
        RETURN sinal || left(digitos, 1) || CASE WHEN length(digitos) > 1 THEN ',' || substr(digitos, 2) ELSE '' END
               || 'E' || (expoente - 1)::text;
    END IF;
    IF expoente <= 0 THEN
        RETURN sinal || '0,' || repeat('0', -expoente) || digitos;
    END IF;
    IF length(digitos) <= expoente THEN
        RETURN sinal || digitos || repeat('0', expoente - length(digitos));
    END IF;
    RETURN sinal || left(digitos, expoente) || ',' || substr(digitos, expoente + 1);
END $$;
CREATE OR REPLACE FUNCTION texto_jet(v numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN texto_jet(v::double precision);
CREATE OR REPLACE FUNCTION texto_jet(v bigint) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN v::text;
CREATE OR REPLACE FUNCTION texto_jet(v integer) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN v::text;
CREATE OR REPLACE FUNCTION texto_jet(v boolean) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN CASE WHEN v THEN '1' ELSE '0' END;
CREATE OR REPLACE FUNCTION texto_jet(v text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
RETURN v;

-- a & b: the texts joined, a null as no text; null only when every operand is null.
CREATE OR REPLACE FUNCTION concatenar_jet(VARIADIC partes text[]) RETURNS text LANGUAGE sql IMMUTABLE
PARALLEL SAFE
RETURN CASE WHEN array_remove(partes, NULL) = '{}' THEN NULL ELSE array_to_string(partes, '') END;

-- mid(text, start[, length]): characters from 1; an error for start < 1 or length < 0.
CREATE OR REPLACE FUNCTION mid(t text, inicio bigint, quantidade bigint) RETURNS text LANGUAGE plpgsql
IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF inicio < 1 OR quantidade < 0 THEN
        RAISE EXCEPTION 'Invalid procedure call or argument (mid)';
    END IF;
    RETURN substr(t, inicio::integer, least(quantidade, 2147483647)::integer);
END $$;
CREATE OR REPLACE FUNCTION mid(t text, inicio bigint) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT
PARALLEL SAFE AS $$
BEGIN
    IF inicio < 1 THEN
        RAISE EXCEPTION 'Invalid procedure call or argument (mid)';
    END IF;
    RETURN substr(t, least(inicio, 2147483647)::integer);
END $$;

-- The condition of a branch of switch: true when not null and not zero.
CREATE OR REPLACE FUNCTION verdade_jet(v boolean) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN coalesce(v, false);
CREATE OR REPLACE FUNCTION verdade_jet(v double precision) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN coalesce(v <> 0, false);
CREATE OR REPLACE FUNCTION verdade_jet(v bigint) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN coalesce(v <> 0, false);
CREATE OR REPLACE FUNCTION verdade_jet(v text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN coalesce(CASE WHEN v ~ '^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?' THEN
    substring(v FROM '^\s*([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)')::double precision <> 0 ELSE false END, false);
)SQL";

// Any number that the transactions of one database share as its write lock.
constexpr const char* kChaveEscrita = "4b6f7276";

// Function-local static holding the password callback. It is read and replaced only while
// MutexPedido is held.
PedidoSenhaServidor& Pedido() {
    static PedidoSenhaServidor pedido;
    return pedido;
}

// The last answer that opened a connection, in this process's memory only: the program's other
// connections to the same database (the lists' own) open with it instead of asking again.
struct RespostaSenha {
    // local is the exact setting string the answer opened; a cached answer is reused only when the
    // setting is identical.
    std::string local, usuario, senha;
};
// Function-local static for the cached answer, shared by every engine in the process and guarded
// by MutexPedido.
RespostaSenha& Resposta() {
    static RespostaSenha resposta;
    return resposta;
}

// The one mutex that guards both Pedido() and Resposta().
std::mutex& MutexPedido() {
    static std::mutex m;
    return m;
}

// ---------------------------------------------------------------------------

class TMotorPostgres;

// A statement bound to one engine, which it holds by reference, so it must not outlive that
// engine. Its server-side prepared name comes from the engine, and nothing runs until Colunas or
// Proxima.
class TComandoPostgres final : public TComandoMotor {
public:
    TComandoPostgres(TMotorPostgres& motor, std::string texto, std::string nome)
        : motor_(motor), texto_(std::move(texto)), nome_(std::move(nome)) {}

    // Converts each parameter to libpq text format and replaces the previous set. Integers use
    // to_string; doubles use %.17g so they read back to the same value (0.1 is sent as
    // "0.10000000000000001"); strings go unchanged.
    void Vincular(const std::vector<ParametroSQL>& valores) override {
        valores_.clear();
        for (const ParametroSQL& v : valores) {
            if (auto i = std::get_if<int64_t>(&v)) {
                valores_.push_back(std::to_string(*i));
            } else if (auto d = std::get_if<double>(&v)) {
                // 40 bytes is more than the longest %.17g output of a double, including the sign,
                // exponent and terminator.
                char buf[40];
                std::snprintf(buf, sizeof buf, "%.17g", *d);
                valores_.emplace_back(buf);
            } else {
                valores_.push_back(std::get<std::string>(v));
            }
        }
    }

    // Runs the statement if it has not run yet, then reads the column names from the held result.
    std::vector<std::string> Colunas() override {
        Executar();
        std::vector<std::string> colunas;
        for (int c = 0; c < PQnfields(resultado_.get()); ++c) {
            colunas.emplace_back(PQfname(resultado_.get(), c));
        }
        return colunas;
    }

    // The whole result is already in memory, and proxima_ walks it row by row. A null linha only
    // advances the cursor, which TravarLinha uses as an existence test.
    bool Proxima(std::vector<ValorBanco>* linha) override {
        Executar();
        if (proxima_ >= PQntuples(resultado_.get())) {
            return false;
        }
        if (linha) {
            const int n = PQnfields(resultado_.get());
            // The row is resized to the column count so that every slot is overwritten, whatever
            // the vector held before.
            linha->resize(static_cast<size_t>(n));
            for (int c = 0; c < n; ++c) {
                (*linha)[static_cast<size_t>(c)] = Celula(proxima_, c);
            }
        }
        ++proxima_;
        return true;
    }

    // Counts rows only for INSERT, UPDATE and DELETE command tags. "UPDATE 3" gives 3, "SELECT 5"
    // gives 0, and a command that has not run gives 0.
    int LinhasAfetadas() override {
        if (!resultado_) {
            return 0;
        }
        const std::string status = PQcmdStatus(resultado_.get());
        if (status.rfind("INSERT", 0) == 0 || status.rfind("UPDATE", 0) == 0 || status.rfind("DELETE", 0) == 0) {
            return std::atoi(PQcmdTuples(resultado_.get()));
        }
        return 0;
    }

    // Drops the result, the parameters and the cursor so the next Colunas or Proxima runs again.
    // sessao_ is kept, so the statement is not prepared again within the same session.
    void Reiniciar() noexcept override {
        resultado_.reset();
        valores_.clear();
        proxima_ = 0;
    }

private:
    void Executar();

    // Values arrive in text format and are converted by the column's type OID. Integer types are
    // parsed base 10; bool "t" gives 1 and anything else 0; float and numeric go through strtod,
    // so a numeric keeps only double precision. Every other type stays text, copied with its exact
    // length.
    ValorBanco Celula(int l, int c) const {
        if (PQgetisnull(resultado_.get(), l, c)) {
            return std::monostate{};
        }
        const char* texto = PQgetvalue(resultado_.get(), l, c);
        switch (PQftype(resultado_.get(), c)) {
        case 20: // int8
        case 21: // int2
        case 23: // int4
        case 26: // oid
            return static_cast<int64_t>(std::strtoll(texto, nullptr, 10));
        case 16: // bool
            return static_cast<int64_t>(texto[0] == 't' ? 1 : 0);
        case 700:  // float4
        case 701:  // float8
        case 1700: // numeric
            return std::strtod(texto, nullptr);
        default:
            return std::string(texto, static_cast<size_t>(PQgetlength(resultado_.get(), l, c)));
        }
    }

    // The engine that supplies the connection, the session counter and the savepoint handling.
    TMotorPostgres& motor_;
    std::string texto_, nome_;
    uint64_t sessao_ = 0; // the session it was prepared in (0: not yet)
    // Parameter texts are kept here because PQexecPrepared receives pointers into these strings.
    std::vector<std::string> valores_;
    // Null until the statement has run; a non-null result also means Executar returns at once.
    Resultado resultado_;
    // Index of the next row Proxima returns, reset to 0 after each execution.
    int proxima_ = 0;
};

class TMotorPostgres final : public TMotorBanco {
public:
    // Closing in the destructor ends the connection even when the caller never called Fechar.
    ~TMotorPostgres() override { Fechar(); }

    // The password argument is ignored. Credentials come from the setting itself or from the
    // password request in ConectarComSenha.
    void Abrir(const std::string& local, const std::string& /*senha*/) override { Conectar(local); }

    // A server database is made by its administrator: creating the listing's schema needs one that
    // does not hold it yet.
    void Criar(const std::string& local, const std::string& senha) override {
        // Criar creates nothing: it only opens and checks that the database is empty. Tabelas
        // leaves out the version table, so a database that holds only that table still counts as
        // empty.
        Abrir(local, senha);
        if (!Tabelas().empty()) {
            Fechar();
            throw ErroBanco("O banco de dados do servidor já contém tabelas: as tabelas da listagem são criadas "
                            "só num banco vazio.");
        }
    }

    // noexcept and idempotent. Clearing transacao_ makes a later EmTransacao report false even if
    // a transaction was open.
    void Fechar() noexcept override {
        if (conexao_) {
            PQfinish(conexao_);
            conexao_ = nullptr;
        }
        transacao_ = false;
    }

    // A transaction whose connection the server lost stays open for its caller until the caller ends it
    // (the server has undone it): the statements in between fail rather than reconnect and write outside it.
    bool EmTransacao() const override {
        if (!conexao_) {
            return false;
        }
        // When the connection is lost, libpq's transaction status no longer reflects the server,
        // so the engine's own flag decides instead. This keeps Religar from reconnecting in the
        // middle of a caller's transaction.
        return PQstatus(conexao_) == CONNECTION_BAD ? transacao_ : PQtransactionStatus(conexao_) != PQTRANS_IDLE;
    }

    // The write lock of the database at the start, as the listing file takes it: a second writer waits
    // there (at most kEsperaBancoOcupadoMs), never halfway through.
    void IniciarTransacao() override {
        // Religar comes first so that a connection lost while idle is reset before BEGIN.
        Religar();
        Executar(conexao_, "BEGIN ISOLATION LEVEL READ COMMITTED");
        try {
            // The advisory lock lasts until COMMIT or ROLLBACK. If another writer holds it longer
            // than the lock_timeout set in Configurar, this call fails with 55P03, which maps to
            // EmUso. The catch then rolls back the BEGIN so the connection is idle again.
            Executar(conexao_, std::string("SELECT pg_advisory_xact_lock(x'") + kChaveEscrita + "'::int8)");
        } catch (...) {
            DesfazerSemFalha();
            throw;
        }
        // A new transaction starts with no statement savepoint, so AntesDaInstrucao creates a
        // fresh one instead of releasing a stale one.
        ponto_ = false;
        transacao_ = true;
    }

    void ConfirmarTransacao() override {
        // The flag is cleared before anything can throw, so the caller's transaction counts as
        // ended even if COMMIT fails.
        transacao_ = false;
        // A transaction the server has already ended in error would "commit" as a rollback.
        if (PQtransactionStatus(conexao_) == PQTRANS_INERROR) {
            // The failed transaction is rolled back, and the caller is told that nothing was
            // written.
            DesfazerSemFalha();
            throw ErroBanco("A transação foi desfeita pelo servidor; nada foi gravado.", TipoFalhaBanco::Outra);
        }
        Executar(conexao_, "COMMIT");
    }

    // With a lost connection the server has already discarded the transaction, so only the flag is
    // cleared. That lets the next Religar reconnect.
    void DesfazerTransacao() override {
        transacao_ = false;
        if (PQstatus(conexao_) != CONNECTION_BAD) {
            Executar(conexao_, "ROLLBACK");
        }
    }

    // One read-only snapshot serves all the reads until the transaction ends. No write lock is
    // taken.
    void IniciarLeitura() override {
        Religar();
        Executar(conexao_, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        ponto_ = false;
        transacao_ = true;
    }

    // The row's lock that lets others insert rows that refer to it (the foreign-key check takes a
    // share lock, which FOR UPDATE would block) while another taker of the same parent waits.
    bool TravarLinha(const std::string& tabela, const std::vector<std::string>& colunas,
                     const std::vector<ParametroSQL>& valores) override {
        // Builds an example like this: table "Clientes" with columns {"Id","Loja"} gives "SELECT 1
        // FROM clientes WHERE id = $1 AND loja = $2", plus the lock clause inside a transaction.
        // With no columns there is no WHERE, so any row counts.
        std::string sql = "SELECT 1 FROM " + Minusculas(tabela);
        for (size_t i = 0; i < colunas.size(); ++i) {
            sql += (i == 0 ? " WHERE " : " AND ") + Minusculas(colunas[i]) + " = $" + std::to_string(i + 1);
        }
        if (EmTransacao()) {
            sql += " FOR NO KEY UPDATE";
        }
        // Going through Preparar and the command gives this query the same reconnection, savepoint
        // and error handling as any other statement.
        const auto comando = Preparar(sql);
        comando->Vincular(valores);
        const bool existe = comando->Proxima(nullptr);
        // The result is dropped right away; only whether a row came back matters.
        comando->Reiniciar();
        return existe;
    }

    const TSaidaSQL& Saida() const override { return SaidaPostgres(); }

    // Text made only of whitespace and semicolons is refused before reaching the server; " ;\n" is
    // one example. Names run k1, k2 and so on from comandos_, which is never reset, so they stay
    // unique on every session of this engine.
    std::unique_ptr<TComandoMotor> Preparar(const std::string& texto) override {
        if (texto.find_first_not_of(" \t\r\n;") == std::string::npos) {
            throw ErroBanco("A instrução SQL está vazia.", TipoFalhaBanco::InstrucaoRecusada);
        }
        Religar();
        auto comando = std::make_unique<TComandoPostgres>(*this, texto, "k" + std::to_string(++comandos_));
        return comando;
    }

    // The script goes through PQexec, so it may hold several statements. It gets no savepoint and
    // no parameters.
    void ExecutarNativo(const std::string& script) override {
        Religar();
        Executar(conexao_, script);
    }

    // The program's functions of the listing file are not yet on the server: a statement that calls
    // one is refused by the server ("function ... does not exist").
    void RegistrarFuncao(const TFuncaoSQL& /*funcao*/) override {}

    // Builds one script: the server functions, then each table and its indexes. TEXT becomes text
    // COLLATE jet_ci, INTEGER becomes bigint, and any other type becomes double precision.
    // Example: table Item with Id INTEGER, Nome TEXT and key {Id} gives "CREATE TABLE Item (Id
    // bigint, Nome text COLLATE jet_ci, PRIMARY KEY (Id));". Names are left unquoted, so the
    // server stores them in lower case.
    void CriarTabelas(const std::vector<TabelaEsquema>& tabelas) override {
        std::string sql = kFuncoesServidor;
        for (const auto& t : tabelas) {
            std::vector<std::string> colunas;
            for (const auto& c : t.colunas) {
                const std::string tipo = c.tipo == "TEXT"      ? "text COLLATE jet_ci"
                                         : c.tipo == "INTEGER" ? "bigint"
                                                               : "double precision";
                colunas.push_back(c.nome + " " + tipo);
            }
            if (!t.chave.empty()) {
                colunas.push_back("PRIMARY KEY (" + Juntar(t.chave) + ")");
            }
            sql += "CREATE TABLE " + t.nome + " (" + Juntar(colunas) + ");\n";
            int n = 0;
            for (const auto& indice : t.indices) {
                std::vector<std::string> partes;
                for (const ParteIndice& parte : indice) {
                    // The trimmed text itself: its comparison TRIM(column) = 'x' is served by the index.
                    partes.push_back(parte.chaveTexto ? "btrim(" + parte.coluna + ")" : parte.coluna);
                }
                // Index names are IX_<table>_<n>, with n counting from 1 again for each table.
                sql += "CREATE INDEX IX_" + t.nome + "_" + std::to_string(++n) + " ON " + t.nome + " (" +
                       Juntar(partes) + ");\n";
            }
        }
        try {
            // Sent in one PQexec outside an explicit transaction, the script runs as a single
            // transaction on the server, so a failure anywhere leaves none of it created.
            Executar(conexao_, sql);
        } catch (const ErroBanco& e) {
            // Only a permission refusal is rewrapped, with the hint about who creates the tables.
            // Every other error passes through unchanged.
            if (e.Tipo() != TipoFalhaBanco::AcessoNegado) {
                throw;
            }
            throw ErroBanco(std::string("As tabelas da listagem são criadas pelo dono do banco de dados no servidor "
                                        "(korvex-admin criar): ") +
                                e.what(),
                            TipoFalhaBanco::AcessoNegado);
        }
    }

    // The server's schema is made whole by the current version.
    void AtualizarTabelas(int /*versao*/, const std::vector<const TabelaEsquema*>& /*tabelas*/) override {}

    int VersaoEsquema() override {
        // to_regclass gives null when the table does not exist, so "t" means the version table is
        // present.
        if (PrimeiraColuna(conexao_, "SELECT to_regclass('korvex_versao') IS NOT NULL").at(0) != "t") {
            return 0;
        }
        const auto versao = PrimeiraColuna(conexao_, "SELECT max(versao) FROM korvex_versao");
        // max over an empty table is null, which PrimeiraColuna reads as "", so the result is 0. A
        // stored 3 gives 3.
        return versao.empty() || versao[0].empty() ? 0 : std::stoi(versao[0]);
    }

    // Keeps exactly one row. The table is created if missing, emptied, and then given the new
    // number, all in one PQexec.
    void GravarVersaoEsquema(int versao) override {
        Executar(conexao_, "CREATE TABLE IF NOT EXISTS korvex_versao (versao integer NOT NULL); "
                           "DELETE FROM korvex_versao; INSERT INTO korvex_versao VALUES (" +
                               std::to_string(versao) + ")");
    }

    // The version table is left out, so only the listing's own tables show. Unquoted names come
    // back in lower case.
    std::vector<std::string> Tabelas() override {
        return PrimeiraColuna(conexao_, "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() "
                                        "AND tablename <> 'korvex_versao' ORDER BY tablename");
    }

    // The table name is lowered and quoted as a literal, matching how the server stored the
    // unquoted name from CriarTabelas.
    std::vector<std::string> Colunas(const std::string& tabela) override {
        return PrimeiraColuna(conexao_, "SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                        "current_schema() AND table_name = " +
                                            Aspas(Minusculas(tabela)) + " ORDER BY ordinal_position");
    }

    // A role that only reads and writes the rows may not analyse: the server then only warns.
    void AtualizarEstatisticas(const std::vector<std::string>& tabelas) override {
        // Tables are passed as a comma list. An empty list sends a bare ANALYZE, which covers
        // every table the role may analyse. Permission warnings are hidden by client_min_messages
        // = error.
        Executar(conexao_, "ANALYZE " + Juntar(tabelas));
    }

    // Always throws: copying goes through the server's own tools.
    void CopiarPara(TMotorBanco& /*destino*/) override {
        throw ErroBanco("A cópia de segurança de um banco no servidor é feita com as ferramentas do próprio "
                        "servidor (pg_dump e pg_restore).");
    }

    // Always throws: exclusive reservation is not offered for a server database.
    void ReservarExclusivo() override {
        throw ErroBanco("Um banco no servidor não é reservado para um só programa; use as ferramentas do próprio "
                        "servidor (pg_dump e pg_restore).");
    }

    // The server keeps its own checks of its files; the program's schema has nothing more to check.
    std::vector<std::string> ProblemasIntegridade() override {
        // A trivial query, so a broken connection still surfaces as an error. When it succeeds, no
        // problems are reported.
        Executar(conexao_, "SELECT count(*) FROM pg_class");
        return {};
    }

    // Does nothing; the argument is ignored.
    void DefinirDiario(DiarioBanco /*diario*/) override {}

    // ---- for the commands

    PGconn* Conexao() const { return conexao_; }
    // Commands compare this against their own sessao_ to know when they must be prepared again.
    uint64_t Sessao() const { return sessao_; }

    // Before a statement inside a transaction: the point it goes back to when it fails, so that the
    // transaction goes on without it, as on the listing file.
    void AntesDaInstrucao() {
        // Only a healthy open transaction block gets a savepoint; outside one nothing happens.
        // Each later statement releases the previous savepoint and sets a new one of the same
        // name, so only one is ever open.
        if (PQtransactionStatus(conexao_) == PQTRANS_INTRANS) {
            Executar(conexao_, ponto_ ? "RELEASE SAVEPOINT korvex_instrucao; SAVEPOINT korvex_instrucao"
                                      : "SAVEPOINT korvex_instrucao");
            ponto_ = true;
        }
    }

    void DepoisDaFalha() noexcept {
        // Rolling back to the statement's savepoint returns an aborted transaction to a usable
        // state. noexcept, so the result is cleared unread. Without a savepoint the transaction
        // stays aborted, and ConfirmarTransacao turns it into a rollback.
        if (ponto_ && PQtransactionStatus(conexao_) == PQTRANS_INERROR) {
            PQclear(PQexec(conexao_, "ROLLBACK TO SAVEPOINT korvex_instrucao"));
        }
    }

    // A connection that the server lost is made again for the next statement or transaction outside a
    // transaction (never inside one, until its caller ends it); its prepared statements are then prepared
    // again.
    void Religar() {
        // There must be an open connection object; Fechar or a failed Conectar leave none.
        if (!conexao_) {
            throw ErroBanco("A conexão com o banco de dados não está aberta.");
        }
        if (PQstatus(conexao_) == CONNECTION_BAD) {
            // Inside a caller's transaction the engine never reconnects; the loss is reported
            // instead.
            if (transacao_) {
                throw FalhaBanco(TipoFalhaBanco::ConexaoPerdida, SemQuebraFinal(PQerrorMessage(conexao_)));
            }
            // PQreset reconnects with the same parameters. Configurar then raises sessao_, which
            // makes every command prepare itself again on its next run.
            PQreset(conexao_);
            if (PQstatus(conexao_) != CONNECTION_OK) {
                throw FalhaBanco(TipoFalhaBanco::ConexaoPerdida, SemQuebraFinal(PQerrorMessage(conexao_)));
            }
            Configurar();
        }
    }

private:
    // Used where a failure has already been thrown or must be, so its own outcome is ignored.
    void DesfazerSemFalha() noexcept { PQclear(PQexec(conexao_, "ROLLBACK")); }

    // Fechar first drops any earlier connection and transaction flag. Only a password-needing
    // failure tries the cached answer or the request. Any other failure, or one still unresolved,
    // closes the connection and throws Inacessivel with the server's text.
    void Conectar(const std::string& local) {
        Fechar();
        conexao_ = PQconnectdb(local.c_str());
        if (PQstatus(conexao_) != CONNECTION_OK && PQconnectionNeedsPassword(conexao_)) {
            ConectarComSenha(local);
        }
        if (PQstatus(conexao_) != CONNECTION_OK) {
            const std::string mensagem = SemQuebraFinal(PQerrorMessage(conexao_));
            Fechar();
            throw ErroBanco(mensagem, TipoFalhaBanco::Inacessivel);
        }
        try {
            // A connection whose session settings failed is closed rather than left half set up.
            Configurar();
        } catch (...) {
            Fechar();
            throw;
        }
    }

    // The server wants a password that nothing supplied: the answer that opened this database
    // before, else the person's (the password request). No request, or a person who gave up,
    // leaves the failed connection with the server's message.
    void ConectarComSenha(const std::string& local) {
        // The lock covers reading the cache, trying the cached answer and copying the callback. It
        // is released before calling the callback, so the person's answer does not block other
        // connections' access to the cache.
        std::unique_lock<std::mutex> trava(MutexPedido());
        RespostaSenha resposta = Resposta();
        // The cached answer is tried only for the identical setting string. If it fails, conexao_
        // now holds that failed attempt.
        if (resposta.local == local && ConectarComo(local, resposta.usuario, resposta.senha)) {
            return;
        }
        const PedidoSenhaServidor pedido = Pedido();
        trava.unlock();
        // The user starts as the one libpq used for the failed connection, and the password starts
        // empty. The callback may change both.
        resposta = {local, PQuser(conexao_) ? PQuser(conexao_) : "", ""};
        // No callback, a person who gave up, or a wrong answer all leave conexao_ holding the last
        // failed connection, whose message Conectar then reports.
        if (pedido && pedido(PQhost(conexao_) ? PQhost(conexao_) : "", resposta.usuario, resposta.senha) &&
            ConectarComo(local, resposta.usuario, resposta.senha)) {
            // The answer is cached only after it opened a connection, and under the lock again.
            trava.lock();
            Resposta() = std::move(resposta);
        }
    }

    // With expand_dbname set to 1, local is parsed as a full connection setting or URI, and the
    // user and password that follow override what it holds. conexao_ is replaced whether or not
    // the new connection succeeds.
    bool ConectarComo(const std::string& local, const std::string& usuario, const std::string& senha) {
        const char* chaves[] = {"dbname", "user", "password", nullptr};
        const char* valores[] = {local.c_str(), usuario.c_str(), senha.c_str(), nullptr};
        PGconn* conexao = PQconnectdbParams(chaves, valores, 1);
        PQfinish(conexao_);
        conexao_ = conexao;
        return PQstatus(conexao_) == CONNECTION_OK;
    }

    // Every new session raises sessao_ and forgets the savepoint. lock_timeout is given as a plain
    // number, which the server reads as milliseconds. client_min_messages = error hides notices
    // and warnings from the results.
    void Configurar() {
        ++sessao_;
        ponto_ = false;
        Executar(conexao_, "SET client_encoding = 'UTF8'; SET lock_timeout = " + std::to_string(kEsperaBancoOcupadoMs) +
                               "; SET client_min_messages = error; SET extra_float_digits = 1");
    }

    PGconn* conexao_ = nullptr;
    // Counts configured sessions. It starts at 0, so any command with sessao_ 0 prepares on its
    // first run.
    uint64_t sessao_ = 0;
    // Source of the unique k<n> prepared-statement names.
    uint64_t comandos_ = 0;
    bool ponto_ = false;     // a savepoint of the statement is open in this transaction
    bool transacao_ = false; // a transaction begun here is open for the caller
};

// Runs at most once per result. The steps are: reconnect outside a transaction, prepare if the
// session changed, set the statement savepoint, execute, and on failure roll back to the savepoint
// before rethrowing.
void TComandoPostgres::Executar() {
    if (resultado_) {
        return;
    }
    PGconn* conexao = motor_.Conexao();
    if (!conexao) {
        throw ErroBanco("A conexão com o banco de dados não está aberta.");
    }
    // Inside a transaction there is no reconnection, so a lost connection makes the calls below
    // fail and report ConexaoPerdida.
    if (!motor_.EmTransacao()) {
        motor_.Religar();
    }
    // Example: the engine's session is 1 after connecting and the command's is 0, so it prepares
    // and stores 1. After a reset the engine moves to 2, and the command prepares again.
    if (sessao_ != motor_.Sessao()) {
        // No parameter types are given, so the server infers each $n from the statement.
        Resultado preparado(PQprepare(conexao, nome_.c_str(), texto_.c_str(), 0, nullptr));
        if (!preparado || !Sucesso(preparado.get())) {
            FalharResultado(conexao, preparado.get());
        }
        sessao_ = motor_.Sessao();
    }
    motor_.AntesDaInstrucao();
    // These pointers into valores_ stay valid until PQexecPrepared returns, because valores_ is
    // not touched in between.
    std::vector<const char*> valores;
    valores.reserve(valores_.size());
    for (const std::string& v : valores_) {
        valores.push_back(v.c_str());
    }
    Resultado r(
        PQexecPrepared(conexao, nome_.c_str(), static_cast<int>(valores.size()), valores.data(), nullptr, nullptr, 0));
    if (!r || !Sucesso(r.get())) {
        try {
            FalharResultado(conexao, r.get());
        } catch (...) {
            // The transaction is made usable again before the error reaches the caller.
            motor_.DepoisDaFalha();
            throw;
        }
    }
    resultado_ = std::move(r);
    // The cursor restarts on the new result.
    proxima_ = 0;
}

} // namespace

// Each call gives a separate engine with no connection until Abrir or Criar.
std::unique_ptr<TMotorBanco> CriarMotorPostgres() {
    return std::make_unique<TMotorPostgres>();
}

bool EhConexaoServidor(const std::string& local) {
    if (local.rfind("postgresql://", 0) == 0 || local.rfind("postgres://", 0) == 0) {
        return true;
    }
    // A "key=value" setting: the first word is one of libpq's keys.
    const size_t igual = local.find('=');
    // Without '=', the text is taken as a file path.
    if (igual == std::string::npos) {
        return false;
    }
    // The key is everything between the leading spaces and the first '='. It counts only if made
    // of letters, digits, underscores and spaces. "host=db dbname=x" gives key "host", so true;
    // "C:\a=b" gives "C:\a", whose colon and backslash make it false.
    const std::string chave = local.substr(local.find_first_not_of(' '), igual - local.find_first_not_of(' '));
    return !chave.empty() && std::all_of(chave.begin(), chave.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ';
    });
}

std::string DescricaoMotorPostgres() {
    const int versao = PQlibVersion();
    // The library version number is major times 10000 plus minor, so the quotient and the
    // remainder give the two parts.
    return "PostgreSQL (libpq " + std::to_string(versao / 10000) + "." + std::to_string(versao % 10000) + ")";
}

void DefinirPedidoSenhaServidor(PedidoSenhaServidor pedido) {
    std::lock_guard<std::mutex> trava(MutexPedido());
    // Replaces the callback under the mutex. A cached answer from earlier stays in place.
    Pedido() = std::move(pedido);
}
