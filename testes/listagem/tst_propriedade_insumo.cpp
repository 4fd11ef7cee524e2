// The properties window of the inputs of type E, N and R driven for real on the offscreen
// platform over the demonstration database: the window as created, the NCM filling the
// description and unit, the checks in order, what each mode saves, the duplicate test of
// replication, the technical specification's limit, the lookups and a failed write.

#include "apoio/Controles.h"
#include "apoio/JanelaPesquisa.h"
#include "apoio/JanelasInsumo.h"
#include "apoio/ListagemInsumos.h"
#include "apoio/TesteJanelasDemo.h"
#include "comum/CaixasRoteiro.h"
#include "comum/Plataforma.h"
#include "dados/DatConn.h"
#include "listagem/UPropriedadeInsumo.h"
#include "ui/UCampos.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

using Janela = TFPropriedadeInsumo;

// Expected texts of the error boxes, compared whole through ErroMostrado; each check of the window
// has its own message.
const char* const kSemTipo = "Erro no Tipo do Insumo! O Tipo do Insumo NAO foi selecionado!";
const char* const kSemNCM = "Erro no Código NCM! O Insumo está sem o código NCM!";
const char* const kSemDescricao = "Erro na Descrição do Insumo! O Insumo proposto DEVE TER alguma descrição!";
const char* const kSemEspecificacao =
    "Erro na Especificação Técnica! O Insumo importado DEVE TER uma especificação técnica!";
const char* const kSemUnidade = "Erro no Código da Unidade! O Insumo está sem o código de sua Unidade!";
const char* const kSemCoeficiente = "Erro no Coeficiente Técnico! O Insumo DEVE TER um coeficente técnico";
const char* const kCoeficienteInvalido =
    "Erro no Coeficiente Técnico! O coeficiente técnico DEVER SER um número válido!";
// Shown when a replicated or new input matches one already stored; the window stays open.
const char* const kJaCadastrado = "Erro no Insumo! Insumo JA cadastrado";

// What the user fills in; a null text leaves the box as it is.
struct Campos {
    // Index in the type combo: 1 is E, 2 is N, 3 is R, and index 0 counts as no type (see "item
    // vazio do tipo").
    int tipo = 2; // N
    // An NCM found in the demonstration table; it fills the description "Outras obras de plástico
    // - de uso geral" and unit 2.
    QString ncm = "39269010";
    QString descricao = "Suporte plástico do painel";
    QString especificacao = "Polipropileno injetado";
    // Unit 2 is QUILOGRAMA in the register.
    QString unidade = "2";
    // Decimal comma; saved as 1.5.
    QString coeficiente = "1,5";
    // Stored as the input's company code (codEmpresa).
    QString part = "PN-1";
};

// Fills the window as the user would, box by box.
void Preencher(Janela* janela, const Campos& c) {
    janela->cmbSelTipoIns->setCurrentIndex(c.tipo);
    // The NCM is typed before the description and the unit, because a change of NCM overwrites
    // both; typing them afterwards keeps the values given in Campos.
    Redigitar(janela->edtCodNCM, c.ncm);
    Redigitar(janela->edtDescIns, c.descricao);
    Redigitar(janela->mmEspecTec, c.especificacao);
    // Typed after the NCM, for the same reason as the description.
    Redigitar(janela->edtCodUnid, c.unidade);
    Redigitar(janela->edtCoefTec, c.coeficiente);
    Redigitar(janela->edtPart, c.part);
}

} // namespace

class TstPropriedadeInsumo : public TesteJanelasDemo {
    Q_OBJECT

private slots:

