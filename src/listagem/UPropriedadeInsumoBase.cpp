#include "listagem/UPropriedadeInsumoBase.h"

#include "comum/CaixasMensagem.h"
#include "comum/Numeros.h"
#include "comum/RotinasUteis.h"
#include "dados/DatConn.h"
#include "dados/GravacaoConcorrente.h"
#include "dados/InsAccessUsoGeral.h"
#include "dados/SelAccessUsoGeral.h"
#include "dados/UpdAccessUsoGeral.h"
#include "regras/RegrasInsumo.h"
#include "ui/UCampos.h"
#include "ui/UControles.h"
#include "ui/UGrupoCodigo.h"
#include "ui/UPesquisaGerador.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The window checks what it shows: the NCM and unit descriptions that it looked up while the
// user typed (for an input being edited, the description of the stored NCM code, whatever the
// reference tables now say of it for the product) and, for a standard-list input, whether an
// item detail is chosen.
class TDescricoesMostradas : public TConsultasInsumo {
public:
    TDescricoesMostradas(std::string ncm, std::string unidade, bool itemEscolhido)
        : ncm_(std::move(ncm)), unidade_(std::move(unidade)), itemEscolhido_(itemEscolhido) {}

    std::string DescricaoNCM(const std::string&) override { return ncm_; }
    std::string DescricaoNCMItem(const std::string&, const std::string&) override { return ncm_; }
    std::string DescricaoUnidade(const std::string&) override { return unidade_; }
    bool ExisteDetalheItem(const std::string&, const std::string&, const std::string&) override {
        return itemEscolhido_;
    }

private:
    std::string ncm_;
    std::string unidade_;
    bool itemEscolhido_;
};

QString Q8(const std::string& texto) {
    return QString::fromStdString(texto);
}

} // namespace

std::string TextoAparado(const QLineEdit* caixa) {
    return Aparar(caixa->text().toStdString());
}

TFPropriedadeInsumoBase::TFPropriedadeInsumoBase(QWidget* pai, TClsLExProduto& produto, TclsLExInsumo* insumo,
                                                 const QString& legenda, const QString& tituloNovo,
                                                 const QString& titulo, const QStringList& tipos)
    : TFModelPrincipal(pai), FProduto(produto), FInsumo(insumo), FLido(insumo ? *insumo : TclsLExInsumo()),
      titulo_(titulo), tituloNovo_(tituloNovo) {
    setWindowTitle(legenda);
    for (TImagem* botao : {botao0, botao1, botao3, botao4, botao5, botao6, botao7, botao8}) {
        botao->hide();
    }
    connect(botao2, &TImagem::Clicado, this, &TFPropriedadeInsumoBase::botao2Click);

    gbEmpresa = new QGroupBox(" Informações do Insumo", Panel3);
    gbEmpresa->setObjectName("gbEmpresa");
    gbEmpresa->setGeometry(8, 6, 766, 396);

    Label6 = CriarRotulo("Tipo do Insumo", gbEmpresa, "Label6", {12, 22, 300, 16});
    cmbSelTipoIns = new QComboBox(gbEmpresa);
    cmbSelTipoIns->setObjectName("cmbSelTipoIns");
    cmbSelTipoIns->setGeometry(12, 40, 360, 24);
    cmbSelTipoIns->addItems(tipos);
    cmbSelTipoIns->setCurrentIndex(-1);

    grupoNCM_ = new TGrupoCodigo(gbEmpresa, {12, 72},
                                 {TDefinicaoGrupoCodigo::TDisposicao::RotulosAcima, "Label11", "Cód. NCM", "edtCodNCM",
                                  100, "btnPesqNCM", "Label13", "Descrição NCM", "staDescNCM", 604});
    grupoNCM_->Repassar(Label11, edtCodNCM, btnPesqNCM, Label13, staDescNCM);

    Label10 = CriarRotulo("Insumo", gbEmpresa, "Label10", {12, 122, 300, 16});

    Label8 = CriarRotulo("Especificação Técnica", gbEmpresa, "Label8", {12, 172, 300, 16});
    mmEspecTec = new TMemoLimitado(gbEmpresa, "mmEspecTec", kLimiteEspecTec);
    mmEspecTec->setGeometry(12, 190, 742, 112);
    lblQtdeCaractEspTec = CriarRotulo("0 caracteres de 3723", gbEmpresa, "lblQtdeCaractEspTec", {454, 304, 300, 16});
    lblQtdeCaractEspTec->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    grupoUnidade_ = new TGrupoUnidade(gbEmpresa, {12, 326},
                                      {TDefinicaoGrupoCodigo::TDisposicao::RotulosAcima, "Label4", "Cód. Unidade",
                                       "edtCodUnid", 70, "btnPesqUnid", "Label9", "Descrição", "staDescUnid", 250});
    grupoUnidade_->Repassar(Label4, edtCodUnid, btnPesqUnid, Label9, staDescUnid);

    Label7 = CriarRotulo("Coeficiente Técnico", gbEmpresa, "Label7", {382, 326, 150, 16});
    // Digits and the comma only: the dot (a thousands point to the conversion) and the
    // minus sign cannot be typed.
    edtCoefTec = CriarCaixaTexto(gbEmpresa, "edtCoefTec", {382, 344, 150, 24}, TFiltroCampo::Numerico);

    Label14 = CriarRotulo("Part Number", gbEmpresa, "Label14", {544, 326, 150, 16});
    edtPart = CriarCaixaTexto(gbEmpresa, "edtPart", {544, 344, 210, 24});
    // The export file holds 30 characters of the part number.
    edtPart->setMaxLength(30);

    // The counter follows every change of the technical specification, a paste by mouse included.
    connect(mmEspecTec, &QPlainTextEdit::textChanged, this, &TFPropriedadeInsumoBase::mmEspecTecKeyUp);
}

