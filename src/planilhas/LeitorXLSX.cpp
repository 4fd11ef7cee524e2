/*
 * Reads the rows of one sheet of an .xlsx workbook, opening the file as a zip with libzip and
 * parsing each XML part with expat, a block at a time. The constructor turns away files of the
 * compound format (password-protected or old .xls) and OpenDocument files, finds the workbook part
 * through the package relationships, lists the sheets, and picks one, first by its normalized name
 * and otherwise the first visible sheet. It then loads the shared texts and the date flags of the
 * styles. ContarLinhas runs a counting Leitura that reads the whole sheet part, merged cells
 * included. ProximaLinha then reads rows lazily with a Leitura that stops at the end of sheetData
 * and copies vertically merged values down. The merges it uses are the ones the last count
 * collected. Every parse error reaches the caller wrapped in Danificada's message.
 */
#include "planilhas/LeitorXLSX.h"

#include "comum/Erros.h"

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>

namespace {

// Bytes read from the zip entry per Passo, into a buffer on the stack.
constexpr size_t kTamanhoBloco = 16 * 1024;
// The sheet's row and column limits; LerReferencia stops adding digits once past them, so its ints
// cannot overflow.
constexpr int kMaxLinhas = 1048576;
constexpr int kMaxColunas = 16384;

// The local part of an expat name "namespace|local".
const char* Local(const char* nome) {
    // The parser is created with '|' as namespace separator, so a namespaced name comes as
    // "uri|local"; a name with no namespace has no bar and is returned whole.
    const char* barra = std::strrchr(nome, '|');
    return barra ? barra + 1 : nome;
}

// Expat gives attributes as alternating name and value, ended by a null; matching on the local
// name lets "id" find a prefixed "r:id".
const char* Atributo(const char** atributos, const char* nome) {
    for (size_t i = 0; atributos[i]; i += 2) {
        if (std::strcmp(Local(atributos[i]), nome) == 0) {
            return atributos[i + 1];
        }
    }
    return nullptr;
}

// "AB12" -> column 27, row 12; nothing of what is missing.
void LerReferencia(const char* ref, int& coluna, int& linha) {
    int c = 0;
    const char* p = ref;
    for (; *p >= 'A' && *p <= 'Z'; ++p) {
        c = c * 26 + (*p - 'A' + 1);
        if (c > kMaxColunas) {
            break;
        }
    }
    int l = 0;
    for (const char* q = p; *q >= '0' && *q <= '9'; ++q) {
        l = l * 10 + (*q - '0');
        if (l > kMaxLinhas) {
            break;
        }
    }
    coluna = c > 0 ? c - 1 : -1;
    linha = l > 0 ? l : -1;
}

// A spreadsheet's texts escape the characters XML cannot hold as "_xHHHH_" (a carriage return is
// "_x000D_"); "_x005F_" escapes the underscore itself.
std::string DesfazerEscapes(std::string texto) {
    // Fast path: text with no "_x" cannot hold an escape.
    if (texto.find("_x") == std::string::npos) {
        return texto;
    }
    std::string saida;
    for (size_t i = 0; i < texto.size(); ++i) {
        // An escape needs four hex digits and the closing underscore at i+6. For example,
        // "_x000D_" gives byte 13, "_x005F_" gives '_', and "_x00E9_" (0xE9, below 0x800) gives
        // the two bytes 0xC3 0xA9. Anything else is copied byte by byte.
        if (texto.compare(i, 2, "_x") == 0 && i + 6 < texto.size() && texto[i + 6] == '_' &&
            std::all_of(texto.begin() + static_cast<long>(i) + 2, texto.begin() + static_cast<long>(i) + 6,
                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            const unsigned long codigo = std::stoul(texto.substr(i + 2, 4), nullptr, 16);
            if (codigo < 0x80) {
                saida += static_cast<char>(codigo);
            } else if (codigo < 0x800) {
                saida += static_cast<char>(0xC0 | (codigo >> 6));
                saida += static_cast<char>(0x80 | (codigo & 0x3F));
            } else {
                saida += static_cast<char>(0xE0 | (codigo >> 12));
                saida += static_cast<char>(0x80 | ((codigo >> 6) & 0x3F));
                saida += static_cast<char>(0x80 | (codigo & 0x3F));
            }
            // Together with the loop's ++i, this skips past the closing underscore.
            i += 6;
        } else {
            saida += texto[i];
        }
    }
    return saida;
}

// The number formats that show a date or a time: the built-in ones, and a format of the
// workbook's own whose code has a date or time letter outside quotes, brackets and escapes.
bool FormatoEhData(int id, const std::map<int, std::string>& proprios) {
    // A format the workbook defines itself takes precedence over a built-in one with the same id;
    // an id it does not define falls back to the built-in date and time ranges.
    const auto achado = proprios.find(id);
    if (achado == proprios.end()) {
        return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58) ||
               (id >= 71 && id <= 81);
    }
    const std::string& codigo = achado->second;
    bool aspas = false;
    int colchetes = 0;
    // "dd/mm/yyyy" returns true at its first 'd'. "[Red]0.00" returns false, because the letters
    // inside brackets are skipped. "0.00" has no date letter at all.
    for (size_t i = 0; i < codigo.size(); ++i) {
        const char c = codigo[i];
        if (aspas) {
            aspas = c != '"';
        } else if (c == '"') {
            aspas = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            // After a backslash the next character is a literal; after '_' or '*' it is a padding
            // or fill character. Either way it is never a date letter.
            ++i; // the next character is shown as it is
        } else if (c == '[') {
            ++colchetes;
        } else if (c == ']') {
            colchetes = std::max(0, colchetes - 1);
        } else if (colchetes == 0 && std::strchr("dDmMyYhHsS", c)) {
            return true;
        }
    }
    return false;
}

// "xl/workbook.xml" + "worksheets/sheet1.xml" -> "xl/worksheets/sheet1.xml"; a target from the
// root starts with "/".
std::string ResolverAlvo(const std::string& pastaBase, const std::string& alvo) {
    // A target starting with '/' is taken from the package root and the base folder is ignored.
    if (!alvo.empty() && alvo[0] == '/') {
        return alvo.substr(1);
    }
    std::string caminho = pastaBase + alvo;
    // Each "/../" is removed along with the segment before it. For example,
    // "xl/worksheets/../styles.xml" has p=13 and antes=2, so 14 characters are erased from index
    // 3, leaving "xl/styles.xml".
    for (size_t p; (p = caminho.find("/../")) != std::string::npos;) {
        const size_t antes = caminho.rfind('/', p - 1);
        caminho.erase(antes == std::string::npos ? 0 : antes + 1, p + 4 - (antes == std::string::npos ? 0 : antes + 1));
    }
    return caminho;
}

// Gives the folder with its trailing slash, or an empty string for a part at the root.
std::string PastaDe(const std::string& parte) {
    const size_t barra = parte.rfind('/');
    return barra == std::string::npos ? std::string() : parte.substr(0, barra + 1);
}

// An expat parser over one entry of the zip, fed a block at a time.
class ParserParte {
public:
    using Inicio = std::function<void(const char*, const char**)>;
    using Fim = std::function<void(const char*)>;
    using Texto = std::function<void(const char*, int)>;

