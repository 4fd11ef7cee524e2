#pragma once
// The import run of a product's inputs: after the user's confirmation it reads the file (an
// own-structure file, or a spreadsheet: CSV or .xlsx) one input at a time, checks and inserts
// each input into the chosen product inside one transaction on the listing connection, and
// commits all of them or none. The progress window hosts it (log memo, progress bar, pending
// events); korvex-admin runs it without windows.

#include "dados/BancoDados.h"

#include <functional>
#include <optional>
#include <string>

// What the wizard hands to the run.
struct TParametrosImportacao {
    std::string arquivo;    // full path of the own-structure file or spreadsheet
    std::string inscricao;  // company registration
    std::string codProd;    // exp_codprod of the product receiving the inputs (decimal text)
    std::string codProdVlt; // that product's agency code
    bool perguntar = true;  // ask for confirmation first; a headless run was confirmed by its caller
};

// An input that the checks refuse: its line in the file or row in the sheet, the sheet's
// column of the field concerned (none in an own-structure file, or when the whole input is a
// duplicate) and the import's own message.
struct TRecusa {
    int numero = 0;
    std::optional<std::string> coluna;
    std::string mensagem;
    bool planilha = false; // the input comes from a spreadsheet's row
};

// The refusal as the import's error box tells it: a spreadsheet's row and column before the
// message ("Linha 5 da planilha, coluna \"Unidade\": Erro na Unidade! ..."), an own-structure
// file's message as it stands.
std::string TextoRecusa(const TRecusa& recusa);

// What the check of a whole file found: how many inputs it read and how many the import would
// refuse.
struct TValidacaoArquivo {
    int linhas = 0;
    int invalidas = 0;
};

enum class TResultadoImportacao {
    Cancelada, // the user answered No: nothing was read or written
    Concluida, // every line passed and was committed
    Falhou,    // an error: everything rolled back, MensagemErro says why
};

class TclsImportacaoEstruturaPropria {
public:
    // The run works on this connection, the one the statement modules are bound to.
    explicit TclsImportacaoEstruturaPropria(TConexao& conexao) : conexao_(conexao) {}

    // Called with each log line (the texts end with CR LF where the log leaves an empty
    // line after them).
    std::function<void(const std::string&)> AoRegistrar;
    // The progress bar gets its maximum (the number of lines) and position 0.
    std::function<void(int)> AoIniciarProgresso;
    // One line done.
    std::function<void()> AoAvancarProgresso;
    // Called once per line so that the window can handle pending events.
    std::function<void()> AoProcessarEventos;

    // Imports the file: confirmation question (unless
    // skipped), one transaction, every line read, checked and inserted, then commit and
    // the success box; on any error rollback and the error box. Errors are shown and
    // reported by the result, not raised.
    TResultadoImportacao ImportarArquivo(const TParametrosImportacao& parametros);

    // Runs every check of the import on every input of the file, going on past those that
    // fail, and keeps nothing: the inputs that pass are inserted as the import inserts them, so
    // that one repeating an earlier one of the file fails as a duplicate, inside a transaction
    // that is always rolled back. Each refusal goes to `aoRecusar` as soon as it is found, and
    // none is kept, so that a file of any size is checked in bounded memory. The connection
    // must have no transaction open. No question or box (log and progress go to the callbacks
    // as in the import); an empty or unreadable file and database errors are raised.
    TValidacaoArquivo ValidarArquivo(const TParametrosImportacao& parametros,
                                     const std::function<void(const TRecusa&)>& aoRecusar);

    // The message of the error that made the last run fail.
    const std::string& MensagemErro() const { return mensagemErro_; }

private:
    void Registrar(const std::string& linha);
    // Reads, checks and inserts each input of the file; one that fails the checks goes to
    // `aoRecusar` and is not inserted. Returns the number of inputs read.
    int ImportarLinhas(const TParametrosImportacao& parametros, const std::function<void(const TRecusa&)>& aoRecusar);

    TConexao& conexao_;
    std::string mensagemErro_;
};
