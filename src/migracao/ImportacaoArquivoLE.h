#pragma once
// The import of export files into a company's listing: the products and inputs of one or more LE
// files of one company, each checked as the product and input windows check what they save, all
// stored in one transaction or none. A company starting with this program brings in the listing
// it already sent, with the codes the agency knows. The viewer window hosts it in a progress
// window; korvex-admin importar-le runs it without windows.
//
// The run: every file's form is checked; when several files hold a product code, the newest file
// (by the moment in its name) supplies that product with its inputs. After the user's
// confirmation (the company created with the name the user gives when the register lacks it; a
// listing the company already has replaced only when the user agrees) every product and input is
// checked against the reference tables and the rules, and inserted under its own code. Any
// failure of any line leaves the database as it was, and every failure is reported with its file
// and line.

#include "migracao/LeitorArquivoLE.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class TConexao;

// What to do when the company already has a listing.
enum class TListagemExistente {
    Perguntar,  // ask the user whether to replace it (the window)
    Substituir, // replace it: the caller asked for that (korvex-admin --substituir)
    Recusar,    // import nothing
};

struct TParametrosImportacaoLE {
    std::vector<std::string> arquivos;
    // The name of a company that the register lacks; empty: AoPedirRazaoSocial is asked.
    std::string razaoSocial;
    TListagemExistente listagemExistente = TListagemExistente::Perguntar;
    // Ask for confirmation before storing (a headless run was confirmed by its caller).
    bool perguntar = true;
};

// The products one file supplied (in the file's order), and those it also held that a newer file
// supplied instead.
struct TFornecimentoLE {
    std::string arquivo; // the plain file name
    std::optional<TMomentoLE> momento;
    std::vector<int32_t> produtos;
    int64_t insumos = 0;
    std::vector<int32_t> substituidos;
};

enum class TSituacaoImportacaoLE {
    Cancelada, // the user declined (or gave no company name): nothing was written
    Concluida, // everything was stored
    Recusada,  // files or records failed their checks: nothing was written, `falhas` lists them
    Falhou,    // an error stopped the run (database, file): nothing was written, `mensagem` says why
};

struct TResultadoImportacaoLE {
    TSituacaoImportacaoLE situacao = TSituacaoImportacaoLE::Cancelada;
    std::string inscricao;
    std::vector<TFalhaArquivoLE> falhas;
    std::vector<TFornecimentoLE> fornecimentos; // newest file first
    int produtos = 0;
    int64_t insumos = 0;
    std::string mensagem;
};

class TImportacaoArquivoLE {
public:
    // The run works on this connection, the one the statement modules are bound to.
    explicit TImportacaoArquivoLE(TConexao& conexao) : conexao_(conexao) {}

    // Each log line: the steps, each failure as it is found and, at the end, which file supplied
    // which products.
    std::function<void(const std::string&)> AoRegistrar;
    // The progress bar gets its maximum (the products to store) and position 0.
    std::function<void(int)> AoIniciarProgresso;
    // One product stored with its inputs.
    std::function<void()> AoAvancarProgresso;
    // Called between products so that the window can handle pending events.
    std::function<void()> AoProcessarEventos;
    // Asked for the name of the company (given its registration) when the register lacks it and
    // the parameters give none; nothing gives up.
    std::function<std::optional<std::string>(const std::string& inscricao)> AoPedirRazaoSocial;

    // Runs the import. Questions go through the message boxes; the outcome too: "Operação
    // realizada com sucesso!", or the error box with the number of failures and the first one, or
    // with the error. Nothing is raised.
    TResultadoImportacaoLE Importar(const TParametrosImportacaoLE& parametros);

private:
    void Registrar(const std::string& linha);
    // A failure into the result and the log.
    void Falhar(TResultadoImportacaoLE& r, TFalhaArquivoLE falha);
    // The form of every file (each once) and their one company.
    std::vector<TArquivoLE> ConferirArquivos(const std::vector<std::string>& caminhos, TResultadoImportacaoLE& r);
    // Orders the files, the newest first, and gives each product code the index of the file that
    // supplies it.
    std::unordered_map<int32_t, size_t> EscolherFornecedores(std::vector<TArquivoLE>& arquivos,
                                                             TResultadoImportacaoLE& r);
    // Checks and inserts every supplied product with its inputs, inside the open transaction.
    void Gravar(const std::vector<TArquivoLE>& arquivos, const std::unordered_map<int32_t, size_t>& fornecedor,
                TResultadoImportacaoLE& r);

    TConexao& conexao_;
};

// The codes as a short list: "1, 2, 4-9, 12".
std::string FaixasDeCodigos(std::vector<int32_t> codigos);
