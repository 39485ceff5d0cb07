// The AT dialogue shared by the send engine and the detection probe: framing and answer recognition.
#include "sms/at_dialogue.h"

#include <QtTest>

using namespace zuke;

// Drives at::recognise, which sorts the text gathered from the modem into an answer kind and a
// refusal text, and checks the exact bytes each command is framed into before it is written.
class AtDialogueTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recognise_data();
    void recognise();
    void framing();
};

void AtDialogueTest::recognise_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("deadlinePassed");
    QTest::addColumn<int>("reply");
    QTest::addColumn<QString>("refusal");
    // The wanted answer is taken from at::okText and at::promptText rather than written out, so
    // each row simply picks between waiting for OK and waiting for the PDU prompt.
    const QString ok = at::okText();
    const QString prompt = at::promptText();
    // Reply values are kept as int because the data columns are declared as int; recognise() casts
    // its reply the same way before comparing.
    const int none = int(at::Reply::None), wanted = int(at::Reply::Wanted), error = int(at::Reply::Error),
              timedOut = int(at::Reply::TimedOut);
    QTest::newRow("OK") << "\r\nOK\r\n" << ok << false << wanted << "";
    // With echo on, the modem repeats "AT\r" before answering; the echo must not hide the OK
    // behind it.
    QTest::newRow("OK after the echo") << "AT\r\r\nOK\r\n" << ok << false << wanted << "";
    QTest::newRow("prompt") << "\r\n> " << prompt << false << wanted << "";
    QTest::newRow("ERROR") << "\r\nERROR\r\n" << ok << false << error << "";
    // A known refusal code is returned with its reason appended after a space, as here for 21 and
    // on 35 for 500. An unknown code comes back bare (40), and a verbose refusal is returned as
    // sent (41).
    QTest::newRow("no credit") << "\r\n+CMS ERROR: 21\r\n"
                               << ok << false << error << "+CMS ERROR: 21 短信被拒收(欠费或停机)";
    QTest::newRow("unknown error to a PDU") << "\r\n+CMS ERROR: 500\r\n"
                                            << ok << false << error << "+CMS ERROR: 500 未知错误";
    QTest::newRow("no SIM card") << "\r\n+CME ERROR: 10\r\n" << ok << false << error << "+CME ERROR: 10 未插SIM卡";
    // A refusal is recognised even while the prompt, not OK, is wanted.
    QTest::newRow("refused after AT+CMGS") << "\r\n+CMS ERROR: 304\r\n"
                                           << prompt << false << error << "+CMS ERROR: 304 PDU参数错误";
    QTest::newRow("a code without a reason") << "\r\n+CMS ERROR: 999\r\n" << ok << false << error << "+CMS ERROR: 999";
    QTest::newRow("verbose refusal") << "\r\n+CME ERROR: SIM not inserted\r\n"
                                     << ok << false << error << "+CME ERROR: SIM not inserted";
    // A line still arriving is not yet a refusal, so None tells the caller to keep waiting. Once
    // the deadline has passed, the same kind of partial text gives TimedOut (44), not Error.
    QTest::newRow("refusal still arriving") << "\r\n+CMS ERROR: 5" << ok << false << none << "";
    QTest::newRow("refusal still arriving, deadline passed") << "\r\n+CMS ERR" << ok << true << timedOut << "";
    QTest::newRow("OK still arriving") << "\r\nO" << ok << false << none << "";
    QTest::newRow("RING before OK") << "\r\nRING\r\n\r\n+CMGS: 7\r\n\r\nOK\r\n" << ok << false << wanted << "";
    QTest::newRow("new message and status report, no answer yet") << "\r\n+CMTI: \"SM\",3\r\n\r\n+CDS: 25\r\n"
                                                                  << ok << false << none << "";
    QTest::newRow("nothing by the deadline") << "" << ok << true << timedOut << "";
    // The word ERROR inside another result line is not a refusal, so the reply stays None.
    QTest::newRow("a text mentioning ERROR is no refusal") << "\r\n+CMGS: 1 ERRORS\r\n" << ok << false << none << "";
}

void AtDialogueTest::recognise()
{
    QFETCH(QString, received);
    QFETCH(QString, wanted);
    QFETCH(bool, deadlinePassed);
    QFETCH(int, reply);
    QFETCH(QString, refusal);
    const at::Answer a = at::recognise(received, wanted, deadlinePassed);
    QCOMPARE(int(a.reply), reply);
    QCOMPARE(a.refusal, refusal);
}

void AtDialogueTest::framing()
{
    QCOMPARE(at::command(QStringLiteral("ATE0")), QStringLiteral("ATE0\r"));
    // The literal is split in two because "\x1bAT" would read the A as a further hex digit of the
    // escape. firstCommand sends ESC and then AT.
    QCOMPARE(at::firstCommand(), QStringLiteral("\x1b"
                                                "AT\r"));
    QCOMPARE(at::cmgs(21), QStringLiteral("AT+CMGS=21\r"));
    // The PDU body is closed by Ctrl-Z (0x1a), with no carriage return.
    QCOMPARE(at::pdu(QStringLiteral("0011")), QStringLiteral("0011\x1a"));
}

QTEST_GUILESS_MAIN(AtDialogueTest)
#include "tst_at_dialogue.moc"
