#pragma once
// The group of a code that a register explains: the code box, the binoculars button of its
// lookup and the read-only description of the code, each with its caption. The product and
// the input windows show the NCM code and the unit of measure so; TGrupoUnidade adds what
// every unit group does.

#include <QString>
#include <QWidget>

#include <string>

class QEvent;
class QLabel;
class QLineEdit;
class QToolButton;

// Component names and captions of one group, and where its parts stand.
struct TDefinicaoGrupoCodigo {
    enum class TDisposicao {
        // Captions left of the boxes; the description on the row under the code (product).
        RotulosAoLado,
        // Captions over the boxes; the description beside the button (inputs).
        RotulosAcima,
    };
    TDisposicao disposicao;
    const char* nomeRotuloCodigo;
    QString rotuloCodigo;
    const char* nomeCodigo;
    int larguraCodigo;
    const char* nomeBotao;
    const char* nomeRotuloDescricao;
    QString rotuloDescricao;
    const char* nomeDescricao;
    int larguraDescricao;
};

class TGrupoCodigo : public QWidget {
    Q_OBJECT
public:
    // Placed in `pai` with its top left corner at `canto`. The code box takes the numeric key
    // filter (digits and the comma).
    TGrupoCodigo(QWidget* pai, QPoint canto, const TDefinicaoGrupoCodigo& definicao);

    // Hands the parts to the window's members named as its components.
    void Repassar(QLabel*& rotuloCodigo_, QLineEdit*& codigo_, QToolButton*& botao_, QLabel*& rotuloDescricao_,
                  QLineEdit*& descricao_) const;

    QLabel* rotuloCodigo;
    QLineEdit* codigo;
    QToolButton* botao;
    QLabel* rotuloDescricao;
    QLineEdit* descricao;
};

// The unit of measure: every change of the code empties its description; leaving the box
// shows the description of the code (none for a blank code); the lookup of the units fills
// both.
class TGrupoUnidade : public TGrupoCodigo {
    Q_OBJECT
public:
    TGrupoUnidade(QWidget* pai, QPoint canto, const TDefinicaoGrupoCodigo& definicao);

    // The code and its description from the unit register.
    void DefinirUnidade(const std::string& codunid);
    // What leaving the code box does.
    void AtualizarDescricao();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Pesquisar();
};

// True when the event is the focus leaving a control for another control of its window: a
// message box or another window coming up over it, or a pop-up list, is no leaving.
bool SaiuParaOutroControle(const QEvent* evento);
