#include "listagem/RelatorioListagemQt.h"

#include "comum/ArquivoParcial.h"
#include "comum/Erros.h"
#include "comum/Falhas.h"
#include "comum/Numeros.h"
#include "dados/DatConn.h"
#include "dados/SelAccessUsoGeral.h"
#include "dados/clsLExInsumo.h"

#include <QDateTime>
#include <QIODevice>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <array>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <vector>

namespace {

// The page: A4 portrait with these margins, in millimetres.
const QMarginsF kMargens(12, 10, 12, 10);
constexpr int kResolucaoPDF = 600;

QString Q8(const std::string& texto) {
    return QString::fromStdString(texto);
}

// A text as the layout takes it: the line breaks of a technical specification kept, tabs as
// spaces, carriage returns dropped.
QString TextoParaLayout(const std::string& texto) {
    QString t = Q8(texto);
    t.remove(QChar('\r'));
    t.replace(QChar('\t'), QChar(' '));
    t.replace(QChar('\n'), QChar::LineSeparator);
    return t;
}

// "1234 - NOME", or the code alone when the reference tables have no name for it.
std::string CodigoENome(const std::string& codigo, const std::string& nome) {
    return nome.empty() ? codigo : codigo + " - " + nome;
}

// A text laid out in lines of a given width, drawn whole or a range of its lines at a time.
class TTextoQuebrado {
public:
    void Montar(const QString& texto, const QFont& fonte, QPaintDevice* dispositivo, qreal largura,
                Qt::Alignment alinhamento = Qt::AlignLeft) {
        layout_ = std::make_unique<QTextLayout>(texto, fonte, dispositivo);
        QTextOption opcao(alinhamento);
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_->setTextOption(opcao);
        qreal y = 0;
        layout_->beginLayout();
        for (QTextLine linha = layout_->createLine(); linha.isValid(); linha = layout_->createLine()) {
            linha.setLineWidth(largura);
            linha.setPosition({0, y});
            y += linha.height();
        }
        layout_->endLayout();
        altura_ = y;
    }
    qreal Altura() const { return altura_; }
    int Linhas() const { return layout_->lineCount(); }
    // How many lines from line `de` on fit in `espaco` (at least one, so that a page always moves on).
    int Cabem(int de, qreal espaco) const {
        const qreal topo = layout_->lineAt(de).y();
        int ate = de + 1;
        while (ate < Linhas() && layout_->lineAt(ate).y() + layout_->lineAt(ate).height() - topo <= espaco) {
            ++ate;
        }
        return ate - de;
    }
    qreal AlturaLinhas(int de, int ate) const {
        return layout_->lineAt(ate - 1).y() + layout_->lineAt(ate - 1).height() - layout_->lineAt(de).y();
    }
    void Desenhar(QPainter* pintor, QPointF origem) const { Desenhar(pintor, origem, 0, Linhas()); }
    void Desenhar(QPainter* pintor, QPointF origem, int de, int ate) const {
        if (!pintor) {
            return;
        }
        origem.ry() -= layout_->lineAt(de).y();
        pintor->setPen(Qt::black);
        for (int i = de; i < ate; ++i) {
            layout_->lineAt(i).draw(pintor, origem);
        }
    }

private:
    std::unique_ptr<QTextLayout> layout_;
    qreal altura_ = 0;
};

// The fields of a product as the report shows them.
enum CampoProduto {
    cpCodigo,
    cpProdutoVeltran,
    cpTipo,
    cpModelo,
    cpNCM,
    cpUnidade,
    cpCentroCusto,
    cpModeloEmpresa,
    QuantidadeCamposProduto
};
using CamposProduto = std::array<std::string, QuantidadeCamposProduto>;

// A product's fields laid out, each with its label.
struct TBlocoProduto {
    TTextoQuebrado rotulos[QuantidadeCamposProduto];
    TTextoQuebrado valores[QuantidadeCamposProduto];
};

// The columns of the inputs' table; the technical specification goes under the row, across the
// columns from "Tipo" on, where it has room for long texts.
struct ColunaInsumo {
    const char* titulo;
    qreal largura; // millimetres; together the width of the page between the margins
    Qt::Alignment alinhamento;
};
// The code (five digits) and the coefficient (up to 99.999.999,9999999) always fit on one line.
const ColunaInsumo kColunasInsumo[] = {
    {"Cód.", 10, Qt::AlignRight},   {"Tipo", 18, Qt::AlignLeft},        {"NCM", 15, Qt::AlignLeft},
    {"Det.", 9, Qt::AlignLeft},     {"Descrição", 56, Qt::AlignLeft},   {"Coeficiente", 29, Qt::AlignRight},
    {"Unidade", 22, Qt::AlignLeft}, {"Part Number", 27, Qt::AlignLeft},
};
constexpr int kQuantidadeColunas = std::size(kColunasInsumo);
// Cells of a row, then its technical specification.
using CelulasInsumo = std::array<std::string, kQuantidadeColunas + 1>;

// What the header of every page shows.
struct CabecalhoRelatorio {
    QString razaoSocial;
    QString inscricao;
    QString emissao;
};

// Lays the report out page by page and, with a painter, paints it. Laid out without a painter,
// it only counts the pages; the same calls with a painter then give the same pages.
class TPaginas {
public:
    TPaginas(QPagedPaintDevice& dispositivo, QPainter* pintor, CabecalhoRelatorio cabecalho, int totalPaginas)
        : dispositivo_(dispositivo), pintor_(pintor), cabecalho_(std::move(cabecalho)), total_(totalPaginas) {
        mm_ = dispositivo_.logicalDpiY() / 25.4;
        largura_ = dispositivo_.width();
        altura_ = dispositivo_.height();
        fonteTitulo_ = Fonte(11, true);
        fonteCabecalho_ = Fonte(8.5, false);
        fonteCabecalhoNegrito_ = Fonte(8.5, true);
        fonteProduto_ = Fonte(9.5, true);
        fonteCampo_ = Fonte(8, false);
        fonteRotulo_ = Fonte(8, true);
        fonteTabela_ = Fonte(7, false);
        fonteTabelaNegrito_ = Fonte(7, true);
        fonteNota_ = Fonte(8, false);
        fonteNota_.setItalic(true);
        qreal x = 0;
        for (const ColunaInsumo& coluna : kColunasInsumo) {
            colunas_.push_back({x, coluna.largura * mm_});
            x += coluna.largura * mm_;
        }
        // The table fills the width of the page, whatever the printer's margins leave of it.
        const qreal escala = largura_ / x;
        for (auto& [inicio, largura] : colunas_) {
            inicio *= escala;
            largura *= escala;
        }
        MontarCabecalhoTabela();
        CabecalhoPagina();
    }

