/*
 * Checks blnQianFee, which returns the set of overdue charges of a tenancy on a given day as bits,
 * and RefreshQfStatus, which turns such a set into status text. The text rows show the bits: 1
 * rent, 2 water, 4 electricity, 8 gas and 16 other. Rent is overdue from the day after its paid-to
 * date. The other charges become overdue only after the cycle holding their first unpaid day has
 * ended, with cycles counted from the tenancy's start. A collection switch of 0 in the settings
 * leaves that charge out.
 */
#include "core/peizhi.h"
#include "rooms/arrears.h"

#include <QtTest>

using namespace zuke;

// Registers ArrearsInput so that it can serve as a column of the data table.
Q_DECLARE_METATYPE(zuke::ArrearsInput)

class ArrearsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rule_data();
    void rule();
    void statusText_data();
    void statusText();
};

namespace {

// A tenancy from 2014-09-01 with every charge monthly and paid to the day before the start.
ArrearsInput september()
{
    const QDate before(2014, 8, 31);
    const QString m = QStringLiteral("月");
    // The start date comes first, then a unit and a paid-to date for each of the five charges.
    return {QDate(2014, 9, 1), m, before, m, before, m, before, m, before, m, before};
}

PeiZhi allCollected()
{
    PeiZhi s;
    s.intHaveShui = s.intHaveDian = s.intHaveMei = s.intHaveOther = 1;
    return s;
}

} // namespace

