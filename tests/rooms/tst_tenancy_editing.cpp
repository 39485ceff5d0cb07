// Renting out, changing and ending a tenancy in the main window, checked in the database after each step.
#include "keys.h"
#include "rooms/room_controller.h"
#include "window_fixture.h"

#include "rooms/room_list_panel.h"
#include "rooms/tenancy_panel.h"
#include "widgets/prompt.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/qtestspontaneevent.h>

using namespace zuke;
using zuke::test::MainWindowFixture;

// Drives the real main window through the fixture and, after each user action, compares both the
// widgets and the rows stored in the ChuZu and Fee tables.
class TenancyEditingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rentOutChangeEnd();
    void refusedConfirmations_data();
    void refusedConfirmations();
    void numbersStoredAsShown_data();
    void numbersStoredAsShown();
    void cancelRestoresTheStoredState();
    void closeBoxDuringAnEdit();
    void chargesNotCollectedStayLocked();
    void newStartResetsPaidToDates();
    void roomNeverLetStartsMetersAtZero();
    void keys_data();
    void keys();
};

namespace {

// Room 101 whose last tenancy ended with the meters at 123.5 / 40 / 7; room 102 let.
struct TwoRooms
{
    // Ids handed back by the fixture: the two rooms, the ended tenancy of 101, and the current
    // tenancy of 102.
    qint64 r101 = 0, r102 = 0, ended = 0, let = 0;
    explicit TwoRooms(MainWindowFixture& f)
    {
        r101 = f.t.addRoom(QStringLiteral("101"));
        r102 = f.t.addRoom(QStringLiteral("102"));
        // The false flag makes this a past tenancy, so room 101 starts vacant; the true flag below
        // gives 102 a current tenant that keys() finds by czFlag '1'.
        ended = f.t.addTenancy(r101, false, QStringLiteral("老王"), QStringLiteral("2013-01-01"));
        // The meter columns are written as text straight into the stored row; rentOutChangeEnd
        // expects a new tenancy of 101 to start from these readings.
        f.setColumn(ended, QStringLiteral("czShui"), QStringLiteral("123.5"));
        f.setColumn(ended, QStringLiteral("czDianFeng"), QStringLiteral("40"));
        f.setColumn(ended, QStringLiteral("czMei"), QStringLiteral("7"));
        let = f.t.addTenancy(r102, true, QStringLiteral("李四"), QStringLiteral("2014-08-01"));
    }
};

void type(MainWindowFixture& f, const char* field, const QString& text)
{
    // Sets the text directly rather than sending key presses.
    f.get<QLineEdit>(field)->setText(text);
}

void click(MainWindowFixture& f, const char* button)
{
    // A real mouse click through QtTest, so the button's own click handling runs.
    QTest::mouseClick(f.get<QPushButton>(button), Qt::LeftButton);
}

// Returns the index of the first top-level list entry whose room id is fjID, or -1 if no entry has
// it; the tenancy id that entryIds also fills is ignored.
int rowOfRoom(MainWindowFixture& f, qint64 fjID)
{
    for (int i = 0; i < f.list()->topLevelItemCount(); ++i) {
        qint64 fj = -1, cz = -1;
        // Entries whose ids cannot be read are skipped.
        if (RoomListPanel::entryIds(f.list()->topLevelItem(i), fj, cz) && fj == fjID)
            return i;
    }
    return -1;
}

// The rest of the window is locked while an edit is open, and free again afterwards.
void checkLocked(MainWindowFixture& f, bool locked)
{
    // Each of these must be enabled exactly when nothing is locked; QVERIFY2 reports the failing
    // name.
    for (const char* name :
         {"ListView1", "cboFind", "txtFind", "cmdFind", "cmdRoom", "cmdPeiZhi", "cmdCzHist", "cmdTongJi", "cmdExit"})
        QVERIFY2(f.enabled(name) == !locked, name);
    // Menu actions are looked up by object name, since they are not widgets.
    for (const char* name : {"mnuExit", "mnuDataIn", "mnuDataOut", "mnuRoom", "mnuPeiZhi"})
        QVERIFY2(f.w->findChild<QAction*>(QString::fromLatin1(name))->isEnabled() == !locked, name);
    // The confirm and cancel buttons run the other way: usable only while an edit is open.
    QCOMPARE(f.enabled("cmdYes"), locked);
    QCOMPARE(f.enabled("cmdNo"), locked);
}

// Opens the main window and starts renting out the vacant room 101 to a named tenant until 2015-08-31.
frmMain& startRentOut(MainWindowFixture& f, const TwoRooms& rooms)
{
    // The caller's fixture must already hold TwoRooms.
    frmMain& w = f.open();
    f.pick(rowOfRoom(f, rooms.r101));
    click(f, "cmdChuZu");
    // A name and an end date after the default start let a confirmation pass those two checks, so
    // each refusedConfirmations row fails only on its own field.
    type(f, "txtName", QStringLiteral("张三"));
    type(f, "txtEnd", QStringLiteral("2015-08-31"));
    return w;
}

} // namespace