    int Pagina() const { return pagina_; }

    // A product: shown when its first input comes, or when the next product or the end shows
    // that it has none, so that its fields never stand alone at the foot of a page.
    void Produto(const CamposProduto& campos) {
        Pendente();
        pendente_ = campos;
        linhaTabela_ = 0;
    }

    void Insumo(const CelulasInsumo& celulas) {
        MontarLinha(celulas);
        if (pendente_) {
            TBlocoProduto bloco;
            const qreal alturaBloco = MontarProduto(*pendente_, bloco);
            // The fields go with the table's header and its first row, or the part of it that a page holds.
            const qreal primeira =
                AlturaLinha() <= EspacoPaginaContinuada() ? AlturaLinha() : alturaCelulas_ + 2 * Pad();
            if (EspacoAntesDoProduto() + alturaBloco + alturaCabecalhoTabela_ + primeira > Espaco() && !NoTopo()) {
                NovaPagina();
            }
            DesenharProduto(bloco, alturaBloco);
            produtoAtual_ = *pendente_;
            pendente_.reset();
            DesenharCabecalhoTabela();
        }
        DesenharLinha();
        ++linhaTabela_;
    }

    void Fim() {
        Pendente();
        if (!algumProduto_) {
            Nota("A empresa não tem produtos na listagem de exportação.");
        }
    }

private:
    QFont Fonte(qreal pontos, bool negrito) const {
        QFont fonte(QStringLiteral("DejaVu Sans"));
        fonte.setPointSizeF(pontos);
        fonte.setBold(negrito);
        // Without ligatures: "fi" stays two letters, so that the text copied from the PDF, or searched
        // in it, is the text of the listing.
        fonte.setStyleStrategy(QFont::PreferNoShaping);
        return fonte;
    }
    qreal Pad() const { return 0.8 * mm_; }
    qreal Espaco() const { return altura_ - y_; }
    bool NoTopo() const { return y_ <= topoCorpo_ + 0.01; }
    qreal EspacoAntesDoProduto() const { return NoTopo() ? 0 : 5 * mm_; }
    // What a page continued from the one before leaves for a row of the table.
    qreal EspacoPaginaContinuada() const { return altura_ - topoCorpo_ - alturaContinuacao_ - alturaCabecalhoTabela_; }

