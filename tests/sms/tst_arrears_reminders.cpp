/*
 * Tests of the arrears-reminder code: the period-end calculation, the scan (ProcDx) that turns
 * tenancies into queued reminders, the pruning of the send history, and the ReminderSchedule
 * timers driven by a ManualClock. Each test builds a fresh TestDb with one tenancy in room A101,
 * adjusts it through a TenancyCase, and takes settings from settingsFor(), which loads the stored
 * settings and overrides the reminder fields. Results are checked by reading the queue back as
 * "bits|period end|content" lines, where the bits are the fee kinds a message covers: 1 rent, 2
 * water, 4 electricity.
 */
#include "sms/arrears_reminders.h"

#include "core/cycles.h"
#include "core/database.h"
#include "core/peizhi.h"
#include "fake_modem.h"
#include "sms/reminder_schedule.h"
#include "test_db.h"

#include <QSignalSpy>
#include <QtTest>

using namespace zuke;
using zuke::test::ManualClock;
using zuke::test::TestDb;

namespace {

// {房间号} appears twice so the expected contents ("A101/.../A101") prove every occurrence is
// replaced, not only the first.
const QString kTemplate = QStringLiteral("{房间号}/{承租人}{称谓}/{费用名称}/{最迟缴费日期}/{房间号}");

// What a tenancy row of a case differs in from the usual one.
struct TenancyCase
{
    QString start = QStringLiteral("2014-01-15");
    QString sex = QStringLiteral("先生");
    QString tel = QStringLiteral("13812345678");
    // Bound in order to czZjUnit, czShuiUnit, czDianUnit, czMeiUnit and czOtherUnit: rent monthly,
    // water quarterly, the rest monthly.
    QStringList units{QStringLiteral("月"), QStringLiteral("季"), QStringLiteral("月"), QStringLiteral("月"),
                      QStringLiteral("月")};
    // Stored in czDxZujin as the period end last reminded for rent; 2000-01-01 lies before every
    // end tested, so nothing counts as reminded yet.
    QString remindedRent = QStringLiteral("2000-01-01");
    bool current = true;
    bool waterCollected = true; // settings, kept with the case they change
    bool electricityCollected = false;
};

} // namespace

// Declared as a metatype so a QTest data column can hold a TenancyCase.
Q_DECLARE_METATYPE(TenancyCase)

