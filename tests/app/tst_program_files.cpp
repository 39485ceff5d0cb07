#include "core/data_location.h"
#include "core/program_info.h"
#include "zukectl_run.h"

#include <QtTest>

using namespace zuke;

// The built programs themselves: where the build tree's zuke and zukectl keep their data, and what they
// answer before they need a display or a database.
class ProgramFilesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buildTreeProgramsShareTheirData();
    void versionWithoutDisplay_data();
    void versionWithoutDisplay();
    void installedZukectlInit();
    void helpAgreesWithManualPage_data();
    void helpAgreesWithManualPage();
    void manualPageRendersWithoutWarnings_data();
    void manualPageRendersWithoutWarnings();
    void completionOffersEveryCommand_data();
    void completionOffersEveryCommand();
};

namespace {

// A manual page's text as it reads: font changes dropped, "\-" and "\(dq" as the characters they stand for.
QString manualPageText(const QString& name)
{
    QFile file(QStringLiteral(MANUAL_PAGES) + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.replace(QStringLiteral("\\(dq"), QStringLiteral("\""));
    return text;
}

// The commands of a help text: the words after "zukectl" on each usage line, "sms" followed by each of its
// commands ("sms status|list|history" gives three).
QStringList helpCommands(const QString& help)
{
    QStringList commands;
    static const QRegularExpression line(QStringLiteral("^(?:usage:)?\\s*zukectl ([a-z][a-z-]*)(?: ([a-z|]+))?"),
                                         QRegularExpression::MultilineOption);
    for (auto m = line.globalMatch(help); m.hasNext();) {
        const auto match = m.next();
        const QString command = match.captured(1);
        if (command != QLatin1String("sms") || match.captured(2).isEmpty()) {
            commands << command;
            continue;
        }
        for (const QString& sub : match.captured(2).split(QLatin1Char('|')))
            commands << command + QLatin1Char(' ') + sub;
    }
    commands.removeDuplicates();
    return commands;
}

// What bash offers after `zukectl WORDS...` (the last word being completed) with the package's completion; the
// two helpers of the bash-completion package it calls are stood in for, so that the test needs only bash.
QStringList completions(const QStringList& words)
{
    const QString script = QStringLiteral(
        "_init_completion() { words=(\"${COMP_WORDS[@]}\"); cword=$COMP_CWORD; cur=${COMP_WORDS[COMP_CWORD]};"
        " prev=${COMP_WORDS[COMP_CWORD-1]}; }\n"
        "_filedir() { :; }\n"
        "source \"$1\" || exit 1; shift\n"
        "COMP_WORDS=(zukectl \"$@\"); COMP_CWORD=$#\n"
        "_zukectl\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    QProcess bash;
    bash.start(QStringLiteral("bash"),
               QStringList{QStringLiteral("-c"), script, QStringLiteral("bash"), QStringLiteral(BASH_COMPLETION)} +
                   words);
    if (!bash.waitForFinished(60000) || bash.exitCode() != 0)
        return {QStringLiteral("bash failed: ") + QString::fromUtf8(bash.readAllStandardError())};
    return QString::fromUtf8(bash.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The options ("-h", "--db") and environment variables ("ZUKE_DB_PASSWORD") a help text names.
QStringList helpNames(const QString& help)
{
    QStringList names;
    static const QRegularExpression name(QStringLiteral("(?:^|[\\s\\[|(,$])(--?[a-z][a-z-]*|[A-Z]+(?:_[A-Z]+)+)\\b"),
                                         QRegularExpression::MultilineOption);
    for (auto m = name.globalMatch(help); m.hasNext();)
        names << m.next().captured(1);
    names.removeDuplicates();
    return names;
}

} // namespace

// zukectl is built into another folder than zuke; both keep their database beside zuke all the same.
void ProgramFilesTest::buildTreeProgramsShareTheirData()
{
    const QString zukeFolder = QFileInfo(QStringLiteral(ZUKE)).absolutePath();
    const QString zukectlFolder = QFileInfo(QStringLiteral(ZUKECTL)).absolutePath();
    const QString user = QDir::temp().filePath(QStringLiteral("nobody-s-data"));
    const DataLocation zuke = locateData(zukeFolder, user);
    const DataLocation zukectl = locateData(zukectlFolder, user);
    QVERIFY(!zuke.installed);
    QVERIFY(!zukectl.installed);
    QCOMPARE(zuke.folder, zukeFolder);
    QCOMPARE(zukectl.folder, zukeFolder);
}

void ProgramFilesTest::versionWithoutDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    QTest::newRow("zuke") << ZUKE << "zuke";
    QTest::newRow("zukectl") << ZUKECTL << "zukectl";
}

// A terminal without a display (ssh, a package check) still gets the version.
void ProgramFilesTest::versionWithoutDisplay()
{
    QFETCH(QString, program);
    QFETCH(QString, name);
    const auto run = test::runZukectl(
        program, {QStringLiteral("--version")},
        {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY="), QStringLiteral("WAYLAND_DISPLAY=")});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, name + QLatin1Char(' ') + programVersion() + QLatin1Char('\n'));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+")).match(programVersion()).hasMatch());
}

// An installed zukectl (copied out of the build tree, so without the marker) makes the user's data folder and
// the database zuke opens without an argument, and refuses to make it twice.
void ProgramFilesTest::installedZukectlInit()
{
    QTemporaryDir home;
    const auto installed = test::installZukectl(QStringLiteral(ZUKECTL), home.path());
    QVERIFY(!installed.program.isEmpty());
    const QString& zukectl = installed.program;
    const QStringList& env = installed.env;
    const QString path = home.filePath(QStringLiteral("data/zuke/zuke1.mdb"));

    auto run = test::runZukectl(zukectl, {QStringLiteral("init")}, env);
    QVERIFY2(run.code == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("created ") + path + QLatin1Char('\n'));
    QCOMPARE(test::fileMode(home.filePath(QStringLiteral("data"))), unsigned(0700));
    QCOMPARE(test::fileMode(home.filePath(QStringLiteral("data/zuke"))), unsigned(0700));
    QCOMPARE(test::fileMode(path), unsigned(0600));
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("bin/zuke1.mdb"))));

    run = test::runZukectl(zukectl, {QStringLiteral("sms"), QStringLiteral("status")}, env);
    QCOMPARE(run.code, 0);
    QVERIFY(run.lines().contains(QStringLiteral("daily limit\t100")));

    const qint64 size = QFileInfo(path).size();
    run = test::runZukectl(zukectl, {QStringLiteral("init")}, env);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("already exists")), qPrintable(run.err));
    QCOMPARE(QFileInfo(path).size(), size);
    run = test::runZukectl(zukectl, {QStringLiteral("init-if-missing")}, env);
    QCOMPARE(run.code, 0);
}

