// Every window fits a 1366x768 laptop screen less its task bar, with all its controls and its status bar on it.
#include "../support/offscreen_screens.h"
#include "../support/test_db.h"
#include "app/main_window.h"
#include "calendar/frm_in_date.h"
#include "core/peizhi.h"
#include "core/startup.h"
#include "exchange/export_window.h"
#include "exchange/import_window.h"
#include "fees/fee_statistics.h"
#include "fees/fee_store.h"
#include "fees/fee_window.h"
#include "rooms/room_edit.h"
#include "rooms/room_register.h"
#include "rooms/tenancy_history.h"
#include "settings/settings_window.h"
#include "sms/sms_history_window.h"
#include "sms_test_support.h"
#include "widgets/prompt.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace zuke;
using zuke::test::TestDb;

// Every slot runs on the single offscreen screen that main declares. initTestCase fixes the font
// and checks that screen before any row of fitsTheScreen is measured.
class WindowSizesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void fitsTheScreen_data();
    void fitsTheScreen();
    void groupSmsPanelNotSqueezed();
};

void WindowSizesTest::initTestCase()
{
    Prompt::setTesting(true);
    // The limits below hard-code 1366x720. If runOnScreens produced another geometry, each later
    // width and height check would be measured against the wrong bounds, so the run stops here.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1366, 720));
    // The font the program is seen with on a Chinese desktop.
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
}