    // Opens the entry ignoring case and throws ErroGeral naming the part when it is absent. The
    // handlers reach this object through expat's user data, which is why copying is deleted.
    ParserParte(zip* arquivoZip, const std::string& parte, Inicio inicio, Fim fim, Texto texto)
        : inicio_(std::move(inicio)), fim_(std::move(fim)), texto_(std::move(texto)) {
        entrada_ = zip_fopen(arquivoZip, parte.c_str(), ZIP_FL_NOCASE);
        if (!entrada_) {
            throw ErroGeral("falta a parte " + parte + " [" + zip_strerror(arquivoZip) + "]");
        }
        // Only element names go through Local; attributes reach the handlers in their "uri|local"
        // form, which is why Atributo compares local names.
        parser_ = XML_ParserCreateNS(nullptr, '|');
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(
            parser_,
            [](void* p, const XML_Char* nome, const XML_Char** atributos) {
                static_cast<ParserParte*>(p)->inicio_(Local(nome), atributos);
            },
            [](void* p, const XML_Char* nome) { static_cast<ParserParte*>(p)->fim_(Local(nome)); });
        XML_SetCharacterDataHandler(
            parser_, [](void* p, const XML_Char* s, int n) { static_cast<ParserParte*>(p)->texto_(s, n); });
        nomeParte_ = parte;
    }
    ~ParserParte() {
        XML_ParserFree(parser_);
        zip_fclose(entrada_);
    }
    ParserParte(const ParserParte&) = delete;
    ParserParte& operator=(const ParserParte&) = delete;

