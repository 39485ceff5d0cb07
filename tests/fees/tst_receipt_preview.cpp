// Receipts without a printer: the fee list's "打印收据" shows a stored record's receipt in the print preview,
// the preview saves it as a PDF, and a payment with no printer installed offers the PDF instead.
#include "core/clock.h"
#include "core/peizhi.h"
#include "fake_printer.h"
#include "fees/fee_store.h"
#include "fees/fee_window.h"
#include "fees/receipt_preview.h"
#include "receipt_samples.h"
#include "rooms/room_controller.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>

using namespace zuke;
using zuke::test::child;
using zuke::test::TestDb;

namespace {

// Stands in for the print preview while it lives and keeps what it was asked to show.
class FakePreview : public ReceiptPreviewPort
{
public:
    // Registers itself as the receipt preview for as long as it lives, and the destructor
    // unregisters it. Copying is deleted, so exactly one object does both.
    FakePreview() { setReceiptPreview(this); }
    ~FakePreview() override { setReceiptPreview(nullptr); }
    FakePreview(const FakePreview&) = delete;
    FakePreview& operator=(const FakePreview&) = delete;

    // Records each call and ignores the parent widget. The three lists grow together, so index i
    // in each comes from the same call.
    void show(QWidget*, const ReceiptData& data, ReceiptLayout layout, const QString& pdfName) override
    {
        shown.append(data);
        layouts.append(layout);
        names.append(pdfName);
    }
    QList<ReceiptData> shown;
    QList<ReceiptLayout> layouts;
    QStringList names;
};

// Permission bits masked to 0777, or -1 when stat fails.
int fileMode(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Runs pdftotext without -bbox for plain text. A run not finished within 60 s gives an empty
// string.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    return p.waitForFinished(60000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// The main window showing room 101 let to 张三, with the settings' receipt layout.
struct MainFixture
{
    TestDb t;
    // The tenancy's id, set by the constructor. open checks the main window has it current.
    qint64 cz = -1;
    std::unique_ptr<frmMain> main;
    QTreeWidget* list = nullptr;

    // Creates room 101 with a tenancy for 张三 and writes intPrint, the company name and the two
    // water rates into the settings before any window is opened.
    explicit MainFixture(int intPrint)
    {
        const qint64 room = t.addRoom(QStringLiteral("101"));
        cz = t.addTenancy(room, true, QStringLiteral("张三"));
        t.changeSettings([intPrint](PeiZhi& s) {
            s.intPrint = quint8(intPrint);
            s.strCompany = QStringLiteral("金橘子物业");
            s.ShuiRate = 2.5f;
            s.ShuiOutRate = 4;
        });
    }
    // The window is destroyed first, while the test database it was opened on still exists.
    ~MainFixture() { main.reset(); }
    void open()
    {
        // list stays null until this runs, so row needs open first.
        main = std::make_unique<frmMain>(t.session());
        main->show();
        list = child<QTreeWidget>(main.get(), "ListView2");
        QCOMPARE(main->rooms().currentTenancyId(), cz);
    }
    // Each fee is for 1 to 30 September 2014, one unit, on the fixture's tenancy. The readings
    // default to 0, and the return is AddFeeToMdb's result.
    qint64 addFee(const QString& kind, float money, const QDate& paid, float qcz = 0, float qmz = 0)
    {
        FeeRecord r;
        r.czID1 = cz;
        r.feeType = kind;
        r.feeDate = paid;
        r.feeStart = QDate(2014, 9, 1);
        r.feeEnd = QDate(2014, 9, 30);
        r.feeMoney = money;
        r.feeUnits = 1;
        r.feeQcz1 = qcz;
        r.feeQmz1 = qmz;
        return AddFeeToMdb(t.db(), r);
    }
    QTreeWidgetItem* row(const QString& kind) const
    {
        // Matches column 1 exactly. Returns null when no row matches and the first when several
        // do.
        const auto found = list->findItems(kind, Qt::MatchExactly, 1);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Takes rent for one month and the deposit, with the receipt asked for, through the fee window.
    void pay()
    {
        bool driven = false;
        // The zero timer fires inside the event loop of the fee window opened by cmdAdd's click.
        // driven proves it ran. If the window is still visible after OK, reject closes it so the
        // click can return.
        QTimer::singleShot(0, main.get(), [&] {
            auto* w = main->findChild<frmFeeEdit*>();
            QVERIFY(w);
            driven = true;
            QVERIFY(child<QCheckBox>(w, "chkPrint")->isChecked());
            child<QCheckBox>(w, "chkZj")->click();
            child<QPushButton>(w, "cmdZj1")->click();
            child<QCheckBox>(w, "chkYj")->click();
            child<QPushButton>(w, "cmdOK")->click();
            if (w->isVisible())
                w->reject();
        });
        child<QPushButton>(main.get(), "cmdAdd")->click();
        QVERIFY(driven);
    }
};

} // namespace

class ReceiptPreviewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void contextMenu_data();
    void contextMenu();
    void contextMenuWithoutSelection();
    void noPrinter_data();
    void noPrinter();
    void previewDialog();
};

void ReceiptPreviewTest::initTestCase()
{
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei")));
}

void ReceiptPreviewTest::init()
{
    // Each case starts from reset shared test state. Today is 8 October 2014, and the Chinese
    // locale makes the long date read "2014年10月8日".
    zuke::test::resetTestState();
    Clock::setToday(QDate(2014, 10, 8));
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

void ReceiptPreviewTest::cleanup()
{
    // Restores the clock and the C locale, so later tests are not affected.
    Clock::reset();
    QLocale::setDefault(QLocale::c());
}

void ReceiptPreviewTest::contextMenu_data()
{
    QTest::addColumn<int>("intPrint");
    QTest::addColumn<int>("layout");
    QTest::newRow("receipt form") << 1 << int(ReceiptLayout::Form);
    QTest::newRow("A4 sheet") << 2 << int(ReceiptLayout::A4);
    // intPrint 0 still offers the preview, in the A4 layout.
    QTest::newRow("receipts off after payments: asked for, the A4 sheet") << 0 << int(ReceiptLayout::A4);
}

void ReceiptPreviewTest::contextMenu()
{
    QFETCH(int, intPrint);
    QFETCH(int, layout);
    FakePreview preview;
    MainFixture f(intPrint);
    f.addFee(QStringLiteral("房租"), 1500, QDate(2014, 9, 1));
    f.addFee(QStringLiteral("水费"), 36.5f, QDate(2014, 9, 23), 100, 113);
    f.open();
    QTreeWidgetItem* water = f.row(QStringLiteral("水费"));
    QVERIFY(water);

    // A right click on the water record selects it and opens the menu; "打印收据" there previews its receipt.
    QWidget* viewport = f.list->viewport();
    // The water row's centre, in viewport coordinates, serves both for the click and for the
    // context menu event.
    const QPoint at = f.list->visualItemRect(water).center();
    QTest::mouseClick(viewport, Qt::RightButton, {}, at);
    QCOMPARE(f.list->selectedItems(), QList<QTreeWidgetItem*>{water});
    QString offered;
    // The menu opened by the event below runs its own event loop. The timer fires inside it,
    // collects the enabled actions' texts, and triggers the first action with Return.
    QTimer::singleShot(0, f.main.get(), [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* a : menu->actions()) {
            if (a->isEnabled())
                offered += a->text();
        }
        menu->setActiveAction(menu->actions().value(0));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    // sendEvent is synchronous and returns once the menu has closed.
    QApplication::sendEvent(viewport, &event);
    QCOMPARE(offered, QStringLiteral("打印收据"));

    QCOMPARE(preview.shown.size(), 1);
    const ReceiptData& d = preview.shown.first();
    QVERIFY(d.rows[ReceiptWater].checked);
    QVERIFY(!d.rows[ReceiptRent].checked);
    // The end reading 113 and the fee 36.5 come from the water fee added above.
    QCOMPARE(d.rows[ReceiptWater].endReading, QStringLiteral("113"));
    QCOMPARE(d.total, QStringLiteral("36.5"));
    QCOMPARE(d.tenantName, QStringLiteral("张三"));
    // The date printed is today's, 2014-10-08, while the file name below uses the payment date.
    QCOMPARE(d.longDate, QStringLiteral("2014年10月8日"));
    QCOMPARE(int(preview.layouts.first()), layout);
    // Named after the room and the day the fee was paid, not the day of printing.
    QCOMPARE(preview.names.first(), QStringLiteral("收据_101_2014-09-23.pdf"));
}

void ReceiptPreviewTest::contextMenuWithoutSelection()
{
    FakePreview preview;
    MainFixture f(2);
    f.addFee(QStringLiteral("房租"), 1500, QDate(2014, 9, 1));
    f.open();
    f.list->clearSelection();
    // The action is found by object name and is attached to the list. With no selection it is
    // disabled and triggering it previews nothing.
    auto* action = f.list->findChild<QAction*>(QStringLiteral("mnuPrintReceipt"));
    QVERIFY(action);
    QVERIFY(f.list->actions().contains(action));
    QVERIFY(!action->isEnabled());
    action->trigger();
    QVERIFY(preview.shown.isEmpty());
    // Making the rent row current selects it, which enables the action.
    f.list->setCurrentItem(f.row(QStringLiteral("房租")));
    QVERIFY(action->isEnabled());
}

void ReceiptPreviewTest::noPrinter_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<int>("intPrint");
    QTest::addColumn<bool>("yes");        // the answer to the offer of a PDF
    QTest::addColumn<QString>("chosen");  // what the file dialog gives back, in the test's folder; empty: cancelled
    QTest::addColumn<QString>("written"); // the PDF expected there, empty for none
    QTest::addColumn<QString>("status");  // the status bar's text, or the start of it
    // "a4" is given without a suffix, and ".pdf" is added: the file written is "a4.pdf".
    QTest::newRow("saved as A4") << false << 2 << true << "a4"
                                 << "a4.pdf"
                                 << "收据已存为PDF文件:";
    QTest::newRow("saved as the receipt form") << false << 1 << true << "form.pdf"
                                               << "form.pdf"
                                               << "收据已存为PDF文件:";
    QTest::newRow("offer declined") << false << 2 << false << ""
                                    << ""
                                    << "A4纸打印收据出错!";
    QTest::newRow("file dialog cancelled") << false << 1 << true << ""
                                           << ""
                                           << "票据打印收据出错!";
    QTest::newRow("folder missing") << false << 2 << true << "gone/r.pdf"
                                    << ""
                                    << "收据PDF文件保存出错!";
    QTest::newRow("printer installed: printed, nothing offered") << true << 2 << false << ""
                                                                 << ""
                                                                 << "";
}

void ReceiptPreviewTest::noPrinter()
{
    QFETCH(bool, installed);
    QFETCH(int, intPrint);
    QFETCH(bool, yes);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QString, status);
    test::FakePrinter printer;
    printer.installed = installed;
    QTemporaryDir dir;
    MainFixture f(intPrint);
    f.open();
    // Answers only for what is asked, so that none is left over for the next case.
    if (!installed)
        Prompt::setNextAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
    if (!installed && yes)
        FileDialogs::setNextFileName(chosen.isEmpty() ? QString() : dir.filePath(chosen));
    f.pay();

    // The payment is stored whatever becomes of its receipt.
    QCOMPARE(f.t.count(QStringLiteral("Fee")), 2);
    QCOMPARE(Prompt::shown().contains(QStringLiteral("没有找到打印机,把收据存为PDF文件吗?")), !installed);
    QCOMPARE(printer.printed.size(), installed ? 1 : 0);
    const QString statusText = f.main->statusText(0);
    if (status.isEmpty())
        QVERIFY2(!statusText.contains(QStringLiteral("收据")), qPrintable(statusText));
    else
        QVERIFY2(statusText.startsWith(status), qPrintable(statusText));
    if (!installed && yes)
        QVERIFY(FileDialogs::lastSaveSuggestion().endsWith(QStringLiteral("/收据_101_2014-10-08.pdf")));

    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // Only files are listed. Hidden ones are included, so a leftover temporary file would fail the
    // comparison.
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    if (written.isEmpty())
        return;
    const QString path = dir.filePath(written);
    // The status text ends with the full path of the saved PDF.
    QVERIFY(statusText.endsWith(path));
    QCOMPARE(fileMode(path), 0600);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString text = pdfText(path);
    QVERIFY2(text.contains(QStringLiteral("2000.0")), qPrintable(text)); // 1500 rent and the 500 deposit
    QCOMPARE(text.contains(QStringLiteral("张三先生")), intPrint != 1);  // the A4 sheet names the tenant
    QVERIFY(text.contains(QStringLiteral("金橘子物业")));
}

void ReceiptPreviewTest::previewDialog()
{
    // The real dialog, shown without exec(): one page, and its own action saves the PDF.
    const ReceiptData data = test::sampleReceipt(test::SampleRent | test::SampleWater | test::SampleDeposit);
    // Built directly with a sample of rent, water and deposit, without the main window.
    ReceiptPreviewDialog dialog(data, ReceiptLayout::A4, QStringLiteral("收据_101_2014-09-23.pdf"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The dialog must fit within 1366 × 700.
    QVERIFY(dialog.width() <= 1366 && dialog.height() <= 700);
    auto* view = dialog.findChild<QPrintPreviewWidget*>();
    QVERIFY(view);
    // Retried until the preview has built its pages, which must be exactly one.
    QTRY_COMPARE(view->pageCount(), 1);
    auto* bar = dialog.findChild<QToolBar*>();
    QVERIFY(bar);
    QVERIFY(bar->actions().contains(dialog.savePdfAction()));
    QCOMPARE(dialog.savePdfAction()->text(), QStringLiteral("存为PDF"));
    if (qEnvironmentVariableIsSet("ZUKE_SCREENSHOT_DIR")) {
        view->fitInView();
        QTest::qWait(200);
        dialog.grab().save(qEnvironmentVariable("ZUKE_SCREENSHOT_DIR") + QStringLiteral("/receipt_preview.png"));
    }

    QTemporaryDir dir;
    // The name has no suffix. The dialog adds ".pdf", and the suggestion offered is checked below.
    FileDialogs::setNextFileName(dir.filePath(QStringLiteral("张三九月")));
    dialog.savePdfAction()->trigger();
    QVERIFY(FileDialogs::lastSaveSuggestion().endsWith(QStringLiteral("/收据_101_2014-09-23.pdf")));
    const QString path = dir.filePath(QStringLiteral("张三九月.pdf")); // the suffix is added
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(fileMode(path), 0600);
    QVERIFY(Prompt::shown().last().startsWith(QStringLiteral("收据已存为PDF文件:")));

    // The same name typed again: the dialog asked about "张三九月", so replacing "张三九月.pdf" is asked
    // separately; No keeps the file as it was.
    QFile::resize(path, 10);
    Prompt::clearShown();
    FileDialogs::setNextFileName(dir.filePath(QStringLiteral("张三九月")));
    Prompt::setNextAnswer(QMessageBox::No);
    dialog.savePdfAction()->trigger();
    QCOMPARE(Prompt::shown(), QStringList{path + QStringLiteral(" 已存在。\n要替换它吗?")});
    QCOMPARE(QFileInfo(path).size(), 10);

    // Cancelling the file dialog writes nothing and says nothing.
    Prompt::clearShown();
    // An empty name is how a cancelled file dialog answers.
    FileDialogs::setNextFileName(QString());
    dialog.savePdfAction()->trigger();
    QVERIFY(Prompt::shown().isEmpty());
    // Only the first PDF exists after all three saves.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("张三九月.pdf")});
}

QTEST_MAIN(ReceiptPreviewTest)
#include "tst_receipt_preview.moc"
