// The product properties window driven for real on the offscreen platform, over the
// demonstration database: both modes, the change handling of code, type, NCM and unit, the
// three lookups, the checks in their order, the duplicate test, the next product number,
// and a save that the database refuses.

#include "apoio/Controles.h"
#include "apoio/JanelaModal.h"
#include "apoio/JanelaPesquisa.h"
#include "apoio/JanelasAssistente.h"
#include "apoio/TesteJanelasDemo.h"
#include "comum/CaixasRoteiro.h"
#include "comum/Plataforma.h"
#include "dados/DatConn.h"
#include "dados/clsLExProduto.h"
#include "listagem/UInsumoLE.h"
#include "listagem/UPropriedadeProduto.h"
#include "ui/UControles.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Inscription of the demonstration company that Empresa() uses by default and Linha is asked
// about; Gravado, caixasDeUmaLinha and carregaOProdutoGravado write the same inscription into
// their SQL literally, so changing this constant alone leaves those queries on the old company.
const char* const kEmpresa = "200123456";
// Company name the window must show beside kEmpresa in its read-only box; janelaNosDoisModos
// compares it whole, accents included.
const char* const kRazao = "ELETRÔNICA AMAZÔNIA INDÚSTRIA E COMÉRCIO LTDA";
// Error texts the window's error box must carry word for word, since verificacoesNaOrdem compares
// the whole text of each shown box against these constants.
const char* const kErroProduto = "Erro no Produto! O Produto proposto DEVE TER algum código";
const char* const kErroTipo =
    "Erro no Tipo de Produto! O Tipo de Produto proposto DEVE TER alguma descrição do tipo de produto";
const char* const kErroModelo = "Erro na Descrição do Modelo! O Produto proposto DEVE TER alguma descrição do modelo";
const char* const kErroNCM = "Erro no Código NCM! O Produto está sem o código NCM!";
const char* const kErroUnidade = "Erro no Código da Unidade! O Produto está sem o código de sua Unidade!";
const char* const kErroDuplicado = "Erro no Produto! Produto JA cadastrado";

// NCM codes of the demonstration data for agency product 0406 ("Telefone celular").
const char* const kNCMTipo001 = "48191040"; // registered for type 001 only, unit 1
// Used by ProdutoValido, whose type is 002, so with it the NCM step fills unit 2; chosen under
// type 001 it matches nothing, as ncmDigitado and ncmDeOutroTipoRecusadoAoSalvar expect.
const char* const kNCMTipo002 = "73181540"; // registered for type 002 only, unit 2

using Janela = TFPropriedadeProduto;

// What a user types into the window, field by field; a null text leaves the field alone.
struct Campos {
    // A default QString is null and leaves the box untouched, while "" is not null, so the box is
    // still cleared and typed into, empty; verificacoesNaOrdem depends on this difference between
    // c.ncm = {} and c.ncm = "".
    QString codigo{};
    int tipo = -1; // item of the type list to choose; -1 chooses none
    QString modelo{};
    QString ncm{};
    QString unidade{}; // typed by hand, then the user leaves the box
    QString centroCusto{};
    QString codModEmp{};
};

// Fills in the order code, type, model, NCM, unit, cost centre, company model code, and the order
// matters: a code change rebuilds the type list and empties NCM and unit, and a type change
// empties NCM and unit, so each field must come after the ones whose change would wipe it. Code,
// NCM and unit are typed key by key so the window's change handling runs; the rest are set
// directly.
void Preencher(Janela* j, const Campos& c) {
    if (!c.codigo.isNull()) {
        // Cleared first so that the box ends holding only c.codigo and the typing counts as a
        // change even when the same code is typed again.
        j->edtCodProdVlt->clear();
        Digitar(j->edtCodProdVlt, c.codigo);
    }
    // Only takes effect once the code has filled the type list; on a new product the list is empty
    // until then.
    if (c.tipo >= 0) {
        j->cmbTipoProd->setCurrentIndex(c.tipo);
    }
    if (!c.modelo.isNull()) {
        j->edtDescModelo->setText(c.modelo);
    }
    if (!c.ncm.isNull()) {
        j->edtCodNCM->clear();
        Digitar(j->edtCodNCM, c.ncm);
    }
    if (!c.unidade.isNull()) {
        j->edtCodUnid->setFocus();
        // Waits until focus has really arrived; without it the Tab below would not make the box
        // lose focus, and the unit description would stay empty.
        QTRY_VERIFY(j->edtCodUnid->hasFocus());
        j->edtCodUnid->clear();
        Digitar(j->edtCodUnid, c.unidade);
        // Leaving the box is what fills the unit description; typing alone leaves it empty, as
        // unidadeDigitadaSoSeDescreveAoSair shows.
        QTest::keyClick(j->edtCodUnid, Qt::Key_Tab);
    }
    if (!c.centroCusto.isNull()) {
        j->edtCentroCusto->setText(c.centroCusto);
    }
    if (!c.codModEmp.isNull()) {
        j->edtCodModEmp->setText(c.codModEmp);
    }
}

