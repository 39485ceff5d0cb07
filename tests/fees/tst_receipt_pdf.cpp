// Receipts written as PDF and drawn on an image: texts where they belong in millimetres, rules where the grid
// has them, the PDF's page and file, and the failure when there is no printer.
#include "fake_printer.h"
#include "fees/receipt_pdf.h"
#include "fees/receipt_printer.h"
#include "receipt_samples.h"

#include <QtTest>

#include <QFontMetricsF>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/stat.h>

using namespace zuke;
using namespace zuke::test;

namespace {

// Positions may differ from the expected ones by up to half a millimetre before a text counts as
// misplaced. findText compares line tops, left edges, right edges and midpoints against this.
constexpr double tolerance = 0.5; // mm
// pdftotext reports coordinates in PDF points, 72 to the inch, so multiplying by 25.4/72 (about
// 0.3528) gives millimetres: 72 points become 25.4 mm.
constexpr double mmPerPoint = 25.4 / 72;

// One word of pdftotext's bounding-box output. Its box is already converted to millimetres,
// measured from the top left corner of the page.
struct Word
{
    QString text;
    double xMin, yMin, xMax, yMax;
};

// How a text is tied to its x: by its left edge, its right edge or its middle.
enum Anchor { Left, Right, Centre };

// A text the receipt must show. y is the top of its words and x is read according to anchor, both
// in millimetres from the page's corner.
struct Expected
{
    QString text;
    double x;
    double y;
    Anchor anchor = Left;
};
using ExpectedList = QList<Expected>;

// Which receipt layout a data row writes. The rows carry it as an int and the test functions cast
// it back.
enum Layout { Form, A4 };

// Text sizes of the receipt form in the font the PDF gets: W = "淮", V = "淮1.", H = one line.
struct FormUnits
{
    double W, V, H;
};

FormUnits formUnits()
{
    // The probe writer is only a paint device to measure on; nothing is painted into it.
    QPdfWriter probe(QDir::temp().filePath(QStringLiteral("zuke_probe.pdf")));
    probe.setResolution(1200);
    QFont f = QGuiApplication::font();
    f.setPointSizeF(10);
    const QFontMetricsF fm(f, &probe);
    // At 1200 dpi one millimetre is 1200 / 25.4 ≈ 47.24 device pixels, so an advance of 472 pixels
    // is reported as about 10 mm.
    const double perMm = probe.logicalDpiX() / 25.4;
    return {fm.horizontalAdvance(QStringLiteral("淮")) / perMm, fm.horizontalAdvance(QStringLiteral("淮1.")) / perMm,
            fm.height() / perMm};
}

// Turns pdftotext's XML entities back into characters. "&amp;" is replaced last so that "&amp;lt;"
// ends as "&lt;" and is not decoded a second time.
QString unescape(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

QList<Word> pdfWords(const QString& pdf)
{
    QProcess p;
    // Output goes to stdout ("-") and is read whole once the process ends.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // A run that does not finish within a minute, or exits with nonzero, yields an empty list. The
    // callers treat an empty list as a failure.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Captures 1 to 4 are the box in points and capture 5 is the text. The lazy ".*?" stops each
    // match at the first closing tag, so neighbouring words are not swallowed into one.
    static const QRegularExpression re(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>)re"));
    QList<Word> words;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({unescape(m.captured(5)), m.captured(1).toDouble() * mmPerPoint,
                      m.captured(2).toDouble() * mmPerPoint, m.captured(3).toDouble() * mmPerPoint,
                      m.captured(4).toDouble() * mmPerPoint});
    }
    return words;
}

// Lists every word whose top lies within 3 mm of y, with its x span and top to two decimals. A
// failure message can then show what stands on that line instead.
QString wordsNear(const QList<Word>& words, double y)
{
    QStringList near;
    for (const Word& w : words) {
        if (std::abs(w.yMin - y) < 3)
            near << QStringLiteral("%1 [%2..%3, %4]")
                        .arg(w.text)
                        .arg(w.xMin, 0, 'f', 2)
                        .arg(w.xMax, 0, 'f', 2)
                        .arg(w.yMin, 0, 'f', 2);
    }
    return near.join(QStringLiteral("; "));
}

// Finds the text's words one after another on its line; empty when they are all where they belong.
QString findText(const QList<Word>& words, const Expected& e)
{
    // Texts are split on spaces to match pdftotext's words. "价格:费率:2.5/立方 平摊:4/2月" is two tokens,
    // both searched on the same line.
    const QStringList tokens = e.text.split(u' ', Qt::SkipEmptyParts);
    const Word* first = nullptr;
    const Word* last = nullptr;
    for (const QString& token : tokens) {
        const Word* found = nullptr;
        for (const Word& w : words) {
            // A candidate must have exactly the token's text and a top within tolerance of the
            // expected y.
            if (w.text != token || std::abs(w.yMin - e.y) > tolerance)
                continue;
            // After the first token, a word may start at most 0.1 mm left of the previous word's
            // right edge, so the tokens are found in reading order. For the first token only a
            // left anchor pins xMin. Right and centre anchors are checked once the whole text is
            // found.
            if (last ? w.xMin < last->xMax - 0.1 : (e.anchor == Left && std::abs(w.xMin - e.x) > tolerance))
                continue;
            // Of several candidates the leftmost is kept, which leaves the most room to the right
            // for the tokens after it.
            if (!found || w.xMin < found->xMin)
                found = &w;
        }
        if (!found)
            return QStringLiteral("\"%1\" of \"%2\" not at (%3, %4); near: %5")
                .arg(token, e.text)
                .arg(e.x)
                .arg(e.y)
                .arg(wordsNear(words, e.y));
        if (!first)
            first = found;
        last = found;
    }
    // A right anchor compares the last word's right edge with x. A centre anchor uses the midpoint
    // between the first word's left edge and the last word's right edge: words spanning 95 to 115
    // mm centre on 105.
    if (e.anchor == Right && std::abs(last->xMax - e.x) > tolerance)
        return QStringLiteral("\"%1\" ends at %2, not %3").arg(e.text).arg(last->xMax).arg(e.x);
    if (e.anchor == Centre && std::abs((first->xMin + last->xMax) / 2 - e.x) > tolerance)
        return QStringLiteral("\"%1\" centred on %2, not %3").arg(e.text).arg((first->xMin + last->xMax) / 2).arg(e.x);
    return {};
}

ExpectedList formRentOnly(const FormUnits& u)
{
    const double W = u.W, V = u.V, H = u.H;
    return {{"收据", 8 * W, H},
            {"房号:101,合计:4500.0元。", V, 3 * H},
            {"1.房租 区间:2014-09-01到2014-11-30", W, 4 * H},
            {"周期:月,周期数:3", V, 5 * H},
            {"价格:1500/月", V, 6 * H},
            {"费用:4500.0元", V, 7 * H},
            {"金橘子物业", V, 9 * H},
            {"2014年9月23日", V, 10 * H}};
}

ExpectedList formWaterDeposit(const FormUnits& u)
{
    const double W = u.W, V = u.V, H = u.H;
    return {{"收据", 8 * W, H},
            {"房号:101,合计:2036.5元。", V, 3 * H},
            {"1.水费 区间:2014-09-01到2014-10-31", W, 4 * H},
            {"周期:2月,周期数:1", V, 5 * H},
            {"价格:费率:2.5/立方 平摊:4/2月", V, 6 * H},
            {"期初值:100,期末值:113", V, 7 * H},
            {"费用:36.5元", V, 8 * H},
            {"2.押金 价格:2000", W, 9 * H},
            {"费用:收2000元", V, 10 * H},
            {"金橘子物业", V, 12 * H},
            {"2014年9月23日", V, 13 * H}};
}

// The A4 table's column headings, all with their tops 32.7365 mm down the page, each tied by its
// left edge.
ExpectedList a4Heading()
{
    const double y = 32.7365;
    return {{"类别", 12, y},     {"周期", 22, y},    {"费用区间", 32, y}, {"周期数", 76, y},
            {"价格(元)", 89, y}, {"期初值", 152, y}, {"期末值", 167, y},  {"费用(元)", 182, y}};
}

ExpectedList a4RentDeposit()
{
    // The heading is centred on 105 mm, half of the A4 width. The company and the date are tied
    // right at 200 mm.
    ExpectedList e{{"收据", 105, 10, Centre},
                   {"今收到101的承租人张三先生所付费用合计6500.0元,清单如下:", 20, 20},
                   {"金橘子物业", 200, 74, Right},
                   {"2014年9月23日", 200, 84, Right}};
    e += a4Heading();
    // Table rows are 9 mm apart: rent at 41.7365, deposit at 50.7365, the total at 59.7365.
    e += ExpectedList{{"房租", 12, 41.7365},  {"月", 22, 41.7365},      {"从2014-09-01到2014-11-30", 32, 41.7365},
                      {"3", 77, 41.7365},     {"1500/月", 89, 41.7365}, {"4500.0", 182, 41.7365},
                      {"押金", 12, 50.7365},  {"收", 42, 50.7365},      {"2000", 89, 50.7365},
                      {"2000", 182, 50.7365}, {"合计", 12, 59.7365},    {"6500.0", 182, 59.7365}};
    return e;
}

ExpectedList a4DepositOnly()
{
    // With one row fewer, the company and the date move 9 mm up, from 74 and 84 to 65 and 75.
    ExpectedList e{{"收据", 105, 10, Centre},
                   {"今收到101的承租人张三先生所付费用合计2000.0元,清单如下:", 20, 20},
                   {"金橘子物业", 200, 65, Right},
                   {"2014年9月23日", 200, 75, Right}};
    e += a4Heading();
    e += ExpectedList{{"押金", 12, 41.7365},  {"收", 42, 41.7365},   {"2000", 89, 41.7365},
                      {"2000", 182, 41.7365}, {"合计", 12, 50.7365}, {"2000.0", 182, 50.7365}};
    return e;
}

// The receipt's PDF as the program writes it: no margins, so the printable area starts at the corner of the
// page, where pdftotext measures from.
bool printToPdf(const QString& path, Layout layout, const ReceiptData& data)
{
    return writeReceiptPdf(path, data, layout == A4 ? ReceiptLayout::A4 : ReceiptLayout::Form);
}

// The page size in millimetres as pdftotext reads it.
QSizeF pdfPageSize(const QString& pdf)
{
    // Reads the width and height attributes of the first page element from the same -bbox output
    // and converts them from points. A run that does not finish, or output without a page element,
    // gives a default QSizeF.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    static const QRegularExpression re(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)")re"));
    const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble() * mmPerPoint, m.captured(2).toDouble() * mmPerPoint)
                        : QSizeF();
}

