// Delivery reports: the references of the parts sent, reports matched to them, and each message's state.
#include "sms/delivery_reports.h"

#include "core/database.h"
#include "sms/pdu.h"
#include "sms/sms_store.h"
#include "test_db.h"

#include <QtTest>

using namespace zuke;
using zuke::test::TestDb;

namespace {

// A fixed clock: part times, report times and the age limit are all measured from it, so the rows
// do not depend on the real date.
const QDateTime kNow(QDate(2026, 3, 5), QTime(10, 0));
const QString kZhang = QStringLiteral("8613812345678");
const QString kLi = QStringLiteral("8613900000000");

// History row 101: two parts to Zhang (references 255 and 0: they wrap); 102: one part to Li, reference 0;
// 103: one part to Zhang four days ago, reference 9.
void sendThree(Database& db)
{
    // Parts are recorded under a send number (1, 2, 3) with a part index and a one-byte reference.
    // They are tied to a history row only by the LinkDxReports call that follows.
    QVERIFY(RecordDxPartReference(db, 1, 0, 255, kZhang, kNow.addSecs(-3600)));
    QVERIFY(RecordDxPartReference(db, 1, 1, 0, kZhang, kNow.addSecs(-3590)));
    QVERIFY(LinkDxReports(db, 1, 101));
    QVERIFY(RecordDxPartReference(db, 2, 0, 0, kLi, kNow.addSecs(-1800)));
    QVERIFY(LinkDxReports(db, 2, 102));
    // Four days back. The "sent too long ago" row shows that a report for this part is not
    // matched, so the matching window is shorter than four days but longer than the hour used for
    // the other parts.
    QVERIFY(RecordDxPartReference(db, 3, 0, 9, kZhang, kNow.addDays(-4)));
    QVERIFY(LinkDxReports(db, 3, 103));
}

// Parses "reference|recipient|status". The status is read as hexadecimal, so "41" is 0x41 = 65 and
// "20" is 0x20 = 32. Under TP-ST these mean a permanent failure and a part still being tried,
// while 00 means delivered.
StatusReport report(const QString& text)
{
    const QStringList f = text.split(QLatin1Char('|'));
    StatusReport r;
    r.valid = true;
    r.reference = f.at(0).toInt();
    r.recipient = f.at(1);
    r.status = f.at(2).toInt(nullptr, 16);
    r.reportAt = kNow;
    return r;
}

// The delivery state texts of rows 101, 102 and 103 in that fixed order, so a row's expected
// column reads position by position.
QString states(Database& db)
{
    QStringList s;
    for (qint64 id : {101, 102, 103})
        s << deliveryStateText(DxDeliveryState(db, id));
    return s.join(QLatin1Char(','));
}

} // namespace

class DeliveryReportsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void matching_data();
    void matching();
    void unsentAndPrunedMessagesTakeTheirParts();
    void readingTheDevice_data();
    void readingTheDevice();
    void readingStoredReports_data();
    void readingStoredReports();
};

