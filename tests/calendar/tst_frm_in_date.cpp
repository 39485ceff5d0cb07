// The date picker window and the date-field helper that opens it. Nothing here waits on a real modal
// loop: the picker is built directly, or exec() is driven from a zero timer.
#include "calendar/date_field.h"
#include "calendar/frm_in_date.h"
#include "core/clock.h"
#include "core/helpers.h"
#include "keys.h"
#include "widgets/colors.h"
#include "widgets/screen_fit.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace zuke;

namespace {

// Cells are found by object name, kind then index, e.g. "lblGLDay_5" for cell 5. findChild gives
// null when no such child exists.
QLabel* label(frmInDate& picker, const char* kind, int cell)
{
    return picker.findChild<QLabel*>(QStringLiteral("%1_%2").arg(QLatin1String(kind)).arg(cell));
}

QColor textColor(QLabel* l)
{
    // Text colour is read from the WindowText palette role.
    return l->palette().color(QPalette::WindowText);
}

// Joins the two combo texts, e.g. "2014-9". The expected values below show months without a
// leading zero.
QString shown(frmInDate& picker)
{
    return picker.findChild<QComboBox*>(QStringLiteral("cboYear"))->currentText() + QLatin1Char('-') +
           picker.findChild<QComboBox*>(QStringLiteral("cboMonth"))->currentText();
}

// The cell that holds `day` of the month shown.
int cellOfDay(frmInDate& picker, int day)
{
    // Scans every cell and returns the first that holds `day`, or -1 when the month shown has no
    // such day.
    for (int i = 0; i < frmInDate::kCells; ++i) {
        if (picker.dayOfCell(i) == day)
            return i;
    }
    return -1;
}

} // namespace

class FrmInDateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensOnExchangeDate_data();
    void opensOnExchangeDate();
    void todayIsBlue();
    void monthGrid_data();
    void monthGrid();
    void buttonsKeepToRange_data();
    void buttonsKeepToRange();
    void yearListInFirstYearSkipsToMarch();
    void choosingADay();
    void emptyCellDoesNothing();
    void closingChoosesNothing_data();
    void closingChoosesNothing();
    void hoverNote();
    void hoverByPointer();
    void dateField_data();
    void dateField();
    void keys_data();
    void keys();
    void enterOnAFocusedButtonPressesIt();
};

void FrmInDateTest::init()
{
    // Every test starts with today fixed at 23 September 2014, so grids and colours do not depend
    // on the real date. cleanup puts the real clock back.
    Clock::setToday(QDate(2014, 9, 23));
}

void FrmInDateTest::cleanup()
{
    Clock::reset();
}

void FrmInDateTest::opensOnExchangeDate_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("exchange");
    QTest::addColumn<QString>("month");
    const QDate today(2014, 9, 23);
    // Only the picker's own text form is read. ISO text, and picker dates before March 1901, fall
    // back to today's month.
    QTest::newRow("empty: this month") << today << QString() << "2014-9";
    QTest::newRow("picker date") << today << QStringLiteral("公历2003年 02月11日") << "2003-2";
    QTest::newRow("not a picker date") << today << QStringLiteral("2003-02-11") << "2014-9";
    QTest::newRow("before March 1901") << today << QStringLiteral("公历1901年 02月19日") << "2014-9";
    QTest::newRow("last month") << today << QStringLiteral("公历2100年 12月31日") << "2100-12";
    // A clock outside the calendar is clamped to its nearest end: December 2100 or March 1901.
    QTest::newRow("clock after the calendar") << QDate(2101, 3, 1) << QString() << "2100-12";
    QTest::newRow("clock before the calendar") << QDate(1900, 3, 1) << QString() << "1901-3";
}

void FrmInDateTest::opensOnExchangeDate()
{
    QFETCH(QDate, today);
    QFETCH(QString, exchange);
    Clock::setToday(today);
    frmInDate picker(exchange);
    QTEST(shown(picker), "month");
    QVERIFY(picker.windowFlags() & Qt::FramelessWindowHint);
}

