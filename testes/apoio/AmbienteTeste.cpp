#include "apoio/AmbienteTeste.h"

#include "apoio/ServidorPostgres.h"

#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/Esquema.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

AmbienteTeste::AmbienteTeste() : AmbienteTeste(Opcoes{}) {}

AmbienteTeste::AmbienteTeste(Opcoes opcoes) {
    std::random_device rd;
    // Two random numbers in the folder name keep concurrent test runs apart.
    raiz_ = fs::temp_directory_path() / ("korvex-teste-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(raiz_);
    // The outer value is kept so the destructor can put it back instead of only unsetting it.
    if (const char* r = std::getenv("KORVEX_RAIZ")) {
        tinhaRaiz_ = true;
        raizAnterior_ = r;
    }
    setenv("KORVEX_RAIZ", raiz_.c_str(), 1);
    // No settings of the person running the tests: the listing database is the test's own.
    setenv("XDG_CONFIG_HOME", (raiz_ / "config").c_str(), 1);
    // Cleared so a setting from the surrounding environment cannot send the program to another
    // database; it is set again only for the server case.
    unsetenv("KORVEX_BANCO");
    // These paths are derived from the variables just set, so they must be created after the
    // setenv calls.
    fs::create_directories(CaminhoBancoListagem().parent_path());
    fs::create_directories(PastaTemporaria());
    if (opcoes.criarReferencia) {
        fs::create_directories(CaminhoArquivoReferencia().parent_path());
        std::ofstream(CaminhoArquivoReferencia()) << "";
    }
    if (opcoes.criarBanco && TestesNoServidor()) {
        bancoServidor_ = ServidorPostgres::DaExecucao().CriarBancoDaListagem();
        setenv("KORVEX_BANCO", ServidorPostgres::DaExecucao().Conexao(bancoServidor_).c_str(), 1);
    } else if (opcoes.criarBanco) {
        TConexao conexao;
        conexao.Criar(CaminhoBancoListagem().string(), kSenhaBanco);
        CriarEsquema(conexao);
    }
}

AmbienteTeste::~AmbienteTeste() {
    unsetenv("KORVEX_BANCO");
    unsetenv("XDG_CONFIG_HOME");
    if (!bancoServidor_.empty()) {
        try {
            // Errors are swallowed so that the files and the environment are still cleaned up, and
            // the destructor never throws.
            ServidorPostgres::DaExecucao().RemoverBanco(bancoServidor_);
        } catch (...) {
        }
    }
    std::error_code erro;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(raiz_, erro);
    if (tinhaRaiz_) {
        setenv("KORVEX_RAIZ", raizAnterior_.c_str(), 1);
    } else {
        unsetenv("KORVEX_RAIZ");
    }
}

fs::path AmbienteTeste::Banco() const {
    return raiz_ / "VELTRAN" / "KORVEX" / "TABELA" / "KORVEX.db";
}

std::string AmbienteTeste::LocalBanco() const {
    return bancoServidor_.empty() ? Banco().string() : ServidorPostgres::DaExecucao().Conexao(bancoServidor_);
}

void AmbienteTeste::Conectar(TConexao& conexao) const {
    conexao.Abrir(LocalBanco(), kSenhaBanco);
}

bool TestesNoServidor() {
    const char* servidor = std::getenv("KORVEX_TESTE_SERVIDOR");
    return servidor && std::string(servidor) == "1";
}

void EstragarBanco(BancoRuim banco) {
    const fs::path caminho = CaminhoBancoListagem();
    switch (banco) {
    case BancoRuim::Ausente:
        fs::remove(caminho);
        break;
    case BancoRuim::OutraSenha: {
        fs::remove(caminho);
        TConexao outra;
        outra.Criar(caminho.string(), "outra senha");
        break;
    }
    case BancoRuim::Lixo: {
        // A fixed byte pattern, identical on every run, so a failing case can be repeated.
        std::string lixo(50'000, '\0');
        for (size_t i = 0; i < lixo.size(); ++i) {
            lixo[i] = char((i * 7919 + 13) % 251);
        }
        std::ofstream(caminho, std::ios::binary | std::ios::trunc) << lixo;
        break;
    }
    case BancoRuim::Truncado:
        // Needs a sound file already in place, since file_size throws when the path is missing.
        fs::resize_file(caminho, fs::file_size(caminho) / 2);
        break;
    case BancoRuim::Vazio:
        fs::resize_file(caminho, 0);
        break;
    }
}

std::string PragmaDoBanco(const fs::path& banco, const std::string& pragma, const std::string& valor) {
    sqlite3* db = nullptr;
    std::string resultado;
    const std::string sql = "PRAGMA " + pragma + (valor.empty() ? "" : " = " + valor);
    sqlite3_stmt* stmt = nullptr;
    // The && chain stops at the first failing step, leaving stmt null, and finalizing a null
    // statement does nothing.
    const bool lido = sqlite3_open_v2(banco.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                      sqlite3_key(db, kSenhaBanco, static_cast<int>(std::strlen(kSenhaBanco))) == SQLITE_OK &&
                      sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
                      sqlite3_step(stmt) == SQLITE_ROW;
    if (lido) {
        resultado = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
        resultado = std::string("<") + sqlite3_errmsg(db) + ">";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return resultado;
}

int ExecutarAdmin(const fs::path& raiz, const std::string& argumentos, std::string& saida,
                  const LimitesProcesso& limites) {
    std::string comando;
    if (limites.tamanhoMaximoArquivo > 0) {
        // The signal that would end the process is left as the shell has it: korvex-admin ignores it
        // itself, so that the write fails with EFBIG and the program's message.
        comando += "ulimit -f " + std::to_string(limites.tamanhoMaximoArquivo / 512) + "; ";
    }
    if (limites.mascara >= 0) {
        char mascara[16];
        // Printed in octal with three digits, so 18 becomes "022".
        std::snprintf(mascara, sizeof mascara, "%03o", limites.mascara);
        comando += std::string("umask ") + mascara + "; ";
    }
    comando += "KORVEX_RAIZ='" + raiz.string() + "' ";
    if (limites.respeitarPermissoes && geteuid() == 0) {
        // Root without the capability that lets it write where the permissions say no.
        comando += "setpriv --bounding-set=-dac_override,-dac_read_search ";
    }
    // stderr is joined to stdout so the output also holds the program's error messages.
    comando += "'" + std::string(KORVEX_ADMIN) + "' " + argumentos + " 2>&1";
    FILE* p = popen(comando.c_str(), "r");
    if (!p) {
        throw std::runtime_error("não foi possível executar korvex-admin");
    }
    saida.clear();
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) {
        saida.append(buf.data(), n);
    }
    int status = pclose(p);
    // A process ended by a signal has no exit status and is reported as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ProcessoEscritor::ProcessoEscritor(const fs::path& banco) {
    // pronto carries one byte from child to parent once the transaction is open; liberar stays
    // open until the parent closes it, which ends the child.
    int pronto[2], liberar[2];
    if (pipe(pronto) != 0 || pipe(liberar) != 0) {
        throw std::runtime_error("pipe falhou");
    }
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork falhou");
    }
    if (pid == 0) {
        // The child opens a connection of its own; the parent's are never used here.
        close(pronto[0]);
        close(liberar[1]);
        int estado = 1;
        try {
            TConexao conexao;
            conexao.Abrir(banco.string(), kSenhaBanco);
            conexao.IniciarTransacao();
            conexao.Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('299999999', 'ESCRITOR')");
            const char sinal = 'x';
            if (write(pronto[1], &sinal, 1) == 1) {
                char resto;
                // Blocks until end of file, that is, until the parent closes its end of liberar.
                while (read(liberar[0], &resto, 1) > 0) {
                }
                estado = 0;
            }
        } catch (...) {
        }
        // _exit keeps the child from running the exit handlers and static destructors copied from
        // the test program; the transaction is never committed.
        _exit(estado);
    }
    close(pronto[1]);
    close(liberar[0]);
    processo_ = pid;
    liberar_ = liberar[1];
    char sinal;
    // A read of 0 bytes means the child exited without signalling. This works only because the
    // parent closed its own write end of pronto before reading.
    const bool escrevendo = read(pronto[0], &sinal, 1) == 1;
    close(pronto[0]);
    if (!escrevendo) {
        close(liberar_);
        // Reaps the failed child before reporting the error.
        waitpid(processo_, nullptr, 0);
        throw std::runtime_error("o processo escritor não abriu a transação");
    }
}

ProcessoEscritor::~ProcessoEscritor() {
    // Closing the pipe lets the child end, and waiting for it means the transaction is gone before
    // the destructor returns.
    close(liberar_);
    waitpid(processo_, nullptr, 0);
}
