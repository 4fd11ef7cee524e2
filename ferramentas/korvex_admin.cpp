// korvex-admin: the command-line companion of the program (database creation, reference
// data, demonstration data, headless runs and the care of the database), on the program's
// paths.

#include "Comandos.h"

#include "comum/Erros.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/motor/MotorPostgres.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <termios.h>

namespace {

// One subcommand: nome is matched exactly against the first argument, executar receives the rest
// and returns the exit code, and uso is its line in the help text.
struct Comando {
    const char* nome;
    int (*executar)(const Argumentos&);
    const char* uso;
};

// Entries are searched in order and the first matching name wins. The same order is the order of
// the help listing.
const Comando kComandos[] = {
    {"criar", ComandoCriar, "criar                      cria o banco da listagem vazio"},
    {"referencias", ComandoReferencias, "referencias PASTA          carrega as tabelas de referência de arquivos CSV"},
    {"demo", ComandoDemo, "demo                       cria um banco com dados de demonstração"},
    {"importar", ComandoImportar,
     "importar INSCRICAO CODPROD ARQUIVO  importa os insumos de um arquivo de estrutura própria, .csv ou .xlsx"},
    {"validar", ComandoValidar,
     "validar INSCRICAO CODPROD ARQUIVO   confere todas as linhas do arquivo sem gravar nada"},
    {"modelo-planilha", ComandoModeloPlanilha,
     "modelo-planilha ARQUIVO.xlsx       grava a planilha \"Insumos\" vazia, para preencher e importar"},
    {"sql", ComandoSQL, "sql \"INSTRUÇÃO\"            executa uma instrução no dialeto do programa e mostra as linhas"},
    {"gerar-le", ComandoGerarLE, "gerar-le INSCRICAO (--pasta PASTA | --enviar) [--produtos C1,C2,...]"},
    {"ver-le", ComandoVerLE, "ver-le ARQUIVO             mostra o que um arquivo LE contém"},
    {"importar-le", ComandoImportarLE,
     "importar-le ARQUIVO... [--razao \"RAZÃO SOCIAL\"] [--substituir]\n"
     "                             importa os produtos e insumos de arquivos LE de uma empresa"},
    {"planilha", ComandoPlanilha,
     "planilha INSCRICAO ARQUIVO [--produtos C1,C2,...]  grava a listagem numa planilha .xlsx ou num .csv"},
    {"copia-seguranca", ComandoCopiaSeguranca,
     "copia-seguranca DESTINO    copia o banco (também com o programa aberto) para um arquivo ou pasta"},
    {"restaurar", ComandoRestaurar,
     "restaurar ORIGEM           põe uma cópia no lugar do banco e guarda o atual como KORVEX.db.anterior"},
    {"verificar", ComandoVerificar,
     "verificar                  confere a integridade do banco e a consistência da listagem"},
    {"migrar", ComandoMigrar,
     "migrar ORIGEM DESTINO      copia a listagem inteira de um banco para outro vazio (arquivo ou servidor)"},
    {"relatorio", ComandoRelatorio,
     "relatorio INSCRICAO ARQUIVO.pdf [--produtos C1,C2,...]  grava a listagem da empresa num PDF (A4)"},
    {"historico", ComandoHistorico,
     "historico [INSCRICAO]      mostra os envios registrados, do mais recente ao mais antigo"},
};

void MostrarUso(std::ostream& saida) {
    saida << "Uso: korvex-admin COMANDO [ARGUMENTOS]\n"
             "     korvex-admin --help | --versao\n\nComandos:\n";
    for (const auto& c : kComandos) {
        saida << "  " << c.uso << "\n";
    }
    saida << "\nOs caminhos ficam sob $KORVEX_RAIZ (ou a pasta pessoal): VELTRAN/KORVEX/TABELA/KORVEX.db\n";
}

// The password that the server asks and nothing supplied, read from the terminal without echo.
bool PedirSenhaNoTerminal(const std::string& servidor, std::string& usuario, std::string& senha) {
    // The prompt uses the controlling terminal rather than stdin or stdout, so it works with
    // redirected streams. With no terminal the function returns false and no password is supplied.
    std::FILE* terminal = std::fopen("/dev/tty", "r+");
    if (!terminal) {
        return false;
    }
    // Reads one line of at most 511 characters and strips trailing newlines and carriage returns.
    // At end of input the line is emptied and false is returned.
    const auto ler = [&](std::string& linha) {
        char buf[512];
        const bool lida = std::fgets(buf, sizeof buf, terminal) != nullptr;
        linha = lida ? std::string(buf) : std::string();
        while (!linha.empty() && (linha.back() == '\n' || linha.back() == '\r')) {
            linha.pop_back();
        }
        return lida;
    };
    std::fprintf(terminal, "O servidor %s pede usuário e senha.\nUsuário [%s]: ", servidor.c_str(), usuario.c_str());
    std::fflush(terminal);
    std::string linha;
    bool certo = ler(linha);
    // An empty answer keeps the user name passed in, which the prompt shows in brackets.
    if (certo && !linha.empty()) {
        usuario = linha;
    }
    termios antes{};
    // Echo is turned off only when the terminal settings could be read, and those exact settings
    // are restored after the password. TCSAFLUSH discards input typed but not yet read.
    const bool eco = tcgetattr(fileno(terminal), &antes) == 0;
    if (eco) {
        termios sem = antes;
        sem.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(fileno(terminal), TCSAFLUSH, &sem);
    }
    std::fprintf(terminal, "Senha: ");
    std::fflush(terminal);
    // If reading the user name hit end of input, the password is not read and the function reports
    // failure.
    certo = certo && ler(senha);
    if (eco) {
        tcsetattr(fileno(terminal), TCSAFLUSH, &antes);
    }
    // The Enter after the password was not echoed, so the line is ended here.
    std::fprintf(terminal, "\n");
    std::fclose(terminal);
    return certo;
}

} // namespace

