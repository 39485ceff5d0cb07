// zukectl: the command-line companion of zuke.
#include "calendar/lunar.h"
#include "core/clock.h"
#include "core/config.h"
#include "core/data_location.h"
#include "core/database.h"
#include "core/database_file.h"
#include "core/database_lock.h"
#include "core/peizhi.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/schema.h"
#include "exchange/exchange_progress.h"
#include "exchange/export_file.h"
#include "exchange/import_backup.h"
#include "exchange/import_file.h"
#include "terminal_progress.h"
#include "widgets/qt_translation.h"
#include "zukectl_common.h"
#include "zukectl_demo.h"
#include "zukectl_receipt.h"
#include "zukectl_sms.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <map>

using namespace zuke;

namespace {

// Asked for (--help): on standard output, exit code 0; after wrong arguments: on standard error, exit code 2.
int usage(bool asked = false)
{
    QTextStream& where = asked ? out() : err();
    where << "usage: zukectl init [PATH]            create a new database file (default: zuke's own)\n"
             "       zukectl init-if-missing [PATH] the same, quietly keeping an existing file\n"
             "       zukectl export FILE [--db PATH] [--wait SECONDS]  write all data to an exchange file\n"
             "       zukectl import FILE [--db PATH] [--wait SECONDS]  replace all data with an exchange file's\n"
             "                                       (waits up to 10 s, or SECONDS, while zuke has the database)\n"
             "       zukectl lunar FROM [TO]         lunar date, solar term and festivals of each day\n"
             "                                       (YYYY-MM-DD, 1901-02-19 to 2100-12-31)\n"
             "       zukectl sms status|list|history [--db PATH]   the SMS device, queue and history\n"
             "       zukectl sms queue --to NUMBER TEXT [--db PATH] queue a message to a mobile number\n"
             "       zukectl sms run [--until-idle] [--timeout SECONDS] [--db PATH]\n"
             "                                       send the queue through the registered device\n"
             "       zukectl sms remind [--now \"YYYY-MM-DD HH:MM\"] [--dry-run] [--db PATH]\n"
             "                                       queue the arrears reminders due now (or at --now)\n"
             "       zukectl sms detect --to NUMBER [--port NAME]... [--only-named] [--db PATH]\n"
             "                                       find and register a phone or SMS modem; two test\n"
             "                                       messages go to NUMBER, your own mobile\n"
             "       zukectl sms forget [--db PATH]  deregister it; queued messages stay queued\n"
          << receiptUsage()
          << "       zukectl demo [PATH]             create a sample database with rooms, tenancies, fees and\n"
             "                                       arrears to try zuke on (default: demo/zuke1.mdb in the\n"
             "                                       data folder, apart from your own database)\n"
             "       zukectl --help | --version\n"
             "--db defaults to the database zuke opens without an argument: "
          << defaultDatabasePath() << "\n";
    where.flush();
    return asked ? 0 : 2;
}

int initCommand(const QStringList& args, bool keepExisting)
{
    if (args.size() > 1)
        return usage();
    // Without a path: the database zuke opens without one, in a data folder made for it if need be.
    const bool own = args.isEmpty();
    const QString path = own ? defaultDatabasePath() : args.first();
    // What an earlier init killed on the way left is set aside and made again; any other file stays.
    const ExistingFileCheck existing = setAsideUnfinishedDatabase(path, databasePassword(preferencesPathFor(path)));
    if (existing.state == ExistingFile::Kept) {
        if (keepExisting)
            return 0;
        err() << "zukectl: " << path << " already exists; it is left as it is\n";
        return 1;
    }
    if (existing.state == ExistingFile::Failed) {
        err() << "zukectl: " << existing.error << "\n";
        return 1;
    }
    if (existing.state == ExistingFile::MovedAside)
        err() << "zukectl: " << unfinishedMovedText(path, existing.movedTo) << "\n";
    QString error;
    if ((own && !makePrivateFolder(QFileInfo(path).absolutePath(), &error)) ||
        !createDatabaseFile(path, databasePassword(preferencesPathFor(path)), &error)) {
        // Another init made it in the meantime: init-if-missing has what it wants.
        if (keepExisting && QFileInfo::exists(path))
            return 0;
        err() << "zukectl: " << error << "\n";
        return 1;
    }
    out() << "created " << path << "\n";
    return 0;
}

// FILE [--db PATH] [--wait SECONDS]; the database defaults to zuke's own.
struct ExchangeArgs
{
    QString file;
    QString database;
    int waitMs = 10000;
};

bool exchangeArguments(QStringList args, ExchangeArgs& a)
{
    a.database = defaultDatabasePath();
    QString wait;
    if (!takeOption(args, QStringLiteral("--db"), a.database) || !takeOption(args, QStringLiteral("--wait"), wait))
        return false;
    if (!wait.isEmpty()) {
        bool ok = false;
        const int seconds = wait.toInt(&ok);
        if (!ok || seconds < 0 || seconds > 3600)
            return false;
        a.waitMs = seconds * 1000;
    }
    if (args.size() != 1)
        return false;
    a.file = args.first();
    return true;
}

// The same hold the window program takes for its whole run: while it has the database, wait a while, then
// give up rather than change the data under it. A database that cannot be held at all is not touched either;
// a missing one is told by the opening.
bool holdDatabase(DatabaseLock& lock, const ExchangeArgs& a)
{
    switch (lock.lock(a.database, a.waitMs)) {
    case DatabaseLock::Result::Held:
    case DatabaseLock::Result::Missing:
        return true;
    case DatabaseLock::Result::InUse:
        err() << "zukectl: " << databaseInUseText(a.database) << "\n";
        return false;
    case DatabaseLock::Result::Failed:
        err() << "zukectl: " << databaseNotHeldText(a.database, lock.error()) << "\n";
        return false;
    }
    return false;
}

// The same texts as the export dialog: the last count of each section, then the outcome, each on its line.
// On a terminal, a progress line on standard error meanwhile.
int exportCommand(const QStringList& args)
{
    ExchangeArgs a;
    if (!exchangeArguments(args, a))
        return usage();
    DatabaseLock lock;
    if (!holdDatabase(lock, a))
        return 1;
    Database db;
    PeiZhi settings;
    if (!openWithSettings(db, a.database, settings))
        return 1;
    QString pending;
    const auto sectionOf = [](const QString& text) { return text.left(text.lastIndexOf(QLatin1Char(':'))); };
    TerminalProgress progress;
    const std::array<qint64, 3> counts = progress.active() ? exportRowCounts(db) : std::array<qint64, 3>{};
    const bool ok = ExportToFile(db, settings, false, a.file, [&](const QString& text) {
        if (!pending.isEmpty() && sectionOf(pending) != sectionOf(text)) {
            progress.clear();
            out() << pending << "\n";
            out().flush();
        }
        pending = text;
        const qint64 done = progress.due() ? exportRowsDone(text, counts) : -1;
        if (done >= 0)
            progress.show(text, done, counts[0] + counts[1] + counts[2]);
    });
    progress.clear();
    out() << pending << "\n";
    return ok ? 0 : 1;
}

// The import answers its own question with yes; a registered SMS device refuses it as in the window.
int importCommand(const QStringList& args)
{
    ExchangeArgs a;
    if (!exchangeArguments(args, a))
        return usage();
    DatabaseLock lock;
    if (!holdDatabase(lock, a))
        return 1;
    Database db;
    PeiZhi settings;
    if (!openWithSettings(db, a.database, settings))
        return 1;
    if (settings.deviceRegistered()) {
        out() << importRefusalText() << "\n";
        return 1;
    }
    // As in the window: the current data is copied first, and a copy that fails refuses the import.
    QString copy;
    if (readPreferences(preferencesPathFor(a.database)).backupBeforeImport) {
        const ImportBackup backup = backUpBeforeImport(db, settings, a.database, Clock::now(), a.file);
        if (!backup.ok) {
            out() << backup.text << "\n";
            return 1;
        }
        copy = backup.path;
    }
    TerminalProgress progress;
    ImportProgressText words;
    const auto showProgress = [&](int lineNo, int lines, int section) {
        words.line(lineNo, section);
        if (progress.due())
            progress.show(words.text(), lineNo - 1, lines);
    };
    const ImportOutcome outcome =
        ImportFromFile(db, a.file, progress.active() ? ImportProgress(showProgress) : ImportProgress());
    progress.clear();
    // The outcome stays the last line, as scripts read it.
    if (outcome.ok && !copy.isEmpty())
        out() << importBackupDoneText(copy) << "\n";
    out() << outcome.text << "\n";
    return outcome.ok ? 0 : 1;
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

int run(const QCoreApplication& app)
{
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    int rc = 2;
    if (command == QLatin1String("--version") && args.isEmpty()) {
        out() << "zukectl " << programVersion() << "\n";
        rc = 0;
    } else if ((command == QLatin1String("--help") || command == QLatin1String("-h")) && args.isEmpty())
        rc = usage(true);
    else if (command == QLatin1String("init"))
        rc = initCommand(args, false);
    else if (command == QLatin1String("init-if-missing"))
        rc = initCommand(args, true);
    else if (command == QLatin1String("export"))
        rc = exportCommand(args);
    else if (command == QLatin1String("import"))
        rc = importCommand(args);
    else if (command == QLatin1String("lunar"))
        rc = lunarCommand(args);
    else if (command == QLatin1String("sms"))
        rc = smsCommand(args);
    else if (command == QLatin1String("receipt"))
        rc = receiptCommand(args);
    else if (command == QLatin1String("demo"))
        rc = demoCommand(args);
    else
        rc = usage();
    out().flush();
    err().flush();
    return rc;
}

QtMessageHandler qtMessages = nullptr;

// Qt notes on starting without a login session (from cron, over ssh) that it has no runtime folder; drawing a
// receipt needs none, and the note would only fill the mail cron sends.
void withoutRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    qtMessages(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    // A receipt's date reads Chinese on an English or C system locale too.
    zuke::useChineseLocale();
    // A receipt is drawn in the system's fonts, which need a QGuiApplication; a window system it does not
    // need, so without a platform named it draws offscreen (from cron, over ssh). The other commands stay
    // plain console programs.
    if (argc > 1 && qstrcmp(argv[1], "receipt") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qtMessages = qInstallMessageHandler(withoutRuntimeFolderNote);
        QGuiApplication app(argc, argv);
        return run(app);
    }
    QCoreApplication app(argc, argv);
    return run(app);
}
