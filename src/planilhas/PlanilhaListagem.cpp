#include "planilhas/PlanilhaListagem.h"

#include "comum/ArquivoParcial.h"
#include "comum/Erros.h"
#include "comum/Utf8.h"
#include "dados/BancoDados.h"
#include "dados/FonteListagem.h"
#include "planilhas/ColunasInsumos.h"
#include "planilhas/GravadorXLSX.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <utility>

namespace {

// A cell's value: a text, a whole number or the coefficient.
struct Valor {
    enum class Tipo { Texto, Inteiro, Coeficiente };
    Tipo tipo = Tipo::Texto;
    std::string_view texto;
    double numero = 0;
};

// The product columns, in the order of the "Produtos" sheet. Their names differ from every name
// the import knows for an input column (ColunasInsumos.h), so that the import passes over them
// in a CSV file, which holds them beside the input columns.
struct ColunaProduto {
    const char* nome;
    std::string ProdutoListagem::*campo; // none: the listing code, a number
};
const ColunaProduto kColunasProduto[] = {
    {kColunaCodProd, nullptr},
    {kColunaCodProdVlt, &ProdutoListagem::exp_codprodvlt},
    {"Cód. Tipo do Produto", &ProdutoListagem::exp_tipoprodvlt},
    {"NCM do Produto", &ProdutoListagem::exp_ncmprod},
    {"Modelo do Produto", &ProdutoListagem::exp_modprod},
    {"Unidade do Produto", &ProdutoListagem::codunid},
    {"Centro de Custo", &ProdutoListagem::cus_codigo},
    {"Cód. Modelo Empresa", &ProdutoListagem::mod_codemp},
};
constexpr size_t kQuantidadeColunasProduto = std::size(kColunasProduto);
// The workbook's "Insumos" sheet starts with the first two: kColunaCodProd and kColunaCodProdVlt.
constexpr size_t kColunasProdutoNosInsumos = 2;

Valor ValorProduto(const ProdutoListagem& produto, size_t coluna) {
    const ColunaProduto& c = kColunasProduto[coluna];
    if (!c.campo) {
        return {Valor::Tipo::Inteiro, {}, static_cast<double>(produto.exp_codprod)};
    }
    return {Valor::Tipo::Texto, produto.*c.campo};
}

Valor ValorInsumo(const InsumoListagem& insumo, TColunaInsumo coluna) {
    switch (coluna) {
    case TColunaInsumo::Tipo:
        return {Valor::Tipo::Texto, insumo.exp_tipoins};
    case TColunaInsumo::NCM:
        return {Valor::Tipo::Texto, insumo.exp_ncmins};
    case TColunaInsumo::Detalhe:
        return {Valor::Tipo::Texto, insumo.exp_detinsvlt};
    case TColunaInsumo::Descricao:
        return {Valor::Tipo::Texto, insumo.exp_descins};
    case TColunaInsumo::Coeficiente:
        return {Valor::Tipo::Coeficiente, {}, insumo.exp_coeftec};
    case TColunaInsumo::Unidade:
        return {Valor::Tipo::Texto, insumo.codunid};
    case TColunaInsumo::PartNumber:
        return {Valor::Tipo::Texto, insumo.ins_codemp};
    case TColunaInsumo::Especificacao:
        break;
    }
    return {Valor::Tipo::Texto, insumo.exp_espetec};
}

// The number in fixed notation with the point: the shortest digits that give it back, or
// exactly `decimais` decimals.
std::string Fixo(double numero, std::optional<int> decimais = std::nullopt) {
    char texto[1100]; // the longest fixed form of a double (a subnormal) has about 1,080 characters
    const auto fim = decimais ? std::to_chars(texto, std::end(texto), numero, std::chars_format::fixed, *decimais)
                              : std::to_chars(texto, std::end(texto), numero, std::chars_format::fixed);
    return std::string(texto, fim.ptr);
}

// The coefficient as the CSV file writes it: a decimal comma and at least seven decimals, more
// when the number has them ("0,5000000", "123,45678901").
std::string CoeficienteCSV(double coeficiente) {
    std::string texto = Fixo(coeficiente);
    size_t ponto = texto.find('.');
    if (ponto == std::string::npos) {
        ponto = texto.size();
        texto += '.';
    }
    const size_t decimais = texto.size() - ponto - 1;
    if (decimais < 7) {
        texto.append(7 - decimais, '0');
    }
    texto[ponto] = ',';
    return texto;
}

// A text as a spreadsheet's cell holds it, into `saida`: each line break (CR LF, CR or LF) a LF.
// For a workbook (`xml`), a "_xHHHH_" of the text itself keeps its underscore as "_x005F_":
// libxlsxwriter writes the characters XML cannot hold so, and spreadsheet programs read every
// such sequence back as the character it names.
void TextoDaCelula(std::string_view texto, bool xml, std::string& saida) {
    saida.clear();
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '\r') {
            saida += '\n';
            if (i + 1 < texto.size() && texto[i + 1] == '\n') {
                ++i;
            }
        } else if (xml && c == '_' && texto.compare(i + 1, 1, "x") == 0 && i + 6 < texto.size() &&
                   texto[i + 6] == '_' &&
                   std::all_of(texto.begin() + static_cast<long>(i) + 2, texto.begin() + static_cast<long>(i) + 6,
                               [](char d) { return std::isxdigit(static_cast<unsigned char>(d)); })) {
            saida += "_x005F";
            saida += c;
        } else {
            saida += c;
        }
    }
}

