/*
 * Turns an FTP upload failure into the message shown to the user: one function maps a libcurl
 * result code and the server's address, the other maps the number of the server's reply. Each
 * passes its Portuguese text through ComOriginal together with the original, which is libcurl's
 * description of the code for the first and the reply line itself for the second. Codes without a
 * case of their own get a general text.
 */
#include "envio/FalhasFTP.h"

#include "comum/Falhas.h"

#include <curl/curl.h>

std::string DescreverErroCurl(int codigo, const std::string& servidor) {
    std::string texto;
    // The int is read as a CURLcode; the two timeouts share a message, and so do the codes for a
    // connection broken partway through.
    switch (static_cast<CURLcode>(codigo)) {
    case CURLE_COULDNT_RESOLVE_HOST:
        texto = "Não foi possível localizar o servidor FTP " + servidor + ".";
        break;
    case CURLE_COULDNT_CONNECT:
        texto = "Não foi possível conectar ao servidor FTP " + servidor + ".";
        break;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        texto = "Tempo esgotado esperando resposta do servidor FTP " + servidor + ".";
        break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_FTP_ACCEPT_FAILED:
        texto = "A conexão com o servidor FTP " + servidor + " foi interrompida.";
        break;
    case CURLE_LOGIN_DENIED:
        texto = "O servidor FTP " + servidor + " recusou o usuário ou a senha.";
        break;
    case CURLE_UPLOAD_FAILED:
        texto = "O servidor FTP " + servidor + " recusou o arquivo.";
        break;
    case CURLE_REMOTE_DISK_FULL:
        texto = "O servidor FTP " + servidor + " não tem espaço para o arquivo.";
        break;
    case CURLE_FTP_PORT_FAILED:
        texto = "Não foi possível preparar a conexão de dados com o servidor FTP " + servidor + ".";
        break;
    case CURLE_WEIRD_SERVER_REPLY:
        texto = "O servidor FTP " + servidor + " deu uma resposta inesperada.";
        break;
    default:
        // Any other libcurl code gets a generic upload failure naming the server.
        texto = "Falha no envio do arquivo via FTP para " + servidor + ".";
        break;
    }
    // The original is libcurl's own text for the code.
    return ComOriginal(texto, curl_easy_strerror(static_cast<CURLcode>(codigo)));
}

std::string DescreverRespostaFTP(int codigo, const std::string& resposta) {
    const char* texto = nullptr;
    switch (codigo) {
    case 421:
        texto = "O servidor FTP encerrou o atendimento; tente de novo mais tarde.";
        break;
    case 425:
        texto = "O servidor FTP não conseguiu abrir a conexão de dados.";
        break;
    case 426:
        texto = "O servidor FTP interrompeu a transferência do arquivo.";
        break;
    case 451:
        texto = "O servidor FTP teve um erro e interrompeu o envio.";
        break;
    case 452:
    case 552:
        texto = "O servidor FTP não tem espaço para o arquivo (cota da conta excedida ou disco cheio).";
        break;
    case 530:
        texto = "O servidor FTP recusou o usuário ou a senha.";
        break;
    case 450:
    case 550:
        texto = "O servidor FTP recusou gravar o arquivo (sem permissão ou arquivo indisponível).";
        break;
    case 553:
        texto = "O servidor FTP recusou o nome do arquivo.";
        break;
    default:
        // Unlisted codes below 500 are read as temporary and ask for a later try, e.g. 434; those
        // of 500 and above are a plain refusal.
        texto = codigo < 500 ? "O servidor FTP recusou o pedido por ora; tente de novo mais tarde."
                             : "O servidor FTP recusou o pedido.";
        break;
    }
    // The reply line is attached as it was received.
    return ComOriginal(texto, resposta);
}
