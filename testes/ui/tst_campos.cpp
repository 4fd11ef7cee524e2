// The entry rules of the edit boxes, driven by typing and pasting into real boxes: upper
// case as typed, digits only, the numeric filter, one line per box, characters that
// Windows-1252 cannot hold refused with a message under the box, no change step for an edit
// that leaves the text as it was, and the keys of the report lists.

#include "ui/UCampos.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

class TesteCampos : public QObject {
    Q_OBJECT

    // Types the text character by character (keyClicks refuses non-ASCII text).
    static void Digitar(QLineEdit& caixa, const QString& texto) {
        for (QChar c : texto) {
            QTest::sendKeyEvent(QTest::Click, &caixa, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

private slots:
    void digitacao_data() {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<bool>("maiusculas");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("maiusculas acentuadas")
            << int(TFiltroCampo::Livre) << true << QString("ação ÿ 1,5") << QString("AÇÃO Ÿ 1,5");
        QTest::newRow("livre guarda o que foi digitado")
            << int(TFiltroCampo::Livre) << false << QString(" Ação") << QString(" Ação");
        QTest::newRow("digitos sem virgula nem letras")
            << int(TFiltroCampo::Digitos) << false << QString("20a0,1 2") << QString("20012");
        QTest::newRow("numerico aceita a virgula")
            << int(TFiltroCampo::Numerico) << false << QString("1,5x.-3") << QString("1,53");
        QTest::newRow("fora do Windows-1252 recusado")
            << int(TFiltroCampo::Livre) << true << QString("a✓b") << QString("AB");
    }
    void digitacao() {
        QFETCH(int, filtro);
        QFETCH(bool, maiusculas);
        QFETCH(QString, digitado);
        QFETCH(QString, esperado);
        QLineEdit caixa;
        AplicarFiltro(&caixa, TFiltroCampo(filtro), maiusculas);
        caixa.show();
        Digitar(caixa, digitado);
        QCOMPARE(caixa.text(), esperado);
    }

    void colar_filtra_o_texto_colado() {
        // The limit counts what the filter kept: a registration pasted with its points fills
        // the nine-digit box; a tenth digit, typed or pasted, is refused.
        QLineEdit digitos;
        AplicarFiltro(&digitos, TFiltroCampo::Numerico, false, 9);
        QApplication::clipboard()->setText("200.123.456");
        digitos.paste();
        QCOMPARE(digitos.text(), QString("200123456"));
        digitos.setCursorPosition(3);
        QTest::keyClick(&digitos, Qt::Key_7);
        QCOMPARE(digitos.text(), QString("200123456"));
        digitos.clear();
        QApplication::clipboard()->setText("2001234567");
        digitos.paste();
        QCOMPARE(digitos.text(), QString());

        QLineEdit livre;
        AplicarFiltro(&livre, TFiltroCampo::Livre);
        livre.setText("ok");
        QApplication::clipboard()->setText("parafuso → M6");
        livre.paste();
        QCOMPARE(livre.text(), QString("ok"));
    }

    // What the box shows is what it holds: a line break (CR LF counted once), a tab or another
    // control character becomes one space, pasted or put in by the program; the box's filter then
    // treats that space as any other.
    void uma_linha_data() {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<bool>("maiusculas");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("quebra de linha") << int(TFiltroCampo::Livre) << false << "linha A\nlinha B"
                                         << "linha A linha B";
        QTest::newRow("CR LF conta uma") << int(TFiltroCampo::Livre) << false << "a\r\nb\rc"
                                         << "a b c";
        QTest::newRow("tabulação e controle") << int(TFiltroCampo::Livre) << true << "a\tb\x1b"
                                              << "A B ";
        QTest::newRow("separador de parágrafo") << int(TFiltroCampo::Livre) << false << "a\u2029b"
                                                << "a b";
        QTest::newRow("numérico descarta o espaço") << int(TFiltroCampo::Numerico) << false << "3926\r\n9010"
                                                    << "39269010";
    }
    void uma_linha() {
        QFETCH(int, filtro);
        QFETCH(bool, maiusculas);
        QFETCH(QString, colado);
        QFETCH(QString, esperado);
        QLineEdit caixa;
        AplicarFiltro(&caixa, TFiltroCampo(filtro), maiusculas);
        QApplication::clipboard()->setText(colado);
        caixa.paste();
        QCOMPARE(caixa.text(), esperado);
        caixa.setText(colado);
        QCOMPARE(caixa.text(), esperado);
    }

    // A character outside the basic plane is one character: the message names it whole, and
    // the message stands under the box, as far right as the screen lets it (Qt alone would put
    // a tip that does not fit on the right at the screen's left edge).
    void caractere_recusado_mostra_a_mensagem_na_caixa() {
        QWidget janela;
        const QRect tela = QGuiApplication::primaryScreen()->geometry();
        janela.setGeometry(tela.right() - 300, tela.top() + 100, 200, 40);
        auto* caixa = CriarCaixaTexto(&janela, "caixa", {20, 8, 160, 24});
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        Digitar(*caixa, QString("€✓"));
        QCOMPARE(caixa->text(), QString("€"));
        QTRY_COMPARE(QToolTip::text(), MensagemCaractereRecusado(U'\u2713'));
        QVERIFY(QToolTip::text().contains("Windows-1252"));

        const QString emoji = QString::fromUcs4(U"\U0001F600");
        QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key_unknown, emoji, Qt::NoModifier);
        QCOMPARE(caixa->text(), QString("€"));
        QTRY_COMPARE(QToolTip::text(), MensagemCaractereRecusado(U'\U0001F600'));
        QVERIFY(QToolTip::text().startsWith("O caractere \"" + emoji + "\" não é aceito"));
        QWidget* dica = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->inherits("QTipLabel") && w->isVisible()) {
                dica = w;
            }
        }
        QVERIFY(dica);
        const QPoint canto = caixa->mapToGlobal(QPoint(0, caixa->height()));
        QCOMPARE(dica->x(), std::min(canto.x(), tela.right() + 1 - dica->width()));
        QVERIFY(dica->x() > tela.left());
        QVERIFY(dica->y() >= canto.y());
    }