void FrmInDateTest::todayIsBlue()
{
    frmInDate picker;
    // The 23rd is today because init fixed the clock.
    const int todayCell = cellOfDay(picker, 23);
    QCOMPARE(textColor(label(picker, "lblGLDay", todayCell)), hexColor(QStringLiteral("0000FF")));
    // The next cell is a plain day and gets the ordinary colour.
    QCOMPARE(textColor(label(picker, "lblGLDay", todayCell + 1)), hexColor(QStringLiteral("330000")));
    // Another month: the same day number is not today.
    picker.findChild<QPushButton*>(QStringLiteral("cmdNextMonth"))->click();
    // After moving to October, the 23rd is no longer today and gets the ordinary colour.
    QCOMPARE(textColor(label(picker, "lblGLDay", cellOfDay(picker, 23))), hexColor(QStringLiteral("330000")));
}

void FrmInDateTest::monthGrid_data()
{
    QTest::addColumn<QString>("exchange");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("lunar");
    QTest::addColumn<QString>("colour");
    // The first column is Sunday. 1 September 2014 is a Monday, so cell 0 is empty and the 1st is
    // in cell 1, the 8th in cell 8.
    QTest::newRow("before the first day")
        << QStringLiteral("公历2014年 09月01日") << 0 << QString() << QString() << QString();
    QTest::newRow("Monday the 1st") << QStringLiteral("公历2014年 09月01日") << 1 << "1" << QStringLiteral("初八")
                                    << "666666";
    QTest::newRow("festival in red") << QStringLiteral("公历2014年 09月01日") << 8 << "8" << QStringLiteral("中秋节")
                                     << "FF0000";
    // On the day a lunar month starts, the lunar row shows the month's name in the same grey as
    // ordinary lunar days.
    QTest::newRow("month start in grey") << QStringLiteral("公历2014年 09月01日") << 24 << "24"
                                         << QStringLiteral("9月大") << "666666";
    // 1 April 2014 is a Tuesday (cell 2), so the 5th is in cell 6. In March, the 1st is in cell 6,
    // so the 21st is in cell 26.
    QTest::newRow("qingming in red") << QStringLiteral("公历2014年 04月01日") << 6 << "5" << QStringLiteral("清明节")
                                     << "FF0000";
    QTest::newRow("solar term in green") << QStringLiteral("公历2014年 03月01日") << 26 << "21"
                                         << QStringLiteral("春分") << "00CC66";
    // March 2014 starts on a Saturday and has 31 days: the sixth row holds the 30th and 31st.
    QTest::newRow("sixth row, second cell")
        << QStringLiteral("公历2014年 03月01日") << 36 << "31" << QStringLiteral("3月小") << "666666";
    // Cell 37 is past the 31st, so both labels are empty.
    QTest::newRow("sixth row, third cell")
        << QStringLiteral("公历2014年 03月01日") << 37 << QString() << QString() << QString();
}

void FrmInDateTest::monthGrid()
{
    QFETCH(QString, exchange);
    QFETCH(int, cell);
    QFETCH(QString, lunar);
    QFETCH(QString, colour);
    frmInDate picker(exchange);
    QTEST(label(picker, "lblGLDay", cell)->text(), "day");
    QLabel* nl = label(picker, "lblNLDay", cell);
    QCOMPARE(nl->text(), lunar);
    // Empty-cell rows give no colour, so only their text is checked.
    if (!colour.isEmpty())
        QCOMPARE(textColor(nl), hexColor(colour));
}

void FrmInDateTest::buttonsKeepToRange_data()
{
    QTest::addColumn<QString>("exchange");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("month");
    QTest::newRow("previous month stops at March 1901") << QStringLiteral("公历1901年 03月05日") << "cmdPrevMonth"
                                                        << "1901-3";
    QTest::newRow("previous year from February 1902") << QStringLiteral("公历1902年 02月05日") << "cmdPrevYear"
                                                      << "1901-3";
    QTest::newRow("next month stops at December 2100") << QStringLiteral("公历2100年 12月05日") << "cmdNextMonth"
                                                       << "2100-12";
    // Next year from June 2100 is past the range, so the month does not change.
    QTest::newRow("next year stops at 2100") << QStringLiteral("公历2100年 06月05日") << "cmdNextYear"
                                             << "2100-6";
    QTest::newRow("next month over new year") << QStringLiteral("公历2014年 12月05日") << "cmdNextMonth"
                                              << "2015-1";
    QTest::newRow("previous month over new year") << QStringLiteral("公历2015年 01月05日") << "cmdPrevMonth"
                                                  << "2014-12";
}

