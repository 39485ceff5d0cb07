// Leases that end soon: the rule, their marks in the main window's room list, the counter and its legend.
#include "core/clock.h"
#include "core/preferences.h"
#include "rooms/lease_end.h"
#include "rooms/room_controller.h"
#include "rooms/room_list_panel.h"
#include "widgets/colors.h"
#include "window_fixture.h"

#include <QLabel>
#include <QtTest>

using namespace zuke;
using zuke::test::MainWindowFixture;

class LeaseEndMarksTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void state_data();
    void state();
    void roomList_data();
    void roomList();
    void changedEndMovesTheMark();
};

void LeaseEndMarksTest::state_data()
{
    QTest::addColumn<int>("daysToEnd"); // from today to the last day let
    QTest::addColumn<int>("days");      // the warning
    QTest::addColumn<int>("state");
    QTest::newRow("N-1 days") << 29 << 30 << int(LeaseEnd::Soon);
    QTest::newRow("N days") << 30 << 30 << int(LeaseEnd::Soon);
    QTest::newRow("N+1 days") << 31 << 30 << int(LeaseEnd::None);
    QTest::newRow("ends today") << 0 << 30 << int(LeaseEnd::Soon);
    QTest::newRow("ended yesterday") << -1 << 30 << int(LeaseEnd::Past);
    QTest::newRow("ended long ago") << -400 << 30 << int(LeaseEnd::Past);
    QTest::newRow("no warning, ends today") << 0 << 0 << int(LeaseEnd::Soon);
    QTest::newRow("no warning, ends tomorrow") << 1 << 0 << int(LeaseEnd::None);
    QTest::newRow("a year's warning") << 365 << 365 << int(LeaseEnd::Soon);
}

void LeaseEndMarksTest::state()
{
    QFETCH(int, daysToEnd);
    QFETCH(int, days);
    QFETCH(int, state);
    // A fixed today keeps every row independent of the real date.
    const QDate today(2026, 2, 27);
    // Soon covers from the warning's days before the end up to the end day itself, and Past covers
    // any day after it. With 30 days, 30 to go is Soon, 31 is None and -1 is Past.
    QCOMPARE(int(leaseEndState(today.addDays(daysToEnd), today, days)), state);
    // A tenancy with no end date is never marked, whatever the warning.
    QCOMPARE(int(leaseEndState(QDate(), today, days)), int(LeaseEnd::None));
}

void LeaseEndMarksTest::roomList_data()
{
    QTest::addColumn<bool>("marks");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("marked"); // one letter per room 101..106: '.' none, 's' soon, 'p' past
    QTest::addColumn<QString>("count");
    // Rooms end in 29, 30 and 31 days, yesterday, never (no end date); 106 is vacant.
    QTest::newRow("thirty days") << true << 30 << "ss.p.."
                                 << "   3";
    QTest::newRow("twenty-nine days") << true << 29 << "s..p.."
                                      << "   2";
    QTest::newRow("thirty-one days") << true << 31 << "sssp.."
                                     << "   4";
    // With the marks off, no room is marked and the counter and its legend are hidden.
    QTest::newRow("marks off") << false << 30 << "......"
                               << "";
}

