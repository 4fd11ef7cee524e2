#pragma once
// The record of the send runs (table KX_ENVIO): every run that writes an export file leaves one
// row, whether it only generated the file or also uploaded it, and whether it succeeded or not,
// so that the clerk can tell what was sent, when, and what went in it.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class TConexao;

// One send run.
struct RegistroEnvio {
    int sequencia = 0;     // number of the run, in the order of the runs (given by GravarRegistroEnvio)
    std::string momento;   // local time of the run, "AAAA-MM-DD HH:MM:SS"
    std::string inscricao; // the company
    std::string arquivo;   // the file's plain name
    std::string pasta;     // the folder it was written to, ending in the separator
    bool somenteGerar = false;
    int produtos = 0; // products and inputs written into the file
    int insumos = 0;
    int64_t bytes = 0;    // the file's size; 0 when no file was left
    bool sucesso = false; // the run ended with "Operação realizada com sucesso!"
    std::string falha;    // otherwise, the failure as the user was told it
    std::string resposta; // the FTP server's last reply, when the file was uploaded or tried
};

// The local time in the record's form.
std::string MomentoRegistroEnvio(const std::tm& momento);
// "01/03/2024 10:15:00" for "2024-03-01 10:15:00"; another text as it stands.
std::string MomentoExibicao(const std::string& momento);
// "Enviado", "Somente gerado" or "Falha".
std::string ResultadoRegistroEnvio(const RegistroEnvio& registro);

// Adds the row, numbered one after the last, in a transaction of its own (or of the caller's),
// and sets registro.sequencia. Database failures reach the caller as ErroBanco.
void GravarRegistroEnvio(TConexao& conexao, RegistroEnvio& registro);

// The rows of a company (every company when `inscricao` is empty), newest first.
std::vector<RegistroEnvio> RegistrosEnvio(TConexao& conexao, const std::string& inscricao = {});
