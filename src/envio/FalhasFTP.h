#pragma once
// The FTP upload's failures in the product's words, with the original text after it in brackets
// (see comum/Falhas.h): a result code of libcurl, or the FTP server's refusal.

#include <string>

// A result code of libcurl for an FTP session with `servidor` ("host:porta"), as a sentence,
// e.g. "Não foi possível conectar ao servidor FTP 127.0.0.1:21. [Couldn't connect to server]".
std::string DescreverErroCurl(int codigo, const std::string& servidor);

// The FTP server's refusal (reply code and the reply's last line), as a sentence, e.g.
// "O servidor FTP recusou o usuário ou a senha. [530 Authentication failed.]".
std::string DescreverRespostaFTP(int codigo, const std::string& resposta);