// Masks st_mode to its nine permission bits, so owner read and write alone reads 0600. Returns -1
// when stat fails.
int fileMode(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

// Lets both types be stored in and fetched from QTest data columns.
Q_DECLARE_METATYPE(ExpectedList)
Q_DECLARE_METATYPE(ReceiptData)

class ReceiptPdfTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pdfPositions_data();
    void pdfPositions();
    void a4Rules_data();
    void a4Rules();
    void noPrinter();
    void pageSize_data();
    void pageSize();
    void privateFile();
    void unwritable_data();
    void unwritable();

private:
    // Holds every PDF the cases write. It is deleted with the test object unless
    // ZUKE_KEEP_RECEIPTS turns auto-removal off.
    QTemporaryDir out_;
};

void ReceiptPdfTest::initTestCase()
{
    // formUnits measures with the application font, so the font is set here, before any data
    // function computes the form's positions.
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei")));
    // ZUKE_KEEP_RECEIPTS=1 keeps the PDFs for a look (the folder is printed).
    if (qEnvironmentVariableIsSet("ZUKE_KEEP_RECEIPTS")) {
        out_.setAutoRemove(false);
        qInfo("receipts kept in %s", qPrintable(out_.path()));
    }
}

void ReceiptPdfTest::pdfPositions_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<ReceiptData>("data");
    QTest::addColumn<ExpectedList>("expected");
    // The units are measured once and shared by both form rows.
    const FormUnits u = formUnits();
    QTest::newRow("form-rent-only") << int(Form) << sampleReceipt(SampleRent) << formRentOnly(u);
    QTest::newRow("form-water-deposit") << int(Form) << sampleReceipt(SampleWater | SampleDeposit)
                                        << formWaterDeposit(u);
    QTest::newRow("a4-rent-deposit") << int(A4) << sampleReceipt(SampleRent | SampleDeposit) << a4RentDeposit();
    QTest::newRow("a4-deposit-only") << int(A4) << sampleReceipt(SampleDeposit) << a4DepositOnly();
}