namespace {

qint64 addTenancy(TestDb& t, const TenancyCase& c)
{
    const qint64 room = t.addRoom(QStringLiteral("A101"));
    const qint64 id = t.addTenancy(room, c.current, QStringLiteral("张三"), c.start);
    Statement st = t.db().prepare(QStringLiteral(
        "UPDATE ChuZu SET czSex = ?, czTel = ?, czZjUnit = ?, czShuiUnit = ?, czDianUnit = ?, czMeiUnit = ?, "
        "czOtherUnit = ?, czDxZujin = ? WHERE czID = ?"));
    st.bind(1, c.sex);
    st.bind(2, c.tel);
    // Binds the five units to placeholders 3 to 7.
    for (int i = 0; i < 5; ++i)
        st.bind(3 + i, c.units.at(i));
    st.bind(8, c.remindedRent);
    st.bind(9, id);
    if (!st.exec())
        qFatal("cannot set up the tenancy");
    return id;
}

// Reminders on, window -3..5, water collected, the others not, earliest 08:00.
PeiZhi settingsFor(TestDb& t)
{
    PeiZhi p;
    if (!LoadPeiZhi(t.db(), p))
        qFatal("cannot load the settings");
    p.intDxCharge = 1;
    p.intDxPassDays = -3;
    p.intDxEndDays = 5;
    p.strDxContent = kTemplate;
    p.intHaveShui = 1;
    p.intHaveDian = 0;
    p.intHaveMei = 0;
    p.intHaveOther = 0;
    p.DxSendTime = QStringLiteral("08:00");
    // No device registered, so whatever a scan queues stays in the queue.
    p.DxUserFlag = QStringLiteral("0");
    return p;
}

// The queue as "bits|period end|content" lines, oldest first.
QStringList queueLines(TestDb& t)
{
    QVector<DxStackEntry> entries;
    if (!ReadDxStack(t.db(), entries))
        qFatal("cannot read the queue");
    QStringList lines;
    for (const DxStackEntry& e : entries)
        lines << QString::number(e.intFeeType) + QLatin1Char('|') + e.datFeeQujian.toString(Qt::ISODate) +
                     QLatin1Char('|') + e.strContent.trimmed();
    return lines;
}

// History rows a year, half a year, three months and a month old as seen at 2026-12-13 10:00, each
// beside its limit.
QStringList histStamps()
{
    // The first stamp is one second more than a year old, the second exactly a year; the others
    // are exactly half a year, three months and a month old, and the last is newer than every
    // limit.
    return {"2025-12-13 09:59:59", "2025-12-13 10:00:00", "2026-06-13 10:00:00",
            "2026-09-13 10:00:00", "2026-11-13 10:00:00", "2026-12-01 00:00:00"};
}

QDateTime at(const char* text)
{
    // Minutes only; a text in any other format gives an invalid QDateTime.
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

class ArrearsRemindersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void periodEnd_data();
    void periodEnd();
    void periodEndMatchesWalkFromStart();
    void scan_data();
    void scan();
    void queuedOnceAndWaitsWithoutDevice();
    void sentReminderIsNotQueuedAgain();
    void offAndReadFailure();
    void dryRunQueuesNothing();
    void prune_data();
    void prune();
    void scheduleTicks();
    void nightScan_data();
    void nightScan();
};

void ArrearsRemindersTest::periodEnd_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("inAdvance");
    QTest::addColumn<int>("endDays");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("end");
    // Monthly rent from the 15th ends on the 14th: on 03-12 the current end is 03-14.
    QTest::newRow("rent month, mid-period")
        << QDate(2014, 1, 15) << "月" << true << 5 << QDate(2014, 3, 12) << QDate(2014, 3, 14);
    // The end 02-14 plus five days is 02-19, still on or after today, so 02-14 stays current; one
    // day later it moves on to 03-14.
    QTest::newRow("rent, latest day of the last end")
        << QDate(2014, 1, 15) << "月" << true << 5 << QDate(2014, 2, 19) << QDate(2014, 2, 14);
    QTest::newRow("rent, day after it") << QDate(2014, 1, 15) << "月" << true << 5 << QDate(2014, 2, 20)
                                        << QDate(2014, 3, 14);
    // Paid in advance the walk starts at the zeroth end, the day before the start: 03-11 plus one
    // day reaches today 03-12.
    QTest::newRow("rent starts with the day before")
        << QDate(2014, 3, 12) << "月" << true << 1 << QDate(2014, 3, 12) << QDate(2014, 3, 11);
    // Not in advance the walk starts at the first full period: a quarter from 01-15 ends 04-14.
    QTest::newRow("water quarter, first end")
        << QDate(2014, 1, 15) << "季" << false << 5 << QDate(2014, 1, 15) << QDate(2014, 4, 14);
    // A negative offset opens the window before the end: 2015-01-14 minus ten days is 2015-01-04,
    // exactly today.
    QTest::newRow("water year, window before the end")
        << QDate(2014, 1, 15) << "年" << false << -10 << QDate(2015, 1, 4) << QDate(2015, 1, 14);
    QTest::newRow("31st, short month") << QDate(2014, 1, 31) << "月" << false << 0 << QDate(2014, 2, 20)
                                       << QDate(2014, 2, 27);
    QTest::newRow("long tenancy, two months")
        << QDate(2001, 5, 31) << "2月" << true << 0 << QDate(2026, 12, 13) << QDate(2027, 1, 30);
    // A unit outside the known ones gives an invalid date.
    QTest::newRow("unknown unit") << QDate(2014, 1, 15) << "周" << true << 5 << QDate(2014, 3, 12) << QDate();
    QTest::newRow("empty unit") << QDate(2014, 1, 15) << "" << false << 5 << QDate(2014, 3, 12) << QDate();
}