void TFPropriedadeInsumoBase::PosicionarDescricao(QWidget* descricao) {
    descricao->setGeometry(12, 140, 742, 24);
    descricao->installEventFilter(this);
    // Each lookup button follows its box, so that the keyboard reaches the lookups too.
    DefinirOrdemTab(
        {cmbSelTipoIns, edtCodNCM, btnPesqNCM, descricao, mmEspecTec, edtCodUnid, btnPesqUnid, edtCoefTec, edtPart});
}

void TFPropriedadeInsumoBase::FormShow() {
    TFModelPrincipal::FormShow();
    LTitJan->setText(FModo == miIncluir ? tituloNovo_ : titulo_);
    mmEspecTecKeyUp();
    cmbSelTipoIns->setFocus();
}

// Leaving the description box refreshes the unit description too (the unit group itself
// watches its code box).
bool TFPropriedadeInsumoBase::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != edtCodUnid && SaiuParaOutroControle(evento) && AtualizaUnidadeAoSair(objeto)) {
        grupoUnidade_->AtualizarDescricao();
    }
    return TFModelPrincipal::eventFilter(objeto, evento);
}

bool TFPropriedadeInsumoBase::AtualizaUnidadeAoSair(const QObject* controle) const {
    return controle == edtCodUnid;
}

void TFPropriedadeInsumoBase::CarregarCampos() {
    SelecionarTipo(FInsumo->TipoInsumo());
    edtCodNCM->setText(Q8(FInsumo->exp_ncmins()));
    staDescNCM->setText(Q8(DescricaoNCM(FInsumo->exp_ncmins())));
    mmEspecTec->DefinirTexto(FInsumo->exp_espetec());
    DefinirUnidade(FInsumo->codunid());
    // Fixed notation: a small coefficient such as 0.00005 must read back through the
    // decimal check and the key filter, which know no exponent.
    edtCoefTec->setText(Q8(FormatoFixo(FInsumo->exp_coeftec())));
    edtPart->setText(Q8(FInsumo->ins_codemp()));
    CarregarDescricao();
}

void TFPropriedadeInsumoBase::LimparNCM() {
    staDescNCM->clear();
    LimparDescricao();
    edtCodUnid->clear();
    staDescUnid->clear();
}

void TFPropriedadeInsumoBase::DefinirUnidade(const std::string& codunid) {
    grupoUnidade_->DefinirUnidade(codunid);
}

void TFPropriedadeInsumoBase::mmEspecTecKeyUp() {
    lblQtdeCaractEspTec->setText(
        QString("%1 caracteres de %2").arg(CaracteresMemo(mmEspecTec->toPlainText())).arg(kLimiteEspecTec));
}

