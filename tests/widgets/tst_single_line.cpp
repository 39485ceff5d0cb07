// Tabs and line breaks kept out of single-line boxes: they would split a field of the exchange file.
#include "core/helpers.h"
#include "widgets/single_line.h"

#include <QtTest>

#include <QLineEdit>

using namespace zuke;

class SingleLineTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void text_data();
    void text();
    void box_data();
    void box();
    void everyBoxOfAWindow();
};

void SingleLineTest::text_data()
{
    // Each tab, CR or LF becomes one blank, except that a CR LF pair makes a single blank. LF CR
    // is two breaks and so two blanks, and a trailing break leaves a trailing blank because
    // nothing is trimmed.
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("plain") << "金橘子"
                           << "金橘子";
    QTest::newRow("tab") << "a\tb"
                         << "a b";
    QTest::newRow("CR LF is one blank") << "a\r\nb"
                                        << "a b";
    QTest::newRow("lone CR and LF") << "a\rb\nc"
                                    << "a b c";
    QTest::newRow("LF CR is two") << "a\n\rb"
                                  << "a  b";
    QTest::newRow("trailing break") << "a\r\n"
                                    << "a ";
    QTest::newRow("empty") << ""
                           << "";
}

void SingleLineTest::text()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(blankTabsAndLineBreaks(in), out);
}

void SingleLineTest::box_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("newCaret");
    // "橘\t子\r\n" becomes "橘 子 ", 4 characters, so inserted at caret 1 into "金" it gives "金橘 子 "
    // with the caret at 1 + 4 = 5.
    QTest::newRow("pasted at the end") << "金" << 1 << "橘\t子\r\n"
                                       << "金橘 子 " << 5;
    // "\r\nx" becomes " x", inserted after "a": "a xb", caret 1 + 2 = 3.
    QTest::newRow("pasted in the middle") << "ab" << 1 << "\r\nx"
                                          << "a xb" << 3;
    QTest::newRow("nothing to change") << "ab" << 2 << "cd"
                                       << "abcd" << 4;
}

// Typed or pasted into a box that keeps single lines, breaks become blanks and the caret follows the paste.
void SingleLineTest::box()
{
    QFETCH(QString, start);
    QFETCH(int, caret);
    QFETCH(QString, pasted);
    QFETCH(QString, result);
    QFETCH(int, newCaret);
    QLineEdit box;
    keepSingleLine(&box);
    box.setText(start);
    box.setCursorPosition(caret);
    // insert stands for a paste; it goes through the same handling as typing.
    box.insert(pasted);
    QCOMPARE(box.text(), result);
    QCOMPARE(box.cursorPosition(), newCaret);
    // The cleaned text still passes the box's validator.
    QVERIFY(box.hasAcceptableInput());
    // Set from code too, as when a stored text is shown.
    box.setText(QStringLiteral("x\ty"));
    QCOMPARE(box.text(), QStringLiteral("x y"));
}

void SingleLineTest::everyBoxOfAWindow()
{
    QWidget window;
    auto* plain = new QLineEdit(&window);
    auto* numeric = new QLineEdit(&window);
    // The validator is owned by numeric, and the last check compares against this pointer.
    auto* ownValidator = new QIntValidator(numeric);
    numeric->setValidator(ownValidator);
    // This box is a grandchild of window, so keepSingleLineIn must reach nested boxes too.
    auto* inner = new QLineEdit(new QWidget(&window));
    // Applied after all three boxes exist.
    keepSingleLineIn(&window);
    plain->insert(QStringLiteral("a\tb")); // pasted
    QCOMPARE(plain->text(), QStringLiteral("a b"));
    inner->insert(QStringLiteral("x\r\ny"));
    QCOMPARE(inner->text(), QStringLiteral("x y"));
    QCOMPARE(numeric->validator(), ownValidator); // a box's own validator is kept
}

QTEST_MAIN(SingleLineTest)
#include "tst_single_line.moc"
