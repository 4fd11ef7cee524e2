/*
 * Builds the Portuguese messages for failures of the system and of the database. Each one is a
 * fixed Portuguese sentence followed, through ComOriginal, by the underlying text in brackets.
 * DescreverErroSistema maps errno values and FalhaArquivo throws ErroEntradaSaida with its text.
 * DescreverErroBanco maps a TipoFalhaBanco, and FalhaBanco wraps the result in an ErroBanco that
 * keeps the kind.
 */
#include "comum/Falhas.h"

#include "comum/Erros.h"

#include <cerrno>
#include <cstring>

// Texto "A" with original "B" gives "A [B]".
std::string ComOriginal(const std::string& texto, const std::string& original) {
    return texto + " [" + original + "]";
}

void FalhaArquivo(const std::string& acao, const std::string& caminho, int erro) {
    // acao is a verb put between "Não foi possível" and "o arquivo": FalhaArquivo("abrir",
    // "/dados/lista.txt", ENOENT) throws "Não foi possível abrir o arquivo /dados/lista.txt: o
    // arquivo ou a pasta não existe [...]." with the system's text in the brackets.
    throw ErroEntradaSaida("Não foi possível " + acao + " o arquivo " + caminho + ": " + DescreverErroSistema(erro) +
                           ".");
}

std::string DescreverErroSistema(int erro) {
    const char* texto = nullptr;
    switch (erro) {
    case ENOENT:
        texto = "o arquivo ou a pasta não existe";
        break;
    case EACCES:
    // Codes that mean the same to the user share one sentence.
    case EPERM:
        texto = "acesso negado: falta permissão para usar o arquivo ou a pasta";
        break;
    case EROFS:
        texto = "a pasta está num disco somente de leitura";
        break;
    // EDQUOT is compiled in only where the system defines it; an exceeded disk quota is then
    // reported as a full disk.
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        texto = "o disco está cheio";
        break;
    case EFBIG:
        texto = "o arquivo passou do tamanho máximo permitido (ou o disco está cheio)";
        break;
    case EISDIR:
        texto = "o caminho é uma pasta, não um arquivo";
        break;
    case ENOTDIR:
        texto = "uma parte do caminho não é uma pasta";
        break;
    case EIO:
        texto = "erro de leitura ou gravação no disco";
        break;
    case EBUSY:
    case ETXTBSY:
        texto = "o arquivo está em uso";
        break;
    case EMFILE:
    case ENFILE:
        texto = "há arquivos abertos demais";
        break;
    case ENAMETOOLONG:
        texto = "o nome do arquivo é longo demais";
        break;
    // An errno not listed still gets the system's own text in brackets after the general sentence.
    default:
        texto = "falha do sistema";
        break;
    }
    // strerror supplies the C library's text for the code, so the bracketed part depends on the
    // system and its locale.
    return ComOriginal(texto, std::strerror(erro));
}

std::string DescreverErroBanco(TipoFalhaBanco tipo, const std::string& original) {
    const char* texto = nullptr;
    switch (tipo) {
    case TipoFalhaBanco::EmUso:
        texto = "O banco de dados está em uso por outro programa (outra cópia deste programa ou o korvex-admin). "
                "Espere que ele termine e repita a operação.";
        break;
    case TipoFalhaBanco::DiscoCheio:
        texto = "O disco do banco de dados está cheio.";
        break;
    case TipoFalhaBanco::ErroDisco:
        texto = "Erro de leitura ou gravação no disco do banco de dados (o disco pode estar cheio ou com defeito).";
        break;
    case TipoFalhaBanco::Danificado:
        texto = "O arquivo do banco de dados está danificado ou incompleto.";
        break;
    case TipoFalhaBanco::NaoEhBanco:
        texto = "O arquivo não é um banco de dados do programa, está danificado ou foi protegido com outra senha.";
        break;
    case TipoFalhaBanco::Inacessivel:
        texto = "O arquivo do banco de dados não existe ou não pode ser aberto.";
        break;
    case TipoFalhaBanco::SomenteLeitura:
        texto = "O banco de dados não pode ser alterado: o arquivo ou a sua pasta é somente de leitura.";
        break;
    case TipoFalhaBanco::AcessoNegado:
        texto = "Acesso negado ao arquivo do banco de dados.";
        break;
    case TipoFalhaBanco::SemMemoria:
        texto = "Falta memória para a operação no banco de dados.";
        break;
    case TipoFalhaBanco::ChaveDuplicada:
        texto = "Já existe um registro com a mesma chave no banco de dados.";
        break;
    case TipoFalhaBanco::ConexaoPerdida:
        texto = "A conexão com o banco de dados foi perdida.";
        break;
    case TipoFalhaBanco::InstrucaoRecusada:
        texto = "O banco de dados recusou a instrução SQL.";
        break;
    case TipoFalhaBanco::Outra:
        // Outra leaves texto null, so the message is the engine's original text alone, without
        // brackets.
        break;
    }
    return texto ? ComOriginal(texto, original) : original;
}

// Returns the error rather than throwing it; callers throw the result, as in throw
// FalhaBanco(TipoFalhaBanco::DiscoCheio, original).
ErroBanco FalhaBanco(TipoFalhaBanco tipo, const std::string& original) {
    return ErroBanco(DescreverErroBanco(tipo, original), tipo);
}