void ArrearsRemindersTest::periodEnd()
{
    QFETCH(QDate, start);
    QFETCH(QString, unit);
    QFETCH(bool, inAdvance);
    QFETCH(int, endDays);
    QFETCH(QDate, today);
    QFETCH(QDate, end);
    QCOMPARE(currentPeriodEnd(start, unit, inAdvance, endDays, today), end);
}

// The search starts near today rather than at the tenancy's start; it must find the same end as the walk.
void ArrearsRemindersTest::periodEndMatchesWalkFromStart()
{
    // Month-end and leap-day starts, where adding months cannot always keep the day of the month.
    const QDate starts[] = {QDate(2012, 1, 31), QDate(2012, 2, 29), QDate(2013, 8, 30), QDate(2014, 12, 1)};
    for (const QDate& start : starts) {
        for (const QString& unit : cycleUnits()) {
            for (int endDays : {-10, 0, 10}) {
                // Today runs weekly from 40 days before the start to three years after it.
                for (QDate today = start.addDays(-40); today < start.addYears(3); today = today.addDays(7)) {
                    for (bool inAdvance : {true, false}) {
                        QDate walked;
                        // Reference walk from the start: the first end whose date plus endDays is
                        // on or after today.
                        for (int k = inAdvance ? 0 : 1;; ++k) {
                            walked = GetCycleEnd(start, unit, k);
                            if (walked.addDays(endDays) >= today)
                                break;
                        }
                        const QDate found = currentPeriodEnd(start, unit, inAdvance, endDays, today);
                        if (found != walked)
                            QFAIL(qPrintable(QStringLiteral("%1 %2 end %3 on %4: %5 instead of %6")
                                                 .arg(start.toString(Qt::ISODate), unit)
                                                 .arg(endDays)
                                                 .arg(today.toString(Qt::ISODate), found.toString(Qt::ISODate),
                                                      walked.toString(Qt::ISODate))));
                    }
                }
            }
        }
    }
}

