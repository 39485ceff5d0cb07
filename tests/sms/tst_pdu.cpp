/*
 * Checks the SMS PDU helpers one at a time through data-driven rows: number normalisation,
 * semi-octet packing of digits, UTF-16 hex encoding, whole submit PDUs with the AT+CMGS length and
 * its quirk setting, the signature head, splitting of long content into parts, and decoding of
 * status reports. Each _data slot builds a table that its matching slot fetches row by row.
 * Besides comparing against the table, some slots assert rules that hold for every row, such as
 * the PDU's size following from the standard length and no part cutting a surrogate pair.
 */
#include "sms/pdu.h"

#include <QTest>

using namespace zuke;

namespace {

// n characters cycling through ten Chinese ones, so a slice taken from the wrong place shows.
QString chineseText(int n)
{
    // Ten different characters, each one UTF-16 unit, so n characters are exactly n units and a
    // slice off by any offset below ten compares unequal.
    static const QString ten = QStringLiteral("金橘子房屋出租管理短");
    QString out;
    for (int i = 0; i < n; ++i)
        out += ten.at(i % ten.size());
    return out;
}

// Letters a to z repeating; used where a surrogate pair's position must be exact, e.g. 68 letters
// plus the pair make 70 units.
QString asciiText(int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += QChar(u'a' + i % 26);
    return out;
}

// QString::size() of this is 2, so every length rule below counts it as two units.
const QString kGrin = QString::fromUcs4(U"\U0001F600"); // outside the basic plane: D83D DE00

} // namespace

class PduTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void getPduTel_data();
    void getPduTel();
    void telToSemiOctets_data();
    void telToSemiOctets();
    void strToUcs2Hex_data();
    void strToUcs2Hex();
    void buildSubmitPdu_data();
    void buildSubmitPdu();
    void dxHead_data();
    void dxHead();
    void splitDxContent_data();
    void splitDxContent();
    void statusReportRequest();
    void decodeStatusReport_data();
    void decodeStatusReport();
};

// The mobile rows gain the 86 prefix and type 91 after blanks are trimmed; every other row keeps
// its digits unchanged with type 81.
void PduTest::getPduTel_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("type");
    QTest::newRow("mobile") << "13812345678"
                            << "8613812345678"
                            << "91";
    QTest::newRow("mobile, blanks around") << "  13812345678 "
                                           << "8613812345678"
                                           << "91";
    QTest::newRow("fixed line") << "02112345678"
                                << "02112345678"
                                << "81";
    QTest::newRow("already international") << "8613812345678"
                                           << "8613812345678"
                                           << "81";
    QTest::newRow("plus sign kept for the modem to refuse") << "+8613812345678"
                                                            << "+8613812345678"
                                                            << "81";
    // An empty number still yields type 81 with empty digits.
    QTest::newRow("empty") << ""
                           << ""
                           << "81";
}

void PduTest::getPduTel()
{
    QFETCH(QString, stored);
    const PduTel tel = GetPduTel(stored);
    QTEST(tel.digits, "digits");
    QTEST(tel.type, "type");
}

// Digits are swapped in pairs and an odd count is padded with F before the last digit, e.g. "5"
// becomes "F5" and 8613812345678 becomes 68 31 18 32 54 76 F8.
void PduTest::telToSemiOctets_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("semiOctets");
    QTest::newRow("13 digits") << "8613812345678"
                               << "683118325476F8";
    QTest::newRow("11 digits, fixed line") << "02112345678"
                                           << "2011325476F8";
    // An even count needs no F, so the output is exactly as long as the input.
    QTest::newRow("even count, no F") << "0211234567"
                                      << "2011325476";
    QTest::newRow("one digit") << "5"
                               << "F5";
    QTest::newRow("empty") << ""
                           << "";
}

void PduTest::telToSemiOctets()
{
    QFETCH(QString, digits);
    QTEST(TelToSemiOctets(digits), "semiOctets");
}

// Each UTF-16 unit becomes four uppercase hex digits, high byte first, e.g. a is 0061.
void PduTest::strToUcs2Hex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");
    QTest::newRow("ascii") << "abc"
                           << "006100620063";
    QTest::newRow("chinese") << "金橘子"
                             << "91D16A585B50";
    QTest::newRow("unit above 8000 has no sign") << "龥"
                                                 << "9FA5";
    // Percent signs and digits are encoded as plain characters, 0025 for each %, never treated as
    // placeholders.
    QTest::newRow("percent and digits stay as text") << "%30%1"
                                                     << "00250033003000250031";
    QTest::newRow("outside the basic plane: two units") << kGrin << "D83DDE00";
    QTest::newRow("empty") << ""
                           << "";
}

