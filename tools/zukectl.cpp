// zukectl: the command-line companion of zuke.
#include "app/config.h"
#include "calendar/lunar.h"
#include "db/schema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <map>

using namespace zuke;

namespace {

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

int usage()
{
    err() << "usage: zukectl init PATH              create a new database file\n"
             "       zukectl init-if-missing PATH   the same, quietly keeping an existing file\n"
             "       zukectl lunar FROM [TO]         lunar date, solar term and festivals of each day\n"
             "                                       (YYYY-MM-DD, 1901-02-19 to 2100-12-31)\n";
    err().flush();
    return 2;
}

int initCommand(const QStringList& args, bool keepExisting)
{
    if (args.size() != 1)
        return usage();
    const QString path = args.first();
    if (QFileInfo::exists(path)) {
        if (keepExisting)
            return 0;
        err() << "zukectl: " << path << " already exists; it is left as it is\n";
        return 1;
    }
    QString error;
    if (!createDatabaseFile(path, databasePassword(), &error)) {
        err() << "zukectl: " << error << "\n";
        return 1;
    }
    out() << "created " << path << "\n";
    return 0;
}

// One line per day: the date, the lunar text, day name, solar term, month start and the festivals
// ("|" after each), tab-separated.
int lunarCommand(const QStringList& args)
{
    if (args.isEmpty() || args.size() > 2)
        return usage();
    const QDate from = QDate::fromString(args.at(0), Qt::ISODate);
    const QDate to = args.size() == 2 ? QDate::fromString(args.at(1), Qt::ISODate) : from;
    for (const QDate& d : {from, to}) {
        if (!d.isValid() || d < firstLunarInfoDate() || d > lastLunarInfoDate()) {
            err() << "zukectl: dates must be YYYY-MM-DD from 1901-02-19 to 2100-12-31\n";
            return 2;
        }
    }
    if (to < from) {
        err() << "zukectl: " << args.at(1) << " is before " << args.at(0) << "\n";
        return 2;
    }
    LoadLunarTable();
    QByteArray text;
    LunarInfo info;
    const QChar tab = QLatin1Char('\t');
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        GetLunarInfo(d, info);
        QString festivals = info.festivals;
        festivals.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
        text += (d.toString(Qt::ISODate) + tab + info.lunarText + tab + info.dayName + tab + info.solarTerm + tab +
                 info.monthStart + tab + festivals + QLatin1Char('\n'))
                    .toUtf8();
    }
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    int rc = 2;
    if (command == QLatin1String("init"))
        rc = initCommand(args, false);
    else if (command == QLatin1String("init-if-missing"))
        rc = initCommand(args, true);
    else if (command == QLatin1String("lunar"))
        rc = lunarCommand(args);
    else
        rc = usage();
    out().flush();
    err().flush();
    return rc;
}