    // The product still waiting for its first input has none: its fields and a note.
    void Pendente() {
        if (!pendente_) {
            return;
        }
        TBlocoProduto bloco;
        const qreal alturaBloco = MontarProduto(*pendente_, bloco);
        TTextoQuebrado nota;
        nota.Montar("Este produto não tem insumos.", fonteNota_, &dispositivo_, largura_);
        if (EspacoAntesDoProduto() + alturaBloco + nota.Altura() + Pad() > Espaco() && !NoTopo()) {
            NovaPagina();
        }
        DesenharProduto(bloco, alturaBloco);
        y_ += Pad();
        nota.Desenhar(pintor_, {0, y_});
        y_ += nota.Altura();
        pendente_.reset();
    }

    void Nota(const QString& texto) {
        TTextoQuebrado nota;
        nota.Montar(texto, fonteNota_, &dispositivo_, largura_);
        nota.Desenhar(pintor_, {0, y_});
        y_ += nota.Altura();
    }

    void NovaPagina() {
        if (pintor_) {
            dispositivo_.newPage();
        }
        ++pagina_;
        CabecalhoPagina();
    }

    // A new page for the inputs of the product being shown: a line naming the product, then
    // the table's header again.
    void NovaPaginaContinuada() {
        NovaPagina();
        TTextoQuebrado linha;
        linha.Montar(Q8(produtoAtual_[cpCodigo]) + " (" + Q8(produtoAtual_[cpProdutoVeltran]) +
                         ") - continuação dos insumos",
                     fonteNota_, &dispositivo_, largura_);
        linha.Desenhar(pintor_, {0, y_});
        y_ += alturaContinuacao_;
        DesenharCabecalhoTabela();
    }

    // The page's header: title and page number, the company and the date of issue, the
    // registration, and a rule under them.
    void CabecalhoPagina() {
        y_ = 0;
        const qreal metade = largura_ / 2;
        TTextoQuebrado titulo, paginas, empresa, emissao, inscricao;
        titulo.Montar("Listagem de Exportação", fonteTitulo_, &dispositivo_, metade);
        paginas.Montar(QStringLiteral("Página %1 de %2").arg(pagina_).arg(total_), fonteCabecalho_, &dispositivo_,
                       metade, Qt::AlignRight);
        empresa.Montar("Empresa: " + cabecalho_.razaoSocial, fonteCabecalhoNegrito_, &dispositivo_, largura_ * 0.7);
        emissao.Montar("Emitido em " + cabecalho_.emissao, fonteCabecalho_, &dispositivo_, largura_ * 0.3,
                       Qt::AlignRight);
        inscricao.Montar("Inscrição Veltran: " + cabecalho_.inscricao, fonteCabecalho_, &dispositivo_, largura_);
        titulo.Desenhar(pintor_, {0, y_});
        paginas.Desenhar(pintor_, {metade, y_ + titulo.Altura() - paginas.Altura()});
        y_ += titulo.Altura() + Pad();
        empresa.Desenhar(pintor_, {0, y_});
        emissao.Desenhar(pintor_, {largura_ * 0.7, y_});
        y_ += std::max(empresa.Altura(), emissao.Altura());
        inscricao.Desenhar(pintor_, {0, y_});
        y_ += inscricao.Altura() + Pad();
        if (pintor_) {
            pintor_->setPen(QPen(Qt::black, 0.3 * mm_));
            pintor_->drawLine(QPointF(0, y_), QPointF(largura_, y_));
        }
        y_ += 3 * mm_;
        topoCorpo_ = y_;
    }

