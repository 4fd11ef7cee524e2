/*
 * Gives the tests a PostgreSQL server reached through a Unix socket folder. DaExecucao keeps one
 * per process: an existing cluster named by $KORVEX_PG_TESTE, which is left running, or a cluster
 * started in a fresh temporary folder by servidor_pg.sh and stopped by the destructor. Cluster
 * control goes through that script, and SQL goes through libpq. Database and role names carry the
 * process id, so test programs sharing one server never meet. CriarBancoDaListagem copies a schema
 * template built once under an advisory lock, and CriarFuncionario can add password rules by
 * editing pg_hba.conf and reloading.
 */
#include "apoio/ServidorPostgres.h"

#include "dados/BancoDados.h"
#include "dados/Esquema.h"

#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every cluster listens on this port number; each has its own socket folder, so none meets another.
constexpr int kPorta = 55432;

// A missing or empty "porta" file in the cluster folder falls back to kPorta.
std::string LerPorta(const fs::path& pasta) {
    std::ifstream arquivo(pasta / "porta");
    std::string porta;
    arquivo >> porta;
    return porta.empty() ? std::to_string(kPorta) : porta;
}

} // namespace

ServidorPostgres& ServidorPostgres::DaExecucao() {
    // Built on the first call, once per process, and destroyed at exit, which stops a cluster of
    // its own.
    static std::unique_ptr<ServidorPostgres> servidor = [] {
        if (const char* pasta = std::getenv("KORVEX_PG_TESTE"); pasta && *pasta) {
            return std::unique_ptr<ServidorPostgres>(new ServidorPostgres(pasta, false));
        }
        return Proprio();
    }();
    return *servidor;
}

std::unique_ptr<ServidorPostgres> ServidorPostgres::Proprio() {
    // A socket path must stay short (about 100 bytes), hence the system's temporary folder.
    std::string modelo = (fs::temp_directory_path() / "korvex-pg-XXXXXX").string();
    if (!mkdtemp(modelo.data())) {
        throw std::runtime_error("mkdtemp falhou");
    }
    auto proprio = std::unique_ptr<ServidorPostgres>(new ServidorPostgres(modelo, true));
    proprio->Iniciar();
    return proprio;
}

ServidorPostgres::ServidorPostgres(fs::path pasta, bool proprio) : pasta_(std::move(pasta)), proprio_(proprio) {
    // An outside cluster's port comes from its folder; std::stoi throws if the file holds no
    // number.
    porta_ = proprio_ ? kPorta : std::stoi(LerPorta(pasta_));
}

ServidorPostgres::~ServidorPostgres() {
    // Only a cluster this process started is stopped. Failures are swallowed because the
    // destructor runs during exit, where an escaping exception would terminate.
    if (proprio_) {
        try {
            Script("parar '" + pasta_.string() + "'");
        } catch (...) {
        }
    }
}

void ServidorPostgres::Script(const std::string& argumentos) const {
    const std::string comando = "bash '" + std::string(KORVEX_DIR_FIXTURES) + "/servidor_pg.sh' " + argumentos;
    // Callers wrap paths in single quotes inside argumentos; any nonzero exit of the script
    // becomes an exception.
    if (std::system(comando.c_str()) != 0) {
        throw std::runtime_error("o servidor PostgreSQL de teste falhou: " + comando);
    }
}

void ServidorPostgres::Iniciar() {
    Script("iniciar '" + pasta_.string() + "' " + std::to_string(porta_));
}

// Uses the script's "suspender" action, distinct from the "parar" the destructor asks for.
void ServidorPostgres::Parar() {
    Script("suspender '" + pasta_.string() + "'");
}

void ServidorPostgres::Reiniciar() {
    Script("reiniciar '" + pasta_.string() + "'");
}

std::string ServidorPostgres::Conexao(const std::string& banco) const {
    // Giving the socket folder as host makes libpq connect through the Unix socket in that folder.
    return "host=" + pasta_.string() + " port=" + std::to_string(porta_) + " user=postgres dbname=" + banco;
}

void ServidorPostgres::Executar(const std::string& banco, const std::string& sql) const {
    PGconn* conexao = PQconnectdb(Conexao(banco).c_str());
    // PQfinish runs on every path, including the throws below.
    std::unique_ptr<PGconn, decltype(&PQfinish)> dono(conexao, PQfinish);
    if (PQstatus(conexao) != CONNECTION_OK) {
        throw std::runtime_error("não foi possível conectar ao servidor PostgreSQL de teste: " +
                                 std::string(PQerrorMessage(conexao)));
    }
    PGresult* resultado = PQexec(conexao, sql.c_str());
    const ExecStatusType estado = PQresultStatus(resultado);
    // The message is copied before PQclear frees the result it belongs to.
    const std::string erro = PQresultErrorMessage(resultado);
    PQclear(resultado);
    if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK) {
        throw std::runtime_error("o servidor PostgreSQL de teste recusou \"" + sql + "\": " + erro);
    }
}