QWidget* TFPropriedadeInsumoBase::ControleDoCampo(TCampoInsumo campo) const {
    switch (campo) {
    case TCampoInsumo::exp_tipoins:
        return cmbSelTipoIns;
    case TCampoInsumo::exp_detinsvlt:
    case TCampoInsumo::exp_descins:
        return ControleDescricao();
    case TCampoInsumo::exp_espetec:
        return mmEspecTec;
    case TCampoInsumo::codunid:
        return edtCodUnid;
    case TCampoInsumo::exp_coeftec:
        return edtCoefTec;
    case TCampoInsumo::exp_ncmins:
    case TCampoInsumo::Registro:
        break;
    }
    return edtCodNCM;
}

bool TFPropriedadeInsumoBase::ValidarInsumo() {
    TclsLExInsumo r;
    r.Set_emp_inscvlt(FProduto.emp_inscvlt());
    r.Set_exp_codprod(FProduto.exp_codprod());
    r.DefineTipoInsumo(TipoSelecionado());
    r.Set_exp_ncmins(edtCodNCM->text().toStdString());
    MontarDescricao(r);
    r.Set_exp_espetec(mmEspecTec->Texto());
    r.Set_codunid(edtCodUnid->text().toStdString());
    const std::string coeficiente = edtCoefTec->text().toStdString();
    if (const auto numero = CoeficienteDigitado(coeficiente)) {
        r.Set_exp_coeftec(*numero);
    }
    r.Set_ins_codemp(edtPart->text().toStdString());
    r.Set_exp_status("0");
    TRegrasInsumo::DescartarDetalhe(r);

    TDescricoesMostradas mostradas(TextoAparado(staDescNCM), TextoAparado(staDescUnid), !DescricaoInformada().empty());
    const auto falha =
        TRegrasInsumo(mostradas).ConferirComoJanela(r, FProduto.exp_codprodvlt(), coeficiente, FModo != miAlterar);
    // Once the fields pass, the working record and, in edit and replicate modes, the caller's
    // input hold them, also when the product turns out to list the same input already.
    if (!falha || falha->campo == TCampoInsumo::Registro) {
        FInsumoTrabalho = r;
        if (FModo != miIncluir && FInsumo) {
            FInsumo->Set_exp_ncmins(r.exp_ncmins());
            FInsumo->Set_exp_detinsvlt(r.exp_detinsvlt());
            FInsumo->Set_exp_descins(r.exp_descins());
            FInsumo->Set_exp_espetec(r.exp_espetec());
            FInsumo->Set_codunid(r.codunid());
            FInsumo->Set_exp_coeftec(r.exp_coeftec());
            FInsumo->Set_ins_codemp(r.ins_codemp());
            FInsumo->Set_exp_status(r.exp_status());
            FInsumo->DefineTipoInsumo(TipoSelecionado());
        }
    }
    if (falha) {
        CaixaErro("Erro", falha->mensagem);
        ControleDoCampo(falha->campo)->setFocus();
        return false;
    }
    return true;
}

void TFPropriedadeInsumoBase::botao2Click() {
    // A click on a picture button leaves the focus where it was: what leaving the unit box
    // does must happen now.
    if (AtualizaUnidadeAoSair(focusWidget())) {
        grupoUnidade_->AtualizarDescricao();
    }
    if (!ValidarInsumo()) {
        return;
    }
    TclsLExInsumo& r = FInsumoTrabalho;
    try {
        TTransacao transacao(dm_DatConn->adocon_korvex);
        if (FModo == miAlterar) {
            r.Set_exp_codins(FInsumo->exp_codins());
            AlteraInsumo(FLido, r);
        } else {
            TravarPai(TRegistroConcorrente::Produto, {r.emp_inscvlt(), r.exp_codprod()}, dm_DatConn->adocon_korvex);
            r.Set_exp_codins(ProximoCodigoInsumo(r.emp_inscvlt(), r.exp_codprod()));
            InsereInsumo(r.emp_inscvlt(), r.exp_codprod(), r.exp_codins(), r.codunid(), r.exp_tipoins(), r.exp_ncmins(),
                         r.exp_detinsvlt(), r.exp_descins(), r.exp_espetec(), r.ins_codemp(), r.exp_coeftec());
        }
        transacao.Confirmar();
    } catch (const std::exception& erro) {
        CaixaErroGravacao(erro);
        return;
    }
    FLido = r;
    FSalvo = true;
    close();
}
