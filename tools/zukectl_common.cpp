/*
 * Shared helpers for zukectl's commands: two lazily created text streams over standard output and
 * error, opening a database together with its settings, taking an option and its value out of the
 * arguments, and writing escaped tab-separated lines. Every helper that reports writes through
 * out() or err().
 */
#include "zukectl_common.h"

#include "core/config.h"
#include "core/database.h"
#include "core/peizhi.h"
#include "core/preferences.h"

namespace zuke {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

bool openWithSettings(Database& db, const QString& path, PeiZhi& settings)
{
    // The password is derived from the preferences file that belongs to this database path, and a
    // failed open returns before the settings are read.
    if (!db.open(path, databasePassword(preferencesPathFor(path)))) {
        err() << "zukectl: " << QStringLiteral("数据库连接失败!") << " " << path << "\n";
        return false;
    }
    QString error;
    if (!LoadPeiZhi(db, settings, &error)) {
        err() << "zukectl: " << QStringLiteral("读取本地数据库设置信息失败 ") << error.trimmed() << "\n";
        return false;
    }
    return true;
}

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

// A field of a tab-separated line: tabs, line breaks and backslashes are escaped, so nothing is lost.
QString field(const QString& text)
{
    QString s = text;
    // Backslashes are doubled first, so the backslashes added for tabs and line breaks below are
    // not doubled again: a tab comes out as a backslash followed by t.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    s.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return s;
}

void printLine(const QStringList& fields)
{
    QStringList escaped;
    for (const QString& f : fields)
        escaped << field(f);
    out() << escaped.join(QLatin1Char('\t')) << "\n";
}

int refuseCommand(const QString& why)
{
    err() << "zukectl: " << why << "\n";
    err().flush();
    return 2;
}

void printStatusLine(const QString& text)
{
    if (text.isEmpty())
        return;
    out() << text << "\n";
    out().flush();
}

} // namespace zuke