void PduTest::strToUcs2Hex()
{
    QFETCH(QString, text);
    QTEST(StrToUcs2Hex(text), "hex");
}

// cmgsLength is what GetCmgsLength returns for the row's quirk setting; the PDU itself never
// depends on the quirk.
void PduTest::buildSubmitPdu_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quirk");
    QTest::addColumn<QString>("pdu");
    QTest::addColumn<int>("cmgsLength");

    // Shared start of every PDU to the mobile number, 15 octets; each row appends one octet
    // holding twice the unit count, then the text's hex, e.g. "abc" appends 06 and 006100620063.
    const QString mobileHead = QStringLiteral("0031000D91683118325476F80008A7");
    // 21 is the 14 octets of mobileHead after its leading 00, one length octet and 6 text octets;
    // 44 hex digits in all, 2 plus 2 times 21.
    QTest::newRow("mobile, abc") << "13812345678"
                                 << "abc"
                                 << "0" << mobileHead + "06006100620063" << 21;
    // Quirk 1 gives the same length as 0; only quirk 2 adds one, here 22 and for 70 characters
    // 156.
    QTest::newRow("quirk 1 is the standard length") << "13812345678"
                                                    << "abc"
                                                    << "1" << mobileHead + "06006100620063" << 21;
    QTest::newRow("quirk 2 announces one more") << "13812345678"
                                                << "abc"
                                                << "2" << mobileHead + "06006100620063" << 22;
    // The 11-digit fixed number has address length 0B and an F-padded address; its head is one
    // octet shorter, so the length is 20.
    QTest::newRow("fixed line, odd length, type 81") << "02112345678"
                                                     << "abc"
                                                     << "0"
                                                     << "0031000B812011325476F80008A706006100620063" << 20;
    // Ten digits fill five octets with no F, so the length drops one more octet to 19.
    QTest::newRow("even-length number") << "0211234567"
                                        << "abc"
                                        << "0"
                                        << "0031000A8120113254760008A706006100620063" << 19;
    QTest::newRow("text holding %30") << "13812345678"
                                      << "%30%1"
                                      << "0" << mobileHead + "0A00250033003000250031" << 25;
    // 70 characters take 140 octets (8C), giving 14 plus 1 plus 140 = 155.
    QTest::newRow("70 characters") << "13812345678" << chineseText(70) << "0"
                                   << mobileHead + "8C" + StrToUcs2Hex(chineseText(70)) << 155;
    QTest::newRow("70 characters, quirk 2")
        << "13812345678" << chineseText(70) << "2" << mobileHead + "8C" + StrToUcs2Hex(chineseText(70)) << 156;
    QTest::newRow("unit above 8000") << "13812345678"
                                     << "龥"
                                     << "0" << mobileHead + "029FA5" << 17;
    // The pair is two units, so 04 and a length of 19, two octets more than a single unit.
    QTest::newRow("surrogate pair counts as two") << "13812345678" << kGrin << "0" << mobileHead + "04D83DDE00" << 19;
    // Empty text still carries the length octet 00, giving 15.
    QTest::newRow("empty text") << "13812345678"
                                << ""
                                << "0" << mobileHead + "00" << 15;
}

void PduTest::buildSubmitPdu()
{
    QFETCH(QString, stored);
    QFETCH(QString, text);
    QFETCH(QString, quirk);
    QFETCH(QString, pdu);
    QFETCH(int, cmgsLength);

    const PduTel tel = GetPduTel(stored);
    const QString built = BuildSubmitPdu(tel.digits, tel.type, text);
    QCOMPARE(built, pdu);
    // Only the length depends on the quirk; the row's PDU is built without it.
    const int length = GetCmgsLength(tel.digits, text, quirk);
    QCOMPARE(length, cmgsLength);
    // The standard length is what the modem counts: the octets after the empty service-centre field.
    const int standard = GetCmgsLength(tel.digits, text, QStringLiteral("0"));
    QCOMPARE(built.size(), 2 + 2 * standard);
}