void ReceiptPdfTest::pdfPositions()
{
    QFETCH(int, layout);
    QFETCH(ReceiptData, data);
    QFETCH(ExpectedList, expected);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");

    // Each row writes its own file, named after its data tag, so kept receipts do not overwrite
    // one another.
    const QString pdf = out_.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".pdf"));
    QVERIFY(printToPdf(pdf, Layout(layout), data));
    const QList<Word> words = pdfWords(pdf);
    QVERIFY(!words.isEmpty());
    for (const Expected& e : expected) {
        const QString problem = findText(words, e);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    // Nothing printed beyond what is expected: every word belongs to one of the texts.
    int expectedWords = 0;
    // Every expected text contributes its space-separated tokens. For form-rent-only that is 9
    // words from 8 texts, since "1.房租 区间:…" counts twice. Any extra word in the PDF makes the
    // counts differ.
    for (const Expected& e : expected)
        expectedWords += int(e.text.split(u' ', Qt::SkipEmptyParts).size());
    QCOMPARE(words.size(), expectedWords);
}

void ReceiptPdfTest::a4Rules_data()
{
    QTest::addColumn<int>("kinds");
    QTest::addColumn<QPointF>("at"); // mm
    QTest::addColumn<bool>("ruled");
    // Rent plus deposit draws five horizontal rules, 9 mm apart from 30 to 66 mm, sampled at x =
    // 140.
    const int rentDeposit = SampleRent | SampleDeposit;
    for (int y : {30, 39, 48, 57, 66})
        QTest::addRow("rent+deposit: horizontal at %d", y) << rentDeposit << QPointF(140, y) << true;
    QTest::newRow("rent+deposit: nothing below the total row") << rentDeposit << QPointF(140, 75) << false;
    QTest::newRow("rent+deposit: x=30 in the rent row") << rentDeposit << QPointF(30, 44) << true;
    // The vertical rule at x = 30 or 165 is present in the rent row but absent in the deposit row,
    // where cells are merged.
    QTest::newRow("rent+deposit: x=30 merged in the deposit row") << rentDeposit << QPointF(30, 52) << false;
    QTest::newRow("rent+deposit: x=165 merged in the deposit row") << rentDeposit << QPointF(165, 52) << false;
    QTest::newRow("rent+deposit: x=87 in the deposit row") << rentDeposit << QPointF(87, 52) << true;
    QTest::newRow("rent+deposit: x=87 merged in the total row") << rentDeposit << QPointF(87, 61) << false;
    QTest::newRow("rent+deposit: x=180 in the total row") << rentDeposit << QPointF(180, 61) << true;
    QTest::newRow("rent+deposit: x=200 in the total row") << rentDeposit << QPointF(200, 61) << true;
    QTest::newRow("deposit only: x=75 merged in the first row") << int(SampleDeposit) << QPointF(75, 43) << false;
    QTest::newRow("deposit only: x=75 in the heading") << int(SampleDeposit) << QPointF(75, 34) << true;
}

