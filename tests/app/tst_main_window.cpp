#include "app/main_window.h"
#include "core/program_info.h"
#include "core/startup.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QAction>
#include <QCloseEvent>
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
};

namespace {
struct Fixture
{
    TestDb t;
    std::unique_ptr<frmMain> w;
    Fixture()
    {
        w = std::make_unique<frmMain>(t.session());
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
    std::unique_ptr<QPushButton> standIn;
    if (!yes) {
        standIn = std::make_unique<QPushButton>(f.w.get());
        standIn->setObjectName(QStringLiteral("cmdYes"));
        yes = standIn.get();
    }
    yes->setEnabled(true);
    QVERIFY(!f.w->close());
    QVERIFY(f.w->isVisible());
    yes->setEnabled(false);
    f.w->close();
    QVERIFY(!f.w->isVisible());
}

void MainWindowTest::missingHelpDocument()
{
    Fixture f;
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
    f.w->DisableMainCmds();
    for (const char* name : {"cmdRoom", "cmdPeiZhi", "cmdCzHist", "cmdTongJi", "cmdDxHist", "cmdExit"})
        QVERIFY2(!f.w->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(!f.w->findChild<QAction*>(QStringLiteral("mnuDataIn"))->isEnabled());
    QVERIFY(!f.w->findChild<QWidget*>(QStringLiteral("ListView1"))->isEnabled());
    f.w->EnableMainCmds();
    for (const char* name : {"cmdExit", "cmdDxHist"})
        QVERIFY2(f.w->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(f.w->findChild<QAction*>(QStringLiteral("mnuDataIn"))->isEnabled());
    QVERIFY(f.w->findChild<QWidget*>(QStringLiteral("ListView1"))->isEnabled());
}

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