// The signature is trimmed and wrapped in 【】; a blank or empty one yields no head at all.
void PduTest::dxHead_data()
{
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("head");
    QTest::newRow("signature") << "物业"
                               << "【物业】";
    QTest::newRow("blanks around") << " 物业 "
                                   << "【物业】";
    QTest::newRow("blank") << "   "
                           << "";
    QTest::newRow("empty") << ""
                           << "";
}

void PduTest::dxHead()
{
    QFETCH(QString, tail);
    QTEST(DxHead(tail), "head");
}

void PduTest::splitDxContent_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QStringList>("parts");

    // The head is 4 units, so with a signature each part carries at most 66 content units: 4 plus
    // 66 is 70.
    const QString head = QStringLiteral("【物业】");
    const QString t70 = chineseText(70), t71 = chineseText(71), t100 = chineseText(100);
    QTest::newRow("70 characters, no head") << t70 << "" << QStringList{t70};
    // Without a head the cut falls exactly at 70 units, leaving 1 unit for the second part.
    QTest::newRow("71 characters, no head") << t71 << "" << QStringList{t71.left(70), t71.mid(70)};
    QTest::newRow("66 characters fill one part with the head")
        << t100.left(66) << "物业" << QStringList{head + t100.left(66)};
    QTest::newRow("67 characters with the head")
        << t100.left(67) << "物业" << QStringList{head + t100.left(66), head + t100.mid(66, 1)};
    // 100 characters split 66 and 34, and each part repeats the head: 70 and 38 units.
    QTest::newRow("100 characters with the head: 70 and 38")
        << t100 << "物业" << QStringList{head + t100.left(66), head + t100.mid(66)};
    // A blank signature gives no head, so parts are cut at 70 as with none.
    QTest::newRow("blank signature means no head") << t71 << "  " << QStringList{t71.left(70), t71.mid(70)};
    // Only the ends of the content are trimmed, never the blanks inside it, and the head is added
    // after trimming.
    QTest::newRow("blanks around the content are dropped") << "  abc  "
                                                           << "" << QStringList{"abc"};
    QTest::newRow("inner blanks kept") << " a  b "
                                       << "物业" << QStringList{head + "a  b"};
    QTest::newRow("three parts") << chineseText(210) << ""
                                 << QStringList{chineseText(210).left(70), chineseText(210).mid(70, 70),
                                                chineseText(210).mid(140)};
    const QString t300 = asciiText(300);
    // 300 letters give four full parts and a fifth of 20.
    QTest::newRow("five parts, nothing dropped")
        << t300 << ""
        << QStringList{t300.left(70), t300.mid(70, 70), t300.mid(140, 70), t300.mid(210, 70), t300.mid(280)};
    // 68 letters plus two units end exactly at 70, so the pair stays in the first part.
    QTest::newRow("surrogate pair fits at the end")
        << asciiText(68) + kGrin << "" << QStringList{asciiText(68) + kGrin};
    // After 69 letters the pair would straddle units 70 and 71, so it moves whole to the next part
    // and the first holds only 69.
    QTest::newRow("surrogate pair across the cut moves whole") << asciiText(69) + kGrin + "b"
                                                               << "" << QStringList{asciiText(69), kGrin + "b"};
    // With the head, 4 plus 65 is 69 units, so the pair would straddle the cut in the same way and
    // starts the second part after its own head.
    QTest::newRow("surrogate pair across the cut, with head")
        << asciiText(65) + kGrin << "物业" << QStringList{head + asciiText(65), head + kGrin};
    QTest::newRow("percent texts stay verbatim") << "%1 %30 %%"
                                                 << "" << QStringList{"%1 %30 %%"};
    // Empty or blank content gives no parts at all, even with a signature, so no message is made
    // of a bare head.
    QTest::newRow("empty content") << ""
                                   << "物业" << QStringList{};
    QTest::newRow("blank content") << "   "
                                   << "" << QStringList{};
}

void PduTest::splitDxContent()
{
    QFETCH(QString, content);
    QFETCH(QString, tail);
    QFETCH(QStringList, parts);

    // The rules checked below must hold on every row as well as the expected list.
    const QStringList got = SplitDxContent(content, tail);
    QCOMPARE(got, parts);
    // No part exceeds what one message holds, and no pair is cut.
    for (const QString& part : got) {
        QVERIFY2(part.size() <= 70, qPrintable(part));
        QVERIFY(!part.back().isHighSurrogate());
        // The unit right after the head is the first content unit; it must not be the second half
        // of a pair.
        QVERIFY(!part.at(DxHead(tail).size()).isLowSurrogate());
    }
}