    // Lays out the product's fields and their labels; returns the block's height.
    qreal MontarProduto(const CamposProduto& campos, TBlocoProduto& bloco) {
        for (int c = 0; c < QuantidadeCamposProduto; ++c) {
            const Posicao posicao = PosicaoCampo(c);
            bloco.valores[c].Montar(TextoParaLayout(campos[c]), c == cpCodigo ? fonteProduto_ : fonteCampo_,
                                    &dispositivo_, posicao.largura - posicao.rotulo);
            bloco.rotulos[c].Montar(kRotulosProduto[c], fonteRotulo_, &dispositivo_, posicao.rotulo);
        }
        qreal altura = AlturaCampo(bloco, cpCodigo) + 2 * Pad();
        for (const auto& [esquerda, direita] : kLinhasProduto) {
            altura += std::max(AlturaCampo(bloco, esquerda), direita < 0 ? 0 : AlturaCampo(bloco, direita)) + Pad();
        }
        return altura + Pad();
    }

    // Where a field goes: the start, the width of its label and the width of label and value.
    struct Posicao {
        qreal x, rotulo, largura;
    };
    Posicao PosicaoCampo(int campo) const {
        switch (campo) {
        case cpCodigo:
            return {Pad(), 0, largura_ - 2 * Pad()};
        case cpProdutoVeltran:
        case cpTipo:
        case cpModelo:
            return {0, 30 * mm_, largura_};
        case cpNCM:
        case cpCentroCusto:
            return {0, 30 * mm_, largura_ / 2};
        default:
            return {largura_ / 2, 48 * mm_, largura_ / 2};
        }
    }
    static qreal AlturaCampo(const TBlocoProduto& bloco, int campo) {
        return std::max(bloco.rotulos[campo].Altura(), bloco.valores[campo].Altura());
    }

    void DesenharProduto(const TBlocoProduto& bloco, qreal altura) {
        algumProduto_ = true;
        y_ += EspacoAntesDoProduto();
        const qreal faixa = AlturaCampo(bloco, cpCodigo) + 2 * Pad();
        if (pintor_) {
            pintor_->fillRect(QRectF(0, y_, largura_, faixa), QColor(215, 230, 220));
        }
        DesenharCampo(bloco, cpCodigo, y_ + Pad());
        qreal y = y_ + faixa + Pad();
        for (const auto& [esquerda, direita] : kLinhasProduto) {
            DesenharCampo(bloco, esquerda, y);
            if (direita >= 0) {
                DesenharCampo(bloco, direita, y);
            }
            y += std::max(AlturaCampo(bloco, esquerda), direita < 0 ? 0 : AlturaCampo(bloco, direita)) + Pad();
        }
        y_ += altura;
    }
    void DesenharCampo(const TBlocoProduto& bloco, int campo, qreal y) {
        const Posicao posicao = PosicaoCampo(campo);
        bloco.rotulos[campo].Desenhar(pintor_, {posicao.x, y});
        bloco.valores[campo].Desenhar(pintor_, {posicao.x + posicao.rotulo, y});
    }

    void MontarCabecalhoTabela() {
        alturaCabecalhoTabela_ = 0;
        for (int c = 0; c < kQuantidadeColunas; ++c) {
            titulos_[c].Montar(kColunasInsumo[c].titulo, fonteTabelaNegrito_, &dispositivo_,
                               colunas_[c].second - 2 * Pad(), kColunasInsumo[c].alinhamento);
            alturaCabecalhoTabela_ = std::max(alturaCabecalhoTabela_, titulos_[c].Altura());
        }
        QFont italico = fonteTabelaNegrito_;
        italico.setItalic(true);
        titulos_[kQuantidadeColunas].Montar("Especificação Técnica", italico, &dispositivo_, LarguraEspecificacao());
        alturaCabecalhoTabela_ += titulos_[kQuantidadeColunas].Altura() + 2 * Pad();
        TTextoQuebrado continuacao;
        continuacao.Montar("Insumos", fonteNota_, &dispositivo_, largura_);
        alturaContinuacao_ = continuacao.Altura() + Pad();
    }

    qreal InicioEspecificacao() const { return colunas_[1].first; }
    qreal LarguraEspecificacao() const { return largura_ - InicioEspecificacao() - 2 * Pad(); }