void TenancyEditingTest::rentOutChangeEnd()
{
    MainWindowFixture f;
    TwoRooms rooms(f);
    frmMain& w = f.open();
    // The same row index is used throughout, so the test also relies on room 101 keeping its place
    // in the list after each change.
    const int row = rowOfRoom(f, rooms.r101);
    f.pick(row);
    // The counter line before any change; the same text comes back once the tenancy ends.
    QCOMPARE(f.counters(), QStringLiteral("   2|   1|   1"));

    // Rent out: the meters start where the previous tenant's billing ended.
    click(f, "cmdChuZu");
    // While renting out, the group box title carries the mode.
    QCOMPARE(f.get<QGroupBox>("frameZl")->title(), QStringLiteral("租赁信息[出租]"));
    QCOMPARE(f.get<QLineEdit>("txtShui")->text(), QStringLiteral("123.5"));
    QCOMPARE(f.get<QLineEdit>("txtDianFeng")->text(), QStringLiteral("40"));
    QCOMPARE(f.get<QLineEdit>("txtMei")->text(), QStringLiteral("7"));
    QCOMPARE(f.get<QLineEdit>("txtYajin")->text(), QStringLiteral("0"));
    // The start defaults to 2014-09-01, and the end and paid-to dates to the day before, which is
    // why confirming without touching txtEnd is refused.
    QCOMPARE(f.get<QLineEdit>("txtStart")->text(), QStringLiteral("2014-09-01"));
    QCOMPARE(f.get<QLineEdit>("txtEnd")->text(), QStringLiteral("2014-08-31"));
    QCOMPARE(f.get<QLineEdit>("txtOtherTo")->text(), QStringLiteral("2014-08-31"));
    QCOMPARE(f.get<QComboBox>("cboShuiUnit")->currentText(), QStringLiteral("月"));
    QVERIFY(f.enabled("txtName") && f.enabled("txtShui") && !f.enabled("cmdChuZu") && !f.enabled("cmdJieZu"));
    checkLocked(f, true);

    // An apostrophe and mixed scripts in the name must come back from the database unchanged.
    type(f, "txtName", QStringLiteral("O'Neil 王"));
    // Blanks around the title are trimmed before storing, as the check of czSex shows.
    f.get<QComboBox>("cboSex")->setEditText(QStringLiteral(" 女士 "));
    type(f, "txtTel", QStringLiteral("13912345678"));
    type(f, "txtYajin", QStringLiteral("1500"));
    type(f, "txtZujin", QStringLiteral("1200"));
    // Line breaks, both CR LF and a trailing LF, are removed from the remarks before they are
    // stored and shown again.
    type(f, "txtBeizhu", QStringLiteral("押一付三\r\n含车位\n"));
    // Untouched, the end date lies before the start.
    click(f, "cmdYes");
    QCOMPARE(w.statusText(), QStringLiteral("截止日期不能早于起租日期！"));
    // A refused confirmation adds no row; the two rows are the ones TwoRooms made.
    QCOMPARE(f.t.count(QStringLiteral("ChuZu")), 2);
    type(f, "txtEnd", QStringLiteral("2015-08-31"));
    click(f, "cmdYes");
    // The success message is replaced in the status line by the backup message that follows it.
    QCOMPARE(w.statusText(), zuke::test::backupDoneText()); // after "空置房间出租成功！"
    QCOMPARE(f.t.count(QStringLiteral("ChuZu")), 3);
    const qint64 czID = w.rooms().currentTenancyId();
    // The new row was inserted after both TwoRooms tenancies, so its id is larger.
    QVERIFY(czID > rooms.let);
    ChuZuRow r = f.stored(czID);
    QCOMPARE(r.fjID1, rooms.r101);
    QCOMPARE(r.czFlag, QStringLiteral("1"));
    QCOMPARE(r.czName, QStringLiteral("O'Neil 王"));
    QCOMPARE(r.czSex, QStringLiteral("女士"));
    QCOMPARE(r.czYajin, 1500);
    // Exact float comparison: 123.5 is representable in a float.
    QCOMPARE(r.czShui, 123.5f);
    QCOMPARE(r.czStart, QDate(2014, 9, 1));
    QCOMPARE(r.czEnd, QDate(2015, 8, 31));
    // The rent paid-to date keeps its default of the day before the start.
    QCOMPARE(r.czZjTo, QDate(2014, 8, 31));
    QCOMPARE(r.czBeizhu, QStringLiteral("押一付三含车位"));
    // A date that was never entered is stored as 2000-01-01.
    QCOMPARE(r.czDxZujin, QDate(2000, 1, 1));
    QCOMPARE(f.get<QLineEdit>("txtBeizhu")->text(), QStringLiteral("押一付三含车位"));
    // A let room's entry key is F followed by the room id, then C and the tenancy id; once the
    // tenancy ends it is F and the room id only.
    QCOMPARE(f.key(row), QStringLiteral("F%1C%2").arg(rooms.r101).arg(czID));
    // The title follows the name in parentheses; after the change below, with no title, only the
    // name is shown.
    QCOMPARE(f.list()->topLevelItem(row)->text(1), QStringLiteral("O'Neil 王(女士)"));
    QCOMPARE(f.list()->topLevelItem(row)->text(2), QStringLiteral("13912345678"));
    // Rent is paid in advance: nothing is paid yet, so the new tenancy owes its first rent from today.
    QVERIFY(RoomListPanel::isArrearsEntry(f.list()->topLevelItem(row)));
    QCOMPARE(f.get<QLabel>("lblQfStatus")->text(), QStringLiteral("房租欠费"));
    QCOMPARE(f.counters(), QStringLiteral("   2|   2|   2"));
    QCOMPARE(f.get<QGroupBox>("frameZl")->title(), QStringLiteral("租赁信息"));
    // Once a tenancy exists, the change, end and add buttons open up and the tenant fields become
    // read-only.
    QVERIFY(!f.enabled("txtName") && f.enabled("cmdGaiZu") && f.enabled("cmdJieZu") && f.enabled("cmdAdd"));
    QVERIFY(!f.enabled("cmdChuZu"));
    checkLocked(f, false);

    // Change, confirmed with Enter: the rent paid to the end of September takes the room out of arrears.
    click(f, "cmdGaiZu");
    QCOMPARE(f.get<QGroupBox>("frameZl")->title(), QStringLiteral("租赁信息[改租]"));
    // During a change the fee list and its add button are locked as well.
    QVERIFY(!f.enabled("cmdAdd") && !f.enabled("ListView2"));
    checkLocked(f, true);
    type(f, "txtName", QStringLiteral("王小二"));
    type(f, "txtZujin", QStringLiteral("1502"));
    // Clearing the phone and title is accepted, since both may be left empty.
    type(f, "txtTel", QString());
    f.get<QComboBox>("cboSex")->setEditText(QString());
    type(f, "txtZjTo", QStringLiteral("2014-09-30"));
    // Enter in a tenant field confirms the change as cmdYes would.
    QTest::keyClick(f.get<QLineEdit>("txtName"), Qt::Key_Return);
    QCOMPARE(w.statusText(), zuke::test::backupDoneText()); // after "房间改租成功！"
    r = f.stored(czID);
    QCOMPARE(r.czName, QStringLiteral("王小二"));
    QCOMPARE(r.czZujin, 1502);
    QCOMPARE(r.czTel, QString());
    QCOMPARE(r.czFlag, QStringLiteral("1"));
    QCOMPARE(f.list()->topLevelItem(row)->text(1), QStringLiteral("王小二"));
    QCOMPARE(f.list()->topLevelItem(row)->text(2), QString());
    QCOMPARE(r.czZjTo, QDate(2014, 9, 30));
    QVERIFY(!RoomListPanel::isArrearsEntry(f.list()->topLevelItem(row)));
    QCOMPARE(f.get<QLabel>("lblQfStatus")->text(), QString());
    // Paying rent to 2014-09-30 changes the last counter from 2 to 1.
    QCOMPARE(f.counters(), QStringLiteral("   2|   2|   1"));
    checkLocked(f, false);
    QVERIFY(f.enabled("cmdAdd"));

    // End: declining the question changes nothing; agreeing keeps the record and frees the room.
    f.t.addFee(czID, QStringLiteral("押金"), 1500);
    // The next question returns No without a dialog appearing; Prompt::shown() keeps the text that
    // was asked.
    Prompt::setNextAnswer(QMessageBox::No);
    click(f, "cmdJieZu");
    QCOMPARE(f.stored(czID).czFlag, QStringLiteral("1"));
    QCOMPARE(Prompt::shown().last(), QStringLiteral("您确认对房间：101作结租处理吗？"));
    Prompt::setNextAnswer(QMessageBox::Yes);
    click(f, "cmdJieZu");
    QCOMPARE(w.statusText(), zuke::test::backupDoneText()); // after "房间：101已结租完毕!"
    r = f.stored(czID);
    // Ending only clears the flag: the row, its rent and its fee stay in the database.
    QCOMPARE(r.czFlag, QStringLiteral("0"));
    QCOMPARE(r.czZujin, 1502);
    QCOMPARE(f.t.count(QStringLiteral("Fee")), 1);
    QCOMPARE(f.key(row), QStringLiteral("F%1").arg(rooms.r101));
    QCOMPARE(f.list()->topLevelItem(row)->text(1), QString());
    QVERIFY(!RoomListPanel::isArrearsEntry(f.list()->topLevelItem(row)));
    // -1 means no tenancy is selected.
    QCOMPARE(w.rooms().currentTenancyId(), qint64(-1));
    QCOMPARE(f.counters(), QStringLiteral("   2|   1|   1"));
    QVERIFY(f.enabled("cmdChuZu") && !f.enabled("cmdGaiZu") && !f.enabled("cmdAdd"));
    QCOMPARE(f.get<QLineEdit>("txtName")->text(), QString());
}