// A new product of type 002 of the agency's 0406 that passes every check.
Campos ProdutoValido() {
    // Type item 1 is "002 Modelo luxo" in 0406's list of two types, and kNCMTipo002 then brings
    // unit 2 by itself, so the unit is left null; proximoNumero shows it stored as
    // "0406|002|...|73181540|2|...".
    return {"0406", 1, "CELULAR DOBRÁVEL", kNCMTipo002, {}, "CC-9", "DOB-1"};
}

// Button 2 is one of the two buttons visible in new mode, the other being 9, which closes without
// saving; unidadeDigitadaSoSeDescreveAoSair expects this click to take focus from the unit box
// before the checks run.
void Salvar(Janela* j) {
    QTest::mouseClick(j->botao2, Qt::LeftButton);
}

} // namespace

// Needed so that QTest::addColumn<Campos> and QFETCH can carry the whole struct through
// verificacoesNaOrdem's data table.
Q_DECLARE_METATYPE(Campos)

class TstPropriedadeProduto : public TesteJanelasDemo {
    Q_OBJECT

public:
    // The base class supplies banco_, caixas_, NaJanelaModal and the other helpers used below.
    TstPropriedadeProduto() : TesteJanelasDemo(true) {}

private:
    // Opens the window in one mode on the record and runs `acao` on it once it shows;
    // returns what the class operation returned.
    bool Abrir(bool novo, TClsLExProduto& produto, std::function<void(Janela*)> acao) {
        // The action is registered before the class operation is called, because that operation
        // only returns once its window has closed; each action must therefore close the window by
        // saving, cancelling or close(). A failed QVERIFY inside the lambda only returns from the
        // lambda.
        NaJanelaModal([acao](QWidget* janela) {
            auto* j = qobject_cast<Janela*>(janela);
            QVERIFY(j);
            acao(j);
        });
        // Incluir serves new mode and Alterar edit mode; each reports whether the product was
        // saved.
        return novo ? Janela::Incluir(produto) : Janela::Alterar(produto);
    }
    bool Novo(TClsLExProduto& produto, std::function<void(Janela*)> acao) { return Abrir(true, produto, acao); }
    bool Edicao(TClsLExProduto& produto, std::function<void(Janela*)> acao) { return Abrir(false, produto, acao); }

    // A record of the company, as the browser hands it over for a new product.
    static TClsLExProduto Empresa(const char* inscricao = kEmpresa) {
        // Only the inscription is set; a new product's number is left for the save to assign, as
        // proximoNumero checks.
        TClsLExProduto produto;
        produto.Set_emp_inscvlt(inscricao);
        return produto;
    }
    // A stored product, as the browser hands it over for an edit.
    TClsLExProduto Gravado(int codProd) {
        TClsLExProduto produto;
        // The filter names the company literally and appends the number unquoted; each column
        // below is read with its own query through it.
        const std::string filtro =
            " FROM KX_EXPPRODUTO WHERE emp_inscvlt = '200123456' AND exp_codprod = " + std::to_string(codProd);
        produto.Set_emp_inscvlt(kEmpresa);
        produto.Set_exp_codprod(codProd);
        produto.Set_exp_codprodvlt(banco_->Valor("SELECT exp_codprodvlt" + filtro));
        produto.Set_exp_tipoprodvlt(banco_->Valor("SELECT exp_tipoprodvlt" + filtro));
        produto.Set_exp_modprod(banco_->Valor("SELECT exp_modprod" + filtro));
        produto.Set_exp_ncmprod(banco_->Valor("SELECT exp_ncmprod" + filtro));
        produto.Set_codunid(banco_->Valor("SELECT codunid" + filtro));
        produto.Set_cus_codigo(banco_->Valor("SELECT cus_codigo" + filtro));
        produto.Set_mod_codemp(banco_->Valor("SELECT mod_codemp" + filtro));
        return produto;
    }
    // Counts rows of every company; the demonstration data holds 8, so "8" after a test means
    // nothing was inserted.
    QString Produtos() { return QString::fromStdString(banco_->Valor("SELECT COUNT(*) FROM KX_EXPPRODUTO")); }
    // The stored columns of a product, "|" between them.
    QString Linha(const char* inscricao, int codProd) {
        // In SQL, || gives null when any part is null, so exp_status is wrapped to read "nulo";
        // the other columns are not, so one null among them would make the whole line null. Where
        // pesquisas expects the line to end in "||", the cost centre and company model code were
        // stored as empty text, not null.
        return QString::fromStdString(
            banco_->Valor("SELECT exp_codprodvlt || '|' || exp_tipoprodvlt || '|' || exp_modprod || '|' || "
                          "exp_ncmprod || '|' || codunid || '|' || IFNULL(exp_status, 'nulo') || '|' || cus_codigo || "
                          "'|' || mod_codemp FROM KX_EXPPRODUTO WHERE emp_inscvlt = '" +
                          std::string(inscricao) + "' AND exp_codprod = " + std::to_string(codProd)));
    }

private slots:

    // Covers both modes: a new product's window is looked at and cancelled, then a stored
    // product's inputs window is opened over it and the edit is closed without saving.
    void janelaNosDoisModos() {
        TClsLExProduto produto = Empresa();
        const bool salvo = Novo(produto, [](Janela* j) {
            QCOMPARE(j->windowTitle(), "Módulo - Listagem de Exportação");
            QCOMPARE(j->LTitJan->text(), "Propriedades do Produto (NOVO)");
            // Buttons 0 to 9 exist; in new mode only 2, the save, and 9, the cancel, are visible.
            for (int n = 0; n < 10; ++n) {
                QCOMPARE(j->Botao(n)->isVisible(), n == 2 || n == 9);
            }
            QCOMPARE(j->staInscVlt->text(), kEmpresa);
            QCOMPARE(j->stc_RazSoc->text(), kRazao);
            QVERIFY(j->staInscVlt->isReadOnly() && j->stc_RazSoc->isReadOnly() && j->staDescProd->isReadOnly());
            QCOMPARE(j->gbProduto->title(), " Informações do Produto ");
            QCOMPARE(j->Label8->text(), "Descrição Modelo");
            QCOMPARE(j->lblCodModEmp->text(), "Código do Modelo na Empresa");
            QCOMPARE(j->btnVisIns->text(), " &Visualizar Insumos");
            QVERIFY(!j->btnVisIns->isEnabled());
            QVERIFY(!j->cmbTipoProd->isEditable());
            for (QLineEdit* caixa : {j->edtCodProdVlt, j->edtDescModelo, j->edtCodNCM, j->edtCodUnid}) {
                QVERIFY(caixa->text().isEmpty());
            }
            QCOMPARE(j->cmbTipoProd->count(), 0);
            // Tab order over the boxes that take typing.
            QList<QWidget*> ordem;
            QWidget* w = j->edtCodProdVlt;
            do {
                auto* caixa = qobject_cast<QLineEdit*>(w);
                if ((caixa && !caixa->isReadOnly()) || qobject_cast<QComboBox*>(w)) {
                    ordem << w;
                }
                w = w->nextInFocusChain();
            } while (w != j->edtCodProdVlt);
            QCOMPARE(ordem, (QList<QWidget*>{j->edtCodProdVlt, j->cmbTipoProd, j->edtDescModelo, j->edtCodNCM,
                                             j->edtCodUnid, j->edtCentroCusto, j->edtCodModEmp}));
            // Model, cost centre and company model code take any length.
            const QString longo(300, u'X');
            j->edtDescModelo->setText(longo);
            j->edtCentroCusto->setText(longo);
            QCOMPARE(j->edtCentroCusto->text(), longo);
            Capturar("produto_novo");
            // Closing with button 9 leaves Incluir returning false, and the count stays at 8.
            QTest::mouseClick(j->botao9, Qt::LeftButton);
        });
        QVERIFY(!salvo);
        QCOMPARE(Produtos(), "8");

        produto = Gravado(3);
        const bool editado = Edicao(produto, [this](Janela* j) {
            QCOMPARE(j->LTitJan->text(), "Propriedades do Produto");
            QVERIFY(j->btnVisIns->isEnabled());
            // The product's inputs, over the product window.
            QStringList padrao, outras;
            // Registered before the click, since btnVisIns opens the inputs window modally and the
            // click returns only once it has closed.
            NaJanelaModal([&padrao, &outras](QWidget* janela) {
                auto* insumos = qobject_cast<TFInsumoLE*>(janela);
                QVERIFY(insumos);
                for (QTreeWidget* lista : {insumos->lvwInsPadrao, insumos->lvwInsOutros}) {
                    // The list is told apart by pointer, so codes from the standard list go into
                    // padrao and the rest into outras.
                    QStringList& codigos = lista == insumos->lvwInsPadrao ? padrao : outras;
                    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
                        codigos << lista->topLevelItem(i)->text(TFInsumoLE::ColCodInsumo);
                    }
                }
            });
            QTest::mouseClick(j->btnVisIns, Qt::LeftButton);
            QCOMPARE(padrao, QStringList({"1", "2"}));
            QCOMPARE(outras, QStringList({"3", "4", "5", "6"}));
            // No message box was raised while the inputs were shown, and the product window is
            // still open behind them.
            QVERIFY(caixas_->Mostradas().empty());
            QVERIFY(j->isVisible());
            j->edtDescModelo->setText("OUTRO");
            // Closing without saving must leave both the database and the record passed in
            // untouched.
            j->close();
        });
        QVERIFY(!editado);
        // The record still holds its stored model, not "OUTRO": the window writes into the record
        // only on a save.
        QCOMPARE(produto.exp_modprod(), "SMARTPHONE AÇAÍ 128 GB");
    }

    // The stored NCM code and unit show whatever the reference tables say of them now.
    void carregaOProdutoGravado() {
        // Changed before Gravado reads the record, so it carries unit 5 and a cost centre with
        // spaces on both sides; the window must show that unit, not the NCM's own unit 2, and keep
        // the spaces.
        banco_->Executar("UPDATE KX_EXPPRODUTO SET codunid = '5', cus_codigo = ' CC 1 ' WHERE emp_inscvlt = "
                         "'200123456' AND exp_codprod = 2");
        TClsLExProduto produto = Gravado(2);
        Edicao(produto, [](Janela* j) {
            QCOMPARE(j->edtCodProdVlt->text(), "0401");
            QCOMPARE(j->staDescProd->text(), "Televisor em cores com tela de cristal líquido");
            // Product 0401 has three types, listed as code then description; the record's type 002
            // is the one chosen.
            QCOMPARE(Itens(j->cmbTipoProd),
                     (QStringList{"001 Modelo padrão", "002 Modelo luxo", "003 Kit CKD (completamente desmontado)"}));
            QCOMPARE(j->cmbTipoProd->currentText(), "002 Modelo luxo");
            QCOMPARE(j->edtDescModelo->text(), "TV LED 50\" 4K SMART PREMIUM");
            // 39269010 is registered for type 001 of the product, not for 002; its unit is 2.
            QCOMPARE(j->edtCodNCM->text(), "39269010");
            QCOMPARE(j->staDescNCM->text(), "Outras obras de plástico - de uso geral");
            QCOMPARE(j->edtCodUnid->text(), "5");
            QCOMPARE(j->staDescUnid->text(), "PEÇA");
            QCOMPARE(j->edtCentroCusto->text(), " CC 1 ");
            QCOMPARE(j->edtCodModEmp->text(), "TV50-4K-PRM");
            Capturar("produto_edicao");
        });
    }

    // "040" is too short to match; "04a06" ends as 0406 because the letter is dropped, and "04067"
    // ends as 0406 because a fifth digit is refused, so both find the product and its two types.
    void codigoDoProdutoDigitado_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<int>("tipos");
        QTest::newRow("três dígitos") << "040"
                                      << "" << 0;
        QTest::newRow("código da zona") << "0406"
                                        << "Telefone celular" << 2;
        QTest::newRow("ausente da zona") << "9999"
                                         << "" << 0;
        QTest::newRow("vírgula") << "04,6"
                                 << "" << 0;
        QTest::newRow("letra descartada") << "04a06"
                                          << "Telefone celular" << 2;
        QTest::newRow("quinto dígito recusado") << "04067"
                                                << "Telefone celular" << 2;
    }
    // Every change of the code empties the NCM and the unit, whatever it gives.
    void codigoDoProdutoDigitado() {
        QFETCH(QString, digitado);
        QFETCH(QString, descricao);
        QFETCH(int, tipos);
        TClsLExProduto produto = Empresa();
        Novo(produto, [&](Janela* j) {
            Preencher(j, {"0406", 0, {}, kNCMTipo001});
            QCOMPARE(j->edtCodUnid->text(), "1");
            j->edtCodProdVlt->clear();
            Digitar(j->edtCodProdVlt, digitado);
            QCOMPARE(j->staDescProd->text(), descricao);
            QCOMPARE(j->cmbTipoProd->count(), tipos);
            QCOMPARE(j->cmbTipoProd->currentIndex(), -1);
            for (QLineEdit* caixa : {j->edtCodNCM, j->staDescNCM, j->edtCodUnid, j->staDescUnid}) {
                QVERIFY2(caixa->text().isEmpty(), qPrintable(caixa->objectName()));
            }
        });
    }

    // 0402 has no type 002 in its list, so nothing is chosen; 0406 has it, so the record's type
    // comes back.
    void tipoDoRegistroVoltaSoComOCodigoQueOTem_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("código sem o tipo 002") << "0402"
                                               << "";
        QTest::newRow("código com o tipo 002") << "0406"
                                               << "002 Modelo luxo";
    }
    void tipoDoRegistroVoltaSoComOCodigoQueOTem() {
        QFETCH(QString, codigo);
        QFETCH(QString, tipo);
        // Only the code is given, so Preencher chooses no type, and whatever currentText shows
        // comes from the window alone.
        TClsLExProduto produto = Gravado(2); // 0401, type 002
        Edicao(produto, [&](Janela* j) {
            Preencher(j, {codigo});
            QCOMPARE(j->cmbTipoProd->currentText(), tipo);
            // The NCM is emptied either way, even when the record's type is chosen again.
            QVERIFY(j->edtCodNCM->text().isEmpty());
        });
        // A new product never gets a type chosen for it.
        produto = Empresa();
        // A type put into a new record is still not chosen when a code is typed; only edit mode
        // brings the record's type back.
        produto.Set_exp_tipoprodvlt("002");
        Novo(produto, [&](Janela* j) {
            Preencher(j, {codigo});
            QCOMPARE(j->cmbTipoProd->currentIndex(), -1);
        });
    }

    // A type change empties the NCM, the unit and both their descriptions, while the product code
    // and its description stay.
    void trocaDeTipoEsvaziaNCMEUnidade() {
        TClsLExProduto produto = Empresa();
        Novo(produto, [](Janela* j) {
            Preencher(j, {"0406", 0, {}, kNCMTipo001});
            QCOMPARE(j->staDescUnid->text(), "UNIDADE");
            j->cmbTipoProd->setCurrentIndex(1);
            for (QLineEdit* caixa : {j->edtCodNCM, j->staDescNCM, j->edtCodUnid, j->staDescUnid}) {
                QVERIFY2(caixa->text().isEmpty(), qPrintable(caixa->objectName()));
            }
            QCOMPARE(j->staDescProd->text(), "Telefone celular");
        });
    }

    void ncmDigitado_data() {
        QTest::addColumn<QString>("ncm");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<QString>("descUnidade");
        // Only this row matches: the NCM is registered for 0406 with type 001, which item 0
        // chooses, and it brings its own unit 1; the other rows are a code of another type, an
        // incomplete code and one with a comma.
        QTest::newRow("do produto e tipo") << kNCMTipo001 << "Caixas de papel ou cartão ondulado - de alta precisão"
                                           << "1"
                                           << "UNIDADE";
        QTest::newRow("só de outro tipo") << kNCMTipo002 << ""
                                          << ""
                                          << "";
        QTest::newRow("sete dígitos") << "4819104"
                                      << ""
                                      << ""
                                      << "";
        QTest::newRow("com vírgula") << "4819104,"
                                     << ""
                                     << ""
                                     << "";
    }
    void ncmDigitado() {
        QFETCH(QString, ncm);
        QFETCH(QString, descricao);
        QFETCH(QString, unidade);
        QFETCH(QString, descUnidade);
        TClsLExProduto produto = Empresa();
        Novo(produto, [&](Janela* j) {
            // Item 0 is type 001, so a match also has to be registered for that type, not just for
            // 0406.
            Preencher(j, {"0406", 0, {}, ncm});
            QCOMPARE(j->staDescNCM->text(), descricao);
            QCOMPARE(j->edtCodUnid->text(), unidade);
            QCOMPARE(j->staDescUnid->text(), descUnidade);
        });
    }

    // A key or a paste that leaves a box's text as it was runs no change step: the NCM's own
    // unit does not replace the stored one, a new type list does not empty the NCM and unit,
    // and the product is saved as it was stored.
    void teclaQueNaoMudaOTextoNaoMudaNada_data() {
        // Going by the row names, a null text means one letter typed into the box, other text is
        // pasted at the cursor, and a leading "=" pastes over the whole text.
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("colado"); // as Editar takes it
        QTest::newRow("letra no NCM") << "edtCodNCM" << QString();
        QTest::newRow("letras coladas no NCM") << "edtCodNCM"
                                               << "abc";
        QTest::newRow("o mesmo NCM colado") << "edtCodNCM"
                                            << "=39269010";
        QTest::newRow("letras coladas sobre todo o NCM") << "edtCodNCM"
                                                         << "=abc";
        QTest::newRow("letra no código") << "edtCodProdVlt" << QString();
        QTest::newRow("o mesmo código colado") << "edtCodProdVlt"
                                               << "=0401";
        QTest::newRow("letra na unidade") << "edtCodUnid" << QString();
    }
    void teclaQueNaoMudaOTextoNaoMudaNada() {
        QFETCH(QString, caixa);
        QFETCH(QString, colado);
        // Product 1's NCM brings unit 2 when the NCM change step runs, so a stored unit that is
        // still "1" afterwards proves the step did not run.
        const QString gravado = Linha(kEmpresa, 1); // 0401, type 001, NCM 39269010 (whose unit is 2), unit 1
        TClsLExProduto produto = Gravado(1);
        Edicao(produto, [&](Janela* j) {
            // Snapshot of everything a change step could touch: code and description, the type
            // list and choice, NCM and unit with their descriptions; index 6 is the unit box.
            auto estado = [j] {
                return QStringList{
                    j->edtCodProdVlt->text(),      j->staDescProd->text(), Itens(j->cmbTipoProd).join(';'),
                    j->cmbTipoProd->currentText(), j->edtCodNCM->text(),   j->staDescNCM->text(),
                    j->edtCodUnid->text(),         j->staDescUnid->text()};
            };
            const QStringList antes = estado();
            QCOMPARE(antes[6], "1");
            // The box is found by object name, so the data table's names must match the window's
            // controls.
            Editar(Controle<QLineEdit>(j, qPrintable(caixa)), colado);
            QCOMPARE(estado(), antes);
            Salvar(j);
            QVERIFY(!j->isVisible());
        });
        // The save has to write back exactly the row that was read, down to the unit.
        QCOMPARE(Linha(kEmpresa, 1), gravado);
    }

    // The model, the cost centre and the company model code hold one line: a pasted line break
    // or tab becomes a space, in the box and in the database.
    void caixasDeUmaLinha_data() {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("coluna");
        QTest::newRow("modelo") << "edtDescModelo"
                                << "exp_modprod";
        QTest::newRow("centro de custo") << "edtCentroCusto"
                                         << "cus_codigo";
        QTest::newRow("modelo na empresa") << "edtCodModEmp"
                                           << "mod_codemp";
    }
    void caixasDeUmaLinha() {
        QFETCH(QString, caixa);
        QFETCH(QString, coluna);
        TClsLExProduto produto = Gravado(1);
        Edicao(produto, [&](Janela* j) {
            auto* edt = Controle<QLineEdit>(j, qPrintable(caixa));
            edt->selectAll();
            // Tab, CR LF and LF each become one space, so the CR LF pair gives a single space, not
            // two.
            QApplication::clipboard()->setText("TV\tLED\r\n43\nA");
            edt->paste();
            QCOMPARE(edt->text(), "TV LED 43 A");
            Salvar(j);
        });
        // The stored bytes are compared as hex, which SQLite's hex() gives in upper case, hence
        // toUpper on the expected side; a leftover control character would show in the comparison.
        QCOMPARE(QString::fromStdString(banco_->Valor("SELECT hex(" + coluna.toStdString() +
                                                      ") FROM KX_EXPPRODUTO WHERE emp_inscvlt = '200123456' AND "
                                                      "exp_codprod = 1")),
                 QString(QByteArray("TV LED 43 A").toHex().toUpper()));
    }

    // An NCM that the product and type do not have is refused at save.
    void ncmDeOutroTipoRecusadoAoSalvar() {
        TClsLExProduto produto = Empresa();
        Novo(produto, [this](Janela* j) {
            Campos campos = ProdutoValido();
            // Type 001 with type 002's NCM: the NCM matches nothing, so no unit is filled, and the
            // NCM check refuses before the unit check is reached.
            campos.tipo = 0;
            Preencher(j, campos);
            Salvar(j);
            QCOMPARE(caixas_->Mostradas(), (std::vector<CaixaMostrada>{{TipoCaixa::Erro, "Erro", kErroNCM}}));
            QCOMPARE(j->focusWidget(), j->edtCodNCM);
            QVERIFY(j->isVisible());
        });
        QCOMPARE(Produtos(), "8");
    }

    void unidadeDigitadaSoSeDescreveAoSair() {
        TClsLExProduto produto = Empresa();
        const bool salvo = Novo(produto, [this](Janela* j) {
            Preencher(j, ProdutoValido());
            // ProdutoValido's NCM brings unit 2, whose description is QUILOGRAMA; retyping 4
            // leaves the description empty until the Tab.
            QCOMPARE(j->staDescUnid->text(), "QUILOGRAMA");
            j->edtCodUnid->setFocus();
            QTRY_VERIFY(j->edtCodUnid->hasFocus());
            j->edtCodUnid->clear();
            Digitar(j->edtCodUnid, "4");
            QVERIFY(j->staDescUnid->text().isEmpty());
            QTest::keyClick(j->edtCodUnid, Qt::Key_Tab);
            QCOMPARE(j->staDescUnid->text(), "LITRO");

            // A code that is not a unit: no description, and Salvar refuses it.
            Preencher(j, {.unidade = "99"});
            QVERIFY(j->staDescUnid->text().isEmpty());
            Salvar(j);
            QCOMPARE(caixas_->Mostradas(), (std::vector<CaixaMostrada>{{TipoCaixa::Erro, "Erro", kErroUnidade}}));
            QCOMPARE(j->focusWidget(), j->edtCodUnid);

            // Salvar pressed while the typed unit is still in its box leaves the box first.
            j->edtCodUnid->clear();
            Digitar(j->edtCodUnid, "4");
            // The unit box still has focus with "4" undescribed; clicking save takes focus away
            // first, so the description is filled before the checks and the save goes through.
            QTRY_VERIFY(j->edtCodUnid->hasFocus());
            Salvar(j);
            QVERIFY(!j->isVisible());
        });
        QVERIFY(salvo);
        // The saved unit is written back into the record passed to Incluir.
        QCOMPARE(produto.codunid(), "4");
    }

    // The three lookups fill their fields; the NCM lookup lists only the product's and type's codes.
    void pesquisas() {
        // Codes registered for 0406 with type 002, sorted and joined by GROUP_CONCAT's default
        // comma, so the lookup's first column, sorted and joined the same way, must list exactly
        // them.
        const QString ncmsTipo002 = QString::fromStdString(
            banco_->Valor("SELECT GROUP_CONCAT(nps_ncm) FROM (SELECT nps_ncm FROM PRJ_NCM_PROD_VLT WHERE "
                          "nps_codprod = '0406' AND nps_codtipo = '002' ORDER BY nps_ncm)"));
        TClsLExProduto produto = Empresa();
        const bool salvo = Novo(produto, [&](Janela* j) {
            PesquisaVista produtos;
            // Set up before the click, because the lookup opens as its own window; produtos
            // records what it showed.
            EscolherNaPesquisa(1, "TELEFONE", "0406", &produtos);
            QTest::mouseClick(j->btnCodProdPesq, Qt::LeftButton);
            QCOMPARE(produtos.titulo, "Pesquisa: Produtos");
            QCOMPARE(j->edtCodProdVlt->text(), "0406");
            QCOMPARE(j->staDescProd->text(), "Telefone celular");
            QCOMPARE(Itens(j->cmbTipoProd), (QStringList{"001 Modelo padrão", "002 Modelo luxo"}));
            j->cmbTipoProd->setCurrentIndex(1);

            PesquisaVista ncms;
            EscolherNaPesquisa(0, "%", "85340090", &ncms);
            QTest::mouseClick(j->btnNCMPesq, Qt::LeftButton);
            QCOMPARE(ncms.titulo, "Pesquisa: Insumos");
            ncms.primeiraColuna.sort();
            QCOMPARE(ncms.primeiraColuna.join(','), ncmsTipo002);
            QCOMPARE(j->edtCodNCM->text(), "85340090");
            QCOMPARE(j->staDescNCM->text(), "Circuitos impressos - outros");
            // The NCM chosen in the lookup brings its own unit, as a typed NCM does.
            QCOMPARE(j->edtCodUnid->text(), "1");
            QCOMPARE(j->staDescUnid->text(), "UNIDADE");

            PesquisaVista unidades;
            EscolherNaPesquisa(1, "DÚZIA", "12", &unidades);
            QTest::mouseClick(j->btnUnidPesq, Qt::LeftButton);
            QCOMPARE(unidades.titulo, "Pesquisa: Unidade");
            QCOMPARE(j->edtCodUnid->text(), "12");
            QCOMPARE(j->staDescUnid->text(), "DÚZIA");

            // Closing a lookup without choosing changes nothing.
            EscolherNaPesquisa(0, "%", "");
            QTest::mouseClick(j->btnCodProdPesq, Qt::LeftButton);
            QCOMPARE(j->edtCodNCM->text(), "85340090");

            j->edtDescModelo->setText("CELULAR COM TECLADO");
            Capturar("produto_pesquisas");
            Salvar(j);
        });
        QVERIFY(salvo);
        // Product 6 is one above the company's highest stored number; status stays null, and the
        // cost centre and company model code, never filled, are stored as empty text.
        QCOMPARE(Linha(kEmpresa, 6), "0406|002|CELULAR COM TECLADO|85340090|12|nulo||");
    }

    // One row per check, in the order the window makes them; each row breaks only the check it is
    // named after, except the blank-model row, which also empties the unit to show that the model
    // is checked first.
    void verificacoesNaOrdem_data() {
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        const Campos valido = ProdutoValido();
        QTest::newRow("tudo vazio") << Campos{} << kErroProduto << "edtCodProdVlt";
        Campos c = valido;
        c.codigo = "9999";
        // A known code is needed, not just a non-empty one: 9999 fails the same check as an empty
        // code.
        QTest::newRow("código fora da zona") << c << kErroProduto << "edtCodProdVlt";
        c = valido;
        c.tipo = -1;
        // Left null because, with no type chosen, an NCM would match nothing; the code typing has
        // already emptied the box.
        c.ncm = {};
        QTest::newRow("sem tipo") << c << kErroTipo << "cmbTipoProd";
        c = valido;
        c.modelo = "   ";
        c.unidade = "";
        QTest::newRow("modelo em branco antes da unidade vazia") << c << kErroModelo << "edtDescModelo";
        c = valido;
        c.ncm = "";
        QTest::newRow("sem NCM") << c << kErroNCM << "edtCodNCM";
        c = valido;
        c.ncm = kNCMTipo001;
        QTest::newRow("NCM de outro tipo") << c << kErroNCM << "edtCodNCM";
        c = valido;
        c.unidade = "";
        QTest::newRow("sem unidade") << c << kErroUnidade << "edtCodUnid";
        c = valido;
        c.unidade = "77";
        QTest::newRow("unidade inexistente") << c << kErroUnidade << "edtCodUnid";
        // Code 0401, type 001 and NCM 39269010, which stored product 1 has, with a model in lower
        // case padded with spaces; the save refuses it as already stored, with focus on the code.
        c = {"0401", 0, " tv led 43\" 4k smart ", "39269010"};
        QTest::newRow("produto já cadastrado") << c << kErroDuplicado << "edtCodProdVlt";
    }
    void verificacoesNaOrdem() {
        QFETCH(Campos, campos);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        TClsLExProduto produto = Empresa();
        const bool salvo = Novo(produto, [&](Janela* j) {
            Preencher(j, campos);
            // Focus is put elsewhere first, so the focus check below proves that the window moves
            // focus to the failing field itself.
            j->edtCentroCusto->setFocus();
            Salvar(j);
            QCOMPARE(caixas_->Mostradas(),
                     (std::vector<CaixaMostrada>{{TipoCaixa::Erro, "Erro", mensagem.toStdString()}}));
            QCOMPARE(j->focusWidget()->objectName(), foco);
            QVERIFY(j->isVisible());
        });
        QVERIFY(!salvo);
        QCOMPARE(Produtos(), "8");
        // A refused save leaves the record without a code.
        QVERIFY(produto.exp_codprodvlt().empty());
    }

    // The values of a stored product pass in edit mode: an edit is never tested for duplicates.
    void duplicadoSoSeRecusaNoModoNovo() {
        TClsLExProduto produto = Gravado(1);
        const bool salvo = Edicao(produto, [](Janela* j) {
            j->edtDescModelo->setText(" tv led 43\" 4k smart ");
            j->edtCentroCusto->setText(" CC-NOVO ");
            Salvar(j);
        });
        QVERIFY(salvo);
        QVERIFY(caixas_->Mostradas().empty());
        // The model is stored trimmed while the cost centre keeps its spaces; the row is updated
        // in place, and the count stays 8.
        QCOMPARE(Linha(kEmpresa, 1), "0401|001|tv led 43\" 4k smart|39269010|1|nulo| CC-NOVO |TV43-4K-SMT");
        QCOMPARE(produto.cus_codigo(), " CC-NOVO ");
        QCOMPARE(Produtos(), "8");
    }

    void proximoNumero_data() {
        QTest::addColumn<QString>("inscricao");
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<int>("numero");
        // A company with no product gets number 1; the other row stores only number 7, so the next
        // is 8 and the gap below it is not filled.
        QTest::newRow("primeiro da empresa") << "200777888"
                                             << "" << 1;
        QTest::newRow("depois de um buraco")
            << "200654321"
            << "INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt, "
               "exp_tipoprodvlt, exp_modprod) VALUES ('200654321', 7, '1', '73181530', '0403', '001', 'SETE')"
            << 8;
    }
    void proximoNumero() {
        QFETCH(QString, inscricao);
        QFETCH(QString, preparo);
        QFETCH(int, numero);
        if (!preparo.isEmpty()) {
            banco_->Executar(preparo.toStdString());
        }
        TClsLExProduto produto = Empresa(qPrintable(inscricao));
        const bool salvo = Novo(produto, [](Janela* j) {
            Campos campos = ProdutoValido();
            // Spaces round the model are trimmed both in the record and in the row; the cost
            // centre's are kept.
            campos.modelo = "  CELULAR DOBRÁVEL  ";
            campos.centroCusto = " CC 9 ";
            Preencher(j, campos);
            Salvar(j);
        });
        QVERIFY(salvo);
        QCOMPARE(produto.exp_codprod(), std::to_string(numero));
        QCOMPARE(produto.exp_modprod(), "CELULAR DOBRÁVEL");
        QCOMPARE(Linha(qPrintable(inscricao), numero), "0406|002|CELULAR DOBRÁVEL|73181540|2|nulo| CC 9 |DOB-1");
    }

    // The database refuses the insert: nothing is written, the box shows the engine's
    // message, and the window stays open with its values for another try.
    void erroAoGravarDesfazEMantemAJanela() {
        // Made through the native connection; it aborts every insert into the table, so the save
        // fails inside the engine after every check has passed.
        banco_->ExecutarNativo("CREATE TRIGGER recusa BEFORE INSERT ON KX_EXPPRODUTO "
                               "BEGIN SELECT RAISE(ABORT, 'gravação recusada'); END;");
        TClsLExProduto produto = Empresa();
        const bool salvo = Novo(produto, [this](Janela* j) {
            Preencher(j, ProdutoValido());
            Salvar(j);
            QCOMPARE(caixas_->Mostradas(), (std::vector<CaixaMostrada>{
                                               {TipoCaixa::Erro, "Erro",
                                                "Houve um erro ao executar esta operação! \n\n[gravação recusada]"}}));
            QVERIFY(j->isVisible());
            QCOMPARE(j->edtDescModelo->text(), "CELULAR DOBRÁVEL");
            // No transaction is left open after the failure, so nothing was written and the retry
            // starts clean.
            QVERIFY(!dm_DatConn->adocon_korvex.EmTransacao());
            banco_->ExecutarNativo("DROP TRIGGER recusa;");
            // With the trigger gone, the same values save at once, and the count goes from 8 to 9.
            Salvar(j);
        });
        QVERIFY(salvo);
        QCOMPARE(Produtos(), "9");
    }

    // Another clerk changes the product while the window is open: the save is refused with a warning,
    // nothing is written, the typing stays; saving again over the other's values, once the window is
    // opened again, goes through.
    void alteradoPorOutroUsuarioRecusaASalva() {
        TConexao outra;
        // A second connection to the same database file stands for the other clerk.
        outra.Abrir(dm_DatConn->adocon_korvex.Arquivo(), kSenhaBanco);
        TClsLExProduto produto = Gravado(3);
        const bool salvo = Edicao(produto, [&](Janela* j) {
            // Changes product 3 after the window has read it; the filter names only the number,
            // not the company.
            outra.Executar("UPDATE KX_EXPPRODUTO SET cus_codigo = 'DO OUTRO' WHERE exp_codprod = 3");
            j->edtDescModelo->setText("MEU MODELO");
            Salvar(j);
            // One box of warning type, not an error; 1u matches the unsigned size it is compared
            // with.
            QCOMPARE(caixas_->Mostradas().size(), 1u);
            QCOMPARE(caixas_->Mostradas()[0].tipo, TipoCaixa::Aviso);
            QVERIFY(caixas_->Mostradas()[0].texto.starts_with(
                "Outro usuário alterou este produto depois que esta janela o leu. Nada foi gravado"));
            QVERIFY(j->isVisible());
            QCOMPARE(j->edtDescModelo->text(), "MEU MODELO");
            QVERIFY(!dm_DatConn->adocon_korvex.EmTransacao());
            j->close();
        });
        // The refused save makes Alterar return false; the other clerk's cost centre stays, and
        // the typed model is not stored.
        QVERIFY(!salvo);
        QVERIFY(Linha(kEmpresa, 3).contains("|DO OUTRO|"));
        QVERIFY(!Linha(kEmpresa, 3).contains("MEU MODELO"));
        // The record is read again, so it carries the other clerk's values, and the same edit then
        // goes through and keeps them.
        TClsLExProduto deNovo = Gravado(3);
        QVERIFY(Edicao(deNovo, [](Janela* j) {
            j->edtDescModelo->setText("MEU MODELO");
            Salvar(j);
        }));
        QVERIFY(Linha(kEmpresa, 3).contains("|MEU MODELO|"));
        QVERIFY(Linha(kEmpresa, 3).contains("|DO OUTRO|"));
    }
};

// Builds the application and runs each private slot as a test, the slots ending in _data supplying
// the rows for the slot of the same name.
QTEST_MAIN(TstPropriedadeProduto)
#include "tst_propriedade_produto.moc"