    // Feeds the next block; false once the whole entry has been parsed. The handlers may ask
    // to stop early with Parar().
    bool Passo() {
        // Once the entry has ended or was stopped, nothing more is read.
        if (terminou_) {
            return false;
        }
        char bloco[kTamanhoBloco];
        const zip_int64_t lidos = zip_fread(entrada_, bloco, sizeof bloco);
        if (lidos < 0) {
            throw ErroGeral(nomeParte_ + " [" + zip_file_strerror(entrada_) + "]");
        }
        // A read of zero bytes marks the end. It is passed to expat as the final call, so an
        // unclosed document is reported as an error.
        const bool ultimo = lidos == 0;
        // After Parar, expat's XML_Parse returns an error for the aborted parse; parar_ keeps that
        // from being reported as damage.
        if (XML_Parse(parser_, bloco, static_cast<int>(lidos), ultimo) == XML_STATUS_ERROR && !parar_) {
            throw ErroGeral(nomeParte_ + ", linha " + std::to_string(XML_GetCurrentLineNumber(parser_)) + " [" +
                            XML_ErrorString(XML_GetErrorCode(parser_)) + "]");
        }
        // Stopping counts as finished, so the rest of the entry is never read.
        terminou_ = ultimo || parar_;
        return !terminou_;
    }

    // Called from within a handler; the current XML_Parse call then returns and Passo ends the
    // parse.
    void Parar() {
        parar_ = true;
        XML_StopParser(parser_, XML_FALSE);
    }

private:
    zip_file_t* entrada_ = nullptr;
    XML_Parser parser_ = nullptr;
    Inicio inicio_;
    Fim fim_;
    Texto texto_;
    std::string nomeParte_;
    bool terminou_ = false;
    bool parar_ = false;
};

// The file begins with these bytes.
bool ComecaCom(const std::string& arquivo, const void* bytes, size_t n) {
    // A missing file or one shorter than n bytes gives false; zip_open then reports the file.
    std::FILE* f = std::fopen(arquivo.c_str(), "rb");
    if (!f) {
        return false;
    }
    std::vector<char> inicio(n);
    const bool sim = std::fread(inicio.data(), 1, n, f) == n && std::memcmp(inicio.data(), bytes, n) == 0;
    std::fclose(f);
    return sim;
}

// An Office document in the old compound format: an encrypted workbook keeps its package in
// a stream named "EncryptedPackage" (in UTF-16), an old workbook has none.
bool TemPacoteCifrado(const std::string& arquivo) {
    // Builds the name in UTF-16LE: each ASCII character followed by a zero byte.
    static const char nome[] = "EncryptedPackage";
    std::string padrao;
    for (const char* c = nome; *c; ++c) {
        padrao += *c;
        padrao += '\0';
    }
    std::FILE* f = std::fopen(arquivo.c_str(), "rb");
    if (!f) {
        return false;
    }
    std::string janela;
    std::vector<char> bloco(64 * 1024);
    bool achou = false;
    // Between blocks the window keeps only the last padrao.size() bytes, so a name split across
    // two blocks is still found.
    for (size_t n; !achou && (n = std::fread(bloco.data(), 1, bloco.size(), f)) > 0;) {
        janela.append(bloco.data(), n);
        achou = janela.find(padrao) != std::string::npos;
        janela.erase(0, janela.size() > padrao.size() ? janela.size() - padrao.size() : 0);
    }
    std::fclose(f);
    return achou;
}

// Compared with the file's first bytes to recognize the compound format.
const unsigned char kAssinaturaComposto[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

} // namespace

// The rows of the sheet being read: the parser and the rows it has completed.
class TLeitorXLSX::Leitura {
public:
    // The handlers capture this, so a Leitura must stay where it was built; it lives behind
    // leitura_ or on the stack. verticais_ keeps only merges that span more than one row. It is
    // taken from mesclagens_, which the constructor of a counting Leitura sees just after
    // ContarLinhas cleared it.
    Leitura(TLeitorXLSX& dono, bool contar)
        : dono_(dono), contar_(contar),
          parser_(
              dono.zip_, dono.abas_[dono.aba_].parte,
              [this](const char* nome, const char** atributos) { Inicio(nome, atributos); },
              [this](const char* nome) { Fim(nome); }, [this](const char* s, int n) { Texto(s, n); }) {
        for (const Intervalo& m : dono_.mesclagens_) {
            if (m.linha2 > m.linha1) {
                verticais_.push_back(m);
            }
        }
    }

