// korvex-admin migrar: a whole listing from one database to another (the listing file, a database
// on a server).

#include "Comandos.h"

#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/Esquema.h"
#include "dados/MigracaoBanco.h"
#include "dados/motor/MotorPostgres.h"

#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace {

// A listing file that does not exist yet: made by the migration, removed again when it fails.
bool ArquivoNovo(const std::string& local) {
    return !EhConexaoServidor(local) && !fs::exists(local);
}

void RemoverArquivoBanco(const std::string& arquivo) {
    std::error_code erro;
    for (const char* sufixo : {"", "-wal", "-shm", "-journal"}) {
        fs::remove(arquivo + sufixo, erro);
    }
}

} // namespace

int ComandoMigrar(const Argumentos& args) {
    if (args.size() != 2) {
        std::cerr << "Uso: korvex-admin migrar ORIGEM DESTINO\n";
        return 2;
    }
    const std::string& origem = args[0];
    const std::string& destino = args[1];
    TConexao conexaoOrigem;
    conexaoOrigem.Abrir(origem, kSenhaBanco);
    const bool novo = ArquivoNovo(destino);
    TConexao conexaoDestino;
    std::vector<TabelaMigrada> resumo;
    try {
        if (novo) {
            conexaoDestino.Criar(destino, kSenhaBanco);
        } else {
            conexaoDestino.Abrir(destino, kSenhaBanco);
        }
        // A database on a server made empty by its administrator gets the listing's tables first.
        if (conexaoDestino.Motor().Tabelas().empty()) {
            CriarEsquema(conexaoDestino);
        }
        resumo = MigrarBanco(conexaoOrigem, conexaoDestino);
    } catch (...) {
        if (novo) {
            conexaoDestino.Fechar();
            RemoverArquivoBanco(destino);
        }
        throw;
    }
    int64_t total = 0;
    for (const auto& [tabela, linhas] : resumo) {
        std::cout << tabela << ": " << linhas << (linhas == 1 ? " linha copiada\n" : " linhas copiadas\n");
        total += linhas;
    }
    std::cout << "Listagem migrada: " << total << " linha(s) em " << resumo.size()
              << " tabelas, contagens e conteúdo conferidos com a origem.\n";
    return 0;
}
