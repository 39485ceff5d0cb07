#pragma once

#include "core/peizhi.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zuke::test {

class TestDb;

// Small helpers shared by the SMS tests.

// What a run of zukectl gave.
struct ZukectlResult
{
    int code = -1;     // exit code; -1 when it crashed or did not end in time (it is then killed)
    QStringList lines; // standard output, one entry per non-empty line
    QString errors;    // standard error
};

// Runs `program` (zukectl) with `args` and waits for it.
ZukectlResult runZukectl(const QString& program, const QStringList& args,
                         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                         int timeoutMs = 60000);

// A device registered in the settings as detection would store it: SIMCOM_Ltd on `port`, quirk "0".
bool registerSmsDevice(TestDb& t, const QString& port);

// The settings with a device registered (or forgotten) in memory only: SIMCOM_Ltd on a port name of this test
// process alone, where nothing answers; the engine takes its lock and sends nothing while the queue is empty.
PeiZhi withTestDevice(const PeiZhi& settings, bool registered);

// Reminders on (or off) from three days before each period end to five days after, at 08:00, for rent and
// water, with the content "{房间号}{承租人}:{费用名称}".
void setReminderSettings(PeiZhi& s, bool on);

// The send queue, oldest first, one line per entry with its eight values joined by "|" and trimmed:
// czID|intFeeType|datFeeQujian|strType|strRoomNo|strTitle|strTel|strContent. Fails the test when the queue
// cannot be read.
QStringList queueRows(TestDb& t);

// Queues a group message to a tenant's mobile, as the group SMS window would.
bool queueGroupMessage(TestDb& t, const QString& content, const QDateTime& at = QDateTime::currentDateTime());

// Adds a history row as the engine records an outcome, to 张三 in room A101 (a reminder concerns tenancy 4):
// `content` stored as given, `when` as "YYYY-MM-DD HH:MM:SS". Gives the row's identity; a refused insert ends the
// test program.
qint64 addHistoryRow(TestDb& t, const QString& when, const QString& content, const QString& type, const QString& status,
                     const QString& tel = QStringLiteral("13812345678"));

} // namespace zuke::test
