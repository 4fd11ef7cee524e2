#pragma once
// TFSplashImportArquivoLE, the progress window of one import of export files: after the user's
// confirmation it checks and stores the products and inputs of the files, all or none, with a bar
// over the products and a log; then it closes itself. The name of a company that the register
// lacks is asked in a small dialog of its own (dlgRazaoSocial).

#include "migracao/ImportacaoArquivoLE.h"
#include "ui/USplashLE.h"

#include <optional>
#include <string>
#include <vector>

class TFSplashImportArquivoLE : public TFSplashLE {
    Q_OBJECT
public:
    explicit TFSplashImportArquivoLE(std::vector<std::string> arquivos, QWidget* pai = nullptr);

    // What the run found; empty until it ends.
    const TResultadoImportacaoLE& Resultado() const { return resultado_; }

    // Asks the user for the name of the company of that registration; nothing when the user
    // gives up or leaves it blank.
    static std::optional<std::string> PedirRazaoSocial(const std::string& inscricao);

protected:
    void Executar() override;

private:
    std::vector<std::string> arquivos_;
    TResultadoImportacaoLE resultado_;
};