void LeaseEndMarksTest::roomList()
{
    QFETCH(bool, marks);
    QFETCH(int, days);
    QFETCH(QString, marked);
    QFETCH(QString, count);
    MainWindowFixture f;
    // This is the day MainWindowFixture set on Clock, so the end dates below are relative to it.
    const QDate today = Clock::today();
    const QList<QDate> ends = {today.addDays(29), today.addDays(30), today.addDays(31), today.addDays(-1), QDate()};
    for (int i = 0; i < ends.size(); ++i) {
        const qint64 room = f.t.addRoom(QString::number(101 + i));
        const qint64 cz = f.t.addTenancy(room, true, QStringLiteral("租户%1").arg(i + 1), QStringLiteral("2014-01-01"));
        // The room with no end date gets an empty czEnd.
        f.setColumn(cz, QStringLiteral("czEnd"), ends[i].isValid() ? ends[i].toString(Qt::ISODate) : QString());
        // Paid well ahead, so no room is in arrears.
        for (const char* paid : {"czZjTo", "czShuiTo", "czDianTo", "czMeiTo", "czOtherTo"})
            f.setColumn(cz, QString::fromLatin1(paid), QStringLiteral("2030-12-31"));
    }
    // Room 106 has no tenancy, so it is vacant and cannot carry a lease mark.
    f.t.addRoom(QStringLiteral("106"));
    // The preferences go into the session before open builds the window.
    Preferences p;
    p.leaseEndMarks = marks;
    p.leaseEndDays = days;
    f.t.session().setPreferences(p);
    f.open();

    QCOMPARE(f.list()->topLevelItemCount(), 6);
    QString seen;
    for (int i = 0; i < 6; ++i) {
        const QTreeWidgetItem* entry = f.list()->topLevelItem(i);
        QCOMPARE(entry->text(0), QString::number(101 + i));
        const LeaseEnd state = RoomListPanel::entryLeaseEnd(entry);
        seen += state == LeaseEnd::Soon   ? QLatin1Char('s')
                : state == LeaseEnd::Past ? QLatin1Char('p')
                                          : QLatin1Char('.');
        // The mark is a background, so the arrears' red text stays as it is.
        QCOMPARE(entry->background(1).color() == leaseEndColor(), state != LeaseEnd::None);
        // No entry is in arrears, so the background check above tests the lease marks alone.
        QVERIFY(!RoomListPanel::isArrearsEntry(entry));
    }
    QCOMPARE(seen, marked);
    QCOMPARE(f.get<QLabel>("lblFjNum4")->isVisible(), marks);
    QCOMPARE(f.get<QLabel>("lblLeaseEndLegend")->isVisible(), marks);
    if (marks) {
        QCOMPARE(f.get<QLabel>("lblFjNum4")->text(), count);
        // The legend's tooltip names the number of warning days in use.
        QVERIFY(f.get<QLabel>("lblLeaseEndLegend")->toolTip().contains(QString::number(days)));
    }
    // The three older counters read the same in every row, whatever the lease-mark settings.
    QCOMPARE(f.counters(), QStringLiteral("   6|   5|   0"));
}

// A tenancy changed to end later loses its mark, and the counter follows, without a reload.
void LeaseEndMarksTest::changedEndMovesTheMark()
{
    MainWindowFixture f;
    const qint64 cz =
        f.t.addTenancy(f.t.addRoom(QStringLiteral("101")), true, QStringLiteral("张三"), QStringLiteral("2014-01-01"));
    // The end is three days away, and with the fixture's unchanged preferences the room starts out
    // as Soon.
    f.setColumn(cz, QStringLiteral("czEnd"), Clock::today().addDays(3).toString(Qt::ISODate));
    frmMain& w = f.open();
    QCOMPARE(RoomListPanel::entryLeaseEnd(f.list()->topLevelItem(0)), LeaseEnd::Soon);
    QCOMPARE(f.get<QLabel>("lblFjNum4")->text(), QStringLiteral("   1"));

    f.setColumn(cz, QStringLiteral("czEnd"), Clock::today().addYears(1).toString(Qt::ISODate));
    // After the database change only this refresh runs, and the test expects it to recompute the
    // lease mark and lblFjNum4 along with the arrears.
    w.rooms().refreshCurrentArrears();
    QCOMPARE(RoomListPanel::entryLeaseEnd(f.list()->topLevelItem(0)), LeaseEnd::None);
    QCOMPARE(f.get<QLabel>("lblFjNum4")->text(), QStringLiteral("   0"));
}

QTEST_MAIN(LeaseEndMarksTest)
#include "tst_lease_end_marks.moc"