    void janelaNova() {
        TClsLExProduto produto = NovoProduto();
        // In include mode no input is passed; the lambda runs inside the window, and the returned
        // flag (unused here) tells whether it saved.
        AbrirPropriedades<Janela>(miIncluir, produto, nullptr, [](Janela* j) {
            QCOMPARE(j->windowTitle(), "Módulo - Listagem de Exportação");
            QCOMPARE(j->LTitJan->text(), "Propriedades do Insumo (NOVO)");
            for (int n = 0; n < 10; ++n) {
                // Only button 2 (save) and button 9 (close) show.
                QCOMPARE(j->Botao(n)->isVisible(), n == 2 || n == 9);
            }
            QCOMPARE(Controle<QGroupBox>(j, "gbEmpresa")->title(), " Informações do Insumo");
            QCOMPARE(j->cmbSelTipoIns->count(), 4);
            QCOMPARE(j->cmbSelTipoIns->itemText(1), "E - Insumo Estrangeiro Extra Listagem Padrão");
            QCOMPARE(j->cmbSelTipoIns->itemText(3), "R - Insumo Regional");
            // No type is selected when the window opens, so the user must choose one.
            QCOMPARE(j->cmbSelTipoIns->currentIndex(), -1);
            const std::pair<const char*, const char*> rotulos[] = {
                {"Label6", "Tipo do Insumo"},
                {"Label11", "Cód. NCM"},
                {"Label13", "Descrição NCM"},
                {"Label10", "Insumo"},
                {"Label8", "Especificação Técnica"},
                {"Label4", "Cód. Unidade"},
                {"Label9", "Descrição"},
                {"Label7", "Coeficiente Técnico"},
                {"Label14", "Part Number"},
                {"lblQtdeCaractEspTec", "0 caracteres de 3723"},
            };
            for (auto [nome, texto] : rotulos) {
                QCOMPARE(Controle<QLabel>(j, nome)->text(), QString(texto));
            }
            // The two description boxes beside the NCM and the unit are read-only; only lookups
            // and typed codes fill them.
            QVERIFY(j->staDescNCM->isReadOnly() && j->staDescUnid->isReadOnly());
            // No longer than the export file holds them.
            QCOMPARE(j->edtDescIns->maxLength(), 254);
            QCOMPARE(j->edtPart->maxLength(), 30);
            QCOMPARE(j->focusWidget(), j->cmbSelTipoIns);
            // The lookup buttons follow their boxes, then the frame's buttons close the round.
            QWidget* esperado[] = {j->edtCodNCM,   j->btnPesqNCM, j->edtDescIns, j->mmEspecTec, j->edtCodUnid,
                                   j->btnPesqUnid, j->edtCoefTec, j->edtPart,    j->botao2,     j->botao9};
            // Walks the focus chain from the type combo, skipping widgets that take no Tab focus
            // or are hidden, and each stop must match the next expected widget.
            QWidget* atual = j->cmbSelTipoIns;
            for (QWidget* proximo : esperado) {
                atual = atual->nextInFocusChain();
                while (!(atual->focusPolicy() & Qt::TabFocus) || !atual->isVisible()) {
                    atual = atual->nextInFocusChain();
                }
                QCOMPARE(atual, proximo);
            }
            Capturar("propriedade_insumo_novo");
        });
    }

    // The NCM code fills its description, the input's description and the unit; any other
    // text empties the four, so nothing stale stays beside a code being typed.
    void ncmPreencheEEsvazia() {
        TClsLExProduto produto = NovoProduto();
        AbrirPropriedades<Janela>(miIncluir, produto, nullptr, [](Janela* j) {
            // The four boxes that a change of NCM fills or empties together.
            auto quatro = [j]() {
                return QStringList{j->staDescNCM->text(), j->edtDescIns->text(), j->edtCodUnid->text(),
                                   j->staDescUnid->text()};
            };
            const QStringList preenchidos{"Outras obras de plástico - de uso geral",
                                          "Outras obras de plástico - de uso geral", "2", "QUILOGRAMA"};
            // Seven digits are not a complete code, so the four stay empty; the eighth digit
            // completes "39269010" and fills them.
            Digitar(j->edtCodNCM, "3926901");
            QCOMPARE(quatro(), QStringList({"", "", "", ""}));
            Digitar(j->edtCodNCM, "0");
            QCOMPARE(quatro(), preenchidos);
            // The user's own description is overwritten once the NCM changes again, as the
            // "preenchidos" compared after the first Backspace show.
            Redigitar(j->edtDescIns, "Suporte");
            Digitar(j->edtCodNCM, "1");
            QCOMPARE(quatro(), QStringList({"", "", "", ""}));
            QTest::keyClick(j->edtCodNCM, Qt::Key_Backspace);
            QCOMPARE(quatro(), preenchidos);
            QTest::keyClick(j->edtCodNCM, Qt::Key_Backspace);
            QCOMPARE(quatro(), QStringList({"", "", "", ""}));
            // Letters, dots and signs never reach the NCM, unit and coefficient boxes.
            for (QLineEdit* caixa : {j->edtCodNCM, j->edtCodUnid, j->edtCoefTec}) {
                caixa->clear();
                Digitar(caixa, "1.5-a,2");
                QCOMPARE(caixa->text(), "15,2");
            }
            // Leaving the unit box shows its description; changing it empties the description.
            Redigitar(j->edtCodUnid, "5");
            QVERIFY(j->staDescUnid->text().isEmpty());
            j->edtCoefTec->setFocus();
            QCOMPARE(j->staDescUnid->text(), "PEÇA");
            // Typing appends, making "50", and any change empties the unit's description until the
            // box is left again.
            Digitar(j->edtCodUnid, "0");
            QVERIFY(j->staDescUnid->text().isEmpty());
        });
    }