void TenancyEditingTest::refusedConfirmations_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Two blanks count as an empty name.
    QTest::newRow("blank name") << "txtName"
                                << "  "
                                << "承租人姓名不能为空！";
    QTest::newRow("ten-digit mobile") << "txtTel"
                                      << "1391234567"
                                      << "移动电话要么空着,要么格式正确！";
    // Unchanged from the default, since startRentOut already set a later end date.
    QTest::newRow("end before start") << "txtEnd"
                                      << "2014-08-31"
                                      << "截止日期不能早于起租日期！";
    QTest::newRow("four-character title") << "cboSex"
                                          << "老板先生"
                                          << "称谓不能多于3个字符！";
    QTest::newRow("deposit") << "txtYajin"
                             << "一千"
                             << "押金必须是数字！";
    // An empty rent box is refused as not a number rather than taken as zero.
    QTest::newRow("rent") << "txtZujin"
                          << ""
                          << "房租必须是数字！";
    // A comma is not accepted as the decimal point.
    QTest::newRow("water") << "txtShui"
                           << "12,5"
                           << "用水读数必须是数字！";
    QTest::newRow("electricity") << "txtDianFeng"
                                 << "abc"
                                 << "用电读数必须是数字！";
    QTest::newRow("gas") << "txtMei"
                         << "?"
                         << "煤气读数必须是数字！";
    QTest::newRow("other charge") << "txtOther"
                                  << "5元"
                                  << "其它费必须是数字！";
    // 2147483648 is one more than the largest 32-bit int, so it is refused as too large rather
    // than as not a number.
    QTest::newRow("deposit 2^31") << "txtYajin"
                                  << "2147483648"
                                  << "押金数额过大！";
    // An exponent is no way to type a number; the box holds too few digits for a plain one beyond a float.
    QTest::newRow("water reading 1e39") << "txtShui"
                                        << "1e39"
                                        << "用水读数必须是数字！";
    // 1e5 is refused for its exponent even though 100000 typed in full is accepted in
    // numbersStoredAsShown.
    QTest::newRow("water reading 1e5") << "txtShui"
                                       << "1e5"
                                       << "用水读数必须是数字！";
    QTest::newRow("deposit with a half yuan") << "txtYajin"
                                              << "1000.5"
                                              << "押金必须是整数！";
    // Eleven significant digits are more than a float keeps exactly, while seven, as in 1234567,
    // are accepted.
    QTest::newRow("gas reading a float cannot keep") << "txtMei"
                                                     << "99999999999"
                                                     << "煤气读数的有效数字过多，无法按原样保存！";
    QTest::newRow("other charge to three places") << "txtOther"
                                                  << "12.345"
                                                  << "其它费最多只能有2位小数！";
    QTest::newRow("negative rent") << "txtZujin"
                                   << "-800"
                                   << "房租不能为负数！";
    QTest::newRow("negative water reading") << "txtShui"
                                            << "-12.5"
                                            << "用水读数不能为负数！";
    QTest::newRow("negative electricity reading") << "txtDianFeng"
                                                  << "-1"
                                                  << "用电读数不能为负数！";
    QTest::newRow("negative gas reading") << "txtMei"
                                          << "-0.1"
                                          << "煤气读数不能为负数！";
    QTest::newRow("negative other charge") << "txtOther"
                                           << "-50"
                                           << "其它费不能为负数！";
}

