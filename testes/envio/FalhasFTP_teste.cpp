/*
 * Checks that the curl error and FTP reply describers each produce a Portuguese sentence, naming
 * the server for connection failures, followed by the original text in square brackets.
 */
#include "envio/FalhasFTP.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

namespace {

// The upload's failures a user meets, each in Portuguese with the original text in brackets.
TEST(FalhasFTP, TextoEmPortuguesComOOriginalEntreColchetes) {
    // Each pair holds what a describer returned and the exact text expected. Curl errors take the
    // host:port given. FTP replies take the code and the server's whole reply line. Code 504 is
    // expected to read as a refused request.
    const std::pair<std::string, std::string> casos[] = {
        {DescreverErroCurl(CURLE_COULDNT_CONNECT, "127.0.0.1:21"),
         "Não foi possível conectar ao servidor FTP 127.0.0.1:21. [Couldn't connect to server]"},
        {DescreverErroCurl(CURLE_COULDNT_RESOLVE_HOST, "ftp.exemplo:21"),
         "Não foi possível localizar o servidor FTP ftp.exemplo:21. [Couldn't resolve host name]"},
        {DescreverErroCurl(CURLE_OPERATION_TIMEDOUT, "127.0.0.1:21"),
         "Tempo esgotado esperando resposta do servidor FTP 127.0.0.1:21. [Timeout was reached]"},
        {DescreverRespostaFTP(530, "530 Login incorrect."),
         "O servidor FTP recusou o usuário ou a senha. [530 Login incorrect.]"},
        {DescreverRespostaFTP(552, "552 Quota exceeded."),
         "O servidor FTP não tem espaço para o arquivo (cota da conta excedida ou disco cheio). [552 Quota "
         "exceeded.]"},
        {DescreverRespostaFTP(504, "504 Command not implemented for that parameter."),
         "O servidor FTP recusou o pedido. [504 Command not implemented for that parameter.]"},
    };
    // EXPECT_EQ does not stop the test, so every case is checked even after one fails.
    for (const auto& [texto, esperado] : casos) {
        EXPECT_EQ(texto, esperado);
    }
}

} // namespace