    void DesenharCabecalhoTabela() {
        if (pintor_) {
            pintor_->fillRect(QRectF(0, y_, largura_, alturaCabecalhoTabela_), QColor(230, 230, 230));
        }
        for (int c = 0; c < kQuantidadeColunas; ++c) {
            titulos_[c].Desenhar(pintor_, {colunas_[c].first + Pad(), y_ + Pad()});
        }
        const qreal primeira = alturaCabecalhoTabela_ - titulos_[kQuantidadeColunas].Altura() - Pad();
        titulos_[kQuantidadeColunas].Desenhar(pintor_, {InicioEspecificacao() + Pad(), y_ + primeira});
        y_ += alturaCabecalhoTabela_;
        Regua();
    }

    void MontarLinha(const CelulasInsumo& celulas) {
        alturaCelulas_ = 0;
        for (int c = 0; c < kQuantidadeColunas; ++c) {
            celulas_[c].Montar(TextoParaLayout(celulas[c]), fonteTabela_, &dispositivo_, colunas_[c].second - 2 * Pad(),
                               kColunasInsumo[c].alinhamento);
            alturaCelulas_ = std::max(alturaCelulas_, celulas_[c].Altura());
        }
        temEspecificacao_ = !celulas[kQuantidadeColunas].empty();
        if (temEspecificacao_) {
            celulas_[kQuantidadeColunas].Montar(TextoParaLayout(celulas[kQuantidadeColunas]), fonteTabela_,
                                                &dispositivo_, LarguraEspecificacao());
        }
    }
    qreal AlturaLinha() const {
        return alturaCelulas_ + 2 * Pad() + (temEspecificacao_ ? celulas_[kQuantidadeColunas].Altura() + Pad() : 0);
    }

    // The row at the current height, or at the top of a page continuing the table when it does not fit in
    // what is left of this one. A row taller than a whole page is the only one cut: its specification goes
    // on in the pages after.
    void DesenharLinha() {
        const TTextoQuebrado& especificacao = celulas_[kQuantidadeColunas];
        const int linhasEspecificacao = temEspecificacao_ ? especificacao.Linhas() : 0;
        int de = 0;
        int ate = linhasEspecificacao;
        if (AlturaLinha() > Espaco()) {
            const qreal comeco =
                alturaCelulas_ + 3 * Pad() + (temEspecificacao_ ? especificacao.AlturaLinhas(0, 1) : 0);
            if (AlturaLinha() <= EspacoPaginaContinuada() || comeco > Espaco()) {
                NovaPaginaContinuada();
            }
            if (temEspecificacao_ && AlturaLinha() > Espaco()) {
                ate = especificacao.Cabem(0, Espaco() - alturaCelulas_ - 3 * Pad());
            }
        }
        Fundo(y_, AlturaParcial(true, de, ate));
        for (int c = 0; c < kQuantidadeColunas; ++c) {
            celulas_[c].Desenhar(pintor_, {colunas_[c].first + Pad(), y_ + Pad()});
        }
        Separadores(y_, alturaCelulas_ + 2 * Pad());
        y_ += alturaCelulas_ + 2 * Pad();
        while (true) {
            if (de < ate) {
                especificacao.Desenhar(pintor_, {InicioEspecificacao() + Pad(), y_}, de, ate);
                y_ += especificacao.AlturaLinhas(de, ate) + Pad();
            }
            Regua();
            if (ate >= linhasEspecificacao) {
                break;
            }
            NovaPaginaContinuada();
            de = ate;
            ate = de + especificacao.Cabem(de, Espaco() - Pad());
            Fundo(y_, AlturaParcial(false, de, ate));
        }
    }

    qreal AlturaParcial(bool comCelulas, int de, int ate) const {
        qreal altura = comCelulas ? alturaCelulas_ + 2 * Pad() : 0;
        if (de < ate) {
            altura += celulas_[kQuantidadeColunas].AlturaLinhas(de, ate) + Pad();
        }
        return altura;
    }