void ReceiptPdfTest::a4Rules()
{
    QFETCH(int, kinds);
    QFETCH(QPointF, at);
    QFETCH(bool, ruled);
    // A sheet the size of A4 at 300 dpi.
    const double dpi = 300;
    const double perMm = dpi / 25.4;
    // 210 × 297 mm at about 11.81 pixels per mm gives roughly 2480 × 3508 pixels.
    QImage sheet(qRound(210 * perMm), qRound(297 * perMm), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    // 300 / 0.0254 ≈ 11811 dots per metre. The image reports 300 dpi to a QPainter working on it.
    sheet.setDotsPerMeterX(qRound(dpi / 0.0254));
    sheet.setDotsPerMeterY(qRound(dpi / 0.0254));
    QVERIFY(paintA4Receipt(sheet, sampleReceipt(kinds)));
    // Example: (140, 44) mm becomes (qRound(1653.5), qRound(519.7)) = (1654, 520) pixels.
    const QPoint px(qRound(at.x() * perMm), qRound(at.y() * perMm));
    // The rule is a fraction of a millimetre wide: look one pixel either side.
    int darkest = 255;
    // A 3 × 3 block around the point is scanned. Points outside the image are skipped, which
    // matters for x = 200 near the right edge.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const QPoint p = px + QPoint(dx, dy);
            if (sheet.rect().contains(p))
                darkest = std::min(darkest, qGray(sheet.pixel(p)));
        }
    }
    // The darkest gray level below 128 counts as a rule being there.
    QCOMPARE(darkest < 128, ruled);
}

void ReceiptPdfTest::noPrinter()
{
    test::FakePrinter printer; // no printer installed
    const ReceiptData data = sampleReceipt(SampleRent);
    // Both printing paths report failure with their own status text, and nothing reaches the fake
    // printer.
    const ReceiptOutcome form = PrintPj(data);
    QVERIFY(!form.ok);
    QCOMPARE(form.statusText, QStringLiteral("票据打印收据出错!"));
    const ReceiptOutcome a4 = PrintA4(data);
    QVERIFY(!a4.ok);
    QCOMPARE(a4.statusText, QStringLiteral("A4纸打印收据出错!"));
    // The settings pick the layout: 1 the form, anything else the sheet.
    QCOMPARE(printReceipt(1, data).statusText, QStringLiteral("票据打印收据出错!"));
    QCOMPARE(printReceipt(2, data).statusText, QStringLiteral("A4纸打印收据出错!"));
    QVERIFY(printer.printed.isEmpty());
}

