#include "planilhas/GravadorXLSX.h"

#include "comum/Erros.h"
#include "comum/Falhas.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <utility>
#include <vector>

TGravadorXLSX::TGravadorXLSX(std::string destino) : destino_(std::move(destino)) {
    std::string modelo = destino_ + ".parcial-XXXXXX";
    std::vector<char> nome(modelo.begin(), modelo.end());
    nome.push_back('\0');
    const int descritor = mkstemp(nome.data());
    if (descritor < 0) {
        FalhaArquivo("gravar", destino_, errno);
    }
    close(descritor);
    temporario_ = nome.data();
    livro_ = workbook_new(temporario_.c_str());
    if (!livro_) {
        const int erro = errno;
        std::remove(temporario_.c_str());
        FalhaArquivo("gravar", destino_, erro ? erro : ENOMEM);
    }
}

TGravadorXLSX::~TGravadorXLSX() {
    if (livro_) {
        // Frees the workbook; what it writes goes to the temporary file, removed below.
        workbook_close(livro_);
    }
    if (!temporario_.empty()) {
        std::remove(temporario_.c_str());
    }
}

void TGravadorXLSX::Concluir() {
    errno = 0;
    const lxw_error resultado = workbook_close(std::exchange(livro_, nullptr));
    if (resultado != LXW_NO_ERROR) {
        const int erro = errno;
        throw ErroEntradaSaida("Não foi possível gravar o arquivo " + destino_ + ": " +
                               (erro ? DescreverErroSistema(erro) : std::string("a planilha não foi concluída")) +
                               " [" + lxw_strerror(resultado) + "].");
    }
    std::error_code falha;
    std::filesystem::rename(temporario_, destino_, falha);
    if (falha) {
        FalhaArquivo("gravar", destino_, falha.value());
    }
    temporario_.clear();
}