int main(int argc, char* argv[]) {
    // The password prompt is installed before any command runs, so a command that opens a server
    // connection can ask for it.
    DefinirPedidoSenhaServidor(PedirSenhaNoTerminal);
    IgnorarSinalTamanhoArquivo();
    // Help and version are recognised only as the sole argument; "--help x" is looked up as a
    // command and reported unknown.
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        MostrarUso(std::cout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--versao") == 0) {
        std::cout << "korvex-admin " << KORVEX_VERSAO << " (" << DescricaoMotores() << ")\n";
        return 0;
    }
    if (argc < 2) {
        MostrarUso(std::cerr);
        return 2;
    }
    // args holds everything after the command name; argv[0] and argv[1] are not passed.
    Argumentos args(argv + 2, argv + argc);
    for (const auto& c : kComandos) {
        if (std::strcmp(argv[1], c.nome) == 0) {
            try {
                return c.executar(args);
            } catch (const ErroBanco& e) {
                // A server that cannot be reached or refuses the login: the program's start-up text.
                if (e.Tipo() == TipoFalhaBanco::Inacessivel && EhConexaoServidor(LocalBancoListagem())) {
                    // Only an Inacessivel failure with a server location gets this text. The same
                    // failure on a listing file, or any other ErroBanco, gets the plain Erro line.
                    std::cerr << "Ocorreu um erro ao tentar efetuar a conexão com o banco!\nDescrição do erro:\n\n"
                              << e.what() << "\n";
                } else {
                    std::cerr << "Erro: " << e.what() << "\n";
                }
                return 1;
            } catch (const std::exception& e) {
                std::cerr << "Erro: " << e.what() << "\n";
                return 1;
            }
        }
    }
    // For an unknown command, the name is echoed and the usage goes to stderr with exit code 2.
    std::cerr << "Comando desconhecido: " << argv[1] << "\n\n";
    MostrarUso(std::cerr);
    return 2;
}