    // Feeds blocks until at least one row is complete. A single block may complete many rows,
    // which wait in prontas_. It returns false only when the parse has ended and the queue is
    // empty.
    bool Proxima(TLinhaPlanilha& linha) {
        while (prontas_.empty()) {
            if (!parser_.Passo()) {
                if (prontas_.empty()) {
                    return false;
                }
            }
        }
        linha = std::move(prontas_.front());
        prontas_.pop_front();
        return true;
    }

private:
    void Inicio(const char* nome, const char** atributos) {
        if (std::strcmp(nome, "row") == 0) {
            const char* r = Atributo(atributos, "r");
            // A row with no "r" takes the previous row's number plus one.
            linha_.numero = r ? std::atoi(r) : linha_.numero + 1;
            linha_.celulas.clear();
            // Resetting the column makes a first cell with no reference land in column 0.
            coluna_ = -1;
        } else if (std::strcmp(nome, "c") == 0) {
            int coluna = -1;
            int numero = -1;
            if (const char* r = Atributo(atributos, "r")) {
                LerReferencia(r, coluna, numero);
            }
            // A cell with no usable reference goes in the column after the previous cell.
            coluna_ = coluna >= 0 ? coluna : coluna_ + 1;
            const char* t = Atributo(atributos, "t");
            // A cell with no "t" is a number.
            tipo_ = t ? t : "n";
            const char* s = Atributo(atributos, "s");
            // The style index into cellXfs, later looked up in estiloData_.
            estilo_ = s ? std::atoi(s) : 0;
            valor_.clear();
            formula_ = false;
        } else if (std::strcmp(nome, "v") == 0 || (std::strcmp(nome, "t") == 0 && !fonetico_)) {
            capturando_ = true;
        } else if (std::strcmp(nome, "f") == 0) {
            formula_ = true;
        } else if (std::strcmp(nome, "rPh") == 0) {
            fonetico_ = true;
        } else if (std::strcmp(nome, "mergeCell") == 0 && contar_) {
            const char* ref = Atributo(atributos, "ref");
            const char* doisPontos = ref ? std::strchr(ref, ':') : nullptr;
            if (doisPontos) {
                Intervalo m{};
                LerReferencia(ref, m.coluna1, m.linha1);
                LerReferencia(doisPontos + 1, m.coluna2, m.linha2);
                if (m.coluna1 >= 0 && m.linha1 > 0 && m.coluna2 >= m.coluna1 && m.linha2 >= m.linha1) {
                    dono_.mesclagens_.push_back(m);
                }
            }
        }
    }

    void Fim(const char* nome) {
        if (std::strcmp(nome, "v") == 0 || std::strcmp(nome, "t") == 0) {
            capturando_ = false;
        } else if (std::strcmp(nome, "rPh") == 0) {
            fonetico_ = false;
        } else if (std::strcmp(nome, "c") == 0) {
            FecharCelula();
        } else if (std::strcmp(nome, "row") == 0) {
            FecharLinha();
        } else if (std::strcmp(nome, "sheetData") == 0 && !contar_) {
            // What follows the rows (merged cells, layout) was read when the rows were counted.
            parser_.Parar();
        }
    }

    // Expat may deliver one value in several pieces; they are appended.
    void Texto(const char* s, int n) {
        if (capturando_) {
            valor_.append(s, static_cast<size_t>(n));
        }
    }

