#pragma once
// Spreadsheets for the tests, made by writers independent of the program: python3-openpyxl
// (under Debian's own interpreter) for workbooks as a library writes them, Python's zipfile
// for workbooks whose XML the test spells out as a spreadsheet program writes it (shared texts,
// cached results of formulas, number formats, merged cells), and the bytes of CSV files.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A Python text literal of the UTF-8 text, whatever bytes it holds.
std::string LiteralPython(const std::string& texto);

// Runs a Python program (Debian's /usr/bin/python3); fails the test (ADD_FAILURE) and gives
// false when it does not end well.
bool ExecutarPython(const std::string& programa);

// Writes a workbook with openpyxl: `corpo` is Python that fills the workbook `wb` (its first
// sheet is `ws`); the modules openpyxl and datetime are imported. Gives the file's path.
std::filesystem::path GravarPlanilhaOpenpyxl(const std::filesystem::path& destino, const std::string& corpo);

// Writes a zip whose entries are the given texts (name -> content), deflated.
std::filesystem::path GravarZip(const std::filesystem::path& destino, const std::map<std::string, std::string>& partes);

// The parts of a minimal workbook as a spreadsheet program writes them, with the sheet's XML
// (the content of <worksheet>, `sheetData` included) and the shared texts given; `abas` names
// the sheets, each taking the same sheet XML (sheet1.xml, sheet2.xml, ...).
std::map<std::string, std::string> PartesPlanilha(const std::string& folha, const std::string& textos = "",
                                                  const std::string& estilos = "",
                                                  const std::vector<std::string>& abas = {"Plan1"});

// Writes the bytes as they are.
std::filesystem::path GravarBytes(const std::filesystem::path& destino, const std::string& bytes);
