#pragma once
// The failures that the system and the database report (an errno value, a kind of database
// failure) told in Portuguese, in the product's words, with the original text after it in
// brackets so that support still sees the exact cause. The units that own a library map its codes
// to these (the database engines to TipoFalhaBanco; the FTP upload keeps its own texts, envio/FalhasFTP).

#include "comum/Erros.h"

#include <string>

// The text in the product's words with the original one after it in brackets: "texto [original]".
std::string ComOriginal(const std::string& texto, const std::string& original);

// Throws ErroEntradaSaida "Não foi possível <acao> o arquivo <caminho>: <cause of the errno value>.",
// e.g. acao "gravar" and ENOSPC: "Não foi possível gravar o arquivo X: o disco está cheio [No space left
// on device]."
[[noreturn]] void FalhaArquivo(const std::string& acao, const std::string& caminho, int erro);

// An errno value as the cause of a file operation, to follow "Não foi possível ... o arquivo X: ",
// e.g. "o disco está cheio [No space left on device]". Starts in lower case, no final period.
std::string DescreverErroSistema(int erro);

// A failure of the database of that kind with the engine's message, as a sentence, e.g.
// "O banco de dados está em uso por outro programa. ... [database is locked]". Outra gives the
// engine's message as it stands.
std::string DescreverErroBanco(TipoFalhaBanco tipo, const std::string& original);

// ErroBanco of that kind, its message made by DescreverErroBanco.
ErroBanco FalhaBanco(TipoFalhaBanco tipo, const std::string& original);
