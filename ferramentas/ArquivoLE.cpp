// korvex-admin ver-le and importar-le: what an export file holds, as text, and the import of one or
// more export files of a company into its listing, without windows. Running the import is the
// user's confirmation; a listing the company already has is replaced only with --substituir, and a
// company the register lacks is created only with the name given in --razao.

#include "CaixasConsole.h"
#include "Comandos.h"

#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/DatConn.h"
#include "dados/SelAccessUsoGeral.h"
#include "dados/clsTabACCESS.h"
#include "dados/motor/MotorPostgres.h"
#include "migracao/ImportacaoArquivoLE.h"
#include "migracao/ResumoArquivoLE.h"

#include <filesystem>
#include <iostream>

namespace {

constexpr const char* kUsoImportar =
    "Uso: korvex-admin importar-le ARQUIVO... [--razao \"RAZÃO SOCIAL\"] [--substituir]";

// The company's name in the listing database, when there is one to ask; a file is read without it.
std::string RazaoSocialNoBanco(const std::string& inscricao) {
    std::error_code erro;
    if (inscricao.empty() ||
        (!EhConexaoServidor(LocalBancoListagem()) && !std::filesystem::is_regular_file(CaminhoBancoListagem(), erro))) {
        return {};
    }
    try {
        TConexao conexao;
        conexao.Abrir(LocalBancoListagem(), kSenhaBanco);
        TConsulta consulta(&conexao);
        consulta.Abrir(" SELECT T1.EMP_RAZAO  FROM " + clsTabACCESS::TabEmpresa() +
                       " T1  WHERE T1.EMP_INSCVLT = " + Q(inscricao));
        return consulta.Vazia() ? std::string() : consulta.Texto("EMP_RAZAO");
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

int ComandoVerLE(const Argumentos& args) {
    if (args.size() != 1) {
        std::cerr << "Uso: korvex-admin ver-le ARQUIVO\n";
        return 2;
    }
    const TArquivoLE arquivo = ConferirArquivoLE(args[0]);
    if (!arquivo.Valido()) {
        for (const TFalhaArquivoLE& falha : arquivo.falhas) {
            std::cerr << falha.Texto() << "\n";
        }
        std::cerr << "O arquivo não pode ser lido como um arquivo da listagem de exportação.\n";
        return 1;
    }
    EscreverResumoArquivoLE(arquivo, RazaoSocialNoBanco(arquivo.inscricao), std::cout);
    return 0;
}

int ComandoImportarLE(const Argumentos& args) {
    TParametrosImportacaoLE parametros;
    parametros.perguntar = false;
    parametros.listagemExistente = TListagemExistente::Recusar;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--razao") {
            if (i + 1 == args.size()) {
                std::cerr << "Falta o valor de --razao.\n" << kUsoImportar << "\n";
                return 2;
            }
            parametros.razaoSocial = args[++i];
        } else if (args[i] == "--substituir") {
            parametros.listagemExistente = TListagemExistente::Substituir;
        } else if (args[i].starts_with("--")) {
            std::cerr << "Argumento inesperado: \"" << args[i] << "\".\n" << kUsoImportar << "\n";
            return 2;
        } else {
            parametros.arquivos.push_back(args[i]);
        }
    }
    if (parametros.arquivos.empty()) {
        std::cerr << kUsoImportar << "\n";
        return 2;
    }
    CaixasConsole caixas;
    ModuloDados modulo;
    if (!dm_DatConn->Conectar()) {
        return 1;
    }
    TImportacaoArquivoLE importacao(dm_DatConn->adocon_korvex);
    importacao.AoRegistrar = [](const std::string& linha) { std::cout << linha << "\n" << std::flush; };
    importacao.AoPedirRazaoSocial = [](const std::string& inscricao) -> std::optional<std::string> {
        std::cerr << "A empresa " << inscricao
                  << " não está no cadastro de empresas: para cadastrá-la com a importação, informe a razão social "
                     "com --razao \"RAZÃO SOCIAL\".\n";
        return std::nullopt;
    };
    const TResultadoImportacaoLE resultado = importacao.Importar(parametros);
    if (resultado.situacao == TSituacaoImportacaoLE::Falhou &&
        parametros.listagemExistente == TListagemExistente::Recusar && !resultado.inscricao.empty() &&
        EmpresaTemProdutos(resultado.inscricao)) {
        std::cerr << "Para substituir a listagem atual pela dos arquivos, repita o comando com --substituir.\n";
    }
    return resultado.situacao == TSituacaoImportacaoLE::Concluida ? 0 : 1;
}
