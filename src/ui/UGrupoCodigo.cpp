/*
 * Lays out the code group as five child widgets at fixed offsets in one of two layouts, and sizes
 * the group so that it ends where the description box ends. Repassar copies the pointers out to a
 * window's own members. TGrupoUnidade wires the group: a text change clears the description, and
 * leaving the box for another control looks the description up again. Its binoculars button runs
 * the lookup and fills both boxes from the result.
 */
#include "ui/UGrupoCodigo.h"

#include "comum/ListaNomeValor.h"
#include "comum/RotinasUteis.h"
#include "dados/SelAccessUsoGeral.h"
#include "ui/UCampos.h"
#include "ui/UPesquisaGerador.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Height shared by the code box, the button and the description.
constexpr int kAlturaCaixa = 24;
constexpr int kLarguraBotao = 26;

} // namespace

TGrupoCodigo::TGrupoCodigo(QWidget* pai, QPoint canto, const TDefinicaoGrupoCodigo& d) : QWidget(pai) {
    const bool aoLado = d.disposicao == TDefinicaoGrupoCodigo::TDisposicao::RotulosAoLado;
    // Captions beside: caption, code and button on one row, caption and description on the next.
    // Captions over: code and button under the first caption, the description under the second.
    const int xCaixa = aoLado ? 64 : 0;
    const int yCaixa = aoLado ? 0 : 18;
    // The button stands 4 pixels right of the code box. In the side layout with a code 80 wide,
    // the box spans 64 to 143 and the button starts at 148.
    const int xBotao = xCaixa + d.larguraCodigo + 4;
    const QRect lugarDescricao = aoLado ? QRect(xCaixa, 32, d.larguraDescricao, kAlturaCaixa)
                                        : QRect(xBotao + kLarguraBotao + 8, yCaixa, d.larguraDescricao, kAlturaCaixa);
    rotuloCodigo = CriarRotulo(d.rotuloCodigo, this, d.nomeRotuloCodigo,
                               aoLado ? QRect(0, 4, 60, 16) : QRect(0, 0, xBotao + kLarguraBotao, 16));
    codigo =
        CriarCaixaTexto(this, d.nomeCodigo, {xCaixa, yCaixa, d.larguraCodigo, kAlturaCaixa}, TFiltroCampo::Numerico);
    botao = CriarBotaoPesquisa(this, d.nomeBotao, {xBotao, yCaixa, kLarguraBotao, kAlturaCaixa});
    rotuloDescricao = CriarRotulo(d.rotuloDescricao, this, d.nomeRotuloDescricao,
                                  aoLado ? QRect(0, 36, 60, 16) : QRect(lugarDescricao.x(), 0, d.larguraDescricao, 16));
    descricao = CriarTextoEstatico(this, d.nomeDescricao, lugarDescricao);
    // The group's size comes from the description's corner, and children are clipped to it, so in
    // the side layout the description must reach at least as far right as the button. A 200-wide
    // description gives 264x56 beside and, with an 80-wide code, 318x42 above.
    setGeometry(QRect(canto, QSize(lugarDescricao.right() + 1, lugarDescricao.bottom() + 1)));
}

void TGrupoCodigo::Repassar(QLabel*& rotuloCodigo_, QLineEdit*& codigo_, QToolButton*& botao_,
                            QLabel*& rotuloDescricao_, QLineEdit*& descricao_) const {
    rotuloCodigo_ = rotuloCodigo;
    codigo_ = codigo;
    botao_ = botao;
    rotuloDescricao_ = rotuloDescricao;
    descricao_ = descricao;
}

TGrupoUnidade::TGrupoUnidade(QWidget* pai, QPoint canto, const TDefinicaoGrupoCodigo& definicao)
    : TGrupoCodigo(pai, canto, definicao) {
    // The clear runs on every real change, also on setText from the program, so code must be set
    // before description.
    AoMudarTexto(codigo, this, [this] { descricao->clear(); });
    codigo->installEventFilter(this);
    connect(botao, &QToolButton::clicked, this, &TGrupoUnidade::Pesquisar);
}

void TGrupoUnidade::DefinirUnidade(const std::string& codunid) {
    // Setting the code clears the description; the description is set afterwards so that it stays.
    codigo->setText(QString::fromStdString(codunid));
    // Unlike AtualizarDescricao, a blank code still goes to DescricaoUnidade here.
    descricao->setText(QString::fromStdString(DescricaoUnidade(Aparar(codigo->text().toStdString()))));
}

void TGrupoUnidade::AtualizarDescricao() {
    const std::string texto = Aparar(codigo->text().toStdString());
    // A blank code gives an empty description without a lookup.
    descricao->setText(texto.empty() ? QString() : QString::fromStdString(DescricaoUnidade(texto)));
}

bool TGrupoUnidade::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == codigo && SaiuParaOutroControle(evento)) {
        AtualizarDescricao();
    }
    // The event is never consumed; the box still gets its focus-out.
    return QWidget::eventFilter(objeto, evento);
}

void TGrupoUnidade::Pesquisar() {
    TListaNomeValor retorno;
    // Both boxes change only when the lookup returns true.
    if (TFPesquisaGerador::Pesquisar(4, retorno)) {
        // This clears the description through the change step, and the next line fills it from the
        // same result.
        codigo->setText(QString::fromStdString(retorno.Valor("CODUNID")));
        descricao->setText(QString::fromStdString(retorno.Valor("DESCUNID")));
    }
}

bool SaiuParaOutroControle(const QEvent* evento) {
    if (evento->type() != QEvent::FocusOut) {
        return false;
    }
    const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(evento)->reason();
    // Tab, a click or a shortcut counts as leaving. Focus lost because the window went inactive,
    // or because a pop-up opened, does not.
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}