void ArrearsRemindersTest::scan_data()
{
    QTest::addColumn<TenancyCase>("tenancy");
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("queued");

    const TenancyCase usual;
    const QString content = QStringLiteral("A101/张三先生/房租/2014-03-19/A101");
    // On 03-12 rent's end 03-14 is in its window; water's first quarter ends 04-14 and is not. The
    // last payment date in the content is the end plus five days.
    QTest::newRow("rent at the period start")
        << usual << kTemplate << at("2014-03-12 10:00") << QStringList{"1|2014-03-14|" + content};

    TenancyCase yearlyRent = usual;
    yearlyRent.units[0] = QStringLiteral("年");
    yearlyRent.units[1] = QStringLiteral("月");
    // Yearly rent has no end near 02-14, while monthly water ends then, so the message covers
    // water alone, bit 2.
    QTest::newRow("water at the period end") << yearlyRent << kTemplate << at("2014-02-12 10:00")
                                             << QStringList{"2|2014-02-14|A101/张三先生/水费/2014-02-19/A101"};
    // On 04-12 the monthly rent end and the quarterly water end both fall on 04-14, so one message
    // covers both (bits 3) with the fee names joined by "、".
    QTest::newRow("rent and water share a message")
        << usual << kTemplate << at("2014-04-12 10:00")
        << QStringList{"3|2014-04-14|A101/张三先生/房租、水费/2014-04-19/A101"};

    TenancyCase noWater = usual;
    noWater.waterCollected = false;
    QTest::newRow("water not collected") << noWater << kTemplate << at("2014-04-12 10:00")
                                         << QStringList{"1|2014-04-14|A101/张三先生/房租/2014-04-19/A101"};
    // The window for the 03-14 end runs from 03-11 (three days before) through 03-19 (five after);
    // the rows either side test both edges.
    QTest::newRow("window opens") << usual << kTemplate << at("2014-03-11 10:00")
                                  << QStringList{"1|2014-03-14|" + content};
    QTest::newRow("day before the window") << usual << kTemplate << at("2014-03-10 23:59") << QStringList{};
    QTest::newRow("window closes") << usual << kTemplate << at("2014-03-19 10:00")
                                   << QStringList{"1|2014-03-14|" + content};
    // On 03-20 the current end becomes 04-14, whose window opens only on 04-11.
    QTest::newRow("day after the window") << usual << kTemplate << at("2014-03-20 10:00") << QStringList{};

    TenancyCase noSex = usual;
    noSex.sex = QString();
    // An empty salutation leaves nothing in its place.
    QTest::newRow("{称谓} empty") << noSex << QStringLiteral("{承租人}{称谓}您好") << at("2014-03-12 10:00")
                                  << QStringList{"1|2014-03-14|张三您好"};
    QTest::newRow("template trimmed") << usual << QStringLiteral("  {承租人}  ") << at("2014-03-12 10:00")
                                      << QStringList{"1|2014-03-14|张三"};

    TenancyCase noTel = usual;
    noTel.tel = QStringLiteral("  ");
    // A mobile number of spaces counts as none: nothing is queued.
    QTest::newRow("no mobile number") << noTel << kTemplate << at("2014-03-12 10:00") << QStringList{};

    TenancyCase reminded = usual;
    reminded.remindedRent = QStringLiteral("2014-03-14");
    // A stored reminded end equal to the current one skips it; an earlier stored end does not.
    QTest::newRow("already reminded for that end") << reminded << kTemplate << at("2014-03-12 10:00") << QStringList{};
    TenancyCase remindedBefore = usual;
    remindedBefore.remindedRent = QStringLiteral("2014-02-14");
    QTest::newRow("reminded for the end before")
        << remindedBefore << kTemplate << at("2014-03-12 10:00") << QStringList{"1|2014-03-14|" + content};

    TenancyCase unknownRent = yearlyRent;
    unknownRent.units[0] = QStringLiteral("周");
    QTest::newRow("unknown rent unit, water still reminded")
        << unknownRent << kTemplate << at("2014-02-12 10:00")
        << QStringList{"2|2014-02-14|A101/张三先生/水费/2014-02-19/A101"};

    // A unit outside the five counts in the unit of the nearest collected kind before it.
    TenancyCase unknownWater = usual;
    unknownWater.units[1] = QStringLiteral("xx");
    // Water's unknown unit takes rent's month, so water also ends on 03-14 and joins the rent
    // message.
    QTest::newRow("unknown water unit takes the rent's month")
        << unknownWater << kTemplate << at("2014-03-12 10:00")
        << QStringList{"3|2014-03-14|A101/张三先生/房租、水费/2014-03-19/A101"};
    TenancyCase emptyElectricity = unknownWater;
    emptyElectricity.units[2] = QString();
    emptyElectricity.electricityCollected = true;
    // Electricity's empty unit takes the month as well: bits 1, 2 and 4 give 7.
    QTest::newRow("empty electricity unit takes the month water fell back on")
        << emptyElectricity << kTemplate << at("2014-03-12 10:00")
        << QStringList{"7|2014-03-14|A101/张三先生/房租、水费、电费/2014-03-19/A101"};
    TenancyCase skipsUncollected = usual; // water "季" is not collected: electricity counts in the rent's month
    skipsUncollected.waterCollected = false;
    skipsUncollected.units[2] = QStringLiteral("xx");
    skipsUncollected.electricityCollected = true;
    // Bits 1 and 4 give 5.
    QTest::newRow("electricity skips the uncollected water")
        << skipsUncollected << kTemplate << at("2014-03-12 10:00")
        << QStringList{"5|2014-03-14|A101/张三先生/房租、电费/2014-03-19/A101"};
    TenancyCase waterAfterYearlyRent = unknownWater;
    waterAfterYearlyRent.units[0] = QStringLiteral("年");
    // Water takes the yearly unit from rent, so neither kind has an end at 02-14.
    QTest::newRow("unknown water unit after a yearly rent: not at the month end")
        << waterAfterYearlyRent << kTemplate << at("2014-02-12 10:00") << QStringList{};
    TenancyCase noKnownUnit = unknownWater;
    noKnownUnit.units[0] = QStringLiteral("周");
    // Neither rent nor water has a usable unit, and electricity is not collected, so nothing is
    // queued.
    QTest::newRow("no known unit up to water: none")
        << noKnownUnit << kTemplate << at("2014-03-12 10:00") << QStringList{};

    // The earliest hour comes from DxSendTime, 08:00; 08:00 itself counts.
    QTest::newRow("before the earliest hour") << usual << kTemplate << at("2014-03-12 07:59") << QStringList{};
    QTest::newRow("at the earliest hour")
        << usual << kTemplate << at("2014-03-12 08:00") << QStringList{"1|2014-03-14|" + content};

    TenancyCase startsToday = usual;
    startsToday.start = QStringLiteral("2014-03-12");
    // Paid in advance from 03-12, rent's zeroth end is 03-11, whose window 03-08..03-16 covers
    // today; the last payment date is 03-11 plus five days.
    QTest::newRow("tenancy starting today") << startsToday << QStringLiteral("{最迟缴费日期}") << at("2014-03-12 10:00")
                                            << QStringList{"1|2014-03-11|2014-03-16"};

    TenancyCase ended = usual;
    ended.current = false;
    // A tenancy that is no longer current is never reminded.
    QTest::newRow("ended tenancy") << ended << kTemplate << at("2014-03-12 10:00") << QStringList{};
}

