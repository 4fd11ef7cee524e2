#pragma once
// CSV files (RFC 4180): fields separated by a comma (or another separator), optionally in
// double quotes ("" inside them is one quote, and they may span lines), CR LF, LF or CR line
// ends, an optional UTF-8 byte order mark at the start. The agency's reference tables are
// read whole and strictly; the inputs that a company brings from a spreadsheet are read one
// record at a time, as spreadsheet programs read them.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// One record of a CSV file with the line on which it starts.
struct RegistroCSV {
    int linha;
    std::vector<std::string> campos;
    std::vector<bool> entreAspas; // per field: it was written in double quotes
};

// How a CSV file is written.
struct FormatoCSV {
    char separador = ',';
    // As spreadsheet programs read: a quote inside an unquoted field and text right after a
    // closing quote are kept as text, not refused.
    bool tolerante = false;
};

// Reads the records of a CSV text one at a time from a source of bytes, holding only the
// record being read. The bytes are not decoded: the fields are the file's bytes.
class LeitorCSV {
public:
    // `ler` fills at most n bytes into the buffer and gives how many (0 at the end); it may
    // throw. `nome` names the file in the messages.
    LeitorCSV(std::function<size_t(char*, size_t)> ler, std::string nome, FormatoCSV formato = {});

    // The next record, blank lines skipped; false at the end. A quote left open (and, unless
    // tolerant, a quote inside an unquoted field or text right after a closing quote) raises
    // ErroGeral naming the file and the line.
    bool Proximo(RegistroCSV& registro);

private:
    int Olhar(); // the next byte (0-255), or -1 at the end
    void Avancar();

    std::function<size_t(char*, size_t)> ler_;
    std::string nome_;
    FormatoCSV formato_;
    std::vector<char> buffer_;
    size_t posicao_ = 0;
    size_t tamanho_ = 0;
    bool fim_ = false;
    bool inicio_ = true;
    int linha_ = 1;
};

// The records of a whole file's text; blank lines carry none. A quote left open, a
// quote inside an unquoted field or text right after a closing quote raises ErroGeral
// naming the file (`nome`) and the line.
std::vector<RegistroCSV> LerCSV(const std::string& texto, const std::string& nome);