void ArrearsTest::rule_data()
{
    QTest::addColumn<ArrearsInput>("tenancy");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("waterSwitch");
    QTest::addColumn<int>("expected");

    ArrearsInput paidUp = september();
    paidUp.czShuiTo = paidUp.czDianTo = paidUp.czMeiTo = paidUp.czOtherTo = QDate(2014, 9, 30);
    paidUp.czZjTo = QDate(2015, 8, 31); // rent paid well ahead, so only the charge under test can show
    ArrearsInput rentOnly = paidUp;
    rentOnly.czZjTo = QDate(2014, 8, 31);
    QTest::newRow("rent, last day paid") << rentOnly << QDate(2014, 8, 31) << 1 << 0;
    QTest::newRow("rent, day after") << rentOnly << QDate(2014, 9, 1) << 1 << 1;

    ArrearsInput water = paidUp;
    water.czShuiTo = QDate(2014, 8, 31);
    QTest::newRow("water unpaid, on its due day") << water << QDate(2014, 9, 30) << 1 << 0;
    // Water paid to 08-31 leaves September unpaid; that cycle ends 09-30, so 10-01 is the first
    // overdue day.
    QTest::newRow("water unpaid, day after due") << water << QDate(2014, 10, 1) << 1 << 2;
    water.czShuiTo = QDate(2014, 9, 15);
    // Water part-paid to 09-15 still leaves September open, so its due day does not move.
    QTest::newRow("water part-paid, same due day") << water << QDate(2014, 10, 1) << 1 << 2;
    QTest::newRow("water part-paid, before due") << water << QDate(2014, 9, 30) << 1 << 0;
    QTest::newRow("water paid a cycle, due next end") << paidUp << QDate(2014, 10, 31) << 1 << 0;
    // With everything paid to 09-30 the open cycle is October, so on 11-01 water, electricity, gas
    // and other are all overdue: 2+4+8+16 = 30.
    QTest::newRow("water paid a cycle, overdue after next end")
        << paidUp << QDate(2014, 11, 1) << 1 << (2 | 4 | 8 | 16);

    ArrearsInput notCollected = paidUp;
    notCollected.czShuiTo = QDate(2000, 1, 1);
    // With the water switch at 0, even a paid-to date in 2000 adds nothing.
    QTest::newRow("water not collected, ancient date") << notCollected << QDate(2014, 10, 5) << 0 << 0;

    ArrearsInput three = september();
    three.czShuiTo = three.czMeiTo = QDate(2014, 10, 31);
    // Rent, electricity and other are unpaid from 09-01 and past their September cycle by 11-05,
    // while water and gas are paid to 10-31: 1+4+16 = 21.
    QTest::newRow("rent, electricity and other") << three << QDate(2014, 11, 5) << 1 << 21;

    ArrearsInput quarter = paidUp;
    quarter.czStart = QDate(2014, 11, 30);
    quarter.czZjTo = QDate(2015, 12, 31);
    quarter.czShuiUnit = QStringLiteral("季");
    quarter.czShuiTo = QDate(2015, 2, 27);
    quarter.czDianTo = quarter.czMeiTo = quarter.czOtherTo = QDate(2015, 12, 31);
    // Quarters count from 2014-11-30; the second quarter ends 2015-05-29, and that is the due day
    // for water paid into the first quarter.
    QTest::newRow("quarter, due at the end of the second") << quarter << QDate(2015, 5, 29) << 1 << 0;
    QTest::newRow("quarter, overdue the day after") << quarter << QDate(2015, 5, 30) << 1 << 2;

    ArrearsInput before = paidUp;
    before.czShuiTo = QDate(2014, 7, 1);
    // A paid-to date before the start counts as unpaid from the start, so the first due day is
    // 09-30.
    QTest::newRow("paid-to before the start: due at the first cycle end") << before << QDate(2014, 9, 30) << 1 << 0;
    QTest::newRow("paid-to before the start: overdue after it") << before << QDate(2014, 10, 1) << 1 << 2;

    // An older file's unit outside the five counts in the unit of the nearest collected kind before it.
    ArrearsInput badUnit = paidUp;
    badUnit.czShuiUnit = QStringLiteral("周");
    QTest::newRow("unknown unit falls back on rent's, before due") << badUnit << QDate(2014, 10, 31) << 1 << 0;
    // Water in 周 is counted monthly like rent, so 11-01 gives the same 30 as the paid-up row.
    QTest::newRow("unknown unit falls back on rent's, after due") << badUnit << QDate(2014, 11, 1) << 1 << 30;
    badUnit.czZjUnit = QStringLiteral("年");
    // With a yearly rent, water paid to 09-30 is due on 2015-08-31 and not yet overdue, while the
    // monthly electricity, gas and other are overdue: 4+8+16 = 28.
    QTest::newRow("falls back on a yearly rent") << badUnit << QDate(2015, 8, 31) << 1 << 28;
    badUnit.czZjUnit = QStringLiteral("周");
    // With rent also in 周, water has no unit to fall back on and is overdue at once (2), while the
    // others are paid to 09-30 and not yet due.
    QTest::newRow("nothing to fall back on counts as overdue, others still evaluated")
        << badUnit << QDate(2014, 9, 5) << 1 << 2;
}

void ArrearsTest::rule()
{
    QFETCH(ArrearsInput, tenancy);
    QFETCH(QDate, today);
    QFETCH(int, waterSwitch);
    QFETCH(int, expected);
    PeiZhi settings = allCollected();
    // Only the water switch changes from row to row; the other three stay at 1 from allCollected.
    settings.intHaveShui = quint8(waterSwitch);
    QCOMPARE(blnQianFee(tenancy, settings, today), expected);
}

void ArrearsTest::statusText_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << "";
    // A negative value gives an empty text, the same as 0.
    QTest::newRow("negative") << -1 << "";
    QTest::newRow("rent") << 1 << "房租欠费";
    QTest::newRow("rent and water") << 3 << "房租、水费欠费";
    QTest::newRow("electricity and other") << 20 << "电费、其它费欠费";
    QTest::newRow("all five") << 31 << "房租、水费、电费、煤气费、其它费欠费";
}

void ArrearsTest::statusText()
{
    QFETCH(int, bits);
    QFETCH(QString, text);
    QCOMPARE(RefreshQfStatus(bits), text);
}

QTEST_GUILESS_MAIN(ArrearsTest)
#include "tst_arrears.moc"