void ArrearsRemindersTest::scan()
{
    QFETCH(TenancyCase, tenancy);
    QFETCH(QString, templ);
    QFETCH(QDateTime, now);
    QFETCH(QStringList, queued);

    TestDb t;
    addTenancy(t, tenancy);
    PeiZhi p = settingsFor(t);
    p.strDxContent = templ;
    // The case's collected kinds override the two settings settingsFor() fixed.
    p.intHaveShui = tenancy.waterCollected ? 1 : 0;
    p.intHaveDian = tenancy.electricityCollected ? 1 : 0;
    const ReminderScan scan = ProcDx(t.db(), p, now);
    // Both the returned list and the queue written to the database are checked.
    QCOMPARE(scan.queued.size(), queued.size());
    QCOMPARE(queueLines(t), queued);
}

void ArrearsRemindersTest::queuedOnceAndWaitsWithoutDevice()
{
    TestDb t;
    const qint64 id = addTenancy(t, TenancyCase());
    const PeiZhi p = settingsFor(t);
    QVERIFY(!p.deviceRegistered());
    QCOMPARE(ProcDx(t.db(), p, at("2014-03-12 10:00")).queued.size(), 1);
    // A minute later the same tenancy and end are already queued, so the second scan adds nothing.
    QCOMPARE(ProcDx(t.db(), p, at("2014-03-12 10:01")).queued.size(), 0);

    const std::optional<DxStackEntry> e = GetDxStackTop(t.db());
    QVERIFY(e);
    QCOMPARE(e->czID, id);
    // The queued entry's send time is the scan's own time.
    QCOMPARE(e->datSendTime, at("2014-03-12 10:00"));
    QCOMPARE(e->strType.trimmed(), reminderSmsType());
    QCOMPARE(e->strRoomNo.trimmed(), QStringLiteral("A101"));
    QCOMPARE(e->strTitle.trimmed(), QStringLiteral("张三"));
    QCOMPARE(e->strTel.trimmed(), QStringLiteral("13812345678"));
    QCOMPARE(GetDxStackCount(t.db()), 1);
}