    void FecharCelula() {
        // Cells at or beyond the reader's column limit are dropped.
        if (coluna_ < 0 || static_cast<size_t>(coluna_) >= dono_.limiteColunas_) {
            return;
        }
        TCelula celula;
        if (tipo_ == "s") {
            // Shared text i spans textos_ from inicioTexto_[i] to inicioTexto_[i+1]. With texts
            // "ab" and "c", textos_ is "abc" and the offsets are {0,2,3}, so index 1 gives "c". An
            // empty value becomes SIZE_MAX, and since indice+1 then wraps to 0 the cell's text
            // stays empty.
            const size_t indice = valor_.empty() ? SIZE_MAX : std::strtoull(valor_.c_str(), nullptr, 10);
            if (indice + 1 < dono_.inicioTexto_.size()) {
                const uint64_t a = dono_.inicioTexto_[indice];
                celula.valor = dono_.textos_.substr(a, dono_.inicioTexto_[indice + 1] - a);
            }
            celula.tipo = TCelula::Tipo::Texto;
        } else if (tipo_ == "inlineStr" || tipo_ == "str") {
            celula.tipo = TCelula::Tipo::Texto;
            // Inline and formula texts are unescaped here; shared texts were unescaped when they
            // were loaded.
            celula.valor = DesfazerEscapes(valor_);
        } else if (tipo_ == "b") {
            celula.tipo = TCelula::Tipo::Logico;
            celula.valor = valor_;
        } else if (tipo_ == "e") {
            celula.tipo = TCelula::Tipo::Erro;
            celula.valor = valor_;
        } else if (tipo_ == "d") {
            celula.tipo = TCelula::Tipo::Data;
            celula.valor = valor_;
        } else if (!valor_.empty()) {
            celula.tipo = TCelula::Tipo::Numero;
            celula.valor = valor_;
            // A negative or out-of-range style is never a date.
            celula.formatoData =
                estilo_ >= 0 && static_cast<size_t>(estilo_) < dono_.estiloData_.size() && dono_.estiloData_[estilo_];
        }
        if (celula.tipo == TCelula::Tipo::Texto && celula.valor.empty()) {
            celula.tipo = TCelula::Tipo::Vazia;
        }
        // A formula with no cached result is kept and marked, even though it has no value.
        if (celula.tipo == TCelula::Tipo::Vazia && formula_ && valor_.empty()) {
            celula.formulaSemValor = true;
        }
        // Truly empty cells are not stored, so a row's vector ends at its last non-empty cell.
        if (celula.tipo == TCelula::Tipo::Vazia && !celula.formulaSemValor) {
            return;
        }
        // Grows the vector up to this column; the gaps are default cells.
        if (linha_.celulas.size() <= static_cast<size_t>(coluna_)) {
            linha_.celulas.resize(static_cast<size_t>(coluna_) + 1);
        }
        linha_.celulas[static_cast<size_t>(coluna_)] = std::move(celula);
    }

    // A cell merged over several rows shows its value on all of them: each row below the
    // first gets it in the merge's first column.
    void PreencherMesclagens() {
        // The merge's index in verticais_ keys topos_. The first row of a merge records its cell,
        // and each later row inside the merge whose cell there is empty gets a marked copy. This
        // relies on rows arriving in order and on the first row having its own row element; the
        // first row's cell is recorded even when that row is blank.
        for (const Intervalo& m : verticais_) {
            if (linha_.numero == m.linha1) {
                topos_[&m - verticais_.data()] = linha_.Celula(static_cast<size_t>(m.coluna1));
            } else if (linha_.numero > m.linha1 && linha_.numero <= m.linha2 &&
                       static_cast<size_t>(m.coluna1) < dono_.limiteColunas_) {
                const auto topo = topos_.find(&m - verticais_.data());
                if (topo != topos_.end() &&
                    linha_.Celula(static_cast<size_t>(m.coluna1)).tipo == TCelula::Tipo::Vazia) {
                    if (linha_.celulas.size() <= static_cast<size_t>(m.coluna1)) {
                        linha_.celulas.resize(static_cast<size_t>(m.coluna1) + 1);
                    }
                    linha_.celulas[static_cast<size_t>(m.coluna1)] = topo->second;
                    linha_.celulas[static_cast<size_t>(m.coluna1)].daMesclagem = true;
                }
            }
        }
    }

    void FecharLinha() {
        if (!contar_) {
            // Only the reading pass copies merged values down; the counting pass is still
            // collecting the merges.
            PreencherMesclagens();
        }
        // Blank rows are never queued, so the reader skips them in both passes while the row
        // numbers keep the sheet's numbering.
        if (!linha_.EmBranco()) {
            prontas_.push_back(linha_);
        }
        // numero is kept so that a following row with no "r" can count on from it.
        linha_.celulas.clear();
    }

