// 已缴费不提醒: with the setting on, a period already paid is not reminded; off, reminders are as without it.
#include "core/database.h"
#include "core/peizhi.h"
#include "sms/arrears_reminders.h"
#include "sms/sms_store.h"
#include "test_db.h"

#include <QtTest>

using namespace zuke;
using zuke::test::TestDb;

namespace {

// In every row the deadline in the content is the period end plus five days, e.g. 2014-03-14 gives
// 2014-03-19, matching intDxEndDays below; the fee names joined by 、 show which fees were merged
// into one message.
const QString kTemplate = QStringLiteral("{费用名称}/{最迟缴费日期}");

} // namespace

class PaidRemindersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void paidPeriods_data();
    void paidPeriods();
};

// rentUnit goes to czZjUnit as 月, 季 or 年; an empty paid-to date stores an empty string; skipPaid
// is the last argument of ProcDx; the leading number of each expected line is intFeeType, 1 for
// rent, 2 for water, 3 for both.
void PaidRemindersTest::paidPeriods_data()
{
    QTest::addColumn<QString>("rentUnit");
    QTest::addColumn<QString>("rentPaidTo");
    QTest::addColumn<QString>("waterPaidTo");
    QTest::addColumn<bool>("skipPaid");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QStringList>("queued"); // "bits|period end|content"

    // Monthly rent from 2014-01-15: on 2014-03-12 the period ending 2014-03-14 is reminded, and the reminder asks
    // for the rent of 2014-03-15 to 2014-04-14.
    const QString rentDue = QStringLiteral("1|2014-03-14|房租/2014-03-19");
    // Rent paid only to the period being billed still counts as unpaid, because the reminder asks
    // for the next period, to 2014-04-14; the next two rows show that one day short of that end is
    // still reminded and reaching it is not.
    QTest::newRow("rent paid to the period end only") << "月"
                                                      << "2014-03-14"
                                                      << "" << true << "2014-03-12 10:00" << QStringList{rentDue};
    QTest::newRow("rent paid to the day before the next end")
        << "月"
        << "2014-04-13"
        << "" << true << "2014-03-12 10:00" << QStringList{rentDue};
    QTest::newRow("rent paid to the next end") << "月"
                                               << "2014-04-14"
                                               << "" << true << "2014-03-12 10:00" << QStringList{};
    // Paying far beyond the next end drops the reminder the same way as reaching it exactly; the
    // row after it shows that with skipPaid off the same data is reminded again.
    QTest::newRow("rent paid a year ahead") << "月"
                                            << "2015-01-14"
                                            << "" << true << "2014-03-12 10:00" << QStringList{};
    QTest::newRow("rent paid a year ahead, setting off") << "月"
                                                         << "2015-01-14"
                                                         << "" << false << "2014-03-12 10:00" << QStringList{rentDue};
    // An empty paid-to date is never taken as paid.
    QTest::newRow("rent never paid") << "月"
                                     << ""
                                     << "" << true << "2014-03-12 10:00" << QStringList{rentDue};
    // A quarterly rent: the next period ends three months on.
    QTest::newRow("quarterly rent paid to one month on")
        << "季"
        << "2014-05-14"
        << "" << true << "2014-04-12 10:00" << QStringList{"3|2014-04-14|房租、水费/2014-04-19"};
    // With water also paid to its period end, neither fee is left, so nothing is queued; the row
    // above, with water unpaid, queued both as type 3.
    QTest::newRow("quarterly rent paid to its next end") << "季"
                                                         << "2014-07-14"
                                                         << "2014-04-14" << true << "2014-04-12 10:00" << QStringList{};

    // Quarterly water under a yearly rent: the period ending 2014-04-14 is billed; paid when paid to its end.
    const QString waterDue = QStringLiteral("2|2014-04-14|水费/2014-04-19");
    // Water is judged against the end of the period being billed, not the next one as rent is:
    // paid to 2014-04-13 it is reminded, paid to 2014-04-14 it is not.
    QTest::newRow("water paid to the day before the end")
        << "年"
        << "2015-01-14"
        << "2014-04-13" << true << "2014-04-12 10:00" << QStringList{waterDue};
    QTest::newRow("water paid to the end") << "年"
                                           << "2015-01-14"
                                           << "2014-04-14" << true << "2014-04-12 10:00" << QStringList{};
    QTest::newRow("water paid past the end") << "年"
                                             << "2015-01-14"
                                             << "2014-07-14" << true << "2014-04-12 10:00" << QStringList{};
    QTest::newRow("water paid past the end, setting off")
        << "年"
        << "2015-01-14"
        << "2014-07-14" << false << "2014-04-12 10:00" << QStringList{waterDue};

    // Rent and water falling due together: the paid rent drops out of the shared message.
    QTest::newRow("rent paid, water not: water alone")
        << "月"
        << "2014-05-14"
        << "2014-01-14" << true << "2014-04-12 10:00" << QStringList{waterDue};
    // Dropping the paid water leaves type 1 and only 房租 in the content, so a merged message is
    // rebuilt from the fees still due.
    QTest::newRow("water paid, rent not: rent alone")
        << "月"
        << "2014-04-14"
        << "2014-04-14" << true << "2014-04-12 10:00" << QStringList{"1|2014-04-14|房租/2014-04-19"};
    QTest::newRow("neither paid: one message")
        << "月"
        << "2014-04-14"
        << "2014-01-14" << true << "2014-04-12 10:00" << QStringList{"3|2014-04-14|房租、水费/2014-04-19"};
}