// After a send the engine stores the period end; the failed one is queued again while the window lasts.
void ArrearsRemindersTest::sentReminderIsNotQueuedAgain()
{
    TestDb t;
    const qint64 id = addTenancy(t, TenancyCase());
    const PeiZhi p = settingsFor(t);
    QCOMPARE(ProcDx(t.db(), p, at("2014-04-12 10:00")).queued.size(), 1);
    const std::optional<DxStackEntry> e = GetDxStackTop(t.db());
    // On 04-12 rent and water share the 04-14 end, so the entry covers both kinds.
    QVERIFY(e && e->intFeeType == 3);

    // Failed: taken off the queue without marking; the next scan queues it again.
    QVERIFY(DelDxStackFromMdb(t.db(), e->StackId));
    QCOMPARE(ProcDx(t.db(), p, at("2014-04-12 10:01")).queued.size(), 1);

    // Sent: both kinds marked, nothing more for this end.
    QVERIFY(ClearDxStackFromMdb(t.db()));
    // Marking with bits 3 stores the end for both rent and water.
    QVERIFY(EditCzDxToMdb(t.db(), id, e->intFeeType, e->datFeeQujian));
    QCOMPARE(ProcDx(t.db(), p, at("2014-04-13 10:00")).queued.size(), 0);
    // The next month's rent is reminded alone.
    const ReminderScan next = ProcDx(t.db(), p, at("2014-05-12 10:00"));
    QCOMPARE(next.queued.size(), 1);
    QCOMPARE(next.queued.first().intFeeType, 1);
    QCOMPARE(next.queued.first().datFeeQujian, QDate(2014, 5, 14));
}

void ArrearsRemindersTest::offAndReadFailure()
{
    TestDb t;
    addTenancy(t, TenancyCase());
    PeiZhi p = settingsFor(t);
    p.intDxCharge = 0;
    ReminderScan scan = ProcDx(t.db(), p, at("2014-03-12 10:00"));
    QCOMPARE(scan.outcome, ReminderScan::Off);
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), 0);

    p.intDxCharge = 1;
    // With the tenancy table renamed the scan cannot read it and reports the failure instead of
    // queuing.
    QVERIFY(t.db().execute(QStringLiteral("ALTER TABLE ChuZu RENAME TO ChuZuGone")));
    scan = ProcDx(t.db(), p, at("2014-03-12 10:00"));
    QCOMPARE(scan.outcome, ReminderScan::ReadFailed);
    QCOMPARE(scan.statusText, QStringLiteral("处理欠费提醒短信时，数据库访问冲突!"));
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), 0);
}

void ArrearsRemindersTest::dryRunQueuesNothing()
{
    TestDb t;
    addTenancy(t, TenancyCase());
    const PeiZhi p = settingsFor(t);
    // The last argument asks for a preview: the scan reports what it would queue and writes
    // nothing.
    const ReminderScan preview = ProcDx(t.db(), p, at("2014-04-12 10:00"), true);
    QCOMPARE(preview.queued.size(), 1);
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), 0);
    // A message already queued is not previewed as new.
    QCOMPARE(ProcDx(t.db(), p, at("2014-04-12 10:00")).queued.size(), 1);
    QCOMPARE(ProcDx(t.db(), p, at("2014-04-12 10:00"), true).queued.size(), 0);
}

void ArrearsRemindersTest::prune_data()
{
    QTest::addColumn<int>("keep");
    QTest::addColumn<QStringList>("left");
    const QStringList all = histStamps();
    QTest::newRow("长期有效") << 0 << all;
    // A row exactly at the limit is kept; only rows older than it go.
    QTest::newRow("保留1年") << 1 << all.mid(1);
    QTest::newRow("保留半年") << 2 << all.mid(2);
    QTest::newRow("保留3月") << 3 << all.mid(3);
    QTest::newRow("保留1月") << 4 << all.mid(4);
    // A keep value outside 1 to 4 prunes nothing, like 0.
    QTest::newRow("out of range keeps all") << 9 << all;
}

void ArrearsRemindersTest::prune()
{
    QFETCH(int, keep);
    QFETCH(QStringList, left);
    TestDb t;
    const QStringList stamps = histStamps();
    for (const QString& s : stamps) {
        DxHistRecord r;
        r.strType = groupSmsType();
        r.strContent = s;
        r.strStatus = smsSentStatus();
        r.intDxNum = 1;
        QVERIFY(AddDxHistToMdb(t.db(), r, smsDateTimeFromText(s)));
    }
    // The return value is the number of rows removed.
    QCOMPARE(PruneDxHist(t.db(), keep, at("2026-12-13 10:00")), qint64(stamps.size() - left.size()));
    QVector<DxHistRow> rows;
    QVERIFY(ReadDxHist(t.db(), rows));
    QStringList kept;
    for (const DxHistRow& r : rows)
        kept << smsDateTimeText(r.datSdDate);
    // Comparing the list also fixes the order ReadDxHist gives the rows in.
    QCOMPARE(kept, left);
}