// A column as wide as its widest cell, in characters, within these bounds: the header with its
// filter button, and a width that still leaves room for other columns on the screen.
constexpr size_t kFolgaCabecalho = 3;
constexpr size_t kLarguraMaxima = 80;
// A row of several lines of text is as tall as they are (spreadsheet programs do not all work
// that out when they open the file), up to the most a row can be.
constexpr double kAlturaLinhaTexto = 15; // points, a line of the default font
constexpr size_t kMaximoLinhasTexto = 27;

// How the text shows: its longest line, in characters, and its lines once they wrap at the
// widest a column gets.
struct Medidas {
    size_t largura = 0;
    size_t linhas = 0;
};
Medidas MedirTexto(std::string_view texto) {
    Medidas m;
    for (size_t inicio = 0; inicio <= texto.size();) {
        const size_t fim = std::min(texto.find('\n', inicio), texto.size());
        const size_t largura = TamanhoUtf8(texto.substr(inicio, fim - inicio));
        m.largura = std::max(m.largura, largura);
        m.linhas += std::max<size_t>(1, (largura + kLarguraMaxima - 1) / kLarguraMaxima);
        inicio = fim + 1;
    }
    return m;
}

// One sheet of the workbook, written row after row.
class Aba {
public:
    Aba(lxw_workbook* livro, const char* nome) : nome_(nome), folha_(workbook_add_worksheet(livro, nome)) {}

    // The header row, and the format each column has for what the user types into it.
    void Cabecalho(const std::vector<const char*>& nomes, const std::vector<lxw_format*>& formatos,
                   lxw_format* cabecalho) {
        formatos_ = formatos;
        for (size_t k = 0; k < nomes.size(); ++k) {
            larguras_.push_back(TamanhoUtf8(nomes[k]) + kFolgaCabecalho);
            Verificar(worksheet_write_string(folha_, 0, static_cast<lxw_col_t>(k), nomes[k], cabecalho));
        }
    }

    void NovaLinha() {
        if (linha_ + 1 >= LXW_ROW_MAX) {
            throw ErroGeral("A aba \"" + std::string(nome_) +
                            "\" passaria de 1.048.576 linhas, o máximo de uma planilha: grave menos produtos de cada "
                            "vez, ou grave a listagem em um arquivo .csv.");
        }
        ++linha_;
        linhasDaLinha_ = 1;
    }

