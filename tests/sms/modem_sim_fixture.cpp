/*
 * Runs the modem simulator script under a Python interpreter as a child process and reads back
 * what it reports through files in a temporary folder of its own: a port file whose first line is
 * the current device path, and a log with one JSON object per line. start() stops any earlier run
 * and deletes both files before launching, then polls until the port file appears or the process
 * exits. Every log query goes through log(), which rereads the whole file on each call, so each
 * wait helper just polls a query with QTest::qWaitFor, processing events meanwhile, until it holds
 * or time runs out.
 */
#include "modem_sim_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace zuke::test {

namespace {

// Gives an empty string when the file cannot be opened, so port() and portName() are empty until
// the simulator has written its port file.
QString readFirstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readLine()).trimmed();
}

} // namespace

ModemSim::ModemSim()
{
    // The simulator's standard error goes to the test's own, so its messages show in the test
    // output; its standard output is discarded instead of collected.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
}

ModemSim::~ModemSim()
{
    stop();
}

QString ModemSim::script()
{
    // Both the script path and the interpreter come from macros defined at build time.
    return QStringLiteral(ZUKE_MODEM_SIM_SCRIPT);
}

QString ModemSim::python()
{
    return QStringLiteral(ZUKE_PYTHON3);
}

bool ModemSim::start(const QStringList& flags, int timeoutMs)
{
    // Old files are removed first, so neither the wait for the port file nor any later log query
    // can be satisfied by what an earlier run left behind.
    stop();
    QFile::remove(dir_.filePath(QStringLiteral("log.jsonl")));
    const QString portFile = dir_.filePath(QStringLiteral("port"));
    QFile::remove(portFile);
    QStringList args{script(),
                     QStringLiteral("--port-file"),
                     portFile,
                     QStringLiteral("--link"),
                     link(),
                     QStringLiteral("--log"),
                     dir_.filePath(QStringLiteral("log.jsonl"))};
    args += flags;
    process_.start(python(), args);
    if (!process_.waitForStarted(timeoutMs)) {
        qWarning("modem simulator did not start: %s", qPrintable(process_.errorString()));
        return false;
    }
    // The wait also ends when the process exits, so a simulator that dies at once fails fast
    // instead of taking the full timeout; the check below then tells a real port from an early
    // exit.
    const bool up = QTest::qWaitFor(
        [&] { return QFileInfo::exists(portFile) || process_.state() == QProcess::NotRunning; }, timeoutMs);
    if (!up || !QFileInfo::exists(portFile)) {
        qWarning("modem simulator gave no port within %d ms", timeoutMs);
        stop();
        return false;
    }
    return true;
}

void ModemSim::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    // SIGTERM first; if it is still running after 5 s it is killed and given up to 2 s more.
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

bool ModemSim::isRunning() const
{
    return process_.state() != QProcess::NotRunning;
}

QString ModemSim::port() const
{
    return readFirstLine(dir_.filePath(QStringLiteral("port")));
}

QString ModemSim::portName() const
{
    QString path = port();
    // "/dev/pts/7" becomes "pts/7"; a path without the "/dev/" prefix, or an empty one, is
    // returned unchanged.
    if (path.startsWith(QLatin1String("/dev/")))
        path.remove(0, 5);
    return path;
}

bool ModemSim::waitForHangup(int timeoutMs) const
{
    // True as soon as the log holds any hangup entry of the current run, not only one newer than
    // the call.
    return QTest::qWaitFor([&] { return !entries(QStringLiteral("hangup")).isEmpty(); }, timeoutMs);
}

bool ModemSim::waitForReturn(int timeoutMs) const
{
    return QTest::qWaitFor([&] { return !entries(QStringLiteral("return")).isEmpty(); }, timeoutMs);
}

QList<QJsonObject> ModemSim::log() const
{
    QList<QJsonObject> out;
    QFile f(dir_.filePath(QStringLiteral("log.jsonl")));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        // A last line without its newline is taken as half-written and dropped, together with
        // anything after it; the next call reads it once complete. Lines that are not JSON objects
        // are skipped.
        if (!line.endsWith('\n'))
            break; // still being written
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (doc.isObject())
            out << doc.object();
    }
    return out;
}

QList<QJsonObject> ModemSim::entries(const QString& kind) const
{
    QList<QJsonObject> out;
    for (const QJsonObject& e : log())
        if (e.value(QStringLiteral("kind")).toString() == kind)
            out << e;
    return out;
}

QStringList ModemSim::commands() const
{
    QStringList out;
    for (const QJsonObject& e : entries(QStringLiteral("command")))
        out << e.value(QStringLiteral("text")).toString();
    return out;
}

QList<QJsonObject> ModemSim::pdus(bool acceptedOnly) const
{
    QList<QJsonObject> out;
    for (const QJsonObject& e : entries(QStringLiteral("pdu")))
        if (!acceptedOnly || e.value(QStringLiteral("accepted")).toBool())
            out << e;
    return out;
}

bool ModemSim::waitForPdus(int count, bool acceptedOnly, int timeoutMs) const
{
    // At least count, so a log already holding more PDUs also satisfies the wait.
    return QTest::qWaitFor([&] { return pdus(acceptedOnly).size() >= count; }, timeoutMs);
}

QList<int> ModemSim::storedReports() const
{
    const QList<QJsonObject> changes = entries(QStringLiteral("store"));
    QList<int> indices;
    // Only the newest store entry is used and its indices are taken as the whole store; with no
    // store entry yet the list is empty.
    if (!changes.isEmpty())
        for (const QJsonValue& v : changes.last().value(QStringLiteral("indices")).toArray())
            indices << v.toInt();
    return indices;
}

} // namespace zuke::test