// Builds one tenancy from the row, scans once at the row's time and compares every queued item, in
// order, with the expected lines.
void PaidRemindersTest::paidPeriods()
{
    QFETCH(QString, rentUnit);
    QFETCH(QString, rentPaidTo);
    QFETCH(QString, waterPaidTo);
    QFETCH(bool, skipPaid);
    QFETCH(QString, now);
    QFETCH(QStringList, queued);

    TestDb t;
    // The tenancy starts on 2014-01-15, so monthly periods end on the 14th: 2014-03-14, 2014-04-14
    // and so on.
    const qint64 id =
        t.addTenancy(t.addRoom(QStringLiteral("A101")), true, QStringLiteral("张三"), QStringLiteral("2014-01-15"));
    Statement st = t.db().prepare(QStringLiteral("UPDATE ChuZu SET czTel = ?, czZjUnit = ?, czShuiUnit = ?, "
                                                 "czZjTo = ?, czShuiTo = ? WHERE czID = ?"));
    st.bind(1, QStringLiteral("13812345678"));
    st.bind(2, rentUnit);
    // Water is billed quarterly in every row; only the rent unit varies.
    st.bind(3, QStringLiteral("季"));
    st.bind(4, rentPaidTo);
    st.bind(5, waterPaidTo);
    st.bind(6, id);
    QVERIFY(st.exec());

    // All settings except skipPaid are fixed, with water enabled and electricity, gas and other
    // fees off, so only rent and water can appear in a message.
    PeiZhi p = t.session().settings();
    p.intDxCharge = 1;
    p.intDxPassDays = -3;
    p.intDxEndDays = 5;
    p.strDxContent = kTemplate;
    p.intHaveShui = 1;
    p.intHaveDian = p.intHaveMei = p.intHaveOther = 0;
    p.DxSendTime = QStringLiteral("08:00");
    const ReminderScan scan =
        ProcDx(t.db(), p, QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm")), false, skipPaid);
    // Content is trimmed before comparing; an empty list means nothing was queued.
    QStringList lines;
    for (const DxQueueItem& m : scan.queued)
        lines << QString::number(m.intFeeType) + QLatin1Char('|') + m.datFeeQujian.toString(Qt::ISODate) +
                     QLatin1Char('|') + m.strContent.trimmed();
    QCOMPARE(lines, queued);
}

QTEST_MAIN(PaidRemindersTest)
#include "tst_paid_reminders.moc"