    // Every other row of a table is shaded, so that the eye follows a row across the page.
    void Fundo(qreal y, qreal altura) {
        if (pintor_ && linhaTabela_ % 2 == 1) {
            pintor_->fillRect(QRectF(0, y, largura_, altura), QColor(244, 244, 244));
        }
    }
    void Separadores(qreal y, qreal altura) {
        if (!pintor_) {
            return;
        }
        pintor_->setPen(QPen(QColor(170, 170, 170), 0.15 * mm_));
        for (int c = 1; c < kQuantidadeColunas; ++c) {
            pintor_->drawLine(QPointF(colunas_[c].first, y), QPointF(colunas_[c].first, y + altura));
        }
    }
    void Regua() {
        if (pintor_) {
            pintor_->setPen(QPen(QColor(120, 120, 120), 0.15 * mm_));
            pintor_->drawLine(QPointF(0, y_), QPointF(largura_, y_));
        }
    }

    static constexpr const char* kRotulosProduto[QuantidadeCamposProduto] = {
        "",     "Produto Veltran:", "Tipo do Produto:", "Modelo:",
        "NCM:", "Unidade:",         "Centro de Custo:", "Cód. do Modelo na Empresa:"};
    // The rows of the product's fields: one field across the page, or two side by side.
    static constexpr std::pair<int, int> kLinhasProduto[] = {
        {cpProdutoVeltran, -1}, {cpTipo, -1}, {cpModelo, -1}, {cpNCM, cpUnidade}, {cpCentroCusto, cpModeloEmpresa}};

    QPagedPaintDevice& dispositivo_;
    QPainter* pintor_;
    const CabecalhoRelatorio cabecalho_;
    const int total_;
    qreal mm_ = 1, largura_ = 0, altura_ = 0;
    QFont fonteTitulo_, fonteCabecalho_, fonteCabecalhoNegrito_, fonteProduto_, fonteCampo_, fonteRotulo_, fonteTabela_,
        fonteTabelaNegrito_, fonteNota_;
    std::vector<std::pair<qreal, qreal>> colunas_; // start and width of each column
    TTextoQuebrado titulos_[kQuantidadeColunas + 1];
    TTextoQuebrado celulas_[kQuantidadeColunas + 1];
    qreal alturaCabecalhoTabela_ = 0, alturaContinuacao_ = 0, alturaCelulas_ = 0;
    bool temEspecificacao_ = false;
    int pagina_ = 1;
    qreal y_ = 0, topoCorpo_ = 0;
    std::optional<CamposProduto> pendente_;
    CamposProduto produtoAtual_;
    bool algumProduto_ = false;
    int linhaTabela_ = 0;
};

// The listing as the first pass read it, kept in a temporary file of the system for the second
// pass: texts with their lengths, one record after another.
class TRascunho {
public:
    TRascunho() {
        arquivo_ = std::tmpfile();
        if (!arquivo_) {
            FalhaArquivo("criar", "temporário do relatório", errno);
        }
    }
    ~TRascunho() { std::fclose(arquivo_); }
    TRascunho(const TRascunho&) = delete;
    TRascunho& operator=(const TRascunho&) = delete;

    template <size_t N> void Gravar(char tipo, const std::array<std::string, N>& textos) {
        Escrever(&tipo, 1);
        for (const std::string& texto : textos) {
            const auto tamanho = static_cast<uint32_t>(texto.size());
            Escrever(&tamanho, sizeof tamanho);
            Escrever(texto.data(), texto.size());
        }
    }
    void Voltar() {
        if (std::fflush(arquivo_) != 0) {
            FalhaArquivo("gravar", "temporário do relatório", errno);
        }
        std::rewind(arquivo_);
    }
    // The next record's kind ('P', 'I'), or 0 at the end.
    char Tipo() {
        char tipo = 0;
        return std::fread(&tipo, 1, 1, arquivo_) == 1 ? tipo : 0;
    }
    template <size_t N> void Ler(std::array<std::string, N>& textos) {
        for (std::string& texto : textos) {
            uint32_t tamanho = 0;
            Receber(&tamanho, sizeof tamanho);
            texto.resize(tamanho);
            Receber(texto.data(), tamanho);
        }
    }

private:
    void Escrever(const void* dados, size_t tamanho) {
        if (std::fwrite(dados, 1, tamanho, arquivo_) != tamanho) {
            FalhaArquivo("gravar", "temporário do relatório", errno);
        }
    }
    void Receber(void* dados, size_t tamanho) {
        if (std::fread(dados, 1, tamanho, arquivo_) != tamanho) {
            FalhaArquivo("ler", "temporário do relatório", errno ? errno : EIO);
        }
    }
    std::FILE* arquivo_ = nullptr;
};

// Qt's PDF writer writes into a device: this one hands the bytes to the partial file, and keeps
// the first failure (Qt does not look at what a write returns) for the report to throw.
class TDispositivoParcial : public QIODevice {
public:
    explicit TDispositivoParcial(TArquivoParcial& arquivo) : arquivo_(arquivo) { open(QIODevice::WriteOnly); }
    void Conferir() const {
        if (falha_) {
            std::rethrow_exception(falha_);
        }
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* dados, qint64 tamanho) override {
        if (falha_) {
            return -1;
        }
        try {
            arquivo_.Gravar({dados, static_cast<size_t>(tamanho)});
            return tamanho;
        } catch (...) {
            falha_ = std::current_exception();
            return -1;
        }
    }

private:
    TArquivoParcial& arquivo_;
    std::exception_ptr falha_;
};

} // namespace

