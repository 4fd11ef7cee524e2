/*
 * Builders of statement pieces: they trim with Aparar, quote with Q() and refuse codes that
 * EhInteiro rejects with ErroBanco, returning the same string object when it is accepted.
 */
#include "dados/PecasSQL.h"

#include "comum/Erros.h"
#include "comum/RotinasUteis.h"
#include "dados/BancoDados.h"

std::string N(std::string_view texto) {
    return Aparar(texto).empty() ? "null" : Q(texto);
}

const std::string& CodigoSemAspas(const std::string& codigo) {
    if (!EhInteiro(codigo)) {
        throw ErroBanco("Código inválido para a instrução SQL: '" + codigo + "' não é um número inteiro.");
    }
    return codigo;
}

std::string IgualLido(const std::string& coluna, std::string_view lido) {
    const std::string aparado = Aparar(lido);
    if (aparado.empty()) {
        return "(" + coluna + " IS NULL OR TRIM(" + coluna + ") = '')";
    }
    return "TRIM(" + coluna + ") = " + Q(aparado);
}