void WindowSizesTest::fitsTheScreen_data()
{
    // Each row names a window by its class. fitsTheScreen matches the name against its branches.
    // The "with invoice text" row also takes the frmFeeEdit branch and then clicks cmdFaPiao.
    // "frmInDate" matches no branch and reaches the final else.
    QTest::addColumn<QString>("window");
    for (const char* name :
         {"frmMain", "frmRoom", "frmRoomEdit", "frmCzHist", "frmFeeEdit", "frmFeeEdit with invoice text", "frmFeeQuery",
          "frmPeiZhi", "frmJsFileOut", "frmJsVerSelect", "frmInDate", "frmDxHist"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void WindowSizesTest::fitsTheScreen()
{
    QFETCH(QString, window);
    TestDb t;
    // Turns all four intHave flags on, so the windows are laid out and measured with every one of
    // these settings set.
    t.changeSettings([](PeiZhi& s) { s.intHaveShui = s.intHaveDian = s.intHaveMei = s.intHaveOther = 1; });
    const qint64 room = t.addRoom(QStringLiteral("101"));
    // The tenancy is what frmFeeEdit reads its fee view from. frmCzHist is given the room.
    const qint64 cz = t.addTenancy(room, true, QStringLiteral("张三"));
    // Built for every row, because frmRoom, frmCzHist and frmDxHist take it as their parent. For
    // the frmMain row it is moved into w and is null afterwards.
    auto main = std::make_unique<frmMain>(t.session());

    // Declared after main so it is destroyed first. A window parented to main is deleted through w
    // and leaves main's children before main itself goes; the reverse order would delete that
    // window twice.
    std::unique_ptr<QWidget> w;
    if (window == QLatin1String("frmMain")) {
        w = std::move(main);
    } else if (window == QLatin1String("frmRoom")) {
        w = std::make_unique<frmRoom>(t.session(), main.get());
    } else if (window == QLatin1String("frmRoomEdit")) {
        w = std::make_unique<frmRoomEdit>(RoomEditValues{});
    } else if (window == QLatin1String("frmCzHist")) {
        w = std::make_unique<frmCzHist>(t.db(), room, main.get());
    } else if (window.startsWith(QLatin1String("frmFeeEdit"))) {
        TenancyFeeView view;
        // The tenancy added above must be found. A failed QCOMPARE returns from the row before any
        // window is built.
        QCOMPARE(readTenancyFeeView(t.db(), cz, view), ReadStatus::Found);
        w = std::make_unique<frmFeeEdit>(t.db(), t.session().settings(), view, room, cz, 0, QStringList{}, -1);
    } else if (window == QLatin1String("frmFeeQuery")) {
        w = std::make_unique<frmFeeQuery>(t.db());
    } else if (window == QLatin1String("frmPeiZhi")) {
        w = std::make_unique<frmPeiZhi>(t.session());
    } else if (window == QLatin1String("frmJsFileOut")) {
        w = std::make_unique<frmJsFileOut>(t.session());
    } else if (window == QLatin1String("frmJsVerSelect")) {
        w = std::make_unique<frmJsVerSelect>(t.session());
    } else if (window == QLatin1String("frmDxHist")) {
        w = std::make_unique<frmDxHist>(t.session(), main.get());
    } else {
        w = std::make_unique<frmInDate>();
    }
    w->show();
    // Sizes are read only after the window is exposed on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The invoice row measures the window after cmdFaPiao has shown its extra text. processEvents
    // lets the layout take that change before frameGeometry is read.
    if (window.endsWith(QLatin1String("invoice text"))) {
        w->findChild<QPushButton*>(QStringLiteral("cmdFaPiao"))->click();
        QCoreApplication::processEvents();
    }

    // frameGeometry includes the window frame, so the frame counts toward the 720 pixels as well.
    const QSize size = w->frameGeometry().size();
    QVERIFY2(size.width() <= 1366 && size.height() <= 720,
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    // Every named control that is shown lies inside the window, so none is cut off with it.
    static const QRegularExpression controlName(QStringLiteral("^(cmd|txt|lbl|chk|cbo|opt|cht|List|Label)"));
    // findChildren searches recursively and matches the name prefixes against objectName. Hidden
    // controls are skipped. A control that is a window of its own is skipped too, because its
    // geometry is not inside w.
    for (QWidget* c : w->findChildren<QWidget*>(controlName)) {
        if (!c->isVisibleTo(w.get()) || c->isWindow())
            continue;
        const QRect inWindow(c->mapTo(w.get(), QPoint(0, 0)), c->size());
        QVERIFY2(w->rect().contains(inWindow), qPrintable(c->objectName()));
    }
    // Applies only to windows that have a status bar. A bar shorter than its sizeHint counts as
    // squeezed even when it lies inside the window.
    if (auto* bar = w->findChild<QStatusBar*>()) {
        QVERIFY(bar->isVisible());
        const QRect inWindow(bar->mapTo(w.get(), QPoint(0, 0)), bar->size());
        QVERIFY2(w->rect().contains(inWindow), qPrintable(window));
        QVERIFY(bar->height() >= bar->sizeHint().height());
    }
}

// The main window with a device registered and tenants checked: every button and label of the group-SMS frame
// gets the room its text needs.
void WindowSizesTest::groupSmsPanelNotSqueezed()
{
    TestDb t;
    for (const char* no : {"A101", "A102", "A103", "B201", "B202"}) {
        const qint64 cz = t.addTenancy(t.addRoom(QString::fromLatin1(no)), true, QStringLiteral("张三"));
        Statement st = t.db().prepare(QStringLiteral("UPDATE ChuZu SET czTel = ? WHERE czID = ?"));
        // The last digit of cz is appended to the number. For cz 3 that gives 13812345673.
        st.bind(1, QStringLiteral("1381234567%1").arg(cz % 10));
        st.bind(2, cz);
        QVERIFY(st.exec());
    }
    // The frame is checked at 412 to be enabled once a test device is registered in the settings.
    t.session().setSettings(zuke::test::withTestDevice(t.session().settings(), true));
    frmMain w(t.session());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* list = w.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    // Checks rows 0, 2 and 3, so the list must have at least four rows. The five tenancies above
    // provide them.
    for (int row : {0, 2, 3})
        list->topLevelItem(row)->setCheckState(0, Qt::Checked);
    w.findChild<QLineEdit*>(QStringLiteral("txtTmp"))->setText(QStringLiteral("13912345678"));
    w.findChild<QPushButton*>(QStringLiteral("cmdTmpAdd"))->click();
    w.findChild<QPlainTextEdit*>(QStringLiteral("txtSend"))
        ->setPlainText(QStringLiteral("{房间号}的{承租人}您好,本周六上午九点至十二点停水,请提前储水。"));
    // Lets the window react to the checked rows, the added number and the new text before any size
    // is read.
    QCoreApplication::processEvents();

    auto* frame = w.findChild<QWidget*>(QStringLiteral("Frame1"));
    QVERIFY(frame && frame->isEnabled());
    for (QWidget* c : frame->findChildren<QWidget*>()) {
        if (!qobject_cast<QPushButton*>(c) && !qobject_cast<QLabel*>(c))
            continue;
        // Every button and label of Frame1 must be at least its minimumSizeHint in both width and
        // height.
        QVERIFY2(c->width() >= c->minimumSizeHint().width() && c->height() >= c->minimumSizeHint().height(),
                 qPrintable(c->objectName()));
    }
    // Saves a picture only when the variable is set. The result of the test does not depend on it.
    if (!qEnvironmentVariableIsEmpty("ZUKE_SCREENSHOT_DIR"))
        w.grab().save(qEnvironmentVariable("ZUKE_SCREENSHOT_DIR") + QStringLiteral("/main_group_sms.png"));
}

int main(int argc, char** argv)
{
    // One 1366x768 laptop screen whose task bar leaves 1366x720.
    return zuke::test::runOnScreens<WindowSizesTest>(
        R"([{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 720, "logicalDpi": 96, "dpr": 1}])", true, argc,
        argv);
}

#include "tst_window_sizes.moc"
