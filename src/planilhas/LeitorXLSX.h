#pragma once
// The sheets of an .xlsx workbook, read with libzip and expat: the sheet's XML is streamed, a
// row at a time, with the formulas' cached values, the shared texts and the cells' number
// formats (to tell a date from a number).

#include "planilhas/Planilha.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct zip;

class TLeitorXLSX : public TLeitorPlanilha {
public:
    // Opens the workbook and reads its sheet list, shared texts and formats; the sheet read is
    // the one named `abaPreferida` (without regard to case or accents), or else the first
    // visible one. Raises ErroGeral with the user's way out for what is no readable workbook.
    TLeitorXLSX(const std::string& arquivo, const std::string& abaPreferida);
    ~TLeitorXLSX() override;
    TLeitorXLSX(const TLeitorXLSX&) = delete;
    TLeitorXLSX& operator=(const TLeitorXLSX&) = delete;

    // The names of the workbook's sheets, in the workbook's order.
    std::vector<std::string> Abas() const;
    const std::string& AbaLida() const { return abas_[aba_].nome; }

    std::string Descricao() const override;
    bool ProximaLinha(TLinhaPlanilha& linha) override;
    int ContarLinhas() override;
    void LimitarColunas(size_t colunas) override { limiteColunas_ = colunas; }

    struct Intervalo {
        int linha1, coluna1, linha2, coluna2; // rows from 1, columns from 0
    };

private:
    struct TAba {
        std::string nome;
        std::string parte; // the sheet's entry in the zip
        bool visivel;
    };
    class Leitura;

    // Streams one entry of the zip through an expat parser that calls `inicio`, `fim` and
    // `texto` with local names (namespaces dropped). Raises ErroGeral naming the entry when the
    // zip or the XML is damaged.
    void LerParte(const std::string& parte, const std::function<void(const char*, const char**)>& inicio,
                  const std::function<void(const char*)>& fim, const std::function<void(const char*, int)>& texto);
    std::string Danificada(const std::string& detalhe) const;
    bool ExisteParte(const std::string& parte) const;
    void LerTextosCompartilhados(const std::string& parte);
    void LerEstilos(const std::string& parte);

    std::string arquivo_;
    zip* zip_ = nullptr;
    std::vector<TAba> abas_;
    size_t aba_ = 0;
    // The shared texts in one block, each from its offset to the next.
    std::string textos_;
    std::vector<uint64_t> inicioTexto_;
    std::vector<bool> estiloData_; // per cell format: it shows a date or a time
    std::vector<Intervalo> mesclagens_;
    size_t limiteColunas_ = 16384;
    std::unique_ptr<Leitura> leitura_;
    friend class Leitura;
};
