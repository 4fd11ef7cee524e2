#pragma once
// Where the program's fixed Windows paths live on this machine. The drive C:\ maps
// to $KORVEX_RAIZ when set, else to the user's home folder.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

// The folder that stands for C:\ (no trailing separator).
std::filesystem::path RaizKorvex();

// <raiz>/VELTRAN/KORVEX/TABELA/KORVEX.db, the listing database.
std::filesystem::path CaminhoBancoListagem();

// Where the listing database is: a libpq connection setting ("host=servidor dbname=korvex user=ana",
// "service=korvex") from $KORVEX_BANCO when set, else the first line of the user's settings file
// (ArquivoConfiguracaoBanco) that is neither blank nor a comment ("#"), else the listing file
// (CaminhoBancoListagem).
std::string LocalBancoListagem();

// $XDG_CONFIG_HOME/korvex/banco.conf, by default ~/.config/korvex/banco.conf.
std::filesystem::path ArquivoConfiguracaoBanco();

// <raiz>/VELTRAN/TABELA/DRQ_VELTRAN.MDB, the reference file (only its existence matters).
std::filesystem::path CaminhoArquivoReferencia();

// <raiz>/VELTRAN/KORVEX/TEMP/ with a trailing "/", as the program stores folders.
std::string PastaTemporaria();

// Forces the bytes written to a file (already flushed from its buffer) onto the disk, so that a
// file given its final name after this survives a crash whole. False, with errno set, when the
// disk refuses them.
bool GravarNoDisco(std::FILE* arquivo);

// A write past the file size limit (ulimit -f) would end the process with a signal, no message
// and a file cut short; with the signal ignored the write fails (EFBIG) and the program says so
// in its own words. Called at the start of each program.
void IgnorarSinalTamanhoArquivo();

// While it lives, the C library formats and reads numbers on this thread (printf, strtod) with
// a decimal point, whatever the user's locale says: libraries that write file formats with
// them (libxlsxwriter) would otherwise write "0,5" into a file where only "0.5" is a number.
class TNumerosComPonto {
public:
    TNumerosComPonto();
    ~TNumerosComPonto();
    TNumerosComPonto(const TNumerosComPonto&) = delete;
    TNumerosComPonto& operator=(const TNumerosComPonto&) = delete;

private:
    struct Estado;
    std::unique_ptr<Estado> estado_;
};

// The database password fixed in the program.
inline constexpr const char* kSenhaBanco = "r5k2w8h4d6";