    void Escrever(size_t coluna, const Valor& valor, const TFormatosPlanilha& formatos) {
        const auto k = static_cast<lxw_col_t>(coluna);
        size_t largura = 0;
        switch (valor.tipo) {
        case Valor::Tipo::Texto:
            if (valor.texto.empty()) {
                return;
            }
            TextoDaCelula(valor.texto, true, texto_);
            if (texto_.find('\n') == std::string::npos) {
                largura = TamanhoUtf8(texto_);
                Verificar(worksheet_write_string(folha_, linha_, k, texto_.c_str(), formatos.texto));
            } else {
                const Medidas medidas = MedirTexto(texto_);
                largura = medidas.largura;
                Verificar(worksheet_write_string(folha_, linha_, k, texto_.c_str(), formatos.quebra));
                if (medidas.linhas > linhasDaLinha_) {
                    linhasDaLinha_ = std::min(medidas.linhas, kMaximoLinhasTexto);
                    Verificar(worksheet_set_row(folha_, linha_, kAlturaLinhaTexto * double(linhasDaLinha_), nullptr));
                }
            }
            break;
        case Valor::Tipo::Inteiro:
            largura = Fixo(valor.numero).size();
            Verificar(worksheet_write_number(folha_, linha_, k, valor.numero, nullptr));
            break;
        case Valor::Tipo::Coeficiente:
            largura = Fixo(valor.numero, 7).size();
            Verificar(worksheet_write_number(folha_, linha_, k, valor.numero, formatos.coeficiente));
            break;
        }
        larguras_[coluna] = std::max(larguras_[coluna], largura + 1);
    }

    // The widths, the frozen header row and its filters, once every row is written.
    void Concluir() {
        for (size_t k = 0; k < larguras_.size(); ++k) {
            const auto c = static_cast<lxw_col_t>(k);
            Verificar(worksheet_set_column(folha_, c, c, static_cast<double>(std::min(larguras_[k], kLarguraMaxima)),
                                           formatos_[k]));
        }
        worksheet_freeze_panes(folha_, 1, 0);
        Verificar(worksheet_autofilter(folha_, 0, 0, linha_, static_cast<lxw_col_t>(larguras_.size() - 1)));
    }

    lxw_worksheet* Folha() const { return folha_; }

private:
    void Verificar(lxw_error erro) const {
        if (erro != LXW_NO_ERROR) {
            throw ErroGeral("Não foi possível gravar a linha " + std::to_string(linha_ + 1) + " da aba \"" + nome_ +
                            "\" da planilha: " + lxw_strerror(erro) + ".");
        }
    }

    const char* nome_;
    lxw_worksheet* folha_;
    lxw_row_t linha_ = 0;      // the row written last; the header is row 0
    size_t linhasDaLinha_ = 1; // how many lines of text that row is tall
    std::vector<size_t> larguras_;
    std::vector<lxw_format*> formatos_;
    std::string texto_; // the cell's text, kept from one cell to the next
};

// What both spreadsheets share: each product comes with its inputs in the order of their codes,
// as the input list shows them (the listing source hands them over in the database's order),
// so that they import back in that order too; and what was written is counted.
class TEscritorPlanilha : public IEscritorListagem {
public:
    void GravarProduto(const ProdutoListagem& produto) final {
        EscreverPendente();
        produto_ = produto;
        pendente_ = true;
    }
    void GravarInsumo(const InsumoListagem& insumo) final { insumos_.push_back(insumo); }
    void Terminar() final {
        EscreverPendente();
        Concluir();
    }

    ResumoPlanilha resumo;

protected:
    virtual void Escrever(const ProdutoListagem& produto, const std::vector<InsumoListagem>& insumos) = 0;
    // The file takes its final form.
    virtual void Concluir() = 0;

private:
    void EscreverPendente() {
        if (!pendente_) {
            return;
        }
        std::stable_sort(insumos_.begin(), insumos_.end(),
                         [](const InsumoListagem& a, const InsumoListagem& b) { return a.exp_codins < b.exp_codins; });
        Escrever(produto_, insumos_);
        ++resumo.produtos;
        resumo.insumos += static_cast<int>(insumos_.size());
        insumos_.clear();
        pendente_ = false;
    }

    ProdutoListagem produto_;
    bool pendente_ = false; // produto_ is still to be written, with insumos_
    std::vector<InsumoListagem> insumos_;
};

