// Quiet nights: when nothing automatic may go out, and how long a queued entry may wait across such a night.
#include "sms/quiet_hours.h"

#include <QtTest>

using namespace zuke;

namespace {

// Fixed base date, so each expected time comes out the same on every run; `at` offsets whole days
// from it.
const QDate kDay(2026, 3, 5);

// Builds a QuietHours from Preferences holding only the switch and the night's start, plus the
// morning hour as text, so each row can set exactly those three inputs.
QuietHours hours(bool on, const QString& from, const QString& morning)
{
    Preferences prefs;
    prefs.quietNights = on;
    // An empty or malformed `from` gives an invalid QTime here; every row passes a well-formed
    // start.
    prefs.quietFrom = QTime::fromString(from, QStringLiteral("HH:mm"));
    return QuietHours::of(prefs, morning);
}

QDateTime at(int dayOffset, const QString& time)
{
    return QDateTime(kDay.addDays(dayOffset), QTime::fromString(time, QStringLiteral("HH:mm")));
}

} // namespace

// Needed before `QTest::addColumn<QuietHours>` can store and fetch this type in the data table.
Q_DECLARE_METATYPE(zuke::QuietHours)

class QuietHoursTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void quietUntil_data();
    void quietUntil();
    void queueDeadline_data();
    void queueDeadline();
    void waitText();
};

void QuietHoursTest::quietUntil_data()
{
    QTest::addColumn<QuietHours>("hours");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<QDateTime>("morning");

    const QuietHours usual = hours(true, "21:00", "08:00");
    QTest::newRow("20:59 still sends") << usual << at(0, "20:59") << false << QDateTime();
    QTest::newRow("21:00 quiet until tomorrow") << usual << at(0, "21:00") << true << at(1, "08:00");
    QTest::newRow("23:59") << usual << at(0, "23:59") << true << at(1, "08:00");
    // At 00:00 the night started the evening before, so the morning it waits for is the same
    // calendar day (offset 0), not the next.
    QTest::newRow("midnight belongs to the night") << usual << at(0, "00:00") << true << at(0, "08:00");
    QTest::newRow("a minute before the earliest hour") << usual << at(0, "07:59") << true << at(0, "08:00");
    QTest::newRow("on the earliest hour") << usual << at(0, "08:00") << false << QDateTime();
    QTest::newRow("noon") << usual << at(0, "12:00") << false << QDateTime();
    QTest::newRow("quiet nights off") << hours(false, "21:00", "08:00") << at(0, "23:00") << false << QDateTime();
    // An empty morning string is expected to fall back to 08:00, the same as the usual case.
    QTest::newRow("blank earliest hour: 08:00") << hours(true, "21:00", "") << at(0, "07:59") << true << at(0, "08:00");
    // With a 01:00 start the night does not wrap past midnight, so 00:30 is still sending time.
    QTest::newRow("latest after midnight") << hours(true, "01:00", "06:00") << at(0, "00:30") << false << QDateTime();
    QTest::newRow("latest after midnight, quiet")
        << hours(true, "01:00", "06:00") << at(0, "01:00") << true << at(0, "06:00");
    // A latest hour before the earliest: quiet only between them, the rest of the day sends.
    const QuietHours evening = hours(true, "21:00", "22:00");
    QTest::newRow("latest before earliest: 21:30") << evening << at(0, "21:30") << true << at(0, "22:00");
    QTest::newRow("latest before earliest: 22:00") << evening << at(0, "22:00") << false << QDateTime();
    QTest::newRow("latest before earliest: 03:00") << evening << at(0, "03:00") << false << QDateTime();
    // Equal start and morning give an empty window rather than a full day.
    QTest::newRow("equal hours: nothing quiet")
        << hours(true, "08:00", "08:00") << at(0, "08:00") << false << QDateTime();
}

void QuietHoursTest::quietUntil()
{
    QFETCH(QuietHours, hours);
    QFETCH(QDateTime, now);
    QFETCH(bool, quiet);
    QFETCH(QDateTime, morning);
    const QuietState s = zuke::quietUntil(now, hours);
    QCOMPARE(s.quiet, quiet);
    QCOMPARE(s.morning, morning);
    // `firstSendingTime` must agree with `quietUntil`: the morning when quiet, otherwise `now`
    // unchanged.
    QCOMPARE(firstSendingTime(now, hours), quiet ? morning : now);
}

void QuietHoursTest::queueDeadline_data()
{
    QTest::addColumn<QuietHours>("hours");
    QTest::addColumn<int>("keep");
    QTest::addColumn<QDateTime>("deadline");

    // Without quiet nights an entry may wait until 00:59 of the day `keep` days on.
    QTest::newRow("off, one day") << hours(false, "21:00", "08:00") << 1 << at(1, "01:00");
    QTest::newRow("off, three days") << hours(false, "21:00", "08:00") << 3 << at(3, "01:00");
    // That hour is in the night: the entry may wait through the next sending day.
    QTest::newRow("on, one day") << hours(true, "21:00", "08:00") << 1 << at(1, "21:00");
    QTest::newRow("on, three days") << hours(true, "21:00", "08:00") << 3 << at(3, "21:00");
    // The plain deadline, 01:00 of the next day, falls inside 00:30 to 07:00, so the entry may
    // wait through that day until the night after begins: day +2 at 00:30.
    QTest::newRow("night from 00:30") << hours(true, "00:30", "07:00") << 1 << at(1, "00:30").addDays(1);
    // 01:00 lies outside the 21:00 to 22:00 window, so the plain deadline stands.
    QTest::newRow("night in the evening only") << hours(true, "21:00", "22:00") << 1 << at(1, "01:00");
}

void QuietHoursTest::queueDeadline()
{
    QFETCH(QuietHours, hours);
    QFETCH(int, keep);
    QFETCH(QDateTime, deadline);
    // The deadline depends only on the queuing day, not the time of day, so `kDay` alone is
    // passed.
    QCOMPARE(zuke::queueDeadline(kDay, keep, hours), deadline);
}

void QuietHoursTest::waitText()
{
    // The text names the morning hour taken from the given time.
    QCOMPARE(quietWaitText(at(1, "08:00")), QStringLiteral("夜间免打扰,短信队列等待至明早08:00发送"));
}

QTEST_GUILESS_MAIN(QuietHoursTest)
#include "tst_quiet_hours.moc"
