#pragma once
// A PostgreSQL server of the tests' own (testes/fixtures/servidor_pg.sh): a cluster in a temporary folder that
// listens only on a Unix socket there, never the machine's own server and never TCP. One server serves a whole test
// run: the CTest fixture starts it and names its folder in $KORVEX_PG_TESTE; a test program run by hand starts one
// for itself at the first use and stops it when it ends. Each test takes a database of its own on it.

#include <filesystem>
#include <memory>
#include <string>

class ServidorPostgres {
public:
    // The server of this run (started at the first call when $KORVEX_PG_TESTE names none).
    static ServidorPostgres& DaExecucao();
    // A server of its own for one test, stopped and removed with the object: for a test that stops or
    // restarts its server, which would cut off the other tests of the run on the shared one.
    static std::unique_ptr<ServidorPostgres> Proprio();

    ServidorPostgres(const ServidorPostgres&) = delete;
    ServidorPostgres& operator=(const ServidorPostgres&) = delete;
    ~ServidorPostgres();

    // The libpq connection string of a database of this server, as the superuser "postgres".
    std::string Conexao(const std::string& banco = "postgres") const;
    // Creates an empty database with a name no other test of the run uses; gives the name.
    std::string CriarBanco();
    // Creates a database that holds the listing's schema (a copy of a model database made once per server,
    // which is fast); gives the name.
    std::string CriarBancoDaListagem();
    // Drops the database, ending the connections still open to it.
    void RemoverBanco(const std::string& nome);
    // Runs SQL text as the superuser on a database (roles, rights, a test's own fixtures); throws
    // std::runtime_error with the server's message when it fails.
    void Executar(const std::string& banco, const std::string& sql) const;

    // Creates a login role (a clerk) with only the rights the program needs at run time on a listing database:
    // USAGE on its schema and SELECT, INSERT, UPDATE and DELETE on its tables; with a password when one is given,
    // which the server then asks it for (a line of its own at the top of the cluster's pg_hba.conf: the other
    // roles still enter without one). Gives the connection string of that database as the role.
    // The role's name is `nome` and this process's number, as other test programs share the server.
    std::string CriarFuncionario(const std::string& banco, const std::string& nome, const std::string& senha = "");

    // Stops the server (fast shutdown: open connections are cut) and starts it again on the same data, as an
    // administrator restarting it under a running program would.
    void Reiniciar();
    void Parar();
    void Iniciar();

    const std::filesystem::path& Pasta() const { return pasta_; }

private:
    ServidorPostgres(std::filesystem::path pasta, bool proprio);
    void Script(const std::string& argumentos) const;

    std::filesystem::path pasta_;
    bool proprio_ = false; // started by this process, which stops it
    int porta_ = 0;
};