void TenancyEditingTest::refusedConfirmations()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    MainWindowFixture f;
    TwoRooms rooms(f);
    frmMain& w = startRentOut(f, rooms);
    // The title is an editable combo box; every other field here is a line edit.
    if (field == QLatin1String("cboSex"))
        f.get<QComboBox>("cboSex")->setEditText(value);
    else
        f.get<QLineEdit>(qPrintable(field))->setText(value);
    click(f, "cmdYes");
    QCOMPARE(w.statusText(), message);
    // Still only the two TwoRooms rows: nothing was stored.
    QCOMPARE(f.t.count(QStringLiteral("ChuZu")), 2);
    QVERIFY(f.enabled("cmdYes")); // the edit stays open
    checkLocked(f, true);
    if (field == QLatin1String("txtTel"))
        QCOMPARE(f.get<QLineEdit>("txtTel")->selectedText(), value);
    // The box to put right has the focus (the end date is changed only through its picker; the charges the
    // landlord does not collect stay locked).
    if (field != QLatin1String("txtEnd") && f.enabled(qPrintable(field)))
        QVERIFY(f.get<QWidget>(qPrintable(field))->hasFocus());
}

void TenancyEditingTest::numbersStoredAsShown_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // after confirming and showing the room again
    QTest::newRow("deposit whole") << "txtYajin"
                                   << "1000"
                                   << "1000";
    QTest::newRow("deposit zeros after the point") << "txtYajin"
                                                   << "1000.00"
                                                   << "1000";
    QTest::newRow("rent blanks around") << "txtZujin"
                                        << " 800 "
                                        << "800";
    QTest::newRow("water reading to one place") << "txtShui"
                                                << "123.5"
                                                << "123.5";
    QTest::newRow("electricity reading 1.35") << "txtDianFeng"
                                              << "1.35"
                                              << "1.35";
    QTest::newRow("gas reading in the millions") << "txtMei"
                                                 << "1234567"
                                                 << "1234567";
    QTest::newRow("other charge to two places") << "txtOther"
                                                << "30.25"
                                                << "30.25";
    QTest::newRow("large reading without an exponent") << "txtShui"
                                                       << "100000"
                                                       << "100000";
}

