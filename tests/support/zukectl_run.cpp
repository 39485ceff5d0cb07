/*
 * Lets tests run zukectl as a separate process. installZukectl copies the built binary into
 * HOME/bin and returns NAME=VALUE pairs. runZukectl lays those pairs, together with the test
 * databases' key, over the system environment. fileMode checks the permission bits of the files
 * the runs leave.
 */
#include "zukectl_run.h"

#include "test_db.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

namespace zuke::test {

InstalledZukectl installZukectl(const QString& built, const QString& home)
{
    const QString program = QDir(home).filePath(QStringLiteral("bin/zukectl"));
    // QFile::copy does not overwrite, so a program already at that place also gives an empty
    // result.
    if (!QDir().mkpath(QDir(home).filePath(QStringLiteral("bin"))) || !QFile::copy(built, program))
        return {};
    return {program,
            {QStringLiteral("XDG_DATA_HOME=") + QDir(home).filePath(QStringLiteral("data")),
             QStringLiteral("HOME=") + home}};
}

unsigned fileMode(const QString& path)
{
    struct stat st;
    // lstat reports a link itself, and the 07777 mask drops the file type, keeping permission and
    // setuid, setgid and sticky bits.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

ZukectlRun runZukectl(const QString& program, const QStringList& args, const QStringList& extra)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZUKE_DB_PASSWORD"), TestDb::key());
    for (const QString& e : extra)
        env.insert(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(env);
    p.start(program, args);
    ZukectlRun r;
    // A run that does not finish within 60 s leaves code -1 and empty output.
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace zuke::test