void ProgramFilesTest::helpAgreesWithManualPage_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("page");
    // Asked for, the help goes to standard output and ends well; after a wrong command, to standard error.
    QTest::newRow("zuke --help") << ZUKE << QStringList{"--help"} << 0 << "zuke.1";
    QTest::newRow("zuke -h") << ZUKE << QStringList{"-h"} << 0 << "zuke.1";
    QTest::newRow("zukectl --help") << ZUKECTL << QStringList{"--help"} << 0 << "zukectl.1";
    QTest::newRow("zukectl -h") << ZUKECTL << QStringList{"-h"} << 0 << "zukectl.1";
    QTest::newRow("zukectl sms") << ZUKECTL << QStringList{"sms"} << 2 << "zukectl.1";
    QTest::newRow("zukectl unknown command") << ZUKECTL << QStringList{"frobnicate"} << 2 << "zukectl.1";
}

// Every command, option and environment variable the programs' help names has its place in the manual page,
// and the help answers without a display or a database (a package check, a terminal over ssh).
void ProgramFilesTest::helpAgreesWithManualPage()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, page);
    QTemporaryDir data;
    const auto run =
        test::runZukectl(program, args,
                         {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY="),
                          QStringLiteral("WAYLAND_DISPLAY="), QStringLiteral("XDG_DATA_HOME=") + data.path()});
    QCOMPARE(run.code, code);
    const QString help = code == 0 ? run.out : run.err;
    QVERIFY2(help.contains(QStringLiteral("usage:")), qPrintable(run.out + run.err));
    QCOMPARE(code == 0 ? run.err : run.out, QString());
    // Nothing was taken for a database and made.
    QVERIFY(QDir(data.path()).isEmpty());

    const QString text = manualPageText(page);
    QVERIFY2(!text.isEmpty(), qPrintable(page));
    const QStringList commands = helpCommands(help);
    if (program == QLatin1String(ZUKECTL))
        QVERIFY2(commands.size() >= 3, qPrintable(help));
    for (const QString& command : commands) {
        const QRegularExpression heading(QStringLiteral("zukectl ") + QRegularExpression::escape(command) +
                                         QStringLiteral("[ \"\\n]"));
        QVERIFY2(text.contains(heading), qPrintable(page + QStringLiteral(" lacks the command ") + command));
    }
    const QStringList names = helpNames(help);
    QVERIFY2(names.contains(QStringLiteral("--help")) || names.contains(QStringLiteral("--db")), qPrintable(help));
    for (const QString& name : names) {
        const QRegularExpression word(QStringLiteral("(^|[^\\w-])") + QRegularExpression::escape(name) +
                                          QStringLiteral("($|[^\\w-])"),
                                      QRegularExpression::MultilineOption);
        QVERIFY2(text.contains(word), qPrintable(page + QStringLiteral(" lacks ") + name));
    }
}