void TenancyEditingTest::numbersStoredAsShown()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    MainWindowFixture f;
    TwoRooms rooms(f);
    frmMain& w = startRentOut(f, rooms);
    // The typed text replaces the default the rent-out put in the field.
    f.get<QLineEdit>(qPrintable(field))->setText(typed);
    click(f, "cmdYes");
    // A third row means the value passed every check.
    QCOMPARE(f.t.count(QStringLiteral("ChuZu")), 3);
    // Shown again from what was stored, the number reads as it was typed.
    const qint64 czID = w.rooms().currentTenancyId();
    // Picking the other room and back reloads the fields from the stored row, so the text compared
    // is what storage gives back.
    f.pick(rowOfRoom(f, rooms.r102));
    f.pick(rowOfRoom(f, rooms.r101));
    // Reselecting room 101 must bring back the tenancy just created.
    QCOMPARE(w.rooms().currentTenancyId(), czID);
    QCOMPARE(f.get<QLineEdit>(qPrintable(field))->text(), shown);
}

void TenancyEditingTest::cancelRestoresTheStoredState()
{
    MainWindowFixture f;
    TwoRooms rooms(f);
    frmMain& w = f.open();

    // Cancelling a change with Escape shows the stored values and the arrears text again.
    f.pick(rowOfRoom(f, rooms.r102));
    // Room 102 starts in arrears; the text is kept to compare after the cancel.
    const QString arrears = f.get<QLabel>("lblQfStatus")->text();
    QVERIFY(!arrears.isEmpty());
    click(f, "cmdGaiZu");
    // The arrears text is cleared while a change is being edited.
    QCOMPARE(f.get<QLabel>("lblQfStatus")->text(), QString());
    type(f, "txtName", QStringLiteral("改了"));
    // Escape in a field cancels the edit, as cmdNo would.
    QTest::keyClick(f.get<QLineEdit>("txtName"), Qt::Key_Escape);
    QCOMPARE(f.get<QLineEdit>("txtName")->text(), QStringLiteral("李四"));
    QCOMPARE(f.get<QLabel>("lblQfStatus")->text(), arrears);
    // The database still holds the old name, so nothing was written.
    QCOMPARE(f.stored(rooms.let).czName, QStringLiteral("李四"));
    QVERIFY(f.enabled("cmdGaiZu") && f.enabled("cmdAdd") && !f.enabled("cmdChuZu") && !f.enabled("txtName"));
    checkLocked(f, false);

    // Cancelling a rent-out leaves the room vacant.
    f.pick(rowOfRoom(f, rooms.r101));
    click(f, "cmdChuZu");
    type(f, "txtName", QStringLiteral("张三"));
    // Cancelling a rent-out clears the fields, including the start date, instead of going back to
    // the defaults.
    click(f, "cmdNo");
    QCOMPARE(f.get<QLineEdit>("txtName")->text(), QString());
    QCOMPARE(f.get<QLineEdit>("txtStart")->text(), QString());
    QCOMPARE(f.get<QGroupBox>("frameZl")->title(), QStringLiteral("租赁信息"));
    QCOMPARE(f.t.count(QStringLiteral("ChuZu")), 2);
    QCOMPARE(w.rooms().currentTenancyId(), qint64(-1));
    QVERIFY(f.enabled("cmdChuZu") && !f.enabled("cmdGaiZu"));
    checkLocked(f, false);
}

