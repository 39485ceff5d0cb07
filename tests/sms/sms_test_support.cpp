#include "sms_test_support.h"

#include "core/peizhi.h"
#include "sms/sms_store.h"
#include "test_db.h"

#include <QProcess>

namespace zuke::test {

ZukectlResult runZukectl(const QString& program, const QStringList& args, const QProcessEnvironment& env, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    ZukectlResult r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

bool registerSmsDevice(TestDb& t, const QString& port)
{
    PeiZhi rec;
    return LoadPeiZhi(t.db(), rec) &&
           SaveDxUser(t.db(), rec, QStringLiteral("1"), QStringLiteral("SIMCOM_Ltd"), port, QStringLiteral("0"));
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

} // namespace zuke::test