class TEscritorXLSX : public TEscritorPlanilha {
public:
    explicit TEscritorXLSX(std::string arquivo) : arquivo_(std::move(arquivo)) {}

    void Iniciar(const CabecalhoListagem&) override {
        gravador_ = std::make_unique<TGravadorXLSX>(arquivo_, true);
        formatos_ = gravador_->CriarFormatos();
        produtos_.emplace(gravador_->Livro(), kAbaProdutos);
        insumos_.emplace(gravador_->Livro(), kAbaInsumos);

        std::vector<const char*> nomes;
        std::vector<lxw_format*> formatos;
        for (const ColunaProduto& c : kColunasProduto) {
            nomes.push_back(c.nome);
            formatos.push_back(c.campo ? formatos_.texto : nullptr);
        }
        produtos_->Cabecalho(nomes, formatos, formatos_.cabecalho);
        nomes.resize(kColunasProdutoNosInsumos);
        formatos.resize(kColunasProdutoNosInsumos);
        for (const TDefinicaoColunaInsumo& c : ColunasInsumos()) {
            nomes.push_back(c.nome);
            formatos.push_back(c.coluna == TColunaInsumo::Coeficiente ? formatos_.coeficiente : formatos_.texto);
        }
        insumos_->Cabecalho(nomes, formatos, formatos_.cabecalho);
    }

    void Descartar() noexcept override {
        produtos_.reset();
        insumos_.reset();
        gravador_.reset();
    }

protected:
    void Escrever(const ProdutoListagem& produto, const std::vector<InsumoListagem>& insumos) override {
        produtos_->NovaLinha();
        for (size_t k = 0; k < kQuantidadeColunasProduto; ++k) {
            produtos_->Escrever(k, ValorProduto(produto, k), formatos_);
        }
        for (const InsumoListagem& insumo : insumos) {
            insumos_->NovaLinha();
            for (size_t k = 0; k < kColunasProdutoNosInsumos; ++k) {
                insumos_->Escrever(k, ValorProduto(produto, k), formatos_);
            }
            for (const TDefinicaoColunaInsumo& c : ColunasInsumos()) {
                insumos_->Escrever(kColunasProdutoNosInsumos + static_cast<size_t>(c.coluna),
                                   ValorInsumo(insumo, c.coluna), formatos_);
            }
        }
    }

    void Concluir() override {
        produtos_->Concluir();
        insumos_->Concluir();
        worksheet_activate(produtos_->Folha());
        gravador_->Concluir();
        Descartar();
    }

private:
    std::string arquivo_;
    std::unique_ptr<TGravadorXLSX> gravador_;
    TFormatosPlanilha formatos_{};
    std::optional<Aba> produtos_;
    std::optional<Aba> insumos_;
};

class TEscritorCSV : public TEscritorPlanilha {
public:
    explicit TEscritorCSV(std::string arquivo) : arquivo_(std::move(arquivo)) {}

    void Iniciar(const CabecalhoListagem&) override {
        saida_.Abrir(arquivo_);
        linha_ = "\xEF\xBB\xBF";
        for (const ColunaProduto& c : kColunasProduto) {
            Campo(Valor{Valor::Tipo::Texto, c.nome});
        }
        for (const TDefinicaoColunaInsumo& c : ColunasInsumos()) {
            Campo(Valor{Valor::Tipo::Texto, c.nome});
        }
        GravarLinha();
    }

    void Descartar() noexcept override { saida_.Descartar(); }

protected:
    void Escrever(const ProdutoListagem& produto, const std::vector<InsumoListagem>& insumos) override {
        for (const InsumoListagem& insumo : insumos) {
            CamposProduto(produto);
            for (const TDefinicaoColunaInsumo& c : ColunasInsumos()) {
                Campo(ValorInsumo(insumo, c.coluna));
            }
            GravarLinha();
        }
        if (insumos.empty()) {
            CamposProduto(produto);
            linha_.append(ColunasInsumos().size(), ';');
            GravarLinha();
        }
    }

