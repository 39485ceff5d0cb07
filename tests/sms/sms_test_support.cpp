/*
 * Helpers that put SMS test state in place through the application's own database functions
 * (settings, send queue, history) rather than raw SQL, plus a runner for the zukectl command-line
 * program as a child process. Each works on a TestDb passed in, so tests stay independent.
 */
#include "sms_test_support.h"

#include "core/peizhi.h"
#include "sms/sms_store.h"
#include "test_db.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

namespace zuke::test {

ZukectlResult runZukectl(const QString& program, const QStringList& args, const QProcessEnvironment& env, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    ZukectlResult r;
    // On timeout the process is killed and the default result returned: code -1, no lines, no
    // errors.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // The exit code only means something after a normal exit; a crash gives -1, though its output
    // is still collected.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

bool registerSmsDevice(TestDb& t, const QString& port)
{
    PeiZhi rec;
    // Fails when either the settings cannot be loaded or the device cannot be saved; the save is
    // given the loaded record.
    return LoadPeiZhi(t.db(), rec) &&
           SaveDxUser(t.db(), rec, QStringLiteral("1"), QStringLiteral("SIMCOM_Ltd"), port, QStringLiteral("0"));
}

PeiZhi withTestDevice(const PeiZhi& settings, bool registered)
{
    PeiZhi s = settings;
    s.DxUserFlag = registered ? QStringLiteral("1") : QStringLiteral("0");
    s.DxUser = QStringLiteral("SIMCOM_Ltd");
    // The process id makes the port name differ between test processes running at once, and no
    // device answers on it.
    s.DxUserCom = QStringLiteral("ttyZukeNone%1").arg(QCoreApplication::applicationPid());
    return s;
}

void setReminderSettings(PeiZhi& s, bool on)
{
    s.intDxCharge = on ? 1 : 0;
    // Negative means before the period end: the window runs from three days before it to five days
    // after.
    s.intDxPassDays = -3;
    s.intDxEndDays = 5;
    s.strDxContent = QStringLiteral("{房间号}{承租人}:{费用名称}");
    s.DxSendTime = QStringLiteral("08:00");
    s.intHaveShui = 1;
    // Chained assignment: electricity, intHaveMei and intHaveOther are all switched off.
    s.intHaveDian = s.intHaveMei = s.intHaveOther = 0;
}

QStringList queueRows(TestDb& t)
{
    QVector<DxStackEntry> entries;
    if (!ReadDxStack(t.db(), entries))
        QTest::qFail("cannot read the send queue", __FILE__, __LINE__);
    QStringList rows;
    for (const DxStackEntry& e : entries)
        rows
            << QStringList{QString::number(e.czID), QString::number(e.intFeeType), e.datFeeQujian.toString(Qt::ISODate),
                           e.strType.trimmed(),     e.strRoomNo.trimmed(),         e.strTitle.trimmed(),
                           e.strTel.trimmed(),      e.strContent.trimmed()}
                   .join(QLatin1Char('|'));
    return rows;
}

bool queueGroupMessage(TestDb& t, const QString& content, const QDateTime& at)
{
    DxQueueItem item;
    item.datFeeQujian = QDate(2000, 1, 1);
    item.strType = groupSmsType();
    item.strTel = QStringLiteral("13812345678");
    item.strContent = content;
    return AddDxStack(t.db(), item, at);
}

qint64 addHistoryRow(TestDb& t, const QString& when, const QString& content, const QString& type, const QString& status,
                     const QString& tel)
{
    DxHistRecord r;
    r.strType = type;
    // Group messages concern no tenancy and get -1; every other type is tied to tenancy 4.
    r.CzID = type == groupSmsType() ? -1 : 4;
    r.datFeeQujian = QDate(2000, 1, 1);
    r.strRoomNo = QStringLiteral("A101");
    r.strTitle = QStringLiteral("张三");
    r.strTel = tel;
    r.strContent = content;
    // Only a sent row counts one message; a failed row also gets a failure reason text, other
    // statuses none.
    r.intDxNum = status == smsSentStatus() ? 1 : 0;
    r.strStatus = status;
    r.strFor = status == smsFailedStatus() ? QStringLiteral("短信发送异常") : QString();
    if (!AddDxHistToMdb(t.db(), r, smsDateTimeFromText(when)))
        qFatal("cannot add a history row");
    // The identity is read right after the insert, from the same connection.
    return t.db().lastInsertId();
}

} // namespace zuke::test