struct TRelatorioListagem::Dados {
    QPagedPaintDevice* dispositivo = nullptr;
    std::string caminho; // PDF file; empty when painting onto the caller's device
    CabecalhoRelatorio cabecalho;
    TArquivoParcial arquivo;
    std::unique_ptr<TDispositivoParcial> saida;
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<TRascunho> rascunho;
    std::unique_ptr<TPaginas> contagem;
    std::unique_ptr<QPainter> pintor;
    std::map<std::string, std::string> nomes; // names of codes looked up already
    int paginas = 0;

    const std::string& Nome(char tipo, const std::string& codigo, const std::string& tipoProduto = {}) {
        const std::string chave = tipo + codigo + '\t' + tipoProduto;
        auto achado = nomes.find(chave);
        if (achado == nomes.end()) {
            const std::string nome = tipo == 'P'   ? NomeProdutoXVM(codigo.substr(0, 4))
                                     : tipo == 'T' ? DescricaoTipoProduto(codigo, tipoProduto)
                                                   : DescricaoUnidade(codigo);
            achado = nomes.emplace(chave, nome).first;
        }
        return achado->second;
    }

    void Liberar() noexcept {
        if (pintor && pintor->isActive()) {
            pintor->end();
        }
        pintor.reset();
        contagem.reset();
        rascunho.reset();
        pdf.reset();
        saida.reset();
        arquivo.Descartar();
    }
};

TRelatorioListagem::TRelatorioListagem(QPagedPaintDevice& dispositivo, std::string razaoSocial)
    : d_(std::make_unique<Dados>()) {
    d_->dispositivo = &dispositivo;
    d_->cabecalho.razaoSocial = Q8(razaoSocial);
}

TRelatorioListagem::TRelatorioListagem(std::string caminho, std::string razaoSocial) : d_(std::make_unique<Dados>()) {
    d_->caminho = std::move(caminho);
    d_->cabecalho.razaoSocial = Q8(razaoSocial);
}

TRelatorioListagem::~TRelatorioListagem() {
    d_->Liberar();
}

void TRelatorioListagem::DefinirEmissao(std::string emissao) {
    d_->cabecalho.emissao = Q8(emissao);
}

int TRelatorioListagem::Paginas() const {
    return d_->paginas;
}

void TRelatorioListagem::Iniciar(const CabecalhoListagem& cabecalho) {
    Dados& d = *d_;
    d.Liberar();
    d.paginas = 0;
    d.cabecalho.inscricao = Q8(cabecalho.emp_inscvlt);
    if (d.cabecalho.emissao.isEmpty()) {
        d.cabecalho.emissao = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    if (!d.caminho.empty()) {
        d.arquivo.Abrir(d.caminho);
        d.saida = std::make_unique<TDispositivoParcial>(d.arquivo);
        d.pdf = std::make_unique<QPdfWriter>(d.saida.get());
        d.pdf->setResolution(kResolucaoPDF);
        d.pdf->setTitle(QStringLiteral("Listagem de Exportação - ") + d.cabecalho.inscricao);
        d.pdf->setCreator(QStringLiteral("KORVEX"));
        d.pdf->setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kMargens, QPageLayout::Millimeter));
        d.dispositivo = d.pdf.get();
    }
    d.rascunho = std::make_unique<TRascunho>();
    d.contagem = std::make_unique<TPaginas>(*d.dispositivo, nullptr, d.cabecalho, 0);
}