void TenancyEditingTest::closeBoxDuringAnEdit()
{
    MainWindowFixture f;
    TwoRooms rooms(f);
    frmMain& w = f.open();
    f.pick(rowOfRoom(f, rooms.r102));
    click(f, "cmdGaiZu");

    // The user's close box does nothing while a tenancy is being edited...
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QVERIFY(f.enabled("cmdYes"));

    // ...and closes the window once the edit is over.
    click(f, "cmdNo");
    // With the edit cancelled, the same call now closes the window.
    QVERIFY(w.close());
    QVERIFY(!w.isVisible());
}

void TenancyEditingTest::chargesNotCollectedStayLocked()
{
    MainWindowFixture f;
    TwoRooms rooms(f);
    // A stored water reading that must survive a change made while water is not collected.
    f.setColumn(rooms.let, QStringLiteral("czShui"), QStringLiteral("88.5"));
    f.open();
    // The settings are changed after the window is open; the next pick and change must follow the
    // new values.
    f.t.changeSettings([](PeiZhi& s) {
        s.intHaveShui = 0;
        s.intHaveOther = 1;
    });
    f.pick(rowOfRoom(f, rooms.r102));
    click(f, "cmdGaiZu");
    // Water not collected: its reading, unit and paid-to fields stay locked.
    QVERIFY(!f.enabled("txtShui") && !f.enabled("cboShuiUnit") && !f.enabled("txtShuiTo"));
    QCOMPARE(f.get<QLineEdit>("txtShui")->text(), QStringLiteral("88.5"));
    QVERIFY(f.enabled("txtOther") && f.enabled("cboOtherUnit") && f.enabled("txtOtherTo"));
    QVERIFY(f.enabled("txtDianFeng") && !f.enabled("txtMei"));
    // The start date is enabled but read-only, since it is changed only through its picker.
    QVERIFY(f.enabled("txtStart") && f.get<QLineEdit>("txtStart")->isReadOnly());
    click(f, "cmdYes");
    // The locked reading is stored back unchanged.
    QCOMPARE(f.stored(rooms.let).czShui, 88.5f);
}

