// Draws the program's artwork at its fixed sizes and writes it as JPEG files, together
// with the resource file that compiles them into the program, and the desktop icon:
//
//     QT_QPA_PLATFORM=offscreen build/arte/gerador/gerador_arte arte
//
// Every picture is drawn from code (gradients, vector icons, DejaVu fonts) in the
// product's dark green, so the artwork can be redrawn at any time and reviewed as code.

#include "ui/DecodificadorJPEG.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

// --- Palette -----------------------------------------------------------------------
const QColor kVerde(10, 92, 70); // the product's dark green
// The top and bottom colours of the green gradients in the header band, the wizard picture and the
// icon. kVerdeProfundo also borders the lit tile and frames the menu.
const QColor kVerdeClaroTopo(14, 110, 84);
const QColor kVerdeProfundo(6, 58, 44);
const QColor kVerdeBarra(48, 130, 90);   // the button bar of the window frame
const QColor kAmbar(232, 178, 60);       // accent, used sparingly
const QColor kFundoClaro(238, 243, 240); // the light page behind the tiles
// The lower end of the page gradient, which runs down from kFundoClaro.
const QColor kFundoClaroBase(228, 236, 232);
const QColor kBorda(203, 218, 210);
const QColor kTextoSuave(96, 124, 110);
const QColor kCinzaJanela(239, 239, 239); // window background behind the small glyph

// Link rows of the sub-menu strips: the labels that the menu places over the strips start
// at these heights (three links on the tools strip, two on the registers strip), 52 pixels
// right of the faded panel's left edge.
constexpr int kLinhasFerramentas[3] = {54, 100, 146};
// These are absolute heights in the strip image, not offsets within the panel. GerarFaixa adds
// them directly to get each row's bullet and description.
constexpr int kLinhasCadastros[2] = {67, 127};
// The description line under each link starts at this indent from the panel's left edge. The
// bullet's centre sits at 34, so the text clears its 9-pixel radius.
constexpr int kRecuoLink = 52;

// One link row of a strip: its top and the line of description under the link.
struct LinhaFaixa {
    // An absolute y in the strip image. The bullet is centred at topo + 9.5 and the description
    // box starts at topo + 22.
    int topo;
    QString descricao;
};

// The output folder. main sets it before any drawing, and every file written by this program is
// this folder plus "/" plus its name.
QString g_pasta;
// Holds the name of each JPEG written by Salvar, in write order. GravarRecursos lists these names
// in the resource file, so it must run after every Salvar call. The PNG icon is never added here.
QStringList g_arquivos;

// --- Helpers -----------------------------------------------------------------------

QFont Fonte(qreal px, bool negrito = false, bool condensada = false) {
    // Chooses the family from condensada and rounds the pixel size, so 12.5 becomes 13. Hinting is
    // turned off for every font made here.
    QFont fonte(condensada ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans"));
    fonte.setPixelSize(static_cast<int>(std::lround(px)));
    fonte.setBold(negrito);
    fonte.setHintingPreference(QFont::PreferNoHinting);
    return fonte;
}

// The largest font of the given style, condensed first when needed, whose text fits.
QFont FonteQueCabe(const QString& texto, qreal px, bool negrito, qreal largura) {
    // Tries each size from px down to 8 in half-pixel steps, regular before condensed. For px 18
    // the order is 18 regular, 18 condensed, then 17.5 regular and condensed, and so on. The first
    // font whose advance width fits is returned.
    for (qreal tamanho = px; tamanho >= 8; tamanho -= 0.5) {
        for (bool condensada : {false, true}) {
            QFont fonte = Fonte(tamanho, negrito, condensada);
            // The size is truncated, replacing the rounded value set by Fonte. A step of 17.5 is
            // therefore measured and returned as 17 pixels, not 18.
            fonte.setPixelSize(static_cast<int>(tamanho));
            if (QFontMetricsF(fonte).horizontalAdvance(texto) <= largura) {
                return fonte;
            }
        }
    }
    // If nothing fits even at 8 px, the 8 px condensed font is returned anyway, and the text may
    // overflow its box.
    return Fonte(8, negrito, true);
}

// The format is ARGB32_Premultiplied, so a Qt::transparent fill keeps its alpha. GerarIcone needs
// that for its transparent corners; every other caller fills with an opaque colour.
QImage NovaImagem(int largura, int altura, const QColor& fundo) {
    QImage imagem(largura, altura, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(fundo);
    return imagem;
}

// Every image turns on antialiasing for shapes and text and smooth pixmap scaling before it draws.
void Preparar(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

void Salvar(const QImage& imagem, const QString& nome, int qualidade = 92) {
    // Converts to three bytes per pixel and drops alpha, matching the 3 passed to CodificarJPEG as
    // the component count.
    const QImage rgb = imagem.convertToFormat(QImage::Format_RGB888);
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<size_t>(rgb.width()) * rgb.height() * 3);
    // Copies row by row because QImage pads each scan line to a multiple of 4 bytes. A 627-wide
    // image has 1881 bytes of pixels per row but a 1884-byte scan line. Copying only width times 3
    // bytes per row keeps the buffer tightly packed.
    for (int y = 0; y < rgb.height(); ++y) {
        const unsigned char* linha = rgb.constScanLine(y);
        pixels.insert(pixels.end(), linha, linha + rgb.width() * 3);
    }
    // Quality is 92 unless the caller passes another value; only the binoculars pass 95.
    const auto jpeg = CodificarJPEG(pixels, rgb.width(), rgb.height(), 3, qualidade);
    QFile arquivo(g_pasta + "/" + nome);
    // A failed open or a short write prints the path and ends the process with status 1. The name
    // is then never recorded and no resource file is written.
    if (!arquivo.open(QIODevice::WriteOnly) ||
        arquivo.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<qint64>(jpeg.size())) !=
            static_cast<qint64>(jpeg.size())) {
        std::fprintf(stderr, "Não foi possível gravar %s\n", qPrintable(arquivo.fileName()));
        std::exit(1);
    }
    // Only the bare name is recorded, because the resource file is written into the same folder.
    g_arquivos << nome;
}

// The gradient runs from the top to the bottom edge of r and fills only r.
void GradienteVertical(QPainter& p, const QRectF& r, const QColor& topo, const QColor& base) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, topo);
    g.setColorAt(1, base);
    p.fillRect(r, g);
}

