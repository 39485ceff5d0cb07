#pragma once

// Runs a window test on offscreen screens of given sizes: the offscreen platform reads its screens from a
// file named in the platform's options.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace zuke::test {

// `screens`: the JSON array of the screens, e.g. [{"name": "laptop", "x": 0, "y": 0, "width": 1366, ...}].
// `frames`: whether windows get frame margins, as a desktop draws them.
template <class Test> int runOnScreens(const char* screens, bool frames, int argc, char** argv)
{
    const QString config =
        QDir::temp().filePath(QStringLiteral("zuke_screens_%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(QByteArray(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": )") +
                   (frames ? "true" : "false") + R"(, "screens": )" + screens + "}");
        file.close();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    Test test;
    const int result = QTest::qExec(&test, argc, argv);
    QFile::remove(config);
    return result;
}

} // namespace zuke::test
