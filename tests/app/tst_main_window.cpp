/*
 * Checks the main window, shown over a fresh test database, from outside. It looks up controls and
 * actions by object name, drives them as a user would, and reads back visibility, enabled state,
 * prompts and status texts. Cases include: each way of exiting closes at once without asking,
 * closing is refused while a tenancy is being edited, a missing manual is named in the status, and
 * long status texts stay inside their own panels. init() resets shared test state before every
 * case, and each case builds its own Fixture.
 */
#include "app/main_window.h"
#include "core/program_info.h"
#include "core/startup.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

using namespace zuke;
using zuke::test::TestDb;

class MainWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { zuke::test::resetTestState(); }
    void shell();
    void exitWithoutDeviceClosesAtOnce_data();
    void exitWithoutDeviceClosesAtOnce();
    void closeBoxRefusedDuringEdit();
    void missingHelpDocument();
    void lockAndFreeCommands();
    void statusPanelsStayInTheWindow_data();
    void statusPanelsStayInTheWindow();
};

namespace {
// The database is declared first so that it outlives the window, which is destroyed before it.
struct Fixture
{
    TestDb t;
    std::unique_ptr<frmMain> w;
    Fixture()
    {
        w = std::make_unique<frmMain>(t.session());
        // Shown, because several checks read visibility and the laid-out size of the status
        // panels.
        w->show();
    }
};
} // namespace

void MainWindowTest::shell()
{
    Fixture f;
    QCOMPARE(f.w->windowTitle(), QStringLiteral("金橘子房屋出租管理v1.0"));
    for (const char* name : {"cmdRoom", "cmdPeiZhi", "cmdCzHist", "cmdTongJi", "cmdDxHist", "cmdExit"})
        QVERIFY2(f.w->findChild<QPushButton*>(QString::fromLatin1(name)), name);
    QAction* help = f.w->findChild<QAction*>(QStringLiteral("mnuContent"));
    QVERIFY(help);
    QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
    for (const char* name : {"mnuDataOut", "mnuDataIn", "mnuExit", "mnuRoom", "mnuPeiZhi"})
        QVERIFY2(f.w->findChild<QAction*>(QString::fromLatin1(name)), name);
    QVERIFY(f.w->findChild<QPushButton*>(QStringLiteral("cmdDxHist"))->isEnabled());
    // A fixed-size window draws no resize grip.
    QCOMPARE(f.w->minimumSize(), f.w->maximumSize());
    QVERIFY(!f.w->statusBar()->isSizeGripEnabled());
}

void MainWindowTest::exitWithoutDeviceClosesAtOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("exit button") << "cmdExit";
    QTest::newRow("exit menu") << "mnuExit";
    QTest::newRow("close box") << "close";
}

void MainWindowTest::exitWithoutDeviceClosesAtOnce()
{
    QFETCH(QString, how);
    Fixture f;
    // Cleared so that only prompts raised by the exit are counted.
    Prompt::clearShown();
    if (how == QLatin1String("cmdExit")) {
        f.w->findChild<QPushButton*>(how)->click();
    } else if (how == QLatin1String("mnuExit")) {
        f.w->findChild<QAction*>(how)->trigger();
    } else {
        f.w->close(); // the close box
    }
    QVERIFY(!f.w->isVisible());
    QVERIFY(Prompt::shown().isEmpty()); // nothing is asked without a device
}

void MainWindowTest::closeBoxRefusedDuringEdit()
{
    Fixture f;
    // While a tenancy is edited its confirm button is enabled; a stand-in button plays it here.
    auto* yes = f.w->findChild<QPushButton*>(QStringLiteral("cmdYes"));
    // Owned here so that it is deleted with the test. As a child of the window it is found by name
    // just like the real button.
    std::unique_ptr<QPushButton> standIn;
    if (!yes) {
        standIn = std::make_unique<QPushButton>(f.w.get());
        standIn->setObjectName(QStringLiteral("cmdYes"));
        yes = standIn.get();
    }
    yes->setEnabled(true);
    // close() returns false when the window ignores its close event.
    QVERIFY(!f.w->close());
    QVERIFY(f.w->isVisible());
    yes->setEnabled(false);
    f.w->close();
    QVERIFY(!f.w->isVisible());
}

