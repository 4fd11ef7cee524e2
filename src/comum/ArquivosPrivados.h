#pragma once
// What the program writes holds the company's data (its listing, its database): files that only
// their owner reads and writes, folders that only the owner enters, whatever the umask. Its
// temporary files take names that no one can foresee and are created only where nothing stands,
// so that a link planted in a shared folder is never followed; and what a run that was cut short
// left of them is removed by the next run.

#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <system_error>

inline constexpr std::filesystem::perms kPermissoesArquivo =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
inline constexpr std::filesystem::perms kPermissoesPasta = std::filesystem::perms::owner_all;

// Creates a new empty file named `base` followed by six characters of its own, in the folder of
// `base`, for its owner only. Returns its descriptor (closed on exec) and puts its name in `nome`;
// -1 with errno set when it cannot be created. The descriptor holds a lock that tells the cleaning
// of leftovers (RemoverTemporariosAntigos) that the file is in use, until it is closed.
int CriarArquivoExclusivo(const std::string& base, std::string& nome);

// Creates the empty file `caminho` for its owner only when nothing stands at that name (a library
// that then opens it, as the database engine, keeps its mode); true when it made it.
bool CriarArquivoPrivado(const std::string& caminho);

// Creates the folder, and those above it that are missing, each for its owner only; folders that
// exist stay as they are. False, with `erro` set, when one cannot be created.
bool CriarPastas(const std::filesystem::path& pasta, std::error_code& erro);

// CriarPastas, throwing ErroEntradaSaida "Não foi possível criar a pasta <pasta>: <cause>." on failure.
void GarantirPastas(const std::filesystem::path& pasta);

// Where a copy failed: reading the origin or writing the copy (a full disk, a file too large).
struct FalhaCopia {
    int erro = 0; // errno value; 0: copied
    bool naOrigem = false;
};

// Copies the file `origem` into a new file (CriarArquivoExclusivo beside `base`, its name put in
// `nome`), forced onto the disk. Returns the new file's descriptor, still open and locked; on
// failure -1, with `falha` saying where, and the new file removed.
int CopiarArquivoPrivado(const std::filesystem::path& origem, const std::string& base, std::string& nome,
                         FalhaCopia& falha);

// The end of the names of the program's temporary files, "<final name>.parcial-XXXXXX" (also the
// plain ".parcial" of earlier versions), as a regular expression to follow the final name's.
inline constexpr const char* kSufixoTemporario = R"(\.parcial(-[A-Za-z0-9]{6})?)";

// The text as a regular expression that matches it alone.
std::string LiteralRegex(const std::string& texto);

// Removes, in `pasta`, the files whose names match `padrao` as a whole that this user owns, that
// were last changed before `inicio` and that no run has open (the lock of CriarArquivoExclusivo):
// the program's own temporary files that a run stopped halfway left behind. Links and folders
// are never touched; nothing is said when a file cannot be removed.
void RemoverTemporariosAntigos(const std::filesystem::path& pasta, const std::regex& padrao, std::time_t inicio);