// The request for a status report is one bit of the first octet.
void PduTest::statusReportRequest()
{
    // Only the first octet differs, 31 with a report requested and 11 without; the three-argument
    // form starts with 0031 in the rows above.
    QVERIFY(BuildSubmitPdu("8613812345678", "91", "abc", true).startsWith("0031"));
    QVERIFY(BuildSubmitPdu("8613812345678", "91", "abc", false).startsWith("0011"));
    QCOMPARE(BuildSubmitPdu("8613812345678", "91", "abc", false).mid(4),
             BuildSubmitPdu("8613812345678", "91", "abc").mid(4));
}

void PduTest::decodeStatusReport_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("reference");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QDateTime>("reportAt");
    QTest::addColumn<int>("outcome");

    // Outcomes are stored as ints because the table column is int.
    const int delivered = int(StatusReport::Outcome::Delivered);
    const int trying = int(StatusReport::Outcome::StillTrying);
    const int failed = int(StatusReport::Outcome::Failed);
    // Reference 12 to 8613812345678, taken 2026-03-05 10:00:00, reported 10:00:07 (zone +8 h).
    const QString body = QStringLiteral("060C0D91683118325476F8") + "62305001000023" + "62305001007023";
    const QDateTime at(QDate(2026, 3, 5), QTime(10, 0, 7));
    const QString ours = QStringLiteral("8613812345678");
    // The service-centre field may be empty (00), filled, or left out entirely; all three decode
    // to the same report.
    QTest::newRow("delivered, no centre") << "00" + body + "00" << true << 12 << ours << at << delivered;
    QTest::newRow("delivered, with centre")
        << "0891683108200105F0" + body + "00" << true << 12 << ours << at << delivered;
    QTest::newRow("delivered, the centre field left out") << body + "00" << true << 12 << ours << at << delivered;
    // The last octet is the status: 00 and 1F both mean delivered, 20 and 3F still trying, 40 and
    // 65 failed.
    QTest::newRow("last delivered code") << "00" + body + "1F" << true << 12 << ours << at << delivered;
    QTest::newRow("still trying") << "00" + body + "20" << true << 12 << ours << at << trying;
    QTest::newRow("last still-trying code") << "00" + body + "3F" << true << 12 << ours << at << trying;
    QTest::newRow("failed") << "00" + body + "40" << true << 12 << ours << at << failed;
    QTest::newRow("failed, no more tries") << "00" + body + "65" << true << 12 << ours << at << failed;
    QTest::newRow("a modem's own example")
        << "0006D60B911326880736F4111011719551401110117195714000" << true << 0xD6 << "31628870634"
        << QDateTime(QDate(2011, 1, 11), QTime(17, 59, 17)) << delivered;
    // Invalid rows are a report with no status octet, a first octet of 04 instead of 06, non-hex
    // characters, and empty input; their other columns are not checked.
    QTest::newRow("cut short") << "00" + body << false << 0 << QString() << QDateTime() << 0;
    QTest::newRow("a received message, not a report")
        << "0004" + body.mid(2) + "00" << false << 0 << QString() << QDateTime() << 0;
    QTest::newRow("not hexadecimal") << "00" + body.left(20) + "ZZ" + body.mid(22) + "00" << false << 0 << QString()
                                     << QDateTime() << 0;
    QTest::newRow("empty") << "" << false << 0 << QString() << QDateTime() << 0;
}

void PduTest::decodeStatusReport()
{
    QFETCH(QString, hex);
    QFETCH(bool, valid);
    QFETCH(int, reference);
    QFETCH(QString, recipient);
    QFETCH(QDateTime, reportAt);
    QFETCH(int, outcome);
    const StatusReport r = DecodeStatusReport(hex);
    QCOMPARE(r.valid, valid);
    // Reference, recipient, time and outcome of an invalid report are left unchecked.
    if (!valid)
        return;
    QCOMPARE(r.reference, reference);
    QCOMPARE(r.recipient, recipient);
    QCOMPARE(r.reportAt, reportAt);
    QCOMPARE(int(r.outcome()), outcome);
}

// Runs without any application object, since every slot only calls functions and compares their
// results.
QTEST_APPLESS_MAIN(PduTest)
#include "tst_pdu.moc"