void MainWindowTest::missingHelpDocument()
{
    Fixture f;
    // openHelp returns false when the manual cannot be opened.
    QVERIFY(!f.w->openHelp());
    const QString text = f.w->statusText(0);
    // The test program has no manual beside it; the status names the page it looked for.
    QVERIFY(!QFileInfo::exists(manualIndexPath()));
    QVERIFY2(text.startsWith(QDir::toNativeSeparators(manualIndexPath()) + QStringLiteral("不存在，错误代码：")),
             qPrintable(text));
}

void MainWindowTest::lockAndFreeCommands()
{
    Fixture f;
    // After DisableMainCmds all six buttons, the import action and the room list must be greyed.
    f.w->DisableMainCmds();
    for (const char* name : {"cmdRoom", "cmdPeiZhi", "cmdCzHist", "cmdTongJi", "cmdDxHist", "cmdExit"})
        QVERIFY2(!f.w->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(!f.w->findChild<QAction*>(QStringLiteral("mnuDataIn"))->isEnabled());
    QVERIFY(!f.w->findChild<QWidget*>(QStringLiteral("ListView1"))->isEnabled());
    // Only exit and the SMS history among the buttons are checked after freeing, together with
    // import and the room list.
    f.w->EnableMainCmds();
    for (const char* name : {"cmdExit", "cmdDxHist"})
        QVERIFY2(f.w->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(f.w->findChild<QAction*>(QStringLiteral("mnuDataIn"))->isEnabled());
    QVERIFY(f.w->findChild<QWidget*>(QStringLiteral("ListView1"))->isEnabled());
}

void MainWindowTest::statusPanelsStayInTheWindow_data()
{
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("text");
    const QString fault =
        QStringLiteral("[卡1]短信发送失败:+CMS ERROR: 500,短信中心未知错误,请检查手机卡是否欠费或短信中心号码设置");
    // Panel 0 gets a sentence repeated three times, far wider than the fixed-width window.
    QTest::newRow("a long message")
        << 0 << QString(QStringLiteral("数据库备份文件路径不存在,请在系统设置中重新选择备份文件! ")).repeated(3);
    QTest::newRow("the device's state") << 1 << fault;
    QTest::newRow("the queue's state") << 2
                                       << QStringLiteral("[卡1]今日已发29999条,每日限量29999条,短信队列等待明日发送");
    QTest::newRow("the last panel") << 3 << fault;
}

// The window has a fixed width: a long text is cut in its own panel, readable whole as its tool tip, and never
// pushes the last panel past the window's right edge.
void MainWindowTest::statusPanelsStayInTheWindow()
{
    QFETCH(int, panel);
    QFETCH(QString, text);
    Fixture f;
    // Waited for so that the bar has its real on-screen geometry before it is measured.
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    f.w->setStatus(text, panel);
    // Delivers any events the status change posted before the bar is painted.
    QCoreApplication::sendPostedEvents();
    f.w->grab(); // lays out and paints the bar
    QStatusBar* bar = f.w->statusBar();
    // The bar's labels are named StatusPanel1 to StatusPanel4, so panel index n is label n+1.
    for (int i = 1; i <= 4; ++i) {
        auto* label = bar->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
        QVERIFY(label);
        // The label's rectangle in window coordinates; its right edge must stay left of the
        // window's width.
        const QRect inWindow(label->mapTo(f.w.get(), QPoint(0, 0)), label->size());
        QVERIFY2(
            inWindow.right() < f.w->width(),
            qPrintable(QStringLiteral("panel %1 ends at %2 of %3").arg(i).arg(inWindow.right()).arg(f.w->width())));
        // Cutting one long text must not squeeze any other panel below its minimum width.
        QVERIFY(label->width() >= label->minimumWidth());
    }
    QCOMPARE(f.w->statusText(panel), text);
    auto* label = bar->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel + 1));
    // StatusLabel sets the tool tip while painting, when the text did not fit and was elided.
    QCOMPARE(label->toolTip(), text);
}

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