    // The change steps of a window run only when the text really changes: not for a key the
    // filter drops, a paste of what it drops, nor a text pasted over the same text.
    void passo_de_mudanca_so_quando_o_texto_muda() {
        QLineEdit caixa;
        AplicarFiltro(&caixa, TFiltroCampo::Numerico);
        caixa.setText("3926");
        caixa.show();
        int passos = 0;
        AoMudarTexto(&caixa, &caixa, [&passos] { ++passos; });
        QTest::keyClick(&caixa, Qt::Key_X);
        QApplication::clipboard()->setText("abc");
        caixa.paste();
        caixa.selectAll();
        QApplication::clipboard()->setText("3926");
        caixa.paste();
        QCOMPARE(caixa.text(), QString("3926"));
        // Over a selection (Tab selects the whole text), a refused key or paste keeps it.
        caixa.selectAll();
        QTest::keyClick(&caixa, Qt::Key_X);
        QApplication::clipboard()->setText("a\nb");
        caixa.paste();
        QCOMPARE(caixa.text(), QString("3926"));
        QCOMPARE(caixa.selectedText(), QString("3926"));
        QCOMPARE(passos, 0);
        QTest::keyClick(&caixa, Qt::Key_1);
        caixa.setText("12");
        caixa.setText("12");
        QCOMPARE(passos, 2);
    }

