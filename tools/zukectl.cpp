// zukectl: the command-line companion of zuke.
#include "app/config.h"
#include "db/schema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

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
             "       zukectl init-if-missing PATH   the same, quietly keeping an existing file\n";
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
    else
        rc = usage();
    out().flush();
    err().flush();
    return rc;
}
