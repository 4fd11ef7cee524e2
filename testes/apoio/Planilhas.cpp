/*
 * Builds test files by generating Python programs and running them. LiteralPython spells every
 * byte as a \x escape, so paths and contents never break the program's quoting. ExecutarPython
 * writes the program to a temporary .py file, runs it and records any failure in the running test.
 * The openpyxl and zip writers build on both, and PartesPlanilha supplies the XML parts that
 * GravarZip packs into a workbook.
 */
#include "apoio/Planilhas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Example: "ab" becomes b'\x61\x62'.decode(); Python's decode reads the bytes as UTF-8.
std::string LiteralPython(const std::string& texto) {
    std::string saida = "b'";
    for (unsigned char c : texto) {
        // Four characters, "\x" plus two hex digits, and the terminator.
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        saida += hex;
    }
    return saida + "'.decode()";
}

bool ExecutarPython(const std::string& programa) {
    char nome[] = "/tmp/korvex-planilha-XXXXXX.py";
    // The suffix length 3 keeps ".py" at the end while XXXXXX is replaced.
    const int descritor = mkstemps(nome, 3);
    if (descritor < 0) {
        ADD_FAILURE() << "não foi possível criar o programa Python";
        return false;
    }
    const ssize_t gravados = write(descritor, programa.data(), programa.size());
    close(descritor);
    const std::string comando = "/usr/bin/python3 " + std::string(nome) + " 2>&1";
    std::string saida;
    FILE* p = popen(comando.c_str(), "r");
    char buf[4096];
    // With 2>&1, Python's error output lands in saida and shows in the failure message.
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) {
        saida.append(buf, n);
    }
    const int status = p ? pclose(p) : -1;
    // The program file is removed whether or not the run succeeded; a short write also counts as a
    // failure.
    std::remove(nome);
    if (gravados != static_cast<ssize_t>(programa.size()) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "o programa Python falhou:\n" << saida << "\n" << programa;
        return false;
    }
    return true;
}

fs::path GravarPlanilhaOpenpyxl(const fs::path& destino, const std::string& corpo) {
    // The program imports, creates wb and ws, runs corpo, then saves. The path is returned even
    // when Python fails, since that failure is already recorded in the test.
    ExecutarPython("import openpyxl, datetime\nwb = openpyxl.Workbook()\nws = wb.active\n" + corpo + "\nwb.save(" +
                   LiteralPython(destino.string()) + ")\n");
    return destino;
}

fs::path GravarZip(const fs::path& destino, const std::map<std::string, std::string>& partes) {
    std::string programa =
        "import zipfile\nz = zipfile.ZipFile(" + LiteralPython(destino.string()) + ", 'w', zipfile.ZIP_DEFLATED)\n";
    for (const auto& [nome, conteudo] : partes) {
        // Each content travels as text and is turned back into UTF-8 bytes by .encode().
        programa += "z.writestr(" + LiteralPython(nome) + ", " + LiteralPython(conteudo) + ".encode())\n";
    }
    ExecutarPython(programa + "z.close()\n");
    return destino;
}

// Sheet n gets relationship rId<n> and part sheet<n>.xml, all holding the same folha. Shared
// strings and styles are added only when given, under rIdT and rIdE, which never clash with the
// numbered ids. Example: abas {"A", "B"} gives sheet1.xml and sheet2.xml.
std::map<std::string, std::string> PartesPlanilha(const std::string& folha, const std::string& textos,
                                                  const std::string& estilos, const std::vector<std::string>& abas) {
    const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::string folhas, relacoes, tipos;
    std::map<std::string, std::string> partes;
    for (size_t i = 0; i < abas.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        folhas += "<sheet name=\"" + abas[i] + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relacoes += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet" + n +
                    ".xml\"/>";
        tipos += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        partes["xl/worksheets/sheet" + n + ".xml"] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet " + ns + ">" + folha +
            "</worksheet>";
    }
    if (!textos.empty()) {
        relacoes += "<Relationship Id=\"rIdT\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
        partes["xl/sharedStrings.xml"] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sst " + ns + ">" + textos + "</sst>";
    }
    if (!estilos.empty()) {
        relacoes += "<Relationship Id=\"rIdE\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/>";
        partes["xl/styles.xml"] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<styleSheet " + ns + ">" + estilos + "</styleSheet>";
    }
    // Only the workbook and the sheets get Override entries; sharedStrings.xml and styles.xml fall
    // under the Default for the xml extension.
    partes["[Content_Types].xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
        "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>" +
        tipos + "</Types>";
    partes["_rels/.rels"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships "
                            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
                            "Id=\"rId1\" Type=\"" +
                            rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    partes["xl/workbook.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workbook " + ns + "><sheets>" + folhas + "</sheets></workbook>";
    partes["xl/_rels/workbook.xml.rels"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships "
                                           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                                           relacoes + "</Relationships>";
    return partes;
}

fs::path GravarBytes(const fs::path& destino, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(destino, std::ios::binary) << bytes;
    return destino;
}
