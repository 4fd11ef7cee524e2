#pragma once
// A workbook written with libxlsxwriter as every file of the program is written: under a
// temporary name of its own in the destination's folder, taking the final name only when it is
// complete, so that a failed write leaves no half file and a file of that name stays as it was.

#include <string>

struct lxw_workbook;

class TGravadorXLSX {
public:
    // Creates the temporary file (exclusively, readable by its owner only) and the workbook on
    // it. Throws ErroEntradaSaida naming the destination when the folder cannot take it.
    explicit TGravadorXLSX(std::string destino);
    // Removes the temporary file unless Concluir has given it the final name.
    ~TGravadorXLSX();
    TGravadorXLSX(const TGravadorXLSX&) = delete;
    TGravadorXLSX& operator=(const TGravadorXLSX&) = delete;

    lxw_workbook* Livro() const { return livro_; }

    // Writes the workbook out and gives it the destination's name. Throws ErroEntradaSaida
    // naming the destination (with libxlsxwriter's or the system's reason); nothing is left then.
    void Concluir();

private:
    std::string destino_;
    std::string temporario_;
    lxw_workbook* livro_ = nullptr;
};
