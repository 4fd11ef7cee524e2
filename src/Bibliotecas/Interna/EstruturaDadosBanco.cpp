// The record-structure library over the program's data access layer: the connection
// and query-result adapters declared in EstruturaDados.h.

#include "Bibliotecas/Interna/EstruturaDados.h"

#include "comum/Erros.h"
#include "comum/Numeros.h"

namespace {

// A function of the statements that reads a number from the text of its first argument; null
// gives null, a text it cannot read refuses the statement with the reader's message.
template <class Leitor> TFuncaoSQL Funcao(std::string nome, int argumentos, Leitor ler) {
    return {std::move(nome), argumentos, [ler](const std::vector<ValorBanco>& valores) -> ValorBanco {
                if (std::holds_alternative<std::monostate>(valores[0])) {
                    return {};
                }
                return static_cast<double>(ler(ValorComoTexto(valores[0])));
            }};
}

} // namespace

// The connection learns TO_NUMBER('1,5') (the number of a text with a decimal comma) and
// TO_DATE('dd/mm/yyyy hh:nn:ss', mask) (the day count of the program's date text).
TConexaoEstruturaBanco::TConexaoEstruturaBanco(TConexao& conexao, std::string classeDono)
    : classeDono_(std::move(classeDono)), consulta_(std::make_unique<TConsulta>(&conexao)) {
    conexao.RegistrarFuncao(Funcao("TO_NUMBER", 1, [](std::string_view t) { return TextoParaNumero(t); }));
    conexao.RegistrarFuncao(Funcao("TO_DATE", 2, [](std::string_view t) { return TextoParaDataHora(t); }));
}

TConexaoEstruturaBanco::~TConexaoEstruturaBanco() = default;

void TConexaoEstruturaBanco::FecharConsulta() {
    consulta_->Fechar();
}

void TConexaoEstruturaBanco::DefinirSQL(const std::string& texto) {
    consulta_->DefinirSQL(texto);
}

void TConexaoEstruturaBanco::ExecutarConsulta() {
    consulta_->ExecutarComando();
}

int TConexaoEstruturaBanco::LinhasAfetadas() const {
    return consulta_->LinhasAfetadas();
}

bool TConsultaEstruturaBanco::Fim() const {
    return consulta_.Fim();
}

void TConsultaEstruturaBanco::Proximo() {
    consulta_.Proximo();
}

const ValorBanco* TConsultaEstruturaBanco::Campo(const std::string& coluna) const {
    const int indice = consulta_.IndiceCampo(coluna);
    return indice < 0 ? nullptr : &consulta_.Valor(indice);
}
