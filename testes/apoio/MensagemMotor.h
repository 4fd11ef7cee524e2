#pragma once
// Messages of database failures as tests compare them: the engine's own message after the
// Portuguese text of a failure kind, which each engine words its own way, becomes "...". A test
// then pins the kind's text and that the engine's message is there, never the engine's wording.

#include "comum/Falhas.h"

#include <string>

inline std::string SemMensagemDoMotor(std::string texto) {
    constexpr TipoFalhaBanco kTipos[] = {
        TipoFalhaBanco::EmUso,          TipoFalhaBanco::DiscoCheio,     TipoFalhaBanco::ErroDisco,
        TipoFalhaBanco::Danificado,     TipoFalhaBanco::NaoEhBanco,     TipoFalhaBanco::Inacessivel,
        TipoFalhaBanco::SomenteLeitura, TipoFalhaBanco::AcessoNegado,   TipoFalhaBanco::SemMemoria,
        TipoFalhaBanco::ChaveDuplicada, TipoFalhaBanco::ConexaoPerdida, TipoFalhaBanco::InstrucaoRecusada};
    for (TipoFalhaBanco tipo : kTipos) {
        std::string frase = DescreverErroBanco(tipo, "");
        frase.pop_back(); // "<text> [": the engine's message follows, up to its closing bracket
        for (size_t i = texto.find(frase); i != std::string::npos; i = texto.find(frase, i + 1)) {
            const size_t inicio = i + frase.size();
            int nivel = 1;
            size_t fim = inicio;
            for (; fim < texto.size() && nivel > 0; ++fim) {
                nivel += texto[fim] == '[' ? 1 : texto[fim] == ']' ? -1 : 0;
            }
            if (nivel == 0 && fim - 1 > inicio) {
                texto.replace(inicio, fim - 1 - inicio, "...");
            }
        }
    }
    return texto;
}
