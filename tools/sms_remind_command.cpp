#include "sms_remind_command.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/helpers.h"
#include "core/peizhi.h"
#include "sms/arrears_reminders.h"

namespace zuke {

namespace {

// Takes "--name VALUE" out of the arguments; false when the name is there without a value.
bool takeOption(QStringList& args, const QString& name, QString& value)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return true;
    if (at + 1 >= args.size())
        return false;
    value = args.at(at + 1);
    args.remove(at, 2);
    return true;
}

QDateTime readNow(const QString& text)
{
    for (const char* format : {"yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss"}) {
        const QDateTime at = QDateTime::fromString(text.trimmed(), QString::fromLatin1(format));
        if (at.isValid())
            return at;
    }
    return {};
}

// A field of a tab-separated line: a tab or line break inside it would break the line.
QString field(QString text)
{
    for (const QChar c : {QLatin1Char('\t'), QLatin1Char('\r'), QLatin1Char('\n')})
        text.replace(c, QLatin1Char(' '));
    return text;
}

} // namespace

int smsRemindCommand(QStringList args, const QString& defaultDatabase, const OpenWithSettings& open, QTextStream& out,
                     QTextStream& err)
{
    QString path = defaultDatabase;
    QString nowText;
    const bool dryRun = args.removeAll(QStringLiteral("--dry-run")) > 0;
    if (!takeOption(args, QStringLiteral("--db"), path) || !takeOption(args, QStringLiteral("--now"), nowText) ||
        !args.isEmpty()) {
        err << "usage: zukectl sms remind [--db PATH] [--now \"YYYY-MM-DD HH:MM\"] [--dry-run]\n";
        return 2;
    }
    const QDateTime now = nowText.isEmpty() ? Clock::now() : readNow(nowText);
    if (!now.isValid()) {
        err << "zukectl: --now takes a date and time as \"YYYY-MM-DD HH:MM\", not \"" << nowText << "\"\n";
        return 2;
    }

    Database db;
    PeiZhi settings;
    if (!open(db, path, settings))
        return 1;
    const ReminderScan scan = ProcDx(db, settings, now, dryRun);
    switch (scan.outcome) {
    case ReminderScan::Off:
        out << "arrears reminders are off (intDxCharge " << settings.intDxCharge << "): nothing queued\n";
        return 0;
    case ReminderScan::TooEarly:
        out << "before the earliest sending time " << settings.DxSendTime.trimmed() << ": nothing queued\n";
        return 0;
    case ReminderScan::ReadFailed:
        err << "zukectl: " << scan.statusText << "\n";
        return 1;
    case ReminderScan::Done:
        break;
    }
    const QChar tab = QLatin1Char('\t');
    for (const DxQueueItem& m : scan.queued)
        out << m.czID << tab << m.intFeeType << tab << strDateText(m.datFeeQujian) << tab << field(m.strRoomNo) << tab
            << field(m.strTitle) << tab << field(m.strTel) << tab << field(m.strContent) << "\n";
    out << (dryRun ? "would queue " : "queued ") << scan.queued.size() << "\n";
    return 0;
}

} // namespace zuke