// Sets the painter's pen and font and leaves them set for whatever is drawn next.
void Texto(QPainter& p, const QRectF& r, const QString& texto, const QFont& fonte, const QColor& cor,
           int alinhamento = Qt::AlignCenter) {
    p.setFont(fonte);
    p.setPen(cor);
    p.drawText(r, alinhamento, texto);
}

// Text with a soft one-pixel shadow below, for light text on green.
void TextoComSombra(QPainter& p, const QRectF& r, const QString& texto, const QFont& fonte, const QColor& cor,
                    int alinhamento = Qt::AlignCenter) {
    // The dark translucent copy is drawn one pixel lower first, so the real text lands on top of
    // it.
    Texto(p, r.translated(0, 1), texto, fonte, QColor(0, 30, 20, 110), alinhamento);
    Texto(p, r, texto, fonte, cor, alinhamento);
}

// Faint concentric arcs, the decoration of the green bands.
void Arcos(QPainter& p, const QPointF& centro, qreal raioInicial, qreal passo, int quantidade, int alfa) {
    // save and restore keep this pen and the empty brush from leaking into the caller's later
    // drawing.
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < quantidade; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, alfa), 1.2));
        // Radii grow linearly from raioInicial. With 70, 34 and 9 the rings run from 70 to 342
        // pixels.
        const qreal raio = raioInicial + i * passo;
        p.drawEllipse(centro, raio, raio);
    }
    p.restore();
}