void ProgramFilesTest::manualPageRendersWithoutWarnings_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("zuke.1") << "zuke.1";
    QTest::newRow("zukectl.1") << "zukectl.1";
}

// A macro typed wrong or a broken font change shows in the rendered page as garbage; groff warns of each.
void ProgramFilesTest::manualPageRendersWithoutWarnings()
{
    QFETCH(QString, page);
    const QString groff = QStandardPaths::findExecutable(QStringLiteral("groff"));
    if (groff.isEmpty())
        QSKIP("groff is not installed");
    QProcess process;
    process.start(groff, {QStringLiteral("-k"), QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-ww"),
                          QStringLiteral("-z"), QStringLiteral(MANUAL_PAGES) + QLatin1Char('/') + page});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
}

void ProgramFilesTest::completionOffersEveryCommand_data()
{
    QTest::addColumn<QStringList>("help");
    QTest::addColumn<QStringList>("before");
    QTest::newRow("commands") << QStringList{"--help"} << QStringList{};
    QTest::newRow("sms commands") << QStringList{"sms"} << QStringList{"sms"};
}

// Every command of zukectl's help, and every option of each command's usage line, is offered by the completion
// the package installs.
void ProgramFilesTest::completionOffersEveryCommand()
{
    QFETCH(QStringList, help);
    QFETCH(QStringList, before);
    const auto run = test::runZukectl(QStringLiteral(ZUKECTL), help);
    const QString text = run.out + run.err;
    const QStringList offered = completions(before + QStringList{QString()});
    QVERIFY2(!offered.isEmpty(), qPrintable(text));
    for (const QString& command : helpCommands(text)) {
        const QStringList words = command.split(QLatin1Char(' '));
        if (words.mid(0, before.size()) != before)
            continue;
        const QString word = words.at(before.size());
        QVERIFY2(offered.contains(word), qPrintable(word + QStringLiteral(" not among ") + offered.join(u' ')));
        // The command's options: those named on its usage lines.
        const QRegularExpression usageLine(QStringLiteral("^(?:usage:)?\\s*zukectl ") +
                                               QRegularExpression::escape(words.first()) + QStringLiteral("\\b.*$"),
                                           QRegularExpression::MultilineOption);
        for (auto m = usageLine.globalMatch(text); m.hasNext();) {
            const QString line = m.next().captured(0);
            if (words.size() > 1 &&
                !line.contains(QRegularExpression(QStringLiteral("[ |]") + words.at(1) + QStringLiteral("[ |]"))))
                continue;
            const QStringList options = completions(words + QStringList{QStringLiteral("-")});
            for (const QString& option : helpNames(line)) {
                if (!option.startsWith(QLatin1Char('-')))
                    continue; // a placeholder such as FEE_ID
                QVERIFY2(options.contains(option), qPrintable(command + QStringLiteral(": ") + option +
                                                              QStringLiteral(" not among ") + options.join(u' ')));
            }
        }
    }
}

QTEST_GUILESS_MAIN(ProgramFilesTest)
#include "tst_program_files.moc"
