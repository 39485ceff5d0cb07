#pragma once

#include <QString>
#include <QStringList>

namespace zuke::test {

// What one run of zukectl gave back.
struct ZukectlRun
{
    int code = -1; // -1: it crashed or did not end within a minute
    QString out;
    QString err;
    // The output's lines, without empty ones.
    QStringList lines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// zukectl as a package installs it: a copy in HOME/bin (without the build tree's marker, so it keeps its data in
// the user's data folder), with the environment that makes `home` its HOME and HOME/data its XDG_DATA_HOME.
struct InstalledZukectl
{
    QString program; // empty when the copy failed
    QStringList env;
};
InstalledZukectl installZukectl(const QString& built, const QString& home);

// A file's permission bits (the link's own for a link), 0 when it is missing.
unsigned fileMode(const QString& path);

// Runs the zukectl at `program` with the test databases' key and any further NAME=VALUE in `env`.
ZukectlRun runZukectl(const QString& program, const QStringList& args, const QStringList& env = {});

} // namespace zuke::test