void DeliveryReportsTest::matching_data()
{
    QTest::addColumn<QStringList>("reports"); // reference|recipient|TP-ST in hexadecimal
    QTest::addColumn<QString>("matches");     // per report: M matched, U matched nothing
    QTest::addColumn<QString>("states");      // history rows 101, 102, 103

    QTest::newRow("nothing yet") << QStringList{} << ""
                                 << "等待回执,等待回执,等待回执";
    // Row 101 becomes delivered only once both of its parts have a final delivered report. With
    // just one part reported (549), it stays awaiting.
    QTest::newRow("every part delivered") << QStringList{"255|8613812345678|00", "0|8613812345678|00"} << "MM"
                                          << "已送达,等待回执,等待回执";
    QTest::newRow("one part delivered") << QStringList{"255|8613812345678|00"} << "M"
                                        << "等待回执,等待回执,等待回执";
    // One part delivered and one failed with 0x41 makes the whole message failed.
    QTest::newRow("one part failed") << QStringList{"255|8613812345678|00", "0|8613812345678|41"} << "MM"
                                     << "未送达,等待回执,等待回执";
    // Reference 0 belongs both to Zhang's second part and to Li's only part, so the recipient
    // decides which one matches. The next row shows Li's number also matches in national form
    // without 86.
    QTest::newRow("same reference, the other recipient") << QStringList{"0|8613900000000|00"} << "M"
                                                         << "等待回执,已送达,等待回执";
    QTest::newRow("recipient written without the country code") << QStringList{"0|13900000000|00"} << "M"
                                                                << "等待回执,已送达,等待回执";
    // Status 0x20 is not final, so part 255 stays awaiting while part 0 is delivered. In the next
    // row, a later final report for 255 replaces it and counts as a match each time.
    QTest::newRow("still trying, then delivered") << QStringList{"255|8613812345678|20", "0|8613812345678|00"} << "MM"
                                                  << "等待回执,等待回执,等待回执";
    QTest::newRow("still trying is replaced by the final report")
        << QStringList{"255|8613812345678|20", "255|8613812345678|00", "0|8613812345678|00"} << "MMM"
        << "已送达,等待回执,等待回执";
    // The first report makes Zhang's part 0 final, so the second report with the same reference
    // and recipient finds nothing. Row 101 stays awaiting because part 255 has had no report.
    QTest::newRow("a final report is not matched twice")
        << QStringList{"0|8613812345678|00", "0|8613812345678|41"} << "MU"
        << "等待回执,等待回执,等待回执";
    QTest::newRow("unknown reference") << QStringList{"77|8613812345678|00"} << "U"
                                       << "等待回执,等待回执,等待回执";
    QTest::newRow("unknown recipient") << QStringList{"255|8613700000000|00"} << "U"
                                       << "等待回执,等待回执,等待回执";
    QTest::newRow("sent too long ago") << QStringList{"9|8613812345678|00"} << "U"
                                       << "等待回执,等待回执,等待回执";
}

void DeliveryReportsTest::matching()
{
    QFETCH(QStringList, reports);
    QFETCH(QString, matches);
    QFETCH(QString, states);
    TestDb t;
    sendThree(t.db());
    QString got;
    // Reports are applied in list order, each against the state the earlier ones left.
    for (const QString& r : reports)
        got += ApplyStatusReport(t.db(), report(r), kNow) == ReportMatch::Matched ? QLatin1Char('M') : QLatin1Char('U');
    QCOMPARE(got, matches);
    // The :: prefix reaches the helper, since the fetched local QString states hides it.
    QCOMPARE(::states(t.db()), states);
}

void DeliveryReportsTest::unsentAndPrunedMessagesTakeTheirParts()
{
    TestDb t;
    // A message given up after its first part: no report is matched to it later.
    QVERIFY(RecordDxPartReference(t.db(), 5, 0, 40, kZhang, kNow));
    // The parts of send 5 are dropped before any link, so the later report for reference 40 has no
    // part left to match.
    QVERIFY(DropDxReports(t.db(), 5));
    QCOMPARE(ApplyStatusReport(t.db(), report("40|8613812345678|00"), kNow), ReportMatch::Unknown);
    // A history row that is deleted takes its parts along.
    DxHistRecord rec;
    rec.strType = groupSmsType();
    rec.strStatus = smsSentStatus();
    QVERIFY(AddDxHistToMdb(t.db(), rec, kNow));
    const qint64 id = t.db().lastInsertId();
    QVERIFY(RecordDxPartReference(t.db(), 6, 0, 41, kZhang, kNow));
    QVERIFY(LinkDxReports(t.db(), 6, id));
    QCOMPARE(DxDeliveryState(t.db(), id), DeliveryState::Awaiting);
    // The row is deleted with plain SQL rather than a store function. The count of SjDxReport then
    // falling to 0 shows the database itself removes the linked parts.
    Statement del = t.db().prepare(QStringLiteral("DELETE FROM dxhistory WHERE Id = ?"));
    del.bind(1, id);
    QVERIFY(del.exec());
    QCOMPARE(t.count(QStringLiteral("SjDxReport")), 0);
    // A history row without parts asked no report.
    QCOMPARE(DxDeliveryState(t.db(), id), DeliveryState::None);
}

