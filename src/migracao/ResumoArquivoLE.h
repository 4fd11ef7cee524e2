#pragma once
// A readable text of what an export file holds (korvex-admin ver-le): the company, the moment the
// file was generated, and each product with its fields followed by its inputs with theirs, in the
// windows' words (decimal comma, the input type's name).

#include "migracao/LeitorArquivoLE.h"

#include <ostream>
#include <string>

// Writes the summary of a file that passed ConferirArquivoLE; `razao` is the company's name in
// the register, empty when unknown. Throws as TLeitorArquivoLE does.
void EscreverResumoArquivoLE(const TArquivoLE& arquivo, const std::string& razao, std::ostream& saida);