void TenancyEditingTest::newStartResetsPaidToDates()
{
    MainWindowFixture f;
    TwoRooms rooms(f);
    // A paid-to date well after the new start, to show the pick overwrites it.
    f.setColumn(rooms.let, QStringLiteral("czZjTo"), QStringLiteral("2014-12-31"));
    frmMain& w = f.open();
    f.pick(rowOfRoom(f, rooms.r102));
    click(f, "cmdGaiZu");
    // The picker put a new start date into the field.
    type(f, "txtStart", QStringLiteral("2014-10-15"));
    // Calls the picker's handler directly, as if a date had just been picked.
    w.rooms().panel().onDateFieldPicked(f.get<QLineEdit>("txtStart"));
    for (const char* paidTo : {"txtZjTo", "txtShuiTo", "txtDianTo", "txtMeiTo", "txtOtherTo"})
        QCOMPARE(f.get<QLineEdit>(paidTo)->text(), QStringLiteral("2014-10-14"));
    // Another date field changes only itself.
    type(f, "txtEnd", QStringLiteral("2015-10-14"));
    // Picking the end date leaves the paid-to dates alone.
    w.rooms().panel().onDateFieldPicked(f.get<QLineEdit>("txtEnd"));
    QCOMPARE(f.get<QLineEdit>("txtZjTo")->text(), QStringLiteral("2014-10-14"));
    click(f, "cmdYes");
    const ChuZuRow r = f.stored(rooms.let);
    QCOMPARE(r.czStart, QDate(2014, 10, 15));
    QCOMPARE(r.czZjTo, QDate(2014, 10, 14));
    QCOMPARE(r.czOtherTo, QDate(2014, 10, 14));
}

void TenancyEditingTest::roomNeverLetStartsMetersAtZero()
{
    MainWindowFixture f;
    TwoRooms rooms(f);
    // A room with no tenancy at all, unlike room 101 with its ended one.
    const qint64 fresh = f.t.addRoom(QStringLiteral("301"));
    f.open();
    f.pick(rowOfRoom(f, fresh));
    click(f, "cmdChuZu");
    // With no earlier tenancy to copy from, every reading and the rent start at 0.
    for (const char* meter : {"txtShui", "txtDianFeng", "txtMei", "txtOther", "txtZujin"})
        QCOMPARE(f.get<QLineEdit>(meter)->text(), QStringLiteral("0"));
    type(f, "txtName", QStringLiteral("新租客"));
    type(f, "txtEnd", QStringLiteral("2014-09-01")); // a one-day tenancy: start and end on the same day
    click(f, "cmdYes");
    QCOMPARE(f.w->statusText(), zuke::test::backupDoneText()); // after "空置房间出租成功！"
    const ChuZuRow r = f.stored(f.w->rooms().currentTenancyId());
    QCOMPARE(r.fjID1, fresh);
    // An exact float zero is stored.
    QCOMPARE(r.czShui, 0.0f);
    QCOMPARE(r.czEnd, QDate(2014, 9, 1));
}

