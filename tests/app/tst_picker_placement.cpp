// Where the date picker opens: beside its field, then wholly on the screen that holds the field. Runs on two
// offscreen screens side by side, a 1280x900 monitor and a 1366x768 laptop.
#include "calendar/date_field.h"
#include "calendar/frm_in_date.h"
#include "keys.h"
#include "offscreen_screens.h"
#include "widgets/screen_fit.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace zuke;
using zuke::test::MainWindowFixture;

class PickerPlacementTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The application font is set once, before any widget exists, so every window and picker in
    // these tests is laid out with the same font, one that carries the Chinese glyphs.
    void initTestCase() { QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9)); }
    void keptOnScreen_data();
    void keptOnScreen();
    void pickerCorner_data();
    void pickerCorner();
    void paidToPickerOnEachScreen_data();
    void paidToPickerOnEachScreen();
};

// Each row gives the rect the picker would like, the screen's available area and the top-left
// keptOnScreen must return. Past the right edge x becomes right edge minus width: 1100+440
// overruns 1280, so x = 1280-440 = 840.
void PickerPlacementTest::keptOnScreen_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("corner");
    const QRect monitor(0, 0, 1280, 900);
    const QRect laptop(1280, 0, 1366, 768);
    QTest::newRow("fits, stays") << QRect(310, 212, 440, 330) << monitor << QPoint(310, 212);
    QTest::newRow("over the right edge") << QRect(1100, 212, 440, 330) << monitor << QPoint(840, 212);
    // The laptop area is shifted to start at x 0. The bottom 700+330 = 1030 passes 768, so y =
    // 768-330 = 438.
    QTest::newRow("below the bottom") << QRect(300, 700, 440, 330) << laptop.translated(-1280, 0) << QPoint(300, 438);
    QTest::newRow("over the left edge") << QRect(-97, 100, 440, 330) << monitor << QPoint(0, 100);
    // The second screen ends at 1280+1366 = 2646, so x = 2646-440 = 2206. In the next row, a start
    // at 1200 is pulled right to that screen's left edge, 1280.
    QTest::newRow("second screen, right edge") << QRect(2500, 100, 440, 330) << laptop << QPoint(2206, 100);
    QTest::newRow("second screen, over its left edge") << QRect(1200, 100, 440, 330) << laptop << QPoint(1280, 100);
    // A 1400x800 rect cannot fit in 1366x768, so its corner is pinned to the screen's top-left
    // rather than pushed off the far side.
    QTest::newRow("larger than the screen keeps its corner on it")
        << QRect(-50, -20, 1400, 800) << laptop << QPoint(1280, 0);
    QTest::newRow("exactly the screen") << QRect(0, 0, 1280, 900) << monitor << QPoint(0, 0);
}

void PickerPlacementTest::keptOnScreen()
{
    QFETCH(QRect, wanted);
    QFETCH(QRect, available);
    QTEST(zuke::keptOnScreen(wanted, available), "corner");
}

void PickerPlacementTest::pickerCorner_data()
{
    QTest::addColumn<QRect>("field");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("screenTop");
    QTest::addColumn<QPoint>("corner");
    const QRect field(500, 300, 120, 22);
    // The same field on each side: Right puts the corner at x 510, Left at x 353, and a screenTop
    // other than -1 replaces only the y.
    QTest::newRow("right of the field") << field << int(PickerSide::Right) << -1 << QPoint(510, 312);
    QTest::newRow("left of a paid-to field") << field << int(PickerSide::Left) << -1 << QPoint(353, 312);
    QTest::newRow("top given by the window") << field << int(PickerSide::Right) << 250 << QPoint(510, 250);
}

void PickerPlacementTest::pickerCorner()
{
    QFETCH(QRect, field);
    QFETCH(int, side);
    QFETCH(int, screenTop);
    QTEST(zuke::pickerCorner(field, PickerSide(side), screenTop), "corner");
}

void PickerPlacementTest::paidToPickerOnEachScreen_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("field");
    QTest::newRow("1280x900, rent paid to") << 0 << "txtZjTo";
    QTest::newRow("1280x900, end date") << 0 << "txtEnd";
    QTest::newRow("1366x768, other paid to") << 1 << "txtOtherTo";
    QTest::newRow("1366x768, start date") << 1 << "txtStart";
}

void PickerPlacementTest::paidToPickerOnEachScreen()
{
    QFETCH(int, screen);
    QFETCH(QString, field);
    const QList<QScreen*> screens = QGuiApplication::screens();
    // The offscreen platform may not honour the screen layout passed in main, and with one screen
    // there is nothing to place across.
    if (screens.size() < 2)
        QSKIP("the offscreen platform did not take the two-screen configuration");
    const QRect area = screens.at(screen)->availableGeometry();

    MainWindowFixture f;
    f.t.addRoom(QStringLiteral("101"));
    f.t.changeSettings([](PeiZhi& s) { s.intHaveOther = 1; });
    frmMain& w = f.open();
    // The window at the right end of its screen, where a picker to the right would run off it.
    w.move(area.right() + 1 - w.frameGeometry().width(), area.top());
    QVERIFY(area.contains(w.frameGeometry()));
    f.pick(0);
    QTest::mouseClick(f.get<QPushButton>("cmdChuZu"), Qt::LeftButton);

    auto* box = f.get<QLineEdit>(qPrintable(field));
    QRect picker;
    QImage shot;
    // F4 opens the picker modally, so pressOn does not return until it closes. The zero-delay call
    // runs inside that modal loop, records the frame and image, then rejects the dialog. If no
    // frmInDate is active, picker stays an invalid rect and the next check fails.
    QTimer::singleShot(0, [&] {
        if (auto* p = qobject_cast<frmInDate*>(QApplication::activeModalWidget())) {
            picker = p->frameGeometry();
            shot = p->grab().toImage();
            p->reject();
        }
    });
    zuke::test::pressOn(box, Qt::Key_F4);
    QVERIFY(picker.isValid());
    QVERIFY2(area.contains(picker), qPrintable(QStringLiteral("picker %1,%2 %3x%4 off the screen")
                                                   .arg(picker.x())
                                                   .arg(picker.y())
                                                   .arg(picker.width())
                                                   .arg(picker.height())));
    const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
    const bool paidTo = field.endsWith(QLatin1String("To"));
    // The expected corner comes from the two functions the first two tests pin down, called
    // without a screenTop, then clamped to this screen's area.
    const QPoint wanted = zuke::pickerCorner(boxOnScreen, paidTo ? PickerSide::Left : PickerSide::Right);
    QCOMPARE(picker.topLeft(), zuke::keptOnScreen(QRect(wanted, picker.size()), area));
    if (paidTo) // opens to the left of the field, as far as the screen lets it
        QVERIFY(picker.left() < boxOnScreen.left());
    // For a look at the picker: the Chinese texts, nothing clipped.
    const QString dir = qEnvironmentVariable("ZUKE_SCREENSHOTS");
    // Images are written only when ZUKE_SCREENSHOTS names a folder.
    if (!dir.isEmpty())
        shot.save(dir + QStringLiteral("/picker_%1_%2.png").arg(screen).arg(field));
}

int main(int argc, char** argv)
{
    // The laptop starts at x 1280, right of the monitor, matching the rects used in
    // keptOnScreen_data.
    return zuke::test::runOnScreens<PickerPlacementTest>(
        R"([{"name": "monitor", "x": 0, "y": 0, "width": 1280, "height": 900, "logicalDpi": 96, "dpr": 1},
            {"name": "laptop", "x": 1280, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "dpr": 1}])",
        false, argc, argv);
}

#include "tst_picker_placement.moc"