void DeliveryReportsTest::readingTheDevice_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<int>("from");
    QTest::addColumn<QStringList>("pdus");
    QTest::addColumn<int>("cmgs");

    QTest::newRow("an answer with its reference") << "\r\n+CMGS: 12\r\n\r\nOK\r\n" << 0 << QStringList{} << 12;
    // The number after +CDS is the PDU length. The PDU is the next line, and cmgsReference still
    // finds the +CMGS answer after it.
    QTest::newRow("a report before the answer") << "\r\n+CDS: 25\r\n0006D6ABCD\r\n\r\n+CMGS: 255\r\n\r\nOK\r\n"
                                                << 0 << QStringList{"0006D6ABCD"} << 255;
    QTest::newRow("two reports") << "\r\n+CDS: 3\r\n00AA\r\n\r\nRING\r\n\r\n+CDS: 3\r\n00BB\r\n"
                                 << 0 << QStringList{"00AA", "00BB"} << -1;
    // A PDU line without its closing CRLF is not taken, so it can be read once the rest arrives.
    QTest::newRow("a report still arriving") << "\r\n+CDS: 25\r\n0006D6AB" << 0 << QStringList{} << -1;
    // The first report's header ends at offset 9 and its PDU runs from 11 to 14. Starting at 14
    // passes that header, so only the second report, whose header starts at 17, is found.
    QTest::newRow("what was looked at before") << "\r\n+CDS: 3\r\n00AA\r\n\r\n+CDS: 3\r\n00BB\r\n"
                                               << 14 << QStringList{"00BB"} << -1;
    QTest::newRow("no answer") << "\r\nERROR\r\n" << 0 << QStringList{} << -1;
}

void DeliveryReportsTest::readingTheDevice()
{
    QFETCH(QString, received);
    QFETCH(int, from);
    QFETCH(QStringList, pdus);
    QFETCH(int, cmgs);
    int end = -1;
    // end receives the offset to resume from, so a caller scanning growing text takes each report
    // once.
    QCOMPARE(statusReportPdus(received, from, &end), pdus);
    QVERIFY(end >= from && end <= received.size());
    // What was taken is not taken again.
    QCOMPARE(statusReportPdus(received, end, nullptr), QStringList());
    QCOMPARE(cmgsReference(received), cmgs);
}

void DeliveryReportsTest::readingStoredReports_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<QStringList>("notices"); // "<memory>:<index>"
    QTest::addColumn<QString>("pdu");         // what AT+CMGR gave

    // A +CDSI notice says a report was stored at a memory and index rather than passed on. A blank
    // after the comma is allowed (650), and an unknown store such as XX is ignored.
    QTest::newRow("in the report store") << "\r\n+CDSI: \"SR\",3\r\n" << QStringList{"SR:3"} << QString();
    QTest::newRow("phone and card, between other lines")
        << "\r\n+CDSI: \"ME\",12\r\n\r\nRING\r\n\r\n+CDSI: \"SM\", 1\r\n"
        << QStringList{"ME:12", "SM:1"} << QString();
    QTest::newRow("a notice still arriving") << "\r\n+CDSI: \"SR\",1" << QStringList{} << QString();
    QTest::newRow("a report passed on") << "\r\n+CDS: 3\r\n00AA\r\n" << QStringList{} << QString();
    QTest::newRow("an unknown store") << "\r\n+CDSI: \"XX\",1\r\n" << QStringList{} << QString();
    // cmgrPdu returns the line after the +CMGR header, whether the middle field is empty or a
    // quoted name. An error answer (658) gives an empty string.
    QTest::newRow("a report read") << "\r\n+CMGR: 0,,25\r\n0006D6AB\r\n\r\nOK\r\n" << QStringList{} << "0006D6AB";
    QTest::newRow("read with a name") << "\r\n+CMGR: 1,\"x\",3\r\n00AB\r\n\r\nOK\r\n" << QStringList{} << "00AB";
    QTest::newRow("an empty place") << "\r\n+CMS ERROR: 321\r\n" << QStringList{} << QString();
}

void DeliveryReportsTest::readingStoredReports()
{
    QFETCH(QString, received);
    QFETCH(QStringList, notices);
    QFETCH(QString, pdu);
    int end = -1;
    QStringList got;
    for (const StoredReport& r : storedReportNotices(received, 0, &end))
        got << r.memory + QLatin1Char(':') + QString::number(r.index);
    QCOMPARE(got, notices);
    QVERIFY(storedReportNotices(received, end, nullptr).isEmpty()); // what was taken is not taken again
    QCOMPARE(cmgrPdu(received), pdu);
}

QTEST_GUILESS_MAIN(DeliveryReportsTest)
#include "tst_delivery_reports.moc"