    // Alt with a letter is an accelerator of the window: with none to answer it, a box and a
    // memo type nothing.
    void alt_com_letra_nao_digita() {
        QLineEdit caixa;
        AplicarFiltro(&caixa, TFiltroCampo::Livre);
        TMemoLimitado memo(nullptr, "mm", 10);
        for (QWidget* w : std::initializer_list<QWidget*>{&caixa, &memo}) {
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_S, "s", Qt::AltModifier);
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_A, "a", Qt::NoModifier);
        }
        QCOMPARE(caixa.text(), QString("a"));
        QCOMPARE(memo.toPlainText(), QString("a"));
    }

    // Enter on the current row of a report list selects it and reports a double click on it;
    // the menu key asks for the list's pop-up menu at the row.
    void teclas_da_lista() {
        QTreeWidget lista;
        PrepararListaRelatorio(&lista, {"A"}, {100});
        lista.addTopLevelItems({new QTreeWidgetItem({"1"}), new QTreeWidgetItem({"2"})});
        lista.setContextMenuPolicy(Qt::CustomContextMenu);
        lista.show();
        QSignalSpy duplo(&lista, &QTreeWidget::itemDoubleClicked);
        QSignalSpy menu(&lista, &QWidget::customContextMenuRequested);
        QTest::keyClick(&lista, Qt::Key_Return);
        QCOMPARE(duplo.count(), 0);
        lista.setCurrentItem(lista.topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
        QTest::keyClick(&lista, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(duplo.count(), 1);
        QCOMPARE(duplo.first().first().value<QTreeWidgetItem*>(), lista.topLevelItem(1));
        QCOMPARE(lista.selectedItems(), QList<QTreeWidgetItem*>{lista.topLevelItem(1)});
        QTest::keyClick(&lista, Qt::Key_F10, Qt::ShiftModifier);
        QTest::keyClick(&lista, Qt::Key_Menu);
        QCOMPARE(menu.count(), 2);
        QVERIFY(lista.visualItemRect(lista.topLevelItem(1)).contains(menu.first().first().toPoint()));
    }

    // The memo's limit counts a line break as two, holds for typing and pasting alike,
    // and leaves out what Windows-1252 cannot hold; a full memo still takes text in place
    // of a selection.
    void memo_limitado_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("digitacao para no limite") << "abcdefgh"
                                                  << ""
                                                  << "abcdef";
        QTest::newRow("quebra de linha conta dois") << "abc\nde"
                                                    << ""
                                                    << "abc\nd";
        QTest::newRow("quebra que nao cabe inteira") << "abcde\nf"
                                                     << ""
                                                     << "abcdef";
        QTest::newRow("colagem cortada no limite") << "ab"
                                                   << "cd\r\nef"
                                                   << "abcd\n";
        QTest::newRow("fora do Windows-1252") << "a✓ç"
                                              << "ł€"
                                              << "aç€";
    }
    void memo_limitado() {
        QFETCH(QString, digitado);
        QFETCH(QString, colado);
        QFETCH(QString, esperado);
        TMemoLimitado memo(nullptr, "mm", 6);
        memo.show();
        for (QChar c : digitado) {
            if (c == u'\n') {
                QTest::keyClick(&memo, Qt::Key_Return);
            } else {
                QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
        if (!colado.isEmpty()) {
            QApplication::clipboard()->setText(colado);
            memo.paste();
        }
        QCOMPARE(memo.toPlainText(), esperado);
        QVERIFY(CaracteresMemo(memo.toPlainText()) <= 6);

        memo.selectAll();
        QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, "z", Qt::NoModifier);
        QCOMPARE(memo.toPlainText(), QString("z"));
    }

    // Stored text keeps CR LF line breaks and may be longer than what typing allows.
    void memo_texto_gravado() {
        TMemoLimitado memo(nullptr, "mm", 4);
        memo.DefinirTexto("linha 1\r\nlinha 2");
        QCOMPARE(memo.toPlainText(), QString("linha 1\nlinha 2"));
        QCOMPARE(memo.Texto(), std::string("linha 1\r\nlinha 2"));
        QCOMPARE(CaracteresMemo(memo.toPlainText()), 16);
        QTest::keyClick(&memo, Qt::Key_X);
        QCOMPARE(memo.Texto(), std::string("linha 1\r\nlinha 2"));
    }

    // A long read-only text shows its beginning, also when the program sets the same text again.
    void texto_estatico_mostra_o_comeco() {
        QWidget janela;
        QLineEdit* texto = CriarTextoEstatico(&janela, "staTexto", {0, 0, 60, 24});
        const QString longo = "Caixas de papel ou cartão ondulado - de alta precisão";
        texto->setText(longo);
        QCOMPARE(texto->cursorPosition(), 0);
        texto->setText(longo);
        QCOMPARE(texto->cursorPosition(), 0);
    }
};

QTEST_MAIN(TesteCampos)
#include "tst_campos.moc"