std::string ServidorPostgres::CriarBanco() {
    static std::atomic<int> sequencia{0};
    // The pid keeps apart test programs sharing the server, and the counter keeps apart calls
    // within one, as in korvex_teste_4242_1.
    const std::string nome = "korvex_teste_" + std::to_string(getpid()) + "_" + std::to_string(++sequencia);
    Executar("postgres", "CREATE DATABASE " + nome);
    return nome;
}

void ServidorPostgres::RemoverBanco(const std::string& nome) {
    // WITH (FORCE) ends sessions still connected to the database, which would otherwise make the
    // drop fail.
    Executar("postgres", "DROP DATABASE IF EXISTS " + nome + " WITH (FORCE)");
}

std::string ServidorPostgres::CriarBancoDaListagem() {
    // The model is made by the first test program that needs it; the others wait on the lock of the
    // server's session meanwhile.
    PGconn* conexao = PQconnectdb(Conexao().c_str());
    std::unique_ptr<PGconn, decltype(&PQfinish)> dono(conexao, PQfinish);
    // Gives the first column of the first row, or empty text when there are no rows.
    const auto executar = [&](const std::string& sql) {
        PGresult* r = PQexec(conexao, sql.c_str());
        const bool certo = PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK;
        const std::string valor = certo && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        const std::string erro = PQresultErrorMessage(r);
        PQclear(r);
        if (!certo) {
            throw std::runtime_error("o servidor PostgreSQL de teste recusou \"" + sql + "\": " + erro);
        }
        return valor;
    };
    // A session-level lock held until the unlock below; if anything throws first, closing the
    // connection through dono releases it.
    executar("SELECT pg_advisory_lock(7)");
    if (executar("SELECT count(*) FROM pg_database WHERE datname = 'korvex_modelo'") == "0") {
        // The model is built under a temporary name and renamed only once its schema is complete,
        // so a failed build never leaves a half-made korvex_modelo; its leftover is dropped here.
        executar("DROP DATABASE IF EXISTS korvex_modelo_novo WITH (FORCE)");
        executar("CREATE DATABASE korvex_modelo_novo");
        {
            // The inner block closes this connection before the rename, since PostgreSQL refuses
            // to rename a database with open sessions.
            TConexao modelo;
            modelo.Criar(Conexao("korvex_modelo_novo"), "");
            CriarEsquema(modelo);
        }
        executar("ALTER DATABASE korvex_modelo_novo RENAME TO korvex_modelo");
    }
    static std::atomic<int> sequencia{0};
    const std::string nome = "korvex_listagem_" + std::to_string(getpid()) + "_" + std::to_string(++sequencia);
    // Copied while still holding the lock, so no other program is building or connected to the
    // template, which PostgreSQL requires of a TEMPLATE source.
    executar("CREATE DATABASE " + nome + " TEMPLATE korvex_modelo");
    executar("SELECT pg_advisory_unlock(7)");
    return nome;
}

std::string ServidorPostgres::CriarFuncionario(const std::string& banco, const std::string& nome,
                                               const std::string& senha) {
    // Roles belong to the whole server, which other test programs share.
    const std::string papel = nome + "_" + std::to_string(getpid());
    Executar(banco, "CREATE ROLE " + papel + " LOGIN" + (senha.empty() ? "" : " PASSWORD '" + senha + "'") +
                        "; GRANT USAGE ON SCHEMA public TO " + papel +
                        "; GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + papel);
    std::string conexao = Conexao(banco);
    // Replaces the 13 characters of "user=postgres" with the role's name.
    conexao.replace(conexao.find("user=postgres"), 13, "user=" + papel);
    if (senha.empty()) {
        return conexao;
    }
    const fs::path regras = pasta_ / "dados" / "pg_hba.conf";
    std::stringstream antes;
    antes << std::ifstream(regras).rdbuf();
    // The rule is put first because pg_hba.conf is matched top down, so it wins over any later
    // line for local connections.
    std::ofstream(regras, std::ios::trunc) << "local all " << papel << " scram-sha-256\n" << antes.str();
    Executar("postgres", "SELECT pg_reload_conf()");
    // The server reads the rules again shortly after the signal: wait until it asks the role for its password.
    for (int tentativa = 0; tentativa < 500; ++tentativa) {
        PGconn* teste = PQconnectdb(conexao.c_str());
        const bool pede = PQstatus(teste) != CONNECTION_OK && PQconnectionNeedsPassword(teste);
        PQfinish(teste);
        if (pede) {
            return conexao;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("o servidor PostgreSQL de teste não passou a pedir a senha de " + papel);
}