void FrmInDateTest::buttonsKeepToRange()
{
    QFETCH(QString, exchange);
    QFETCH(QString, button);
    frmInDate picker(exchange);
    picker.findChild<QPushButton*>(button)->click();
    QTEST(shown(picker), "month");
    // The grid follows the lists.
    const QStringList ym = shown(picker).split(QLatin1Char('-'));
    // The grid's own month must agree with the combos after each button.
    QCOMPARE(picker.shownMonth().year, ym.at(0).toInt());
    QCOMPARE(picker.shownMonth().month, ym.at(1).toInt());
}

void FrmInDateTest::yearListInFirstYearSkipsToMarch()
{
    frmInDate picker(QStringLiteral("公历1902年 01月10日"));
    // Index 0 is 1901. January 1901 would be before the range, so the month moves to March.
    picker.findChild<QComboBox*>(QStringLiteral("cboYear"))->setCurrentIndex(0); // 1901
    QCOMPARE(shown(picker), QStringLiteral("1901-3"));
    // February 1901 is also refused, and both the combo and the grid stay on March.
    picker.findChild<QComboBox*>(QStringLiteral("cboMonth"))->setCurrentIndex(1); // February
    QCOMPARE(shown(picker), QStringLiteral("1901-3"));
    QCOMPARE(picker.shownMonth().month, 3);
    // One entry per year, 1901 through 2100.
    QCOMPARE(picker.findChild<QComboBox*>(QStringLiteral("cboYear"))->count(), 200);
}

void FrmInDateTest::choosingADay()
{
    frmInDate picker(QStringLiteral("公历2014年 09月23日"));
    picker.show();
    // Clicking the lunar label of a cell chooses its day just as the Gregorian label does.
    QTest::mouseClick(label(picker, "lblNLDay", cellOfDay(picker, 5)), Qt::LeftButton);
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.chosenDate(), std::optional<QDate>(QDate(2014, 9, 5)));
}

void FrmInDateTest::emptyCellDoesNothing()
{
    frmInDate picker(QStringLiteral("公历2014年 09月23日"));
    picker.show();
    // Cell 0 is empty in September 2014. Clicking it keeps the picker open and chooses nothing.
    QTest::mouseClick(label(picker, "lblGLDay", 0), Qt::LeftButton);
    QVERIFY(picker.isVisible());
    QVERIFY(!picker.chosenDate());
}

void FrmInDateTest::closingChoosesNothing_data()
{
    QTest::addColumn<int>("key"); // 0: the button
    QTest::newRow("cmdExit") << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void FrmInDateTest::closingChoosesNothing()
{
    QFETCH(int, key);
    frmInDate picker(QStringLiteral("公历2014年 09月23日"));
    picker.show();
    // Navigating first checks that moving months does not count as a choice when the picker is
    // then closed.
    picker.findChild<QPushButton*>(QStringLiteral("cmdNextMonth"))->click();
    if (key == 0)
        picker.findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
    else
        QTest::keyClick(&picker, Qt::Key(key));
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), int(QDialog::Rejected));
    QVERIFY(!picker.chosenDate());
}