// The product's emblem: a globe with an export arrow rising across it.
void Emblema(QPainter& p, const QRectF& r, const QColor& cor, const QColor& seta) {
    p.save();
    // Every measure is a fraction of the width alone, so r is expected to be square; its height is
    // never read.
    const qreal l = r.width();
    const QPointF c = r.center();
    // For the 104-pixel emblem of the menu header, this gives a radius of 41.6.
    const qreal raio = l * 0.40;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(cor, l * 0.035));
    p.drawEllipse(c, raio, raio);
    QPainterPath globo;
    globo.addEllipse(c, raio, raio);
    // The globe's lines are clipped to the circle. Clipping is turned off again before the arrow
    // so the arrow can run past the globe's edge.
    p.setClipPath(globo);
    p.setPen(QPen(cor, l * 0.022));
    p.drawEllipse(c, raio * 0.45, raio);
    p.drawLine(QPointF(c.x(), c.y() - raio), QPointF(c.x(), c.y() + raio));
    // Three parallels, at half a radius above the centre, at the centre and half a radius below
    // it.
    for (qreal f : {-0.5, 0.0, 0.5}) {
        p.drawLine(QPointF(c.x() - raio, c.y() + f * raio), QPointF(c.x() + raio, c.y() + f * raio));
    }
    p.setClipping(false);

    // The arrow: a curve from the lower left to beyond the upper right, with its head.
    const QPointF inicio(r.left() + l * 0.04, r.top() + l * 0.78);
    const QPointF fim(r.left() + l * 0.90, r.top() + l * 0.14);
    QPainterPath curva(inicio);
    curva.quadTo(QPointF(r.left() + l * 0.55, r.top() + l * 0.74), fim);
    // A wider, translucent black stroke drawn 0.015 of the width lower acts as the arrow's shadow.
    // It must be drawn before the arrow itself.
    p.setPen(QPen(QColor(0, 0, 0, 50), l * 0.075, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curva.translated(0, l * 0.015));
    p.setPen(QPen(seta, l * 0.065, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curva);
    // The direction from the curve's control point to its end is the curve's tangent at the end,
    // so the head points along the arrow.
    const qreal angulo = std::atan2(fim.y() - (r.top() + l * 0.74), fim.x() - (r.left() + l * 0.55));
    const qreal ponta = l * 0.20;
    QPolygonF cabeca;
    // The tip lies 0.55 of ponta ahead of the end. The two back corners lie 0.6 of ponta away, at
    // ±2.4 radians from the arrow's direction.
    cabeca << fim + QPointF(std::cos(angulo) * ponta * 0.55, std::sin(angulo) * ponta * 0.55)
           << fim + QPointF(std::cos(angulo + 2.4) * ponta * 0.6, std::sin(angulo + 2.4) * ponta * 0.6)
           << fim + QPointF(std::cos(angulo - 2.4) * ponta * 0.6, std::sin(angulo - 2.4) * ponta * 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(seta);
    p.drawPolygon(cabeca);
    // Also restores the clip state, pen and brush that were current before the emblem was drawn.
    p.restore();
}

QPainterPath Engrenagem(const QPointF& c, qreal raio, int dentes) {
    QPainterPath caminho;
    const qreal interno = raio * 0.78;
    // Each tooth uses four outline points: the second and third are on the outer radius, and the
    // first and fourth are on the inner radius of 0.78 times raio. With 9 teeth that gives 36
    // points, 10 degrees apart.
    const int pontos = dentes * 4;
    for (int i = 0; i < pontos; ++i) {
        // The half-step offset starts the outline at -5 degrees for 36 points, so the first
        // tooth's outer edge spans 5 to 15 degrees.
        const qreal a = 2 * std::numbers::pi * (i - 0.5) / pontos;
        const qreal rr = (i % 4 == 1 || i % 4 == 2) ? raio : interno;
        const QPointF ponto(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        i == 0 ? caminho.moveTo(ponto) : caminho.lineTo(ponto);
    }
    caminho.closeSubpath();
    QPainterPath furo;
    furo.addEllipse(c, raio * 0.34, raio * 0.34);
    // Subtracting a hole of 0.34 times the radius leaves it unfilled, so whatever lies behind
    // shows through.
    return caminho.subtracted(furo);
}

// Icons of the three tiles, drawn in a square box. `fundo` is the colour behind them,
// used where an icon cuts out a shape.
void IconeListagem(QPainter& p, const QRectF& r, const QColor& cor, const QColor& fundo) {
    const qreal l = r.width();
    const QRectF folha(r.left() + l * 0.14, r.top() + l * 0.02, l * 0.58, l * 0.82);
    // The size of the folded corner. The outline cuts this corner off, and the polyline below
    // draws the crease.
    const qreal dobra = l * 0.16;
    QPainterPath contorno;
    contorno.moveTo(folha.topLeft());
    contorno.lineTo(folha.right() - dobra, folha.top());
    contorno.lineTo(folha.right(), folha.top() + dobra);
    contorno.lineTo(folha.bottomRight());
    contorno.lineTo(folha.bottomLeft());
    contorno.closeSubpath();
    p.setPen(QPen(cor, l * 0.045, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(contorno);
    p.drawPolyline(QPolygonF{QPointF(folha.right() - dobra, folha.top()),
                             QPointF(folha.right() - dobra, folha.top() + dobra),
                             QPointF(folha.right(), folha.top() + dobra)});
    p.setPen(QPen(cor, l * 0.04, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const qreal y = folha.top() + l * (0.28 + i * 0.12);
        const qreal fim = folha.right() - l * (i == 3 ? 0.26 : 0.1);
        p.drawLine(QPointF(folha.left() + l * 0.1, y), QPointF(fim, y));
    }
    // Badge with the export arrow.
    const QPointF c(r.left() + l * 0.74, r.top() + l * 0.76);
    const qreal raio = l * 0.22;
    // Outlining the badge in the background colour cuts a gap where it overlaps the sheet.
    p.setPen(QPen(fundo, l * 0.05));
    p.setBrush(cor);
    p.drawEllipse(c, raio, raio);
    // The arrow is stroked in the background colour, so it looks cut out of the filled badge.
    p.setPen(QPen(fundo, l * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(c.x() - raio * 0.5, c.y()), QPointF(c.x() + raio * 0.45, c.y()));
    p.drawPolyline(QPolygonF{QPointF(c.x() + raio * 0.05, c.y() - raio * 0.42), QPointF(c.x() + raio * 0.5, c.y()),
                             QPointF(c.x() + raio * 0.05, c.y() + raio * 0.42)});
}

void IconeFerramentas(QPainter& p, const QRectF& r, const QColor& cor, const QColor& fundo) {
    const qreal l = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    // The large gear has 9 teeth and is centred at 0.40 of the box. The small gear, drawn next
    // with 7 teeth, sits at 0.76.
    p.drawPath(Engrenagem(QPointF(r.left() + l * 0.40, r.top() + l * 0.40), l * 0.36, 9));
    // The brush stays the icon colour. The background-coloured pen separates the small gear's
    // outline from the large gear it overlaps.
    p.setPen(QPen(fundo, l * 0.04));
    p.drawPath(Engrenagem(QPointF(r.left() + l * 0.76, r.top() + l * 0.76), l * 0.22, 7));
}

void IconeCadastros(QPainter& p, const QRectF& r, const QColor& cor, const QColor& fundo) {
    const qreal l = r.width();
    // A second card behind, then the front card with a person and three lines.
    const QRectF atras(r.left() + l * 0.12, r.top() + l * 0.08, l * 0.84, l * 0.60);
    p.setPen(QPen(cor, l * 0.04, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(atras, l * 0.06, l * 0.06);
    const QRectF cartao(r.left() + l * 0.02, r.top() + l * 0.24, l * 0.84, l * 0.60);
    p.setBrush(fundo);
    p.drawRoundedRect(cartao, l * 0.06, l * 0.06);
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    const QPointF cabeca(cartao.left() + l * 0.22, cartao.top() + l * 0.22);
    p.drawEllipse(cabeca, l * 0.085, l * 0.085);
    QPainterPath ombros;
    // A sweep of -180 degrees from 180 runs clockwise over the top, so the shoulders are the upper
    // half of this circle, closed along its diameter.
    const QRectF arco(cabeca.x() - l * 0.15, cabeca.y() + l * 0.11, l * 0.30, l * 0.30);
    ombros.moveTo(arco.left(), arco.center().y());
    ombros.arcTo(arco, 180, -180);
    ombros.closeSubpath();
    // Shoulders are drawn only inside the card, inset by 0.02 of the width.
    p.setClipRect(cartao.adjusted(l * 0.02, l * 0.02, -l * 0.02, -l * 0.02));
    p.drawPath(ombros);
    p.setClipping(false);
    p.setPen(QPen(cor, l * 0.04, Qt::SolidLine, Qt::RoundCap));
    // Three lines to the right of the person, 0.13 of the width apart; the third ends further from
    // the right edge.
    for (int i = 0; i < 3; ++i) {
        const qreal y = cartao.top() + l * (0.16 + i * 0.13);
        p.drawLine(QPointF(cartao.left() + l * 0.44, y), QPointF(cartao.right() - l * (i == 2 ? 0.2 : 0.08), y));
    }
}

// --- Menu --------------------------------------------------------------------------

struct Bloco {
    // The tile's width in pixels, which is also the width of its menu image. The icon field is the
    // function that draws the tile's picture.
    int largura;
    QString titulo;
    QString descricao;
    void (*icone)(QPainter&, const QRectF&, const QColor&, const QColor&);
};

const Bloco kBlocos[3] = {
    {254, "Listagem de Exportação", "Produtos e insumos da empresa", IconeListagem},
    {269, "Ferramentas", "Envio da listagem e importação", IconeFerramentas},
    {268, "Cadastros", "Empresas e unidades de medida", IconeCadastros},
};

// All three tiles share this height, and so do their images and the registers strip.
constexpr int kAlturaBloco = 197;

void DesenharBloco(QPainter& p, const QPointF& origem, const Bloco& bloco, bool aceso) {
    p.save();
    p.translate(origem);
    // Half-pixel inset puts the 1-pixel border on pixel centres, and the width and height lose 1
    // so the rounded rectangle stays inside the image.
    const QRectF r(0.5, 0.5, bloco.largura - 1, kAlturaBloco - 1);
    QLinearGradient g(0, 0, 0, kAlturaBloco);
    if (aceso) {
        g.setColorAt(0, QColor(20, 128, 97));
        g.setColorAt(1, QColor(7, 72, 55));
    } else {
        g.setColorAt(0, QColor(251, 253, 252));
        g.setColorAt(1, QColor(230, 238, 234));
    }
    p.setPen(QPen(aceso ? kVerdeProfundo : kBorda, 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 7, 7);
    if (aceso) {
        // Soft light over the upper half and the amber foot.
        QLinearGradient brilho(0, 0, 0, kAlturaBloco / 2.0);
        brilho.setColorAt(0, QColor(255, 255, 255, 40));
        brilho.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(brilho);
        // Covers the upper half only. With kAlturaBloco 197, the rectangle runs from y 1.5 with a
        // height of 96.5.
        p.drawRoundedRect(r.adjusted(1, 1, -1, -kAlturaBloco / 2.0), 6, 6);
        // A 90-pixel halo centred at y 70, near the centre of the icon box, which spans 26 to 104.
        QRadialGradient halo(bloco.largura / 2.0, 70, 90);
        halo.setColorAt(0, QColor(255, 255, 255, 38));
        halo.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(halo);
        p.drawEllipse(QPointF(bloco.largura / 2.0, 70), 90, 90);
        p.setBrush(kAmbar);
        // The amber foot is 3 pixels high, 14 pixels above the bottom, and inset 18 pixels on each
        // side. On the 254-wide tile it is 218 pixels long.
        p.drawRect(QRectF(18, kAlturaBloco - 14, bloco.largura - 36, 3));
    }
    const QColor corIcone = aceso ? QColor(255, 255, 255) : QColor(146, 176, 162);
    const QColor fundoIcone = aceso ? QColor(14, 106, 80) : QColor(244, 248, 246);
    const qreal lado = 78;
    // The icon box is 78 pixels square and centred horizontally; on the 254-wide tile it starts at
    // x 88.
    bloco.icone(p, QRectF((bloco.largura - lado) / 2, 26, lado, lado), corIcone, fundoIcone);

    // Title and description are fitted to the tile width less 24. On the 254-wide tile that is 230
    // pixels, starting from 18 px bold and 12 px regular.
    const QFont titulo = FonteQueCabe(bloco.titulo, 18, true, bloco.largura - 24);
    const QFont descricao = FonteQueCabe(bloco.descricao, 12, false, bloco.largura - 24);
    const QRectF areaTitulo(0, 120, bloco.largura, 26);
    const QRectF areaDescricao(0, 148, bloco.largura, 18);
    if (aceso) {
        TextoComSombra(p, areaTitulo, bloco.titulo, titulo, Qt::white);
        Texto(p, areaDescricao, bloco.descricao, descricao, QColor(196, 232, 215));
    } else {
        Texto(p, areaTitulo, bloco.titulo, titulo, QColor(98, 134, 118));
        Texto(p, areaDescricao, bloco.descricao, descricao, QColor(140, 164, 152));
    }
    p.restore();
}

// Writes six images: menu_desligado0 to 2 and menu_ligado0 to 2. The digit is the tile's index in
// kBlocos.
void GerarBlocos() {
    for (int i = 0; i < 3; ++i) {
        for (bool aceso : {false, true}) {
            QImage imagem = NovaImagem(kBlocos[i].largura, kAlturaBloco, kFundoClaro);
            QPainter p(&imagem);
            Preparar(p);
            DesenharBloco(p, QPointF(0, 0), kBlocos[i], aceso);
            p.end();
            Salvar(imagem, QStringLiteral("menu_%1%2.jpg").arg(aceso ? "ligado" : "desligado").arg(i));
        }
    }
}

// One sub-menu strip: the lit tile, and beside it a faded panel with a heading, a bullet
// and a line of description under each link (the links are labels of the menu).
void GerarFaixa(int indice, int altura, int xBloco, const QRectF& painel, const QString& cabecalho,
                const std::vector<LinhaFaixa>& linhas) {
    // Strips are always 800 wide, the width of the menu.
    QImage imagem = NovaImagem(800, altura, kFundoClaro);
    QPainter p(&imagem);
    Preparar(p);
    // The page gradient covers the whole strip before the lit tile is drawn at xBloco.
    GradienteVertical(p, QRectF(0, 0, 800, altura), kFundoClaro, kFundoClaroBase);
    DesenharBloco(p, QPointF(xBloco, 0), kBlocos[indice], true);

    QLinearGradient g(painel.topLeft(), painel.bottomLeft());
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(241, 246, 243));
    p.setPen(QPen(kBorda, 1));
    p.setBrush(g);
    p.drawRoundedRect(painel.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);

    QFont fonteCabecalho = Fonte(12, true);
    // The heading gets 2 pixels of extra spacing between letters.
    fonteCabecalho.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    Texto(p, QRectF(painel.left() + 24, painel.top() + 16, painel.width() - 48, 20), cabecalho, fonteCabecalho, kVerde,
          Qt::AlignLeft | Qt::AlignVCenter);
    p.setPen(QPen(QColor(208, 222, 214), 1));
    // A hairline at y 42.5 lands on one pixel row. The 36-pixel amber mark, drawn next from 41 to
    // 44, sits over its left end.
    p.drawLine(QPointF(painel.left() + 24, painel.top() + 42.5), QPointF(painel.right() - 24, painel.top() + 42.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kAmbar);
    p.drawRect(QRectF(painel.left() + 24, painel.top() + 41, 36, 3));

    for (const LinhaFaixa& linha : linhas) {
        const qreal topo = linha.topo;
        // A bullet of radius 9 at topo + 9.5 spans topo + 0.5 to topo + 18.5. That leaves the
        // description box, starting at topo + 22, just below it.
        const QPointF bala(painel.left() + 34, topo + 9.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kVerde);
        p.drawEllipse(bala, 9, 9);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{bala + QPointF(-2, -4), bala + QPointF(2.5, 0), bala + QPointF(-2, 4)});
        Texto(p, QRectF(painel.left() + kRecuoLink, topo + 22, painel.width() - kRecuoLink - 16, 18), linha.descricao,
              Fonte(12), kTextoSuave, Qt::AlignLeft | Qt::AlignVCenter);
    }
    p.end();
    // The strip is named after the tile's index, giving menu_faixa1 and menu_faixa2.
    Salvar(imagem, QStringLiteral("menu_faixa%1.jpg").arg(indice));
}

void GerarFaixas() {
    // The tools tile is 269 wide at x 0. The panel starts 4 pixels after it, at 273, and ends at
    // 796.
    GerarFaixa(1, 198, 0, QRectF(273, 4, 523, 190), "FERRAMENTAS",
               {{kLinhasFerramentas[0], "Gera o arquivo da listagem e o envia à VELTRAN."},
                {kLinhasFerramentas[1], "Importa os insumos de um produto de um arquivo texto."},
                {kLinhasFerramentas[2], "Mostra o que um arquivo LE contém e o traz para a listagem."}});
    // The registers tile is 268 wide at x 531, so it ends at the image's right edge, 799. The
    // panel runs from 4 to 527.
    GerarFaixa(2, 197, 531, QRectF(4, 4, 523, 189), "CADASTROS",
               {{kLinhasCadastros[0], "Empresas participantes do programa de exportação."},
                {kLinhasCadastros[1], "Unidades de medida dos produtos e dos insumos."}});
}

// A caption of the background drawn as a pill that fills its hot region exactly.
void Pilula(QPainter& p, const QRect& regiao, const QString& texto) {
    // A QRect built from two points includes both corners, so 20 to 66 is 47 pixels wide. The
    // half-pixel inset puts the border on the region's outermost pixels.
    const QRectF r(regiao.left() + 0.5, regiao.top() + 0.5, regiao.width() - 1, regiao.height() - 1);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(232, 240, 236));
    p.setPen(QPen(QColor(176, 200, 188), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 8, 8);
    // The caption is fitted to the region's width less 6 pixels and centred in it.
    Texto(p, QRectF(regiao), texto, FonteQueCabe(texto, 12, true, regiao.width() - 6), kVerde);
}

void GerarFundoMenu() {
    QImage imagem = NovaImagem(800, 600, kFundoClaro);
    QPainter p(&imagem);
    Preparar(p);

    // Header band.
    GradienteVertical(p, QRectF(0, 0, 800, 205), kVerdeClaroTopo, kVerdeProfundo);
    p.save();
    // Clipping to the header band keeps the rings from reaching the page below it.
    p.setClipRect(QRectF(0, 0, 800, 205));
    // Nine rings around a point near the top right, with radii from 70 to 342. A second set of
    // four larger rings follows, centred below the band's left end.
    Arcos(p, QPointF(720, 40), 70, 34, 9, 16);
    Arcos(p, QPointF(-40, 260), 120, 40, 4, 10);
    p.restore();
    Emblema(p, QRectF(34, 44, 104, 104), QColor(255, 255, 255, 235), kAmbar);
    QFont marca = Fonte(58, true);
    marca.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    TextoComSombra(p, QRectF(158, 46, 520, 70), "KORVEX", marca, Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    Texto(p, QRectF(162, 112, 520, 30), "Listagem de Exportação", Fonte(22), QColor(214, 238, 227),
          Qt::AlignLeft | Qt::AlignVCenter);
    Texto(p, QRectF(162, 142, 520, 22), "Programa de Exportação da Zona Franca", Fonte(13), QColor(160, 206, 186),
          Qt::AlignLeft | Qt::AlignVCenter);
    QFont agencia = Fonte(15, true);
    agencia.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    Texto(p, QRectF(560, 18, 220, 24), "VELTRAN", agencia, QColor(214, 238, 227), Qt::AlignRight | Qt::AlignVCenter);
    p.setPen(Qt::NoPen);
    p.setBrush(kAmbar);
    // The amber rule covers y 205 to 208, where the page gradient begins.
    p.drawRect(QRectF(0, 205, 800, 3));

    // Page behind the tiles and the captions.
    GradienteVertical(p, QRectF(0, 208, 800, 352), kFundoClaro, kFundoClaroBase);

    // Help, Credits and Exit, each filling its hot region (bounds inclusive).
    Pilula(p, QRect(QPoint(20, 424), QPoint(66, 441)), "Ajuda");
    Pilula(p, QRect(QPoint(80, 424), QPoint(137, 441)), "Créditos");
    Pilula(p, QRect(QPoint(178, 424), QPoint(208, 441)), "Sair");
    QFont dica = Fonte(12);
    dica.setItalic(true);
    Texto(p, QRectF(240, 424, 540, 18), "Passe o ponteiro sobre um módulo e clique para abrir.", dica, kTextoSuave,
          Qt::AlignRight | Qt::AlignVCenter);

    p.setPen(QPen(QColor(206, 220, 213), 1));
    // The half-pixel y puts the 1-pixel rule on a single row.
    p.drawLine(QPointF(20, 456.5), QPointF(780, 456.5));
    Texto(p, QRectF(20, 466, 760, 22), "Bem-vindo ao KORVEX", Fonte(15, true), kVerde,
          Qt::AlignLeft | Qt::AlignVCenter);
    Texto(p, QRectF(20, 492, 760, 54),
          "Mantenha a listagem de exportação de sua empresa, com os produtos exportados e os insumos de cada um, "
          "envie-a à VELTRAN e importe insumos de arquivos de estrutura própria, tudo a partir deste menu.",
          Fonte(12), QColor(72, 96, 84), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);

    // Footer band with the service-portal link (X 185-398, Y 572-589); the update
    // date is written over its right end by the menu.
    GradienteVertical(p, QRectF(0, 558, 800, 42), kVerde, kVerdeProfundo);
    p.setPen(Qt::NoPen);
    p.setBrush(kAmbar);
    p.drawRect(QRectF(0, 558, 800, 2));
    Texto(p, QRectF(20, 572, 160, 18), "Avisos e novidades:", Fonte(12), QColor(168, 210, 192),
          Qt::AlignLeft | Qt::AlignVCenter);
    // From 185 and 214 wide, the box ends at 399, so it covers the portal link's region of 185 to
    // 398.
    const QRectF portal(185, 572, 214, 18);
    const QString textoPortal = "Portal de Serviços da Veltran";
    // Fitted to 212 pixels so the text stays inside the box.
    QFont fontePortal = FonteQueCabe(textoPortal, 13, true, portal.width() - 2);
    Texto(p, portal, textoPortal, fontePortal, Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    // The underline spans the drawn text's advance width, not the whole box, at row 588.
    const qreal largura = QFontMetricsF(fontePortal).horizontalAdvance(textoPortal);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    p.drawLine(QPointF(portal.left(), 588.5), QPointF(portal.left() + largura, 588.5));

    // A hairline frame: the menu is a borderless window.
    p.setPen(QPen(kVerdeProfundo, 1));
    p.setBrush(Qt::NoBrush);
    // Frames the image's outermost pixels: 0.5 to 799.5 and 0.5 to 599.5.
    p.drawRect(QRectF(0.5, 0.5, 799, 599));
    p.end();
    Salvar(imagem, "menu_fundo.jpg");
}

// --- Window frame buttons ------------------------------------------------------------

void GerarBotoes() {
    // The underlined letter is the button's accelerator (Alt with it presses the button).
    const QString legendas[10] = {"&Novo",      "&Abrir",    "&Salvar",     "&Excluir",     "&Desfazer",
                                  "&Localizar", "&Imprimir", "Rela&tórios", "&Ferramentas", "Sai&r"};
    // The enum values 0, 1 and 2 index nomes and drive the loop over states.
    enum Estado { Normal, Aceso, Desabilitado };
    const char* nomes[3] = {"normal", "ligado", "desabilitado"};
    // Writes 30 images: 3 states × 10 captions, each 92 × 34 pixels.
    for (int estado = Normal; estado <= Desabilitado; ++estado) {
        for (int i = 0; i < 10; ++i) {
            QImage imagem = NovaImagem(92, 34, kVerdeBarra);
            QPainter p(&imagem);
            Preparar(p);
            const QRectF r(0, 0, 92, 34);
            switch (estado) {
            case Normal:
                GradienteVertical(p, r, QColor(60, 148, 106), QColor(40, 116, 80));
                p.fillRect(QRectF(0, 0, 92, 1), QColor(98, 174, 136));
                p.fillRect(QRectF(0, 0, 1, 34), QColor(78, 158, 118));
                break;
            case Aceso:
                GradienteVertical(p, r, QColor(255, 255, 255), QColor(220, 236, 228));
                p.fillRect(QRectF(0, 31, 92, 3), kAmbar);
                break;
            default:
                GradienteVertical(p, r, QColor(122, 152, 138), QColor(106, 136, 122));
                p.fillRect(QRectF(0, 0, 92, 1), QColor(140, 168, 155));
                break;
            }
            // A dark 1-pixel column at the right edge is drawn in every state.
            p.fillRect(QRectF(91, 0, 1, 34), QColor(28, 88, 62));
            // In the lit state the text box is raised one pixel.
            const QRectF areaTexto(4, estado == Aceso ? -1 : 0, 84, 34);
            // The width is measured with '&' removed, since TextShowMnemonic draws no '&' and
            // underlines the letter after it instead.
            const QFont fonte = FonteQueCabe(QString(legendas[i]).remove(u'&'), 13, true, areaTexto.width());
            const int alinhamento = Qt::AlignCenter | Qt::TextShowMnemonic;
            if (estado == Normal) {
                TextoComSombra(p, areaTexto, legendas[i], fonte, Qt::white, alinhamento);
            } else {
                Texto(p, areaTexto, legendas[i], fonte, estado == Aceso ? kVerde : QColor(178, 200, 189), alinhamento);
            }
            p.end();
            // Files are named by state and index; the disabled "Rela&tórios" button becomes
            // botao_desabilitado7.jpg.
            Salvar(imagem, QStringLiteral("botao_%1%2.jpg").arg(nomes[estado]).arg(i));
        }
    }
}

// --- Lookup dialog bands, glyph and wizard picture ---------------------------------

void GerarPesquisa() {
    {
        QImage imagem = NovaImagem(627, 47, kVerde);
        QPainter p(&imagem);
        Preparar(p);
        QLinearGradient g(0, 0, 627, 0);
        g.setColorAt(0, QColor(8, 70, 54));
        g.setColorAt(1, QColor(16, 116, 88));
        p.fillRect(imagem.rect(), g);
        // The arcs are clipped to the first 45 rows, keeping the 2-pixel amber line at rows 45 and
        // 46 clear.
        p.setClipRect(QRect(0, 0, 627, 45));
        Arcos(p, QPointF(600, 24), 30, 22, 6, 18);
        p.setClipping(false);
        // A magnifier at the right end.
        p.setPen(QPen(QColor(255, 255, 255, 220), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(594, 20), 9, 9);
        // The handle starts about 6.4 pixels right of and below the lens centre (9 / √2), so it
        // leaves the rim on the 45-degree diagonal.
        p.drawLine(QPointF(600.5, 26.5), QPointF(609, 35));
        p.fillRect(QRectF(0, 45, 627, 2), kAmbar);
        p.end();
        Salvar(imagem, "pesquisa_cabecalho.jpg");
    }
    {
        QImage imagem = NovaImagem(627, 441, kFundoClaro);
        QPainter p(&imagem);
        Preparar(p);
        GradienteVertical(p, QRectF(imagem.rect()), QColor(251, 253, 252), QColor(233, 241, 237));
        // At 5% opacity the emblem is a faint watermark. Its 220-pixel box, from 440 and 250, runs
        // past the 627 × 441 image, which crops it.
        p.setOpacity(0.05);
        Emblema(p, QRectF(440, 250, 220, 220), kVerde, kVerde);
        p.end();
        Salvar(imagem, "pesquisa_corpo.jpg");
    }
    {
        QImage imagem = NovaImagem(627, 31, kVerde);
        QPainter p(&imagem);
        Preparar(p);
        GradienteVertical(p, QRectF(imagem.rect()), kVerde, kVerdeProfundo);
        p.fillRect(QRectF(0, 0, 627, 1), kAmbar);
        QFont fonte = Fonte(11, true);
        fonte.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        // Right-aligned to x 612, 15 pixels short of the right edge.
        Texto(p, QRectF(0, 1, 612, 30), "KORVEX  ·  VELTRAN", fonte, QColor(168, 210, 192),
              Qt::AlignRight | Qt::AlignVCenter);
        p.end();
        Salvar(imagem, "pesquisa_rodape.jpg");
    }
}

// Binoculars of the small lookup buttons, 16 x 15, drawn four times larger and reduced.
void GerarBinoculos() {
    // Drawn at 64 × 60, four times the final 16 × 15.
    QImage grande = NovaImagem(64, 60, kCinzaJanela);
    QPainter p(&grande);
    Preparar(p);
    const QColor corpo(24, 58, 46);
    p.setPen(Qt::NoPen);
    p.setBrush(corpo);
    p.drawRoundedRect(QRectF(5, 4, 20, 34), 6, 6);
    p.drawRoundedRect(QRectF(39, 4, 20, 34), 6, 6);
    p.drawRect(QRectF(22, 14, 20, 12));
    for (qreal x : {15.0, 49.0}) {
        p.setBrush(corpo);
        // Eyepieces of radius 14 at y 44 reach y 58, inside the 60-pixel height.
        p.drawEllipse(QPointF(x, 44), 14, 14);
        // The gradient's centre lies 3 pixels left of and above the lens centre, so each lens is
        // lightest toward its upper left.
        QRadialGradient lente(x - 3, 41, 12);
        lente.setColorAt(0, QColor(150, 214, 190));
        lente.setColorAt(1, QColor(22, 120, 90));
        p.setBrush(lente);
        p.drawEllipse(QPointF(x, 44), 9, 9);
    }
    p.end();
    // A smooth reduction to 16 × 15, saved at quality 95 instead of the default 92.
    Salvar(grande.scaled(16, 15, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), "binoculos.jpg", 95);
}

void GerarAssistente() {
    // 217 wide; the height fills the wizards' content area: 522 - 81 (title band) - 29
    // (status strip) = 412.
    QImage imagem = NovaImagem(217, 412, kVerde);
    QPainter p(&imagem);
    Preparar(p);
    GradienteVertical(p, QRectF(imagem.rect()), kVerdeClaroTopo, kVerdeProfundo);
    p.setClipRect(imagem.rect());
    // Rings from the lower-left and upper-right corners, clipped to the image.
    Arcos(p, QPointF(0, 412), 60, 30, 8, 14);
    Arcos(p, QPointF(217, 0), 50, 30, 4, 12);
    p.setClipping(false);
    // The 140-pixel emblem is centred at x 108, the middle of the 217-pixel width.
    Emblema(p, QRectF(38, 70, 140, 140), QColor(255, 255, 255, 235), kAmbar);
    QFont marca = Fonte(30, true);
    marca.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    TextoComSombra(p, QRectF(0, 238, 217, 40), "KORVEX", marca, Qt::white);
    Texto(p, QRectF(0, 278, 217, 22), "Listagem de Exportação", Fonte(13), QColor(206, 234, 221));
    // The 40-pixel amber mark runs from 88 to 128, centred on the same x 108.
    p.fillRect(QRectF(88, 312, 40, 3), kAmbar);
    QFont agencia = Fonte(11, true);
    agencia.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    Texto(p, QRectF(0, 374, 217, 20), "VELTRAN", agencia, QColor(150, 200, 178));
    p.end();
    Salvar(imagem, "assistente_lateral.jpg");
}

// The program's icon for the desktop menus: the emblem on a rounded green tile, as a PNG with
// transparent corners (desktop icons are PNG; it is not one of the program's resources).
void GerarIcone() {
    constexpr int kLado = 256;
    // The transparent fill relies on NovaImagem's premultiplied format, so the corners outside the
    // rounded tile keep alpha 0.
    QImage imagem = NovaImagem(kLado, kLado, Qt::transparent);
    QPainter p(&imagem);
    Preparar(p);
    const QRectF placa(8, 8, kLado - 16, kLado - 16);
    QLinearGradient fundo(placa.topLeft(), placa.bottomLeft());
    fundo.setColorAt(0, kVerdeClaroTopo);
    fundo.setColorAt(1, kVerdeProfundo);
    p.setPen(Qt::NoPen);
    p.setBrush(fundo);
    p.drawRoundedRect(placa, 44, 44);
    QPainterPath contorno;
    contorno.addRoundedRect(placa, 44, 44);
    // The rings are clipped to the rounded tile, so none reach the transparent corners.
    p.setClipPath(contorno);
    Arcos(p, QPointF(placa.left(), placa.bottom()), 50, 26, 6, 16);
    p.setClipping(false);
    // Inset 30 pixels from the 240-pixel tile, the emblem is 180 pixels square.
    Emblema(p, placa.adjusted(30, 30, -30, -30), QColor(255, 255, 255, 240), kAmbar);
    p.end();
    // Saved directly rather than through Salvar, so the PNG is neither counted in g_arquivos nor
    // listed in arte.qrc.
    const QString arquivo = g_pasta + "/korvex.png";
    if (!imagem.save(arquivo, "PNG")) {
        std::fprintf(stderr, "Não foi possível gravar %s\n", qPrintable(arquivo));
        std::exit(1);
    }
}

void GravarRecursos() {
    QFile arquivo(g_pasta + "/arte.qrc");
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "Não foi possível gravar %s\n", qPrintable(arquivo.fileName()));
        std::exit(1);
    }
    // saida is destroyed before arquivo, so the stream is flushed before the file closes at the
    // end of the function.
    QTextStream saida(&arquivo);
    // Each name is listed under the prefix /arte, so a saved image is read as :/arte/<name>.
    saida << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/arte\">\n";
    for (const QString& nome : g_arquivos) {
        saida << "        <file>" << nome << "</file>\n";
    }
    saida << "    </qresource>\n</RCC>\n";
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    // The first argument is the output folder, decoded in the local 8-bit encoding; with no
    // argument it is the current folder.
    g_pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // GravarRecursos must run last because it lists what the earlier steps recorded. The
    // QGuiApplication created above must exist before any drawing.
    GerarFundoMenu();
    GerarBlocos();
    GerarFaixas();
    GerarBotoes();
    GerarPesquisa();
    GerarBinoculos();
    GerarAssistente();
    GerarIcone();
    GravarRecursos();
    // The count covers the JPEGs only: 1 + 6 + 2 + 30 + 3 + 1 + 1 = 44. The PNG icon is not
    // included.
    std::printf("%lld figuras gravadas em %s\n", static_cast<long long>(g_arquivos.size()), qPrintable(g_pasta));
    return 0;
}
