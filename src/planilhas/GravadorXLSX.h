#pragma once
// A workbook written with libxlsxwriter as every file of the program is written: under a
// temporary name of its own in the destination's folder, taking the final name only when it is
// complete, so that a failed write leaves no half file and a file of that name stays as it was.
// The numbers of the file are written with a decimal point whatever the user's locale.

#include "comum/Plataforma.h"

#include <string>

struct lxw_workbook;
struct lxw_format;

// The cells' formats of a workbook with input columns: the header row (bold, on a light fill),
// codes and texts (kFormatoTexto), the coefficient (kFormatoCoeficiente), and texts of several
// lines (kFormatoTexto, wrapped, so that the lines show).
struct TFormatosPlanilha {
    lxw_format* cabecalho;
    lxw_format* texto;
    lxw_format* coeficiente;
    lxw_format* quebra;
};

class TGravadorXLSX {
public:
    // Creates the temporary file (exclusively, readable by its owner only) and the workbook on
    // it. Throws ErroEntradaSaida naming the destination when the folder cannot take it.
    // With `memoriaConstante`, each sheet's rows go to a temporary file as they are written
    // (libxlsxwriter's constant-memory mode): rows must then be written in order, sheet by sheet,
    // and texts are kept in their cells instead of the workbook's table of shared texts.
    explicit TGravadorXLSX(std::string destino, bool memoriaConstante = false);
    // Removes the temporary file unless Concluir has given it the final name.
    ~TGravadorXLSX();
    TGravadorXLSX(const TGravadorXLSX&) = delete;
    TGravadorXLSX& operator=(const TGravadorXLSX&) = delete;

    lxw_workbook* Livro() const { return livro_; }
    // Adds the formats to the workbook.
    TFormatosPlanilha CriarFormatos() const;

    // Writes the workbook out, reads each of its parts back (libxlsxwriter does not see when its
    // temporary files could not be written), and gives it the destination's name; like every
    // file of the company's data, only its owner reads it. Throws ErroEntradaSaida
    // naming the destination (with libxlsxwriter's or the system's reason); nothing is left then.
    void Concluir();

private:
    TNumerosComPonto numeros_; // first in, last out: around every call of libxlsxwriter
    std::string destino_;
    std::string temporario_;
    int descritor_ = -1;          // of temporario_, kept open while the workbook is written
    std::string pastaTemporaria_; // where libxlsxwriter keeps its own temporary files
    lxw_workbook* livro_ = nullptr;
};
