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

// Runs the zukectl at `program` with the test databases' key and any further NAME=VALUE in `env`.
ZukectlRun runZukectl(const QString& program, const QStringList& args, const QStringList& env = {});

} // namespace zuke::test