    TLeitorXLSX& dono_;
    bool contar_;
    // Declared after dono_ and contar_, which the lambdas use; handlers only fire during Passo,
    // after construction.
    ParserParte parser_;
    std::deque<TLinhaPlanilha> prontas_;
    TLinhaPlanilha linha_;
    int coluna_ = -1;
    std::string tipo_;
    int estilo_ = 0;
    std::string valor_;
    bool formula_ = false;
    bool capturando_ = false;
    bool fonetico_ = false;
    std::vector<Intervalo> verticais_;
    // The first row's cell of each vertical merge, keyed by the merge's index in verticais_.
    std::map<ptrdiff_t, TCelula> topos_;
};

TLeitorXLSX::TLeitorXLSX(const std::string& arquivo, const std::string& abaPreferida) : arquivo_(arquivo) {
    // Checked before zip_open, which would otherwise reject these files with only a generic
    // message.
    if (ComecaCom(arquivo, kAssinaturaComposto, sizeof kAssinaturaComposto)) {
        if (TemPacoteCifrado(arquivo)) {
            throw ErroGeral("A planilha " + arquivo +
                            " está protegida por senha e não pode ser lida. Abra-a no programa de planilhas, "
                            "retire a senha de abertura e salve-a de novo como .xlsx.");
        }
        throw ErroGeral("O arquivo " + arquivo +
                        " está no formato antigo do Excel (.xls), que o programa não lê. Abra-o no programa de "
                        "planilhas e salve-o como pasta de trabalho do Excel (.xlsx) ou como CSV (.csv).");
    }
    int erro = 0;
    zip_ = zip_open(arquivo.c_str(), ZIP_RDONLY, &erro);
    if (!zip_) {
        zip_error_t z;
        zip_error_init_with_code(&z, erro);
        const std::string texto = zip_error_strerror(&z);
        zip_error_fini(&z);
        // These codes mean the file could not be opened or read; any other code means it is not a
        // valid zip.
        if (erro == ZIP_ER_NOENT || erro == ZIP_ER_OPEN || erro == ZIP_ER_READ) {
            throw ErroGeral("Não foi possível abrir a planilha " + arquivo + " [" + texto + "].");
        }
        throw ErroGeral("O arquivo " + arquivo +
                        " não é uma planilha .xlsx válida: está danificado, incompleto ou em outro formato. "
                        "Abra-o no programa de planilhas e salve-o de novo como .xlsx ou .csv [" +
                        texto + "].");
    }
    // The destructor does not run when the constructor throws, so the zip is closed here before
    // rethrowing.
    try {
        // The workbook part, as the package's relationships name it.
        std::string livro;
        // Reads a .rels part and returns two things: the Id-to-target map of all relationships,
        // and the target of the last relationship whose Type ends with tipo. An empty tipo matches
        // none.
        const auto relacoes = [this](const std::string& parte, const std::string& tipo) {
            std::map<std::string, std::string> alvos; // Id -> target, of the type when given
            std::string achado;
            LerParte(
                parte,
                [&](const char* nome, const char** atributos) {
                    if (std::strcmp(nome, "Relationship") != 0) {
                        return;
                    }
                    const char* id = Atributo(atributos, "Id");
                    const char* t = Atributo(atributos, "Type");
                    const char* alvo = Atributo(atributos, "Target");
                    if (!alvo) {
                        return;
                    }
                    if (id) {
                        alvos[id] = alvo;
                    }
                    if (t && !tipo.empty() && std::string_view(t).ends_with(tipo)) {
                        achado = alvo;
                    }
                },
                [](const char*) {}, [](const char*, int) {});
            return std::make_pair(alvos, achado);
        };
        if (ExisteParte("_rels/.rels")) {
            livro = ResolverAlvo("", relacoes("_rels/.rels", "/officeDocument").second);
        }
        // Falls back to the usual path when the relationships name no workbook, or name one that
        // is absent.
        if (livro.empty() || !ExisteParte(livro)) {
            livro = "xl/workbook.xml";
        }
        if (!ExisteParte(livro)) {
            if (ExisteParte("mimetype") || ExisteParte("content.xml")) {
                throw ErroGeral("O arquivo " + arquivo +
                                " está no formato OpenDocument (.ods), que o programa não lê. Abra-o no programa "
                                "de planilhas e salve-o como pasta de trabalho do Excel (.xlsx) ou como CSV (.csv).");
            }
            throw ErroGeral(Danificada("falta a parte xl/workbook.xml"));
        }
        const std::string pasta = PastaDe(livro);
        // For example, "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
        const std::string relacoesLivro = pasta + "_rels/" + livro.substr(pasta.size()) + ".rels";
        std::map<std::string, std::string> alvos;
        std::string textos, estilos;
        if (ExisteParte(relacoesLivro)) {
            // The same .rels part is parsed three times, once for each result.
            alvos = relacoes(relacoesLivro, "").first;
            textos = ResolverAlvo(pasta, relacoes(relacoesLivro, "/sharedStrings").second);
            estilos = ResolverAlvo(pasta, relacoes(relacoesLivro, "/styles").second);
        }
        LerParte(
            livro,
            [&](const char* nome, const char** atributos) {
                if (std::strcmp(nome, "sheet") != 0) {
                    return;
                }
                const char* nomeAba = Atributo(atributos, "name");
                // Matches the sheet's "r:id" by its local name; "sheetId" is a different local
                // name.
                const char* id = Atributo(atributos, "id");
                const char* estado = Atributo(atributos, "state");
                const auto alvo = id ? alvos.find(id) : alvos.end();
                // Without a matching relationship, the part is guessed from the sheet's position:
                // sheet1.xml, sheet2.xml, and so on.
                const std::string parte = alvo != alvos.end()
                                              ? ResolverAlvo(pasta, alvo->second)
                                              : pasta + "worksheets/sheet" + std::to_string(abas_.size() + 1) + ".xml";
                // A sheet is visible unless its state says otherwise.
                abas_.push_back({nomeAba ? nomeAba : "", parte, !estado || std::strcmp(estado, "visible") == 0});
            },
            [](const char*) {}, [](const char*, int) {});

        // An empty preferred name never matches. A preferred sheet is taken even when it is
        // hidden.
        const std::string preferida = NomeNormalizado(abaPreferida);
        size_t escolhida = abas_.size();
        for (size_t i = 0; i < abas_.size(); ++i) {
            if (!preferida.empty() && NomeNormalizado(abas_[i].nome) == preferida) {
                escolhida = i;
                break;
            }
        }
        // The loop stops once a sheet is chosen, so this finds the first visible sheet.
        for (size_t i = 0; escolhida == abas_.size() && i < abas_.size(); ++i) {
            if (abas_[i].visivel) {
                escolhida = i;
            }
        }
        if (escolhida == abas_.size() || !ExisteParte(abas_[escolhida].parte)) {
            throw ErroGeral(Danificada("a pasta de trabalho não tem nenhuma aba que possa ser lida"));
        }
        aba_ = escolhida;
        // Both parts are optional. Without them, shared-text cells come out empty and no number is
        // flagged as a date.
        if (!textos.empty() && ExisteParte(textos)) {
            LerTextosCompartilhados(textos);
        }
        if (!estilos.empty() && ExisteParte(estilos)) {
            LerEstilos(estilos);
        }
    } catch (...) {
        zip_close(zip_);
        zip_ = nullptr;
        throw;
    }
}

TLeitorXLSX::~TLeitorXLSX() {
    // The Leitura holds an open entry of zip_, so it goes first.
    leitura_.reset();
    if (zip_) {
        zip_discard(zip_);
    }
}

std::string TLeitorXLSX::Danificada(const std::string& detalhe) const {
    return "A planilha " + arquivo_ + " está danificada ou não é uma pasta de trabalho do Excel (" + detalhe +
           "). Abra-a no programa de planilhas e salve-a de novo como .xlsx ou .csv.";
}

bool TLeitorXLSX::ExisteParte(const std::string& parte) const {
    // Ignores case, like the opening in ParserParte.
    return zip_name_locate(zip_, parte.c_str(), ZIP_FL_NOCASE) >= 0;
}

void TLeitorXLSX::LerParte(const std::string& parte, const std::function<void(const char*, const char**)>& inicio,
                           const std::function<void(const char*)>& fim,
                           const std::function<void(const char*, int)>& texto) {
    // Parses the whole part. A missing part, a read failure or bad XML comes back as ErroGeral
    // wrapped in Danificada's message.
    try {
        ParserParte parser(zip_, parte, inicio, fim, texto);
        while (parser.Passo()) {
        }
    } catch (const ErroGeral& e) {
        throw ErroGeral(Danificada(e.what()));
    }
}

// All texts are joined into textos_, with one start offset per si element, empty ones included, so
// the indices match the cells' "s" values. The runs of a rich text are joined together. The final
// offset closes the last text.
void TLeitorXLSX::LerTextosCompartilhados(const std::string& parte) {
    bool capturando = false;
    bool fonetico = false;
    std::string atual;
    LerParte(
        parte,
        [&](const char* nome, const char**) {
            if (std::strcmp(nome, "si") == 0) {
                atual.clear();
            } else if (std::strcmp(nome, "rPh") == 0) {
                fonetico = true;
            } else if (std::strcmp(nome, "t") == 0 && !fonetico) {
                capturando = true;
            }
        },
        [&](const char* nome) {
            if (std::strcmp(nome, "t") == 0) {
                capturando = false;
            } else if (std::strcmp(nome, "rPh") == 0) {
                fonetico = false;
            } else if (std::strcmp(nome, "si") == 0) {
                inicioTexto_.push_back(textos_.size());
                textos_ += DesfazerEscapes(atual);
            }
        },
        [&](const char* s, int n) {
            if (capturando) {
                atual.append(s, static_cast<size_t>(n));
            }
        });
    inicioTexto_.push_back(textos_.size());
}

// Maps each style index (its position among cellXfs' xf elements) to its numFmtId. Elements
// outside cellXfs, such as cellStyleXfs, are not counted. estiloData_[i] then tells whether style
// i shows a date.
void TLeitorXLSX::LerEstilos(const std::string& parte) {
    std::map<int, std::string> formatos;
    std::vector<int> formatoDoEstilo;
    bool emCellXfs = false;
    LerParte(
        parte,
        [&](const char* nome, const char** atributos) {
            if (std::strcmp(nome, "numFmt") == 0) {
                const char* id = Atributo(atributos, "numFmtId");
                const char* codigo = Atributo(atributos, "formatCode");
                if (id && codigo) {
                    formatos[std::atoi(id)] = codigo;
                }
            } else if (std::strcmp(nome, "cellXfs") == 0) {
                emCellXfs = true;
            } else if (std::strcmp(nome, "xf") == 0 && emCellXfs) {
                const char* id = Atributo(atributos, "numFmtId");
                formatoDoEstilo.push_back(id ? std::atoi(id) : 0);
            }
        },
        [&](const char* nome) {
            if (std::strcmp(nome, "cellXfs") == 0) {
                emCellXfs = false;
            }
        },
        [](const char*, int) {});
    for (int id : formatoDoEstilo) {
        estiloData_.push_back(FormatoEhData(id, formatos));
    }
}

// The names in the workbook's order, hidden sheets included.
std::vector<std::string> TLeitorXLSX::Abas() const {
    std::vector<std::string> nomes;
    for (const TAba& aba : abas_) {
        nomes.push_back(aba.nome);
    }
    return nomes;
}

std::string TLeitorXLSX::Descricao() const {
    // Names the sheet chosen in the constructor.
    return "planilha .xlsx, aba \"" + abas_[aba_].nome + "\"";
}

// The counting pass reads the sheet to its end and refills mesclagens_. It then drops any reading
// under way, so ProximaLinha starts over at the first row with the new merges. Because the count
// does not copy merged values down, it counts the non-blank rows without those copies.
int TLeitorXLSX::ContarLinhas() {
    mesclagens_.clear();
    int linhas = 0;
    try {
        Leitura contagem(*this, true);
        for (TLinhaPlanilha linha; contagem.Proxima(linha);) {
            ++linhas;
        }
    } catch (const ErroGeral& e) {
        throw ErroGeral(Danificada(e.what()));
    }
    leitura_.reset();
    return linhas;
}

// The reading pass starts on the first call. It uses the merges found by the last ContarLinhas, or
// none if the rows were never counted.
bool TLeitorXLSX::ProximaLinha(TLinhaPlanilha& linha) {
    try {
        if (!leitura_) {
            leitura_ = std::make_unique<Leitura>(*this, false);
        }
        return leitura_->Proxima(linha);
    } catch (const ErroGeral& e) {
        throw ErroGeral(Danificada(e.what()));
    }
}