void ArrearsRemindersTest::scheduleTicks()
{
    TestDb t;
    addTenancy(t, TenancyCase());
    PeiZhi p = settingsFor(t);
    // Keep setting 4 is one month, so a row from 2014-01-01 is old by 2014-03-12.
    p.DxHistKeep = 4;
    DxHistRecord old;
    old.strType = groupSmsType();
    QVERIFY(AddDxHistToMdb(t.db(), old, at("2014-01-01 10:00")));

    ManualClock clock(at("2014-03-12 07:00"));
    ReminderSchedule schedule(t.db(), clock);
    schedule.setSettings(p);
    // The signal's first argument is the number of reminders a scan queued.
    QSignalSpy queued(&schedule, &ReminderSchedule::remindersQueued);
    schedule.start();
    QCOMPARE(t.count(QStringLiteral("dxhistory")), 0); // cleaned at start
    QVERIFY(schedule.remindersRunning());

    schedule.tmrQianFeeDxTimer(); // before 08:00
    QCOMPARE(queued.size(), 0);
    clock.set(at("2014-03-12 08:01"));
    schedule.tmrQianFeeDxTimer();
    QCOMPARE(queued.size(), 1);
    QCOMPARE(queued.first().first().toInt(), 1);

    // Cleaned once a day: a row made old later the same day stays until the next day.
    QVERIFY(AddDxHistToMdb(t.db(), old, at("2014-01-01 10:00")));
    schedule.pruneTimer();
    QCOMPARE(t.count(QStringLiteral("dxhistory")), 1);
    clock.set(at("2014-03-13 00:05"));
    schedule.pruneTimer();
    QCOMPARE(t.count(QStringLiteral("dxhistory")), 0);

    // Reminders off in the settings: the tick queues nothing.
    QVERIFY(ClearDxStackFromMdb(t.db()));
    p.intDxCharge = 0;
    schedule.setSettings(p);
    schedule.tmrQianFeeDxTimer();
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), 0);
}

void ArrearsRemindersTest::nightScan_data()
{
    QTest::addColumn<bool>("quietNights");
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("queued");

    // With quiet nights on, scans from 21:00 until 07:59 queue nothing; 03-13 still lies inside
    // the 03-11..03-19 window, so the 08:00 scan queues the reminder.
    QTest::newRow("20:59") << true << "2014-03-12 20:59" << 1;
    QTest::newRow("21:00") << true << "2014-03-12 21:00" << 0;
    QTest::newRow("midnight") << true << "2014-03-13 00:00" << 0;
    QTest::newRow("07:59") << true << "2014-03-13 07:59" << 0;
    QTest::newRow("08:00") << true << "2014-03-13 08:00" << 1;
    // With quiet nights off, only the earliest hour applies, so 23:00 queues.
    QTest::newRow("quiet nights off, 23:00") << false << "2014-03-12 23:00" << 1;
}

// A scan in a quiet night queues nothing; the morning's scan writes the reminder.
void ArrearsRemindersTest::nightScan()
{
    QFETCH(bool, quietNights);
    QFETCH(QString, now);
    QFETCH(int, queued);
    TestDb t;
    addTenancy(t, TenancyCase());
    ManualClock clock(at(qPrintable(now)));
    ReminderSchedule schedule(t.db(), clock);
    schedule.setSettings(settingsFor(t));
    Preferences prefs;
    prefs.quietNights = quietNights;
    schedule.setPreferences(prefs);
    schedule.tmrQianFeeDxTimer();
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), queued);
}

// A test main without a GUI: a QCoreApplication is enough for the timers and the signal spy.
QTEST_GUILESS_MAIN(ArrearsRemindersTest)
#include "tst_arrears_reminders.moc"