    // The checks in their order, each with its message and its control; nothing is written.
    void validacoesNaOrdem_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("ncm");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("especificacao");
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<QString>("coeficiente");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        const Campos c;
        // Fills the first five columns from the defaults in Campos; each caller appends the
        // coefficient, the message and the control expected to take focus.
        auto linha = [&c](const char* nome) -> QTestData& {
            return QTest::newRow(nome) << c.tipo << c.ncm << c.descricao << c.especificacao << c.unidade;
        };
        // Nothing is filled, so the type combo stays at -1.
        QTest::newRow("sem tipo") << -1 << ""
                                  << ""
                                  << ""
                                  << ""
                                  << "" << kSemTipo << "cmbSelTipoIns";
        // Index 0 is refused like no selection at all.
        QTest::newRow("item vazio do tipo") << 0 << c.ncm << c.descricao << c.especificacao << c.unidade
                                            << c.coeficiente << kSemTipo << "cmbSelTipoIns";
        QTest::newRow("sem NCM") << c.tipo << "" << c.descricao << c.especificacao << c.unidade << c.coeficiente
                                 << kSemNCM << "edtCodNCM";
        // Eight digits that are not in the NCM table count the same as no NCM.
        QTest::newRow("NCM fora da tabela") << c.tipo << "99999999" << c.descricao << c.especificacao << c.unidade
                                            << c.coeficiente << kSemNCM << "edtCodNCM";
        // A description of spaces alone counts as none.
        QTest::newRow("sem descrição") << c.tipo << c.ncm << "  " << c.especificacao << c.unidade << c.coeficiente
                                       << kSemDescricao << "edtDescIns";
        // Only type E (index 1) requires a specification; novoGrava saves N and R without one.
        QTest::newRow("estrangeiro sem especificação")
            << 1 << c.ncm << c.descricao << "" << c.unidade << c.coeficiente << kSemEspecificacao << "mmEspecTec";
        QTest::newRow("sem unidade") << c.tipo << c.ncm << c.descricao << c.especificacao << "" << c.coeficiente
                                     << kSemUnidade << "edtCodUnid";
        // Unit "99" is not in the register, so it counts as no unit.
        QTest::newRow("unidade fora do cadastro") << c.tipo << c.ncm << c.descricao << c.especificacao << "99"
                                                  << c.coeficiente << kSemUnidade << "edtCodUnid";
        linha("sem coeficiente") << QString("") << kSemCoeficiente << "edtCoefTec";
        // Zero is refused with the missing-coefficient message, not the invalid-number one.
        linha("coeficiente 0") << QString("0") << kSemCoeficiente << "edtCoefTec";
        // A lone comma and a doubled comma pass the digit filter but are not numbers.
        linha("vírgula sozinha") << QString(",") << kCoeficienteInvalido << "edtCoefTec";
        linha("duas vírgulas") << QString("1,,5") << kCoeficienteInvalido << "edtCoefTec";
    }
    void validacoesNaOrdem() {
        QFETCH(int, tipo);
        QFETCH(QString, ncm);
        QFETCH(QString, descricao);
        QFETCH(QString, especificacao);
        QFETCH(QString, unidade);
        QFETCH(QString, coeficiente);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        TClsLExProduto produto = NovoProduto();
        const bool salvo = AbrirPropriedades<Janela>(miIncluir, produto, nullptr, [&](Janela* j) {
            // Preencher is skipped only for the "sem tipo" row (-1 and an empty NCM), which leaves
            // the whole window untouched.
            if (tipo >= 0 || !ncm.isEmpty()) {
                Preencher(j, {tipo, ncm, descricao, especificacao, unidade, coeficiente, "PN-1"});
            }
            ClicarBotao(j, 2);
            QVERIFY(j->isVisible());
            // After a refused save, focus sits on the control named in the row, so each check
            // sends the user to its own field.
            QCOMPARE(j->focusWidget()->objectName(), foco);
        });
        QVERIFY(!salvo);
        QCOMPARE(caixas_->Mostradas(), ErroMostrado(mensagem));
        // A refused save writes no input.
        QVERIFY(InsumosGravados(produto).empty());
    }

    // What a new input stores: the technical specification is optional for N and R, "0,0" and "00"
    // are zero, a typed dot is dropped, and the item detail stays null.
    void novoGrava_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("especificacao");
        QTest::addColumn<QString>("coeficiente");
        QTest::addColumn<double>("gravado");
        QTest::newRow("nacional sem especificação") << 2 << ""
                                                    << "1,5" << 1.5;
        QTest::newRow("regional sem especificação") << 3 << ""
                                                    << "2" << 2.0;
        QTest::newRow("estrangeiro") << 1 << "Aço inox"
                                     << "0,0" << 0.0;
        QTest::newRow("zeros") << 2 << "x"
                               << "00" << 0.0;
        // The filter drops the dot, so "1.5" arrives as "15" and is saved as 15.
        QTest::newRow("ponto não entra") << 2 << "x"
                                         << "1.5" << 15.0;
        // Five decimal places are saved exactly: "0,00005" becomes 5e-5.
        QTest::newRow("milésimos") << 3 << "x"
                                   << "0,00005" << 5e-5;
    }
    void novoGrava() {
        QFETCH(int, tipo);
        QFETCH(QString, especificacao);
        QFETCH(QString, coeficiente);
        QFETCH(double, gravado);
        TClsLExProduto produto = NovoProduto();
        Campos c;
        c.tipo = tipo;
        c.especificacao = especificacao;
        c.coeficiente = coeficiente;
        QVERIFY(AbrirPropriedades<Janela>(miIncluir, produto, nullptr, [&](Janela* j) {
            Preencher(j, c);
            ClicarBotao(j, 2);
        }));
        QVERIFY(caixas_->Mostradas().empty());
        const auto insumos = InsumosGravados(produto);
        QCOMPARE(insumos.size(), size_t(1));
        const InsumoGravado& g = insumos[0];
        // The first input of a new product gets code 1.
        QCOMPARE(g.codins, 1);
        // "PENR"[tipo] turns the combo index into the stored letter: 1 gives E, 2 gives N, 3 gives
        // R.
        QCOMPARE(g.tipo, std::optional<std::string>(std::string(1, "PENR"[tipo])));
        QCOMPARE(g.ncm, std::string("39269010"));
        QCOMPARE(g.detalhe, std::nullopt);
        QCOMPARE(g.descricao, std::optional<std::string>("Suporte plástico do painel"));
        // An empty specification is stored as null, not as an empty string.
        QCOMPARE(g.especificacao,
                 especificacao.isEmpty() ? std::nullopt : std::optional<std::string>(especificacao.toStdString()));
        QCOMPARE(g.coeficiente, gravado);
        QCOMPARE(g.codunid, std::string("2"));
        QCOMPARE(g.codEmpresa, std::optional<std::string>("PN-1"));
    }

    // An input opens with its stored values (description and unit included, whatever the
    // NCM's own), in fixed notation for the coefficient, and saves unchanged as it was.
    void alterarSemMudarGravaOMesmo_data() {
        QTest::addColumn<double>("coeficiente");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("sete casas") << 0.1234567 << "0,1234567";
        QTest::newRow("abaixo de um décimo de milésimo") << 0.00005 << "0,00005";
        QTest::newRow("milhar") << 1234.5 << "1234,5";
        // Fixed notation, never scientific: 1.23e-9 shows as "0,00000000123".
        QTest::newRow("muito pequeno") << 1.23e-9 << "0,00000000123";
    }
    void alterarSemMudarGravaOMesmo() {
        QFETCH(double, coeficiente);
        QFETCH(QString, mostrado);
        TClsLExProduto produto = NovoProduto();
        // The stored specification uses CRLF; the box shows LF and the counter reads 14, because
        // "ABS" (3) plus a line break counted as two plus "cor preta" (9) makes 14.
        const InsumoGravado antes{0,           "R", "39269010", "0001", "Tampa do compartimento", "ABS\r\ncor preta",
                                  coeficiente, "5", "PN-9"};
        const int codins = InserirInsumo(produto, antes);
        // The caller's record is built from the stored row, as the list would pass it to the
        // window.
        TclsLExInsumo insumo = RegistroDe(produto, InsumoGravadoDe(produto, codins));
        QVERIFY(AbrirPropriedades<Janela>(miAlterar, produto, &insumo, [&](Janela* j) {
            QCOMPARE(j->LTitJan->text(), "Propriedades do Insumo");
            // Type R is index 3.
            QCOMPARE(j->cmbSelTipoIns->currentIndex(), 3);
            QCOMPARE(j->edtCodNCM->text(), "39269010");
            // The NCM's description shows beside the code, while the input keeps its own
            // description and unit 5 instead of the NCM's 2.
            QCOMPARE(j->staDescNCM->text(), "Outras obras de plástico - de uso geral");
            QCOMPARE(j->edtDescIns->text(), "Tampa do compartimento");
            QCOMPARE(j->mmEspecTec->toPlainText(), "ABS\ncor preta");
            QCOMPARE(j->lblQtdeCaractEspTec->text(), "14 caracteres de 3723");
            QCOMPARE(j->edtCodUnid->text(), "5");
            QCOMPARE(j->staDescUnid->text(), "PEÇA");
            QCOMPARE(j->edtCoefTec->text(), mostrado);
            QCOMPARE(j->edtPart->text(), "PN-9");
            Capturar("propriedade_insumo_alterar");
            ClicarBotao(j, 2);
        }));
        QVERIFY(caixas_->Mostradas().empty());
        const InsumoGravado depois = InsumoGravadoDe(produto, codins);
        QCOMPARE(depois.coeficiente, coeficiente);
        QCOMPARE(depois.descricao, antes.descricao);
        QCOMPARE(depois.especificacao, antes.especificacao);
        QCOMPARE(depois.codunid, antes.codunid);
        // This window keeps no item detail.
        QCOMPARE(depois.detalhe, std::nullopt);
        // The caller's record receives the saved coefficient.
        QCOMPARE(insumo.exp_coeftec(), coeficiente);
    }

    // A key or a paste that leaves a box's text as it was runs no change step: neither the
    // NCM's description nor its unit replaces what the input holds.
    void teclaQueNaoMudaOTextoNaoMudaNada_data() {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("colado"); // as Editar takes it
        // A letter is dropped by the digit filter, so the NCM box's text stays "39269010".
        QTest::newRow("letra no NCM") << "edtCodNCM" << QString();
        QTest::newRow("o mesmo NCM colado") << "edtCodNCM"
                                            << "=39269010";
        QTest::newRow("letra na unidade") << "edtCodUnid" << QString();
    }
    void teclaQueNaoMudaOTextoNaoMudaNada() {
        QFETCH(QString, caixa);
        QFETCH(QString, colado);
        TClsLExProduto produto = NovoProduto();
        // The input's unit 5 and its description differ from what its NCM would fill (unit 2), so
        // any change step run by the key would show here.
        const InsumoGravado antes{0, "N", "39269010", std::nullopt, "Tampa do compartimento", "ABS", 1, "5", "PN-9"};
        const int codins = InserirInsumo(produto, antes);
        TclsLExInsumo insumo = RegistroDe(produto, InsumoGravadoDe(produto, codins));
        QVERIFY(AbrirPropriedades<Janela>(miAlterar, produto, &insumo, [&](Janela* j) {
            // Controle finds the box by its object name, taken from the data row.
            Editar(Controle<QLineEdit>(j, qPrintable(caixa)), colado);
            QCOMPARE(j->edtDescIns->text(), "Tampa do compartimento");
            QCOMPARE(j->edtCodUnid->text(), "5");
            QCOMPARE(j->staDescUnid->text(), "PEÇA");
            ClicarBotao(j, 2);
        }));
        const InsumoGravado depois = InsumoGravadoDe(produto, codins);
        QCOMPARE(depois.descricao, antes.descricao);
        QCOMPARE(depois.codunid, antes.codunid);
    }

    // The description and the part number hold one line: pasted line breaks and tabs are
    // stored as the spaces the box shows, so that the duplicate test sees the input the user
    // sees; the technical specification keeps its line breaks.
    void caixasDeUmaLinha() {
        TClsLExProduto produto = NovoProduto();
        // Replaces a box's whole text through the clipboard, as a user's paste would; any widget
        // that is not a QLineEdit is taken as a QPlainTextEdit.
        auto colar = [](QWidget* caixa, const char* texto) {
            QApplication::clipboard()->setText(QString::fromUtf8(texto));
            if (auto* linha = qobject_cast<QLineEdit*>(caixa)) {
                linha->selectAll();
                linha->paste();
            } else {
                auto* memo = static_cast<QPlainTextEdit*>(caixa);
                memo->selectAll();
                memo->paste();
            }
        };
        Campos c;
        c.descricao = QString();
        c.part = QString();
        c.especificacao = QString();
        QVERIFY(AbrirPropriedades<Janela>(miIncluir, produto, nullptr, [&](Janela* j) {
            Preencher(j, c);
            colar(j->edtDescIns, "linha A\nlinha B");
            // A tab and a CRLF each become one space: "PN\t1\r\nX" is stored as "PN 1 X".
            colar(j->edtPart, "PN\t1\r\nX");
            colar(j->mmEspecTec, "linha 1\nlinha 2");
            QCOMPARE(j->edtDescIns->text(), "linha A linha B");
            ClicarBotao(j, 2);
        }));
        const InsumoGravado g = InsumoGravadoDe(produto, 1);
        QCOMPARE(g.descricao, std::optional<std::string>("linha A linha B"));
        QCOMPARE(g.codEmpresa, std::optional<std::string>("PN 1 X"));
        // The specification keeps its line break, stored as CRLF.
        QCOMPARE(g.especificacao, std::optional<std::string>("linha 1\r\nlinha 2"));

        // What the box showed, typed for a second input of the same type, NCM and specification.
        c.descricao = "linha A linha B";
        // Same type, NCM, description and specification: the save is refused as a duplicate and
        // the window stays open.
        QVERIFY(!AbrirPropriedades<Janela>(miIncluir, produto, nullptr, [&](Janela* j) {
            Preencher(j, c);
            colar(j->mmEspecTec, "linha 1\nlinha 2");
            ClicarBotao(j, 2);
            QVERIFY(j->isVisible());
        }));
        QCOMPARE(caixas_->Mostradas(), ErroMostrado(kJaCadastrado));
        QCOMPARE(InsumosGravados(produto).size(), size_t(1));
    }

    // Escape closes no window where typing can be lost: what was typed is still there to save.
    void escapeNaoPerdeODigitado() {
        TClsLExProduto produto = NovoProduto();
        Campos c;
        // 3000 characters, below the limit of 3723, so the whole text fits and must survive the
        // Escape keys.
        c.especificacao = QString(3000, u'e');
        QVERIFY(AbrirPropriedades<Janela>(miIncluir, produto, nullptr, [&](Janela* j) {
            Preencher(j, c);
            // Escape goes to the specification box, the NCM box and the type combo in turn.
            for (QWidget* caixa : std::initializer_list<QWidget*>{j->mmEspecTec, j->edtCodNCM, j->cmbSelTipoIns}) {
                caixa->setFocus();
                QTest::keyClick(caixa, Qt::Key_Escape);
            }
            QTest::qWait(20);
            QVERIFY(j->isVisible());
            ClicarBotao(j, 2);
        }));
        // The specification typed before the Escape keys is saved whole.
        QCOMPARE(InsumoGravadoDe(produto, 1).especificacao, std::optional<std::string>(std::string(3000, 'e')));
    }

    // Edit mode writes the values back into the caller's input, may take the values of
    // another input of the product, and is never tested for duplicates.
    void alterarParaOsValoresDeOutro() {
        TClsLExProduto produto = NovoProduto();
        const InsumoGravado outro{0, "N", "39269010", std::nullopt, "Suporte", "PP", 2, "2", "PN-2"};
        InserirInsumo(produto, outro);
        const int codins = InserirInsumo(produto, {0, "E", "73181510", std::nullopt, "Parafuso", "M3", 1, "2", "X"});
        TclsLExInsumo insumo = RegistroDe(produto, InsumoGravadoDe(produto, codins));
        QVERIFY(AbrirPropriedades<Janela>(miAlterar, produto, &insumo, [](Janela* j) {
            // The edited input takes exactly the values of the first input, type included.
            Preencher(j, {2, "39269010", "Suporte", "PP", "2", "2", "PN-2"});
            ClicarBotao(j, 2);
        }));
        // No duplicate error, since edit mode never tests for duplicates.
        QVERIFY(caixas_->Mostradas().empty());
        const InsumoGravado g = InsumoGravadoDe(produto, codins);
        QCOMPARE(g.tipo, outro.tipo);
        QCOMPARE(g.descricao, outro.descricao);
        QCOMPARE(g.coeficiente, 2.0);
        QCOMPARE(insumo.exp_tipoins(), std::string("N"));
        QCOMPARE(insumo.exp_descins(), std::string("Suporte"));
        // The caller's record formats the coefficient with two decimals.
        QCOMPARE(insumo.CoefTecFormatado(), std::string("2,00"));
        QCOMPARE(insumo.ins_codemp(), std::string("PN-2"));
        // Still two inputs: the edit rewrote one in place.
        QCOMPARE(InsumosGravados(produto).size(), size_t(2));
    }

    // An input without a type opens with none selected and cannot be saved until one is.
    void tipoAusenteNaoSeSalva() {
        TClsLExProduto produto = NovoProduto();
        const int codins =
            InserirInsumo(produto, {0, std::nullopt, "39269010", std::nullopt, "Sem tipo", std::nullopt, 1, "2", {}});
        TclsLExInsumo insumo = RegistroDe(produto, InsumoGravadoDe(produto, codins));
        QVERIFY(AbrirPropriedades<Janela>(miAlterar, produto, &insumo, [this](Janela* j) {
            QCOMPARE(j->cmbSelTipoIns->currentIndex(), -1);
            // The first save is refused for lack of a type; choosing N (index 2) lets the second
            // save succeed.
            ClicarBotao(j, 2);
            QCOMPARE(caixas_->Mostradas(), ErroMostrado(kSemTipo));
            j->cmbSelTipoIns->setCurrentIndex(2);
            ClicarBotao(j, 2);
        }));
        QCOMPARE(InsumoGravadoDe(produto, codins).tipo, std::optional<std::string>("N"));
    }

    // A copy saved unchanged is refused, also when the description differs only in the case
    // of its letters, accented ones included; another description or type makes it new.
    void replicar_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("especificacao");
        QTest::addColumn<bool>("aceito");
        // Null texts leave the copied description and specification as they came.
        QTest::newRow("sem mudança") << 1 << QString() << QString() << false;
        // Differs only by letter case, accented letter included, so it is still a duplicate.
        QTest::newRow("só maiúsculas") << 1 << "CAIXA DE PAPELÃO ONDULADO" << QString() << false;
        QTest::newRow("outra descrição") << 1 << "Caixa de papelão liso" << QString() << true;
        QTest::newRow("outro tipo") << 2 << QString() << QString() << true;
        // Only the specification changes, and the copy is accepted as a new input.
        QTest::newRow("outra especificação") << 1 << QString() << "Parede dupla" << true;
    }
    void replicar() {
        QFETCH(int, tipo);
        QFETCH(QString, descricao);
        QFETCH(QString, especificacao);
        QFETCH(bool, aceito);
        TClsLExProduto produto = NovoProduto();
        const InsumoGravado original{0,   "E", "48191010", std::nullopt, "Caixa de papelão ondulado", "Parede simples",
                                     0.5, "1", "CX-1"};
        InserirInsumo(produto, original);
        TclsLExInsumo insumo = RegistroDe(produto, InsumoGravadoDe(produto, 1));
        const bool salvo = AbrirPropriedades<Janela>(miReplicar, produto, &insumo, [&](Janela* j) {
            QCOMPARE(j->LTitJan->text(), "Propriedades do Insumo");
            QCOMPARE(j->edtDescIns->text(), "Caixa de papelão ondulado");
            // Only the unchanged row takes the screenshot.
            if (std::string_view(QTest::currentDataTag()) == "sem mudança") {
                Capturar("propriedade_insumo_replicar");
            }
            j->cmbSelTipoIns->setCurrentIndex(tipo);
            Redigitar(j->edtDescIns, descricao);
            Redigitar(j->mmEspecTec, especificacao);
            ClicarBotao(j, 2);
            if (!aceito) {
                // A refused copy puts focus on the NCM box.
                QCOMPARE(j->focusWidget(), j->edtCodNCM);
            }
        });
        QCOMPARE(salvo, aceito);
        QCOMPARE(caixas_->Mostradas(), aceito ? std::vector<CaixaMostrada>{} : ErroMostrado(kJaCadastrado));
        const auto insumos = InsumosGravados(produto);
        QCOMPARE(insumos.size(), size_t(aceito ? 2 : 1));
        // The original input keeps its description and type in every case.
        QCOMPARE(insumos[0].descricao, original.descricao);
        QCOMPARE(insumos[0].tipo, original.tipo);
        if (aceito) {
            // An accepted copy becomes input 2 and keeps the original's coefficient and company
            // code.
            QCOMPARE(insumos[1].codins, 2);
            QCOMPARE(insumos[1].coeficiente, 0.5);
            QCOMPARE(insumos[1].codEmpresa, original.codEmpresa);
        }
    }

    // 3723 characters fit, a line break counting two; one more cannot be typed.
    void especificacaoNoLimite() {
        TClsLExProduto produto = NovoProduto();
        // 1000 characters, plus a line break counted as two, plus 2721 make exactly 3723; the
        // extra "zzz" must be cut off.
        const QString texto = QString(1000, 'x') + "\n" + QString(2721, 'y');
        QVERIFY(AbrirPropriedades<Janela>(miIncluir, produto, nullptr, [&](Janela* j) {
            Preencher(j, Campos{});
            j->mmEspecTec->clear();
            j->mmEspecTec->setFocus();
            QApplication::clipboard()->setText(texto + "zzz");
            QTest::keyClick(j->mmEspecTec, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(j->mmEspecTec->toPlainText(), texto);
            QCOMPARE(j->lblQtdeCaractEspTec->text(), "3723 caracteres de 3723");
            // At the limit, neither a letter nor a line break gets in.
            QTest::keyClick(j->mmEspecTec, Qt::Key_W);
            QTest::keyClick(j->mmEspecTec, Qt::Key_Return);
            QCOMPARE(j->mmEspecTec->toPlainText(), texto);
            ClicarBotao(j, 2);
        }));
        const std::string gravada = *InsumoGravadoDe(produto, 1).especificacao;
        QCOMPARE(gravada.size(), size_t(3723));
        // The break is stored as CRLF, which is why it counts two: byte 999 is the last x, then CR
        // and LF, then the first y, 3723 bytes in all.
        QCOMPARE(gravada.substr(999, 4), std::string("x\r\ny"));
    }

    void pesquisasDeNCMEUnidade() {
        TClsLExProduto produto = NovoProduto();
        AbrirPropriedades<Janela>(miIncluir, produto, nullptr, [](Janela* j) {
            // EscolherNaPesquisa prepares, before the button is clicked, what the lookup it opens
            // will choose; vista records the lookup's title.
            PesquisaVista vista;
            // The NCM chosen in the lookup fills its description, the input's description and its
            // unit (1, UNIDADE), as typing the code would.
            EscolherNaPesquisa(0, "85423190", "85423190", &vista);
            QTest::mouseClick(j->btnPesqNCM, Qt::LeftButton);
            QCOMPARE(vista.titulo, "Pesquisa: Insumos");
            QCOMPARE(j->edtCodNCM->text(), "85423190");
            QCOMPARE(j->staDescNCM->text(), "Processadores e controladores eletrônicos - outros");
            QCOMPARE(j->edtDescIns->text(), "Processadores e controladores eletrônicos - outros");
            QCOMPARE(j->edtCodUnid->text(), "1");
            QCOMPARE(j->staDescUnid->text(), "UNIDADE");

            // The unit lookup replaces both the code and its description.
            EscolherNaPesquisa(1, "DÚZIA", "12");
            QTest::mouseClick(j->btnPesqUnid, Qt::LeftButton);
            QCOMPARE(j->edtCodUnid->text(), "12");
            QCOMPARE(j->staDescUnid->text(), "DÚZIA");

            // Closing a lookup without choosing changes nothing.
            EscolherNaPesquisa(0, "8542", "");
            QTest::mouseClick(j->btnPesqNCM, Qt::LeftButton);
            QCOMPARE(j->edtCodNCM->text(), "85423190");
            QCOMPARE(j->edtCodUnid->text(), "12");
        });
    }

    // A failed write is rolled back and reported; the window stays open and can save once
    // the cause is gone.
    void erroDoBancoAoSalvar() {
        TClsLExProduto produto = NovoProduto();
        TConexao& conexao = dm_DatConn->adocon_korvex;
        // An SQLite trigger aborts every insert on the input table with "disco cheio".
        conexao.ExecutarNativo("CREATE TRIGGER recusa BEFORE INSERT ON KX_EXPINSUMO "
                               "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
        QVERIFY(AbrirPropriedades<Janela>(miIncluir, produto, nullptr, [&](Janela* j) {
            Preencher(j, Campos{});
            ClicarBotao(j, 2);
            QVERIFY(j->isVisible());
            QCOMPARE(caixas_->Mostradas(),
                     (std::vector<CaixaMostrada>{
                         {TipoCaixa::Erro, "Erro", "Houve um erro ao executar esta operação! \n\n[disco cheio]"}}));
            // The failed write left no transaction open.
            QVERIFY(!conexao.EmTransacao());
            // Once the trigger is dropped, the same window saves the same input; exactly one is
            // stored in the end.
            conexao.ExecutarNativo("DROP TRIGGER recusa");
            ClicarBotao(j, 2);
        }));
        QCOMPARE(InsumosGravados(produto).size(), size_t(1));
    }

    // Another clerk changes the input, or deletes its product, while the window is open: the save is
    // refused with a warning, nothing is written (no input left without its product) and the window
    // stays open with the typing.
    void outroUsuarioChegouPrimeiro() {
        // A second connection to the same database file plays the other user.
        TConexao outra;
        outra.Abrir(dm_DatConn->adocon_korvex.Arquivo(), kSenhaBanco);
        TClsLExProduto produto = NovoProduto();
        const int codins = InserirInsumo(produto, {0, "E", "73181510", std::nullopt, "Parafuso", "M3", 1, "2", "X"});
        TclsLExInsumo insumo = RegistroDe(produto, InsumoGravadoDe(produto, codins));
        // Condition matching every input, and the product row itself, of this product.
        const std::string chave =
            " WHERE emp_inscvlt = '" + produto.emp_inscvlt() + "' AND exp_codprod = " + produto.exp_codprod();
        QVERIFY(!AbrirPropriedades<Janela>(miAlterar, produto, &insumo, [&](Janela* j) {
            // The other connection changes the input after the window has read it.
            outra.Executar("UPDATE KX_EXPINSUMO SET exp_coeftec = 3" + chave);
            Preencher(j, {2, "39269010", "Suporte", "PP", "2", "2", "PN-2"});
            ClicarBotao(j, 2);
            QVERIFY(j->isVisible());
            // Exactly one box shows, a warning rather than an error.
            QCOMPARE(caixas_->Mostradas().size(), size_t(1));
            QCOMPARE(caixas_->Mostradas()[0].tipo, TipoCaixa::Aviso);
            QVERIFY(caixas_->Mostradas()[0].texto.starts_with(
                "Outro usuário alterou este insumo depois que esta janela o leu. Nada foi gravado: o que você "
                "digitou continua na janela."));
            // The values typed before the save are still in the window.
            QCOMPARE(j->edtPart->text(), "PN-2");
            // Closed by hand, so AbrirPropriedades reports that nothing was saved.
            j->close();
        }));
        // The stored description is still the original one.
        QCOMPARE(InsumoGravadoDe(produto, codins).descricao, std::optional<std::string>("Parafuso"));

        // The other user first deletes the inputs, then deletes the product while the include
        // window is open.
        outra.Executar("DELETE FROM KX_EXPINSUMO" + chave);
        QVERIFY(!AbrirPropriedades<Janela>(miIncluir, produto, nullptr, [&](Janela* j) {
            outra.Executar("DELETE FROM KX_EXPPRODUTO" + chave);
            Preencher(j, Campos{});
            ClicarBotao(j, 2);
            QVERIFY(j->isVisible());
            QCOMPARE(caixas_->Mostradas().back().tipo, TipoCaixa::Aviso);
            QVERIFY(caixas_->Mostradas().back().texto.starts_with("Outro usuário excluiu o produto"));
            j->close();
        }));
        // No input was written for the deleted product.
        QVERIFY(InsumosGravados(produto).empty());
    }
};

QTEST_MAIN(TstPropriedadeInsumo)
#include "tst_propriedade_insumo.moc"