void FrmInDateTest::hoverNote()
{
    // Used only when installed. QApplication::setFont stays in force for the rest of this test
    // run.
    if (QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
        QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 10));
    frmInDate picker(QStringLiteral("公历2014年 09月23日"));
    picker.show();
    auto* note = picker.findChild<QLabel*>(QStringLiteral("lblNotify"));
    QVERIFY(!note->isVisible());

    // A Monday: the note opens to the right of and below the pointer.
    const int monday = cellOfDay(picker, 8);
    // Pointer in picker coordinates, 5 px inside the label's top-left corner.
    QPoint pointer = label(picker, "lblGLDay", monday)->mapTo(&picker, QPoint(5, 5));
    picker.hoverCell(monday, pointer);
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("公历2014年09月08日\n农历2014年(马)08月15日 白露\n中秋节"));
    // The note sits 7 px right of and below the pointer.
    QCOMPARE(note->x(), pointer.x() + 7);
    QCOMPARE(note->y(), pointer.y() + 7);
    // The shaBorder frame of the hovered cell is the highlight. Hovering another cell moves it.
    QVERIFY(picker.findChild<QFrame*>(QStringLiteral("shaBorder_%1").arg(monday))->isVisible());

    // A Saturday: the note's right edge is left of the pointer, inside the window.
    const int saturday = cellOfDay(picker, 27);
    pointer = label(picker, "lblNLDay", saturday)->mapTo(&picker, QPoint(5, 5));
    picker.hoverCell(saturday, pointer);
    // Saturday is the rightmost column, so the note flips left. QRect::right() is inclusive, hence
    // the +1: the note ends 7 px before the pointer.
    QCOMPARE(note->geometry().right() + 1, pointer.x() - 7);
    QVERIFY(picker.rect().contains(note->geometry()));
    QVERIFY(!picker.findChild<QFrame*>(QStringLiteral("shaBorder_%1").arg(monday))->isVisible());
    QVERIFY(picker.findChild<QFrame*>(QStringLiteral("shaBorder_%1").arg(saturday))->isVisible());

    // The background hides the note and keeps the highlight.
    picker.hoverBackground();
    QVERIFY(!note->isVisible());
    QVERIFY(picker.findChild<QFrame*>(QStringLiteral("shaBorder_%1").arg(saturday))->isVisible());

    // An empty cell: no note, no highlight.
    picker.hoverCell(0, label(picker, "lblGLDay", 0)->mapTo(&picker, QPoint(5, 5)));
    QVERIFY(!note->isVisible());
    QVERIFY(!picker.findChild<QFrame*>(QStringLiteral("shaBorder_%1").arg(saturday))->isVisible());
    QVERIFY(!picker.findChild<QFrame*>(QStringLiteral("shaBorder_0"))->isVisible());

    // For a look at the window: the picker with a note open.
    if (!qEnvironmentVariableIsEmpty("ZUKE_SCREENSHOT_DIR")) {
        const int day10 = cellOfDay(picker, 10);
        picker.hoverCell(day10, label(picker, "lblNLDay", day10)->mapTo(&picker, QPoint(30, 8)));
        picker.grab().save(qEnvironmentVariable("ZUKE_SCREENSHOT_DIR") + QStringLiteral("/frmInDate-2014-09.png"));
    }
}

void FrmInDateTest::hoverByPointer()
{
    frmInDate picker(QStringLiteral("公历2014年 09月23日"));
    picker.show();
    // Real mouse events need an exposed window. QTRY_VERIFY then polls, because the hover reaches
    // the picker through the event loop.
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    auto* note = picker.findChild<QLabel*>(QStringLiteral("lblNotify"));
    QLabel* day5 = label(picker, "lblGLDay", cellOfDay(picker, 5));
    QTest::mouseMove(day5, QPoint(4, 4));
    QTRY_VERIFY(note->isVisible());
    QVERIFY(note->text().startsWith(QStringLiteral("公历2014年09月05日")));
}

void FrmInDateTest::dateField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("chooseDay"); // 0: close with cmdExit
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("after");
    const int iso = int(DateFieldForm::IsoDate);
    const int pick = int(DateFieldForm::PickerText);
    QTest::newRow("choose a day") << "2014-09-23" << iso << 5 << true << "2014-09-05";
    // Choosing the date already in the field reports no change.
    QTest::newRow("choose the same day") << "2014-09-23" << iso << 23 << false << "2014-09-23";
    QTest::newRow("close") << "2014-09-23" << iso << 0 << false << "2014-09-23";
    QTest::newRow("empty field, close") << "" << iso << 0 << false << "";
    // An empty field opens on today's month, September 2014, so day 30 gives 2014-09-30.
    QTest::newRow("empty field, choose in this month") << "" << iso << 30 << true << "2014-09-30";
    QTest::newRow("picker-form field") << QStringLiteral("公历2014年 09月23日") << pick << 5 << true
                                       << QStringLiteral("公历2014年 09月05日");
}

void FrmInDateTest::dateField()
{
    QFETCH(QString, text);
    QFETCH(int, form);
    QFETCH(int, chooseDay);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(text, &window);
    layout->addWidget(field);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QPoint pickerPos;
    YearMonth opened;
    QSize pickerSize;
    // pickDate runs the picker's modal loop and returns only when it closes. A zero timer fires
    // inside that loop, finds the picker as the active modal widget, records its state, then
    // closes it or chooses a day.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<frmInDate*>(QApplication::activeModalWidget());
        QVERIFY(picker);
        pickerPos = picker->pos();
        opened = picker->shownMonth();
        pickerSize = picker->size();
        if (chooseDay == 0)
            picker->findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
        else
            picker->chooseCell(cellOfDay(*picker, chooseDay));
    });
    const bool changed = pickDate(field, DateFieldForm(form));
    QTEST(changed, "changed");
    QTEST(field->text(), "after");
    // The picker opens on the field's month (today's for an empty field, here the same).
    QCOMPARE(opened.year, 2014);
    QCOMPARE(opened.month, 9);
    // Beside the field, moved only as far as the screen requires.
    const QPoint beside = field->mapToGlobal(QPoint(0, 0)) + QPoint(10, 12);
    QCOMPARE(pickerPos, keptOnScreen(QRect(beside, pickerSize), field->screen()->availableGeometry()));
}

