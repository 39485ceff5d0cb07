// The modem simulator against our own PDU encoding: its decoder is written apart from ours, so a PDU it
// reads back the same way shows the encoding right; and each misbehaviour the engine's tests rely on.
#include "modem_sim_fixture.h"
#include "sms/com_channel.h"
#include "sms/pdu.h"

#include <QTest>

using namespace zuke;
using zuke::test::ModemSim;

namespace {

// Writes text as one command and names the modem's answer: "OK", "ERROR", ">" (the PDU prompt) or "" (none).
QString answerTo(ComChannel& channel, const QString& text, int timeoutMs = 5000)
{
    if (!channel.sendCommand(text))
        return QStringLiteral("write failed");
    QString answer;
    (void)QTest::qWaitFor(
        [&] {
            const QString& r = channel.strComRecv();
            if (r.contains(QLatin1String("\r\nOK\r\n")))
                answer = QStringLiteral("OK");
            else if (r.contains(QLatin1String("\r\nERROR\r\n")))
                answer = QStringLiteral("ERROR");
            else if (r.contains(QLatin1String("\r\n> ")))
                answer = QStringLiteral(">");
            return !answer.isEmpty();
        },
        timeoutMs);
    return answer;
}

// AT+CMGS with the length (plus extra), then the PDU: the answer to the PDU, or to AT+CMGS if it refused.
QString sendMessage(ComChannel& channel, const QString& tel, const QString& text, int extra = 0)
{
    const PduTel to = GetPduTel(tel);
    const int length = GetCmgsLength(to.digits, text, QStringLiteral("0")) + extra;
    const QString prompt = answerTo(channel, QStringLiteral("AT+CMGS=") + QString::number(length) + u'\r');
    if (prompt != QLatin1String(">"))
        return prompt;
    return answerTo(channel, BuildSubmitPdu(to.digits, to.type, text) + QChar(0x1A));
}

const QString kTel = QStringLiteral("13812345678");

} // namespace

class ModemSimTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pduReadBackAsSent_data();
    void pduReadBackAsSent();
    void answers_data();
    void answers();
    void silentModemSaysNothing();
};

void ModemSimTest::pduReadBackAsSent_data()
{
    QTest::addColumn<QString>("tel");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("toa");
    QTest::newRow("mobile") << kTel << "abc"
                            << "8613812345678"
                            << "91";
    QTest::newRow("fixed line") << "02112345678"
                                << "物业费"
                                << "02112345678"
                                << "81";
    QTest::newRow("even-length number") << "0211234567"
                                        << "x"
                                        << "0211234567"
                                        << "81";
    QTest::newRow("a full part") << kTel << QString(70, QChar(0x9FA5)) << "8613812345678"
                                 << "91";
    QTest::newRow("outside the basic plane") << kTel << QString::fromUcs4(U"房\U0001F600租") << "8613812345678"
                                             << "91";
    QTest::newRow("percent placeholders") << kTel << "%30 %1 100%"
                                          << "8613812345678"
                                          << "91";
    QTest::newRow("empty text") << kTel << ""
                                << "8613812345678"
                                << "91";
}

void ModemSimTest::pduReadBackAsSent()
{
    QFETCH(QString, tel);
    QFETCH(QString, text);
    ModemSim sim;
    QVERIFY(sim.start());
    ComChannel channel;
    QVERIFY(channel.OpenCom(sim.portName()));
    QCOMPARE(answerTo(channel, "ATE0\r"), "OK");
    QCOMPARE(sendMessage(channel, tel, text), "OK");
    QVERIFY(channel.strComRecv().contains("\r\n+CMGS: 1\r\n"));
    const QList<QJsonObject> pdus = sim.pdus();
    QCOMPARE(pdus.size(), 1);
    QVERIFY(pdus[0]["accepted"].toBool());
    QTEST(pdus[0]["number"].toString(), "number");
    QTEST(pdus[0]["toa"].toString(), "toa");
    QCOMPARE(pdus[0]["text"].toString(), text);
    QVERIFY(pdus[0]["udh"].isNull());
}

void ModemSimTest::answers_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("extra"); // added to the standard length of every AT+CMGS
    // Answers to AT+CNMI, AT+CMGL, and three messages in a row.
    QTest::addColumn<QString>("expected");
    QTest::newRow("well-behaved") << QStringList{} << 0 << "OK OK OK OK OK";
    QTest::newRow("length one too many") << QStringList{} << 1 << "OK OK ERROR ERROR ERROR";
    QTest::newRow("quirk wants one more") << QStringList{"--quirk"} << 1 << "OK OK OK OK OK";
    QTest::newRow("quirk refuses the standard length") << QStringList{"--quirk"} << 0 << "OK OK ERROR ERROR ERROR";
    QTest::newRow("ERROR to AT+CNMI") << QStringList{"--cnmi-error"} << 0 << "ERROR OK OK OK OK";
    QTest::newRow("ERROR to AT+CMGL") << QStringList{"--cmgl-error"} << 0 << "OK ERROR OK OK OK";
    QTest::newRow("ERROR to every second PDU") << QStringList{"--error-every", "2"} << 0 << "OK OK OK ERROR OK";
    QTest::newRow("first message refused") << QStringList{"--first-cmgs-error"} << 0 << "OK OK ERROR OK OK";
    QTest::newRow("slow but answering") << QStringList{"--delay", "200"} << 0 << "OK OK OK OK OK";
}

void ModemSimTest::answers()
{
    QFETCH(QStringList, flags);
    QFETCH(int, extra);
    QFETCH(QString, expected);
    ModemSim sim;
    QVERIFY(sim.start(flags));
    ComChannel channel;
    QVERIFY(channel.OpenCom(sim.portName()));
    QCOMPARE(answerTo(channel, "ATE0\r"), "OK");
    QStringList got;
    got << answerTo(channel, "AT+CNMI=0,0,0,0,0\r") << answerTo(channel, "AT+CMGL=0\r");
    for (int i = 1; i <= 3; ++i)
        got << sendMessage(channel, kTel, "test " + QString::number(i), extra);
    QCOMPARE(got.join(' '), expected);
    // Refused or not, every PDU is in the log, in order, with the length it was announced with.
    const QList<QJsonObject> pdus = sim.pdus();
    QCOMPARE(pdus.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(pdus[i]["text"].toString(), "test " + QString::number(i + 1));
        QCOMPARE(pdus[i]["accepted"].toBool(), got[2 + i] == "OK");
        // 8 header octets, 7 for 13 digits, 2 for each of the 6 characters of "test n".
        QCOMPARE(pdus[i]["announced"].toInt(), 8 + 7 + 2 * 6 + extra);
    }
}

void ModemSimTest::silentModemSaysNothing()
{
    ModemSim sim;
    QVERIFY(sim.start({"--silent"}));
    ComChannel channel;
    QVERIFY(channel.OpenCom(sim.portName()));
    QCOMPARE(answerTo(channel, "AT\r", 1500), QString());
    QVERIFY(channel.strComRecv().isEmpty()); // not even the echo
    QCOMPARE(sim.commands(), QStringList{"AT"});
}

QTEST_GUILESS_MAIN(ModemSimTest)
#include "tst_modem_sim.moc"
