// korvex-admin copia-seguranca, restaurar and verificar: the care of the listing database at
// the program's path.

#include "Comandos.h"

#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/ManutencaoBanco.h"
#include "dados/motor/MotorPostgres.h"

#include <iostream>

// Exit code 2 means a wrong argument count and 0 means the copy was written; a failing copy
// throws, and main turns that into exit code 1. The path printed is the one CopiarBanco returns,
// which can differ from DESTINO.
int ComandoCopiaSeguranca(const Argumentos& args) {
    if (args.size() != 1) {
        std::cerr << "Uso: korvex-admin copia-seguranca DESTINO\n";
        return 2;
    }
    const auto arquivo = CopiarBanco(LocalBancoListagem(), args[0]);
    std::cout << "Cópia de segurança gravada em " << arquivo.string() << ".\n";
    return 0;
}

int ComandoRestaurar(const Argumentos& args) {
    if (args.size() != 1) {
        std::cerr << "Uso: korvex-admin restaurar ORIGEM\n";
        return 2;
    }
    // This check runs before CaminhoBancoListagem or RestaurarBanco, so a server location leaves
    // every file and the server untouched.
    if (const std::string local = LocalBancoListagem(); EhConexaoServidor(local)) {
        // Putting a copy in place of a shared listing under the clerks working on it is the server
        // administrator's act, with the server's tools or into a database made empty for it.
        throw ErroGeral("O banco da listagem está num servidor PostgreSQL: restaure a cópia num banco vazio do "
                        "servidor com korvex-admin migrar ORIGEM "
                        "'CONEXÃO', ou use pg_dump -Fc e pg_restore do servidor. Nada foi alterado.");
    }
    const auto banco = CaminhoBancoListagem();
    // RestaurarBanco returns where the replaced database was kept. An empty path means nothing was
    // kept, and the second message is skipped.
    const auto anterior = RestaurarBanco(banco, args[0]);
    std::cout << "Banco de dados restaurado de " << args[0] << ".\n";
    if (!anterior.empty()) {
        std::cout << "O banco que estava em uso foi guardado em " << anterior.string() << ".\n";
    }
    return 0;
}

int ComandoVerificar(const Argumentos& args) {
    if (!args.empty()) {
        std::cerr << "Uso: korvex-admin verificar\n";
        return 2;
    }
    TConexao conexao;
    conexao.Abrir(LocalBancoListagem(), kSenhaBanco);
    // Both checks run on the one connection. The listing check runs even when the integrity check
    // reported damage.
    const auto integridade = ProblemasIntegridade(conexao);
    if (integridade.empty()) {
        std::cout << "Integridade do banco: ok.\n";
    } else {
        std::cout << "Integridade do banco: o arquivo está danificado. A verificação do SQLite informou:\n";
        for (const auto& linha : integridade) {
            std::cout << "    " << linha << "\n";
        }
    }
    const auto listagem = ProblemasListagem(conexao);
    if (listagem.empty()) {
        std::cout << "Consistência da listagem: ok.\n";
    }
    for (const auto& problema : listagem) {
        std::cout << problema << "\n";
    }
    // However many lines the integrity check gave, they count as one problem: 4 integrity lines
    // and 2 listing problems make 3, and the exit code is 1.
    const auto problemas = (integridade.empty() ? 0 : 1) + listagem.size();
    if (problemas == 0) {
        return 0;
    }
    std::cout << problemas << (problemas == 1 ? " problema encontrado.\n" : " problemas encontrados.\n");
    return 1;
}