void FrmInDateTest::keys_data()
{
    QTest::addColumn<QString>("opensOn");
    QTest::addColumn<QString>("keys"); // pressed in the grid, in order
    QTest::addColumn<QString>("chosen");
    const QString sep23 = QStringLiteral("公历2014年 09月23日");
    QTest::newRow("Enter chooses the opening day") << sep23 << "Enter" << sep23;
    QTest::newRow("Right") << sep23 << "Right Enter" << QStringLiteral("公历2014年 09月24日");
    QTest::newRow("Left") << sep23 << "Left Enter" << QStringLiteral("公历2014年 09月22日");
    QTest::newRow("Up a week") << sep23 << "Up Enter" << QStringLiteral("公历2014年 09月16日");
    // Down moves a week: 23 → 30 September → 7 October, crossing into the next month.
    QTest::newRow("Down into the next month") << sep23 << "Down Down Enter" << QStringLiteral("公历2014年 10月07日");
    QTest::newRow("Page Down") << sep23 << "PageDown Enter" << QStringLiteral("公历2014年 10月23日");
    QTest::newRow("Page Up") << sep23 << "PageUp Enter" << QStringLiteral("公历2014年 08月23日");
    // Page Down keeps the day number where it can. 31 February does not exist, so it lands on the
    // 28th.
    QTest::newRow("Page Down from the 31st")
        << QStringLiteral("公历2014年 01月31日") << "PageDown Enter" << QStringLiteral("公历2014年 02月28日");
    // From 2 March 1901, Up would leave the range and does not move. The first Left reaches the
    // 1st and the second stays there.
    QTest::newRow("not before March 1901")
        << QStringLiteral("公历1901年 03月02日") << "Up Left Left Enter" << QStringLiteral("公历1901年 03月01日");
    QTest::newRow("Escape keeps the text") << sep23 << "Right Escape" << sep23;
}

void FrmInDateTest::keys()
{
    QFETCH(QString, opensOn);
    QFETCH(QString, keys);
    QFETCH(QString, chosen);
    frmInDate picker(opensOn);
    // The picker must be active with keyboard focus in its grid before keys are sent.
    zuke::test::activate(&picker);
    const QHash<QString, Qt::Key> names = {{"Enter", Qt::Key_Return},  {"Escape", Qt::Key_Escape},
                                           {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},
                                           {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},
                                           {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown}};
    for (const QString& name : keys.split(QLatin1Char(' ')))
        QTest::keyClick(QApplication::focusWidget(), names.value(name));
    const std::optional<QDate> picked = picker.chosenDate();
    // When nothing is chosen, the opening text stands in, so the Escape row expects the text it
    // opened on.
    QCOMPARE(picked ? pickerDateText(*picked) : opensOn, chosen);
    QVERIFY(!picker.isVisible());
    // Accepted only when the last key is Enter. Escape rejects.
    QCOMPARE(picker.result(), int(keys.endsWith(QLatin1String("Enter")) ? QDialog::Accepted : QDialog::Rejected));
}

void FrmInDateTest::enterOnAFocusedButtonPressesIt()
{
    frmInDate picker(QStringLiteral("公历2014年 09月23日"));
    // Enter on a focused button presses that button rather than choosing a day. cmdPrevYear moves
    // to 2013-9 and the picker stays open.
    zuke::test::pressOn(picker.findChild<QPushButton*>(QStringLiteral("cmdPrevYear")), Qt::Key_Return);
    QVERIFY(picker.isVisible());
    QCOMPARE(shown(picker), QStringLiteral("2013-9"));
    // Enter on cmdExit closes the picker with nothing chosen.
    zuke::test::pressOn(picker.findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::Key_Return);
    QVERIFY(!picker.isVisible());
    QVERIFY(!picker.chosenDate());
}

QTEST_MAIN(FrmInDateTest)
#include "tst_frm_in_date.moc"