    void Concluir() override { saida_.Concluir(); }

private:
    void CamposProduto(const ProdutoListagem& produto) {
        for (size_t k = 0; k < kQuantidadeColunasProduto; ++k) {
            Campo(ValorProduto(produto, k));
        }
    }

    // One field, after a ";" unless it is the row's first.
    void Campo(const Valor& valor) {
        if (!primeiro_) {
            linha_ += ';';
        }
        primeiro_ = false;
        switch (valor.tipo) {
        case Valor::Tipo::Texto:
            TextoDaCelula(valor.texto, false, texto_);
            if (texto_.find_first_of(";\"\n") == std::string::npos) {
                linha_ += texto_;
            } else {
                linha_ += '"';
                for (const char c : texto_) {
                    linha_ += c;
                    if (c == '"') {
                        linha_ += '"';
                    }
                }
                linha_ += '"';
            }
            break;
        case Valor::Tipo::Inteiro:
            linha_ += Fixo(valor.numero);
            break;
        case Valor::Tipo::Coeficiente:
            linha_ += CoeficienteCSV(valor.numero);
            break;
        }
    }

    void GravarLinha() {
        linha_ += "\r\n";
        saida_.Gravar(linha_);
        linha_.clear();
        primeiro_ = true;
    }

    std::string arquivo_;
    TArquivoParcial saida_;
    std::string linha_;    // the row being built
    bool primeiro_ = true; // the next field is the row's first
    std::string texto_;    // a field's text, kept from one field to the next
};

bool TerminaCom(const std::string& nome, std::string_view fim) {
    return nome.size() >= fim.size() &&
           std::equal(fim.begin(), fim.end(), nome.end() - static_cast<long>(fim.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::unique_ptr<TEscritorPlanilha> CriarEscritor(const std::string& arquivo) {
    if (TerminaCom(arquivo, ".xlsx")) {
        return std::make_unique<TEscritorXLSX>(arquivo);
    }
    if (TerminaCom(arquivo, ".csv")) {
        return std::make_unique<TEscritorCSV>(arquivo);
    }
    throw ErroGeral("O nome do arquivo " + arquivo +
                    " deve terminar em .xlsx (pasta de trabalho do Excel) ou .csv (texto separado por \";\").");
}

} // namespace

std::unique_ptr<IEscritorListagem> EscritorPlanilha(const std::string& arquivo) {
    return CriarEscritor(arquivo);
}

ResumoPlanilha GravarPlanilhaListagem(TConexao& conexao, const std::string& inscricao, const std::string& arquivo,
                                      const std::optional<std::vector<int32_t>>& produtos) {
    const std::unique_ptr<TEscritorPlanilha> escritor = CriarEscritor(arquivo);
    PedidoListagem pedido{inscricao, {}, {}};
    {
        TConsulta consulta(&conexao);
        std::vector<int32_t> lista = ProdutosDaListagem(consulta, inscricao);
        if (lista.empty()) {
            throw ErroGeral("A empresa " + inscricao + " não tem produtos na listagem de exportação.");
        }
        if (produtos) {
            const std::set<int32_t> pedidos(produtos->begin(), produtos->end());
            for (const int32_t codigo : pedidos) {
                if (std::find(lista.begin(), lista.end(), codigo) == lista.end()) {
                    throw ErroGeral("O produto " + std::to_string(codigo) + " não está na listagem da empresa " +
                                    inscricao + ".");
                }
            }
            std::erase_if(lista, [&pedidos](int32_t codigo) { return !pedidos.contains(codigo); });
        }
        pedido.produtos = std::move(lista);
    }
    LerListagem(conexao, pedido, *escritor);
    return escritor->resumo;
}

std::string TextoPlanilhaGravada(const std::string& arquivo, const ResumoPlanilha& resumo) {
    return "Planilha gravada em " + arquivo + ": " + std::to_string(resumo.produtos) +
           (resumo.produtos == 1 ? " produto e " : " produtos e ") + std::to_string(resumo.insumos) +
           (resumo.insumos == 1 ? " insumo." : " insumos.");
}
