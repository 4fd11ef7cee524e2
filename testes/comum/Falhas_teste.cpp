/*
 * Checks the texts shown for common failures. DescreverErroSistema maps selected errno values to
 * Portuguese phrases, and any other value becomes "falha do sistema". Each result ends with the
 * system's own message in brackets. DescreverErroBanco gives a sentence for each TipoFalhaBanco,
 * followed by the raw message in brackets; Outra is the exception and returns the message alone.
 * FalhaArquivo throws ErroEntradaSaida, whose message names the action and the path and ends with
 * the system description.
 */
#include "comum/Erros.h"
#include "comum/Falhas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

// falha labels the case in failure output, texto is the text produced, and esperado is the text
// required.
struct Caso {
    const char* falha;
    std::string texto;
    std::string esperado;
};

// The common failures a user meets, each in Portuguese with the original text in brackets.
TEST(Falhas, TextoEmPortuguesComOOriginalEntreColchetes) {
    // EXDEV has no phrase of its own, so it exercises the generic fallback; TipoFalhaBanco::Outra
    // is the only case with no bracketed original.
    const Caso casos[] = {
        {"file missing", DescreverErroSistema(ENOENT), "o arquivo ou a pasta não existe [No such file or directory]"},
        {"permission denied", DescreverErroSistema(EACCES),
         "acesso negado: falta permissão para usar o arquivo ou a pasta [Permission denied]"},
        {"read-only folder", DescreverErroSistema(EROFS),
         "a pasta está num disco somente de leitura [Read-only file system]"},
        {"disk full", DescreverErroSistema(ENOSPC), "o disco está cheio [No space left on device]"},
        {"file too large", DescreverErroSistema(EFBIG),
         "o arquivo passou do tamanho máximo permitido (ou o disco está cheio) [File too large]"},
        {"other errno", DescreverErroSistema(EXDEV), "falha do sistema [Invalid cross-device link]"},
        {"database in use", DescreverErroBanco(TipoFalhaBanco::EmUso, "database is locked"),
         "O banco de dados está em uso por outro programa (outra cópia deste programa ou o korvex-admin). Espere que "
         "ele termine e repita a operação. [database is locked]"},
        {"database disk full", DescreverErroBanco(TipoFalhaBanco::DiscoCheio, "database or disk is full"),
         "O disco do banco de dados está cheio. [database or disk is full]"},
        {"not a database", DescreverErroBanco(TipoFalhaBanco::NaoEhBanco, "file is encrypted or is not a database"),
         "O arquivo não é um banco de dados do programa, está danificado ou foi protegido com outra senha. [file is "
         "encrypted or is not a database]"},
        {"duplicate key", DescreverErroBanco(TipoFalhaBanco::ChaveDuplicada, "chave repetida"),
         "Já existe um registro com a mesma chave no banco de dados. [chave repetida]"},
        {"statement refused", DescreverErroBanco(TipoFalhaBanco::InstrucaoRecusada, "sem tabela X"),
         "O banco de dados recusou a instrução SQL. [sem tabela X]"},
        {"other failure", DescreverErroBanco(TipoFalhaBanco::Outra, "registro protegido"), "registro protegido"},
    };
    for (const Caso& caso : casos) {
        // All cases share this one assertion, so the label is streamed to show which case failed.
        EXPECT_EQ(caso.texto, caso.esperado) << caso.falha;
    }
}

TEST(Falhas, FalhaArquivoNomeiaAAcaoOArquivoEACausa) {
    // ThrowsMessage checks both the exception type and the whole message, including the colon
    // before the description and the final period.
    EXPECT_THAT(
        [] { FalhaArquivo("gravar", "/saida/LE1.TXT", ENOSPC); },
        ::testing::ThrowsMessage<ErroEntradaSaida>(::testing::StrEq(
            "Não foi possível gravar o arquivo /saida/LE1.TXT: o disco está cheio [No space left on device].")));
}

} // namespace