void ReceiptPdfTest::pageSize_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("kinds");
    QTest::newRow("A4 sheet") << int(A4) << int(SampleRent);
    QTest::newRow("receipt form, rent only") << int(Form) << int(SampleRent);
    // Per its tag, 63 asks for every kind, making the longest form page.
    QTest::newRow("receipt form, every kind") << int(Form) << 63;
}

void ReceiptPdfTest::pageSize()
{
    QFETCH(int, layout);
    QFETCH(int, kinds);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // All rows share one file name, so each row overwrites the previous PDF.
    const QString pdf = out_.filePath(QStringLiteral("page.pdf"));
    QVERIFY(printToPdf(pdf, Layout(layout), sampleReceipt(kinds)));
    const QSizeF page = pdfPageSize(pdf);
    const QList<Word> words = pdfWords(pdf);
    QVERIFY(!words.isEmpty());
    if (layout == A4) {
        // The A4 page must be within half a millimetre of 210 × 297 mm.
        QVERIFY(std::abs(page.width() - 210) < 0.5 && std::abs(page.height() - 297) < 0.5);
        return;
    }
    // The receipt form's page holds its lines with the form's own margins: the left one (V) again on the
    // right, and one line (H) below the date, as above the heading.
    const FormUnits u = formUnits();
    // The rightmost and lowest word edges bound the printed text.
    double right = 0;
    double bottom = 0;
    for (const Word& w : words) {
        right = std::max(right, w.xMax);
        bottom = std::max(bottom, w.yMax);
    }
    // The page must be wider than the rightmost word by V, give or take 1 mm.
    QVERIFY2(std::abs(page.width() - right - u.V) < 1,
             qPrintable(QStringLiteral("%1 %2").arg(page.width()).arg(right)));
    // The page must be taller than the lowest word by less than H + 1 mm.
    QVERIFY2(page.height() > bottom && page.height() - bottom < u.H + 1,
             qPrintable(QStringLiteral("%1 %2").arg(page.height()).arg(bottom)));
}

void ReceiptPdfTest::privateFile()
{
    // Readable by its owner only, also where a file readable by all stood before.
    const QString fresh = out_.filePath(QStringLiteral("fresh.pdf"));
    // A fresh file written through the A4 path must get mode 0600.
    QVERIFY(printToPdf(fresh, A4, sampleReceipt(SampleRent)));
    QCOMPARE(fileMode(fresh), 0600);
    const QString old = out_.filePath(QStringLiteral("old.pdf"));
    {
        QFile f(old);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Leaves the old file at 0644, readable by group and others, before it is written over.
    QVERIFY(QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                           QFileDevice::ReadGroup));
    // The form path is used this time, so both layouts are covered by the mode check.
    QVERIFY(printToPdf(old, Form, sampleReceipt(SampleRent)));
    QCOMPARE(fileMode(old), 0600);
    QFile f(old);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The old contents are replaced, not appended to: the file starts with the PDF header.
    QVERIFY(f.readAll().startsWith("%PDF"));
}

void ReceiptPdfTest::unwritable_data()
{
    QTest::addColumn<QString>("path");
    // Three paths that cannot be written: the parent folder does not exist, the path is a folder,
    // or the parent is a plain file.
    QTest::newRow("folder missing") << "missing/r.pdf";
    QTest::newRow("a folder of that name") << "folder";
    QTest::newRow("under a file") << "file.txt/r.pdf";
}

void ReceiptPdfTest::unwritable()
{
    QFETCH(QString, path);
    // A fresh folder per row, so the listing below sees only what this row left.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    {
        QFile f(dir.filePath(QStringLiteral("file.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QString error;
    // The call must return false and fill in the error text.
    QVERIFY(!writeReceiptPdf(dir.filePath(path), sampleReceipt(SampleRent), ReceiptLayout::A4, &error));
    QVERIFY(!error.isEmpty());
    // Nothing left behind, not even a temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"file.txt", "folder"}));
    QVERIFY(QDir(dir.filePath(QStringLiteral("folder"))).isEmpty());
}

QTEST_MAIN(ReceiptPdfTest)
#include "tst_receipt_pdf.moc"