void TRelatorioListagem::GravarProduto(const ProdutoListagem& p) {
    Dados& d = *d_;
    const CamposProduto campos = {"Produto " + std::to_string(p.exp_codprod),
                                  CodigoENome(p.exp_codprodvlt, d.Nome('P', p.exp_codprodvlt)),
                                  CodigoENome(p.exp_tipoprodvlt, d.Nome('T', p.exp_codprodvlt, p.exp_tipoprodvlt)),
                                  p.exp_modprod,
                                  p.exp_ncmprod,
                                  CodigoENome(p.codunid, d.Nome('U', p.codunid)),
                                  p.cus_codigo,
                                  p.mod_codemp};
    d.rascunho->Gravar('P', campos);
    d.contagem->Produto(campos);
}

void TRelatorioListagem::GravarInsumo(const InsumoListagem& i) {
    Dados& d = *d_;
    TclsLExInsumo tipo;
    tipo.Set_exp_tipoins(i.exp_tipoins);
    const std::string descricaoTipo = tipo.DescricaoTipo();
    const std::string unidade = d.Nome('U', i.codunid);
    const CelulasInsumo celulas = {std::to_string(i.exp_codins),
                                   descricaoTipo.empty() ? i.exp_tipoins : descricaoTipo,
                                   i.exp_ncmins,
                                   i.exp_detinsvlt,
                                   i.exp_descins,
                                   FormatarComMilhar(i.exp_coeftec, 7),
                                   unidade.empty() ? i.codunid : unidade,
                                   i.ins_codemp,
                                   i.exp_espetec};
    d.rascunho->Gravar('I', celulas);
    d.contagem->Insumo(celulas);
}

void TRelatorioListagem::Terminar() {
    Dados& d = *d_;
    d.contagem->Fim();
    d.paginas = d.contagem->Pagina();
    d.contagem.reset();

    d.rascunho->Voltar();
    d.pintor = std::make_unique<QPainter>();
    if (!d.pintor->begin(d.dispositivo)) {
        throw ErroGeral(d.caminho.empty() ? "Não foi possível iniciar a impressão do relatório."
                                          : "Não foi possível gravar o relatório no arquivo " + d.caminho + ".");
    }
    TPaginas paginas(*d.dispositivo, d.pintor.get(), d.cabecalho, d.paginas);
    CamposProduto produto;
    CelulasInsumo insumo;
    for (char tipo = d.rascunho->Tipo(); tipo != 0; tipo = d.rascunho->Tipo()) {
        if (tipo == 'P') {
            d.rascunho->Ler(produto);
            paginas.Produto(produto);
        } else {
            d.rascunho->Ler(insumo);
            paginas.Insumo(insumo);
        }
    }
    paginas.Fim();
    d.pintor->end();
    d.pintor.reset();
    d.rascunho.reset();
    if (d.saida) {
        d.pdf.reset();
        d.saida->Conferir();
        d.saida.reset();
        d.arquivo.Concluir();
    }
}

void TRelatorioListagem::Descartar() noexcept {
    d_->Liberar();
}

namespace {

int Relatorio(const PedidoListagem& pedido, TRelatorioListagem& relatorio) {
    LerListagem(dm_DatConn->adocon_korvex, pedido, relatorio);
    return relatorio.Paginas();
}

} // namespace

int GerarRelatorioPDF(const PedidoListagem& pedido, const std::string& caminho) {
    TRelatorioListagem relatorio(caminho, RazaoSocialEmpresa(pedido.inscricao));
    return Relatorio(pedido, relatorio);
}

int ImprimirRelatorio(const PedidoListagem& pedido, QPagedPaintDevice& dispositivo) {
    TRelatorioListagem relatorio(dispositivo, RazaoSocialEmpresa(pedido.inscricao));
    return Relatorio(pedido, relatorio);
}