void TenancyEditingTest::keys_data()
{
    QTest::addColumn<QString>("mode"); // what the user started: 出租, 改租, or nothing (showing a let room)
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    // An empty tenant means the room has no current tenant afterwards.
    QTest::addColumn<QString>("tenant"); // the stored current tenant of the room afterwards
    QTest::addColumn<bool>("editOpen");
    // Return is the main keyboard key; the keypad Enter row below uses Qt::Key_Enter.
    const int enter = Qt::Key_Return, escape = Qt::Key_Escape;
    QTest::newRow("rent-out, Enter in name") << "出租"
                                             << "txtName" << enter << "张三" << false;
    QTest::newRow("rent-out, keypad Enter in rent") << "出租"
                                                    << "txtZujin" << int(Qt::Key_Enter) << "张三" << false;
    QTest::newRow("rent-out, Enter in title list") << "出租"
                                                   << "cboSex" << enter << "张三" << false;
    QTest::newRow("rent-out, Enter in unit list") << "出租"
                                                  << "cboZjUnit" << enter << "张三" << false;
    QTest::newRow("rent-out, Enter on 确定") << "出租"
                                             << "cmdYes" << enter << "张三" << false;
    // Enter on the cancel button cancels; the vacant room gets no tenant.
    QTest::newRow("rent-out, Enter on 取消") << "出租"
                                             << "cmdNo" << enter << "" << false;
    QTest::newRow("rent-out, Escape in name") << "出租"
                                              << "txtName" << escape << "" << false;
    // Escape cancels even with the focus on the confirm button.
    QTest::newRow("rent-out, Escape on 确定") << "出租"
                                              << "cmdYes" << escape << "" << false;
    QTest::newRow("change, Enter in remarks") << "改租"
                                              << "txtBeizhu" << enter << "张三" << false;
    QTest::newRow("change, Enter on 确定") << "改租"
                                           << "cmdYes" << enter << "张三" << false;
    // A cancelled change leaves 李四 from TwoRooms as the tenant.
    QTest::newRow("change, Enter on 取消") << "改租"
                                           << "cmdNo" << enter << "李四" << false;
    QTest::newRow("change, Escape in name") << "改租"
                                            << "txtName" << escape << "李四" << false;
    QTest::newRow("let room, Enter on 结租, answered yes") << ""
                                                           << "cmdJieZu" << enter << "" << false;
    // Enter on the change button opens the edit, so the confirm button is usable afterwards.
    QTest::newRow("let room, Enter on 改租") << ""
                                             << "cmdGaiZu" << enter << "李四" << true;
    // Enter in the fee list neither opens nor ends anything.
    QTest::newRow("let room, Enter in fee list") << ""
                                                 << "ListView2" << enter << "李四" << false;
    QTest::newRow("let room, Escape on 结租") << ""
                                              << "cmdJieZu" << escape << "李四" << false;
}

void TenancyEditingTest::keys()
{
    QFETCH(QString, mode);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, tenant);
    QFETCH(bool, editOpen);
    MainWindowFixture f;
    TwoRooms rooms(f);
    frmMain& w = f.open();
    // Rent-out uses vacant room 101; a change and the rows with no mode use let room 102.
    const qint64 room = mode == QStringLiteral("出租") ? rooms.r101 : rooms.r102;
    f.pick(rowOfRoom(f, room));
    // The answer must be set before the key, and only Enter on cmdJieZu asks, so Escape rows get
    // no answer.
    if (focus == QLatin1String("cmdJieZu") && key != Qt::Key_Escape) // only that key asks
        Prompt::setNextAnswer(QMessageBox::Yes);
    if (!mode.isEmpty()) {
        // In change mode too the name becomes 张三, which a confirmed change stores for room 102.
        click(f, mode == QStringLiteral("出租") ? "cmdChuZu" : "cmdGaiZu");
        type(f, "txtName", QStringLiteral("张三"));
        type(f, "txtEnd", QStringLiteral("2015-08-31"));
    }
    // Sends the row's key to the widget the row names.
    zuke::test::pressOn(f.get<QWidget>(qPrintable(focus)), key);

    // Reads the current tenant of the room straight from the database, not from the window.
    Statement st = f.t.db().prepare(QStringLiteral("SELECT czName FROM ChuZu WHERE fjID1 = ? AND czFlag = '1'"));
    st.bind(1, room);
    // No current row is compared as an empty name.
    QCOMPARE(st.next() ? st.text(0) : QString(), tenant);
    // As checkLocked shows, cmdYes is enabled only while an edit is open.
    QCOMPARE(f.enabled("cmdYes"), editOpen);
    Q_UNUSED(w);
}

QTEST_MAIN(TenancyEditingTest)
#include "tst_tenancy_editing.moc"
