#pragma once
// The print preview of a company's printed listing (RelatorioListagemQt.h): Qt's preview, whose
// print button opens the printer dialog, and "Salvar PDF", which writes the same report into a
// PDF file that the user chooses.

#include <string>

class QWidget;

// Shows the preview of the whole listing of the company, modally, over `pai`. Failures are shown
// in an error box "Erro"; nothing is left half written.
void VisualizarRelatorio(const std::string& inscricao, QWidget* pai);
