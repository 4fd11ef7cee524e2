#include "planilhas/GravadorXLSX.h"

#include "comum/ArquivosPrivados.h"
#include "comum/Erros.h"
#include "comum/Falhas.h"
#include "planilhas/ColunasInsumos.h"

#include <expat.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// libxlsxwriter writes each part of the workbook into a temporary file before it goes into the
// zip, and does not see when the disk refuses those writes (a full disk, a file size limit): the
// workbook then comes out cut short with no error. Every XML part is read back, as any reader
// would, before the workbook takes its name. Gives what is wrong, or nothing.
std::string ParteIncompleta(const std::string& arquivo) {
    int erro = 0;
    zip_t* zip = zip_open(arquivo.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
    if (!zip) {
        zip_error_t descricao;
        zip_error_init_with_code(&descricao, erro);
        std::string texto = zip_error_strerror(&descricao);
        zip_error_fini(&descricao);
        return texto;
    }
    std::string falha;
    std::vector<char> bloco(1 << 16);
    const zip_int64_t partes = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < partes && falha.empty(); ++i) {
        const std::string nome = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
        if (!nome.ends_with(".xml") && !nome.ends_with(".rels")) {
            continue;
        }
        zip_file_t* parte = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        XML_Parser xml = XML_ParserCreate(nullptr);
        zip_int64_t lidos = 0;
        bool bem = parte != nullptr;
        while (bem && (lidos = zip_fread(parte, bloco.data(), bloco.size())) > 0) {
            bem = XML_Parse(xml, bloco.data(), static_cast<int>(lidos), XML_FALSE) == XML_STATUS_OK;
        }
        bem = bem && lidos == 0 && XML_Parse(xml, nullptr, 0, XML_TRUE) == XML_STATUS_OK;
        if (!bem) {
            falha = nome + ": " +
                    (!parte      ? zip_strerror(zip)
                     : lidos < 0 ? zip_file_strerror(parte)
                                 : XML_ErrorString(XML_GetErrorCode(xml)));
        }
        XML_ParserFree(xml);
        if (parte) {
            zip_fclose(parte);
        }
    }
    zip_discard(zip);
    return falha;
}

} // namespace

TGravadorXLSX::TGravadorXLSX(std::string destino, bool memoriaConstante) : destino_(std::move(destino)) {
    // Held open until the workbook is done: the lock on it says the file is in use.
    descritor_ = CriarArquivoExclusivo(destino_ + ".parcial-", temporario_);
    if (descritor_ < 0) {
        FalhaArquivo("gravar", destino_, errno);
    }
    // Its own temporary files go beside it, on the disk that has to hold the workbook anyway (the
    // system's temporary folder may be kept in memory).
    pastaTemporaria_ = std::filesystem::path(temporario_).parent_path().string();
    lxw_workbook_options opcoes = {};
    opcoes.constant_memory = memoriaConstante ? LXW_TRUE : LXW_FALSE;
    opcoes.tmpdir = pastaTemporaria_.empty() ? nullptr : pastaTemporaria_.data();
    livro_ = workbook_new_opt(temporario_.c_str(), &opcoes);
    if (!livro_) {
        const int erro = errno;
        std::remove(temporario_.c_str());
        close(descritor_);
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
    close(descritor_);
}

TFormatosPlanilha TGravadorXLSX::CriarFormatos() const {
    TFormatosPlanilha f{workbook_add_format(livro_), workbook_add_format(livro_), workbook_add_format(livro_),
                        workbook_add_format(livro_)};
    format_set_bold(f.cabecalho);
    format_set_bg_color(f.cabecalho, 0xD9E1F2);
    format_set_border(f.cabecalho, LXW_BORDER_THIN);
    format_set_num_format(f.texto, kFormatoTexto);
    format_set_num_format(f.coeficiente, kFormatoCoeficiente);
    format_set_num_format(f.quebra, kFormatoTexto);
    format_set_text_wrap(f.quebra);
    return f;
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
    if (const std::string falha = ParteIncompleta(temporario_); !falha.empty()) {
        throw ErroEntradaSaida("Não foi possível gravar o arquivo " + destino_ +
                               ": a planilha ficou incompleta; o disco pode estar cheio [" + falha + "].");
    }
    // The workbook keeps its owner's permissions only, as every file of the company's data; the
    // name itself is replaced, also when it is a link.
    std::error_code falha;
    std::filesystem::rename(temporario_, destino_, falha);
    if (falha) {
        FalhaArquivo("gravar", destino_, falha.value());
    }
    temporario_.clear();
}
