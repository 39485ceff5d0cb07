// zukectl sms detect and forget: device detection and deregistration without windows.
#include "zukectl_sms_device.h"

#include "zukectl_common.h"

#include "core/config.h"
#include "core/peizhi.h"
#include "core/preferences.h"
#include "sms/com_channel.h"
#include "sms/detection_ports.h"
#include "sms/device_deregistration.h"
#include "sms/device_detection.h"
#include "sms/engine_lock.h"
#include "sms/send_engine.h"
#include "sms/sms_clock.h"

#include <QCoreApplication>
#include <QTextStream>

namespace zuke {

namespace {

// Exit codes as for the other sms commands: 0 done, 1 nothing found or the database failed, 2 refused.
enum { kOk = 0, kFailed = 1 };

int usage()
{
    return refuseCommand(
        QStringLiteral("usage: zukectl sms detect --to NUMBER [--port NAME]... [--only-named] [--db PATH]\n"
                       "       zukectl sms forget [--db PATH]"));
}

// Builds one tab-separated summary of the registered device: "device", then the trimmed DxUser and
// DxUserCom, then "quirk " joined to the trimmed DxUserSjErr. For example, "device", "A", "COM3",
// "quirk x" become four tab-separated fields.
QString deviceLine(const PeiZhi& settings)
{
    const QChar tab = QLatin1Char('\t');
    return QStringLiteral("device") + tab + settings.DxUser.trimmed() + tab + settings.DxUserCom.trimmed() + tab +
           QStringLiteral("quirk ") + settings.DxUserSjErr.trimmed();
}

} // namespace

int smsDetectCommand(Database& db, PeiZhi& settings, QStringList args)
{
    QString to;
    QStringList named;
    bool onlyNamed = false;
    // Arguments are consumed left to right. --to and --port take the next argument, and --port may
    // repeat. An option without its value, or any unknown word, ends parsing with the usage
    // refusal.
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--to") && !args.isEmpty())
            to = args.takeFirst();
        else if (a == QLatin1String("--port") && !args.isEmpty())
            named << args.takeFirst();
        else if (a == QLatin1String("--only-named"))
            onlyNamed = true;
        else
            return usage();
    }
    // --to is required, so detection never starts without a number to receive the two test
    // messages.
    if (to.isEmpty())
        return usage();
    if (!DeviceDetection::validTestNumber(to))
        return refuseCommand(
            QStringLiteral("%1 is not a mobile number (1 followed by ten digits); the two test messages "
                           "go to your own mobile. Nothing detected")
                .arg(to));
    // A device that is already registered is never overwritten here; the user must run forget
    // first.
    if (settings.deviceRegistered())
        return refuseCommand(QStringLiteral("%1 on %2 is registered already; zukectl sms forget first")
                                 .arg(settings.DxUser.trimmed(), settings.DxUserCom.trimmed()));

    QStringList ports;
    // With --only-named, only the given names are probed, each passed through storedPortName.
    // Otherwise the SMS ports configured in the preferences file for this database are combined
    // with the named ones through DetectionPorts.
    if (onlyNamed) {
        for (const QString& name : named)
            ports << storedPortName(name);
    } else {
        ports = DetectionPorts(configuredSmsPorts(preferencesPathFor(db.path())) + named);
    }

    SystemSmsClock clock;
    DeviceDetection detection(db, settings, clock);
    // Each connection uses detection as its context object, so the handlers are tied to the
    // lifetime of that local object.
    QObject::connect(&detection, &DeviceDetection::progressText, &detection, printStatusLine);
    QObject::connect(&detection, &DeviceDetection::portSkipped, &detection,
                     [](const QString& port, const QString& why) {
                         err() << "zukectl: " << port << " skipped: " << why << "\n";
                         err().flush();
                     });
    // settings is captured by reference. After a Registered outcome it holds the new device, which
    // is why deviceLine is printed from it. Only Registered exits with 0.
    QObject::connect(&detection, &DeviceDetection::finished, &detection,
                     [&settings](DeviceDetection::Outcome outcome, const QString& text) {
                         printStatusLine(text);
                         if (outcome == DeviceDetection::Registered)
                             printStatusLine(deviceLine(settings));
                         QCoreApplication::exit(outcome == DeviceDetection::Registered ? kOk : kFailed);
                     });
    // If start refuses, no event loop runs. Otherwise exec blocks until the finished handler calls
    // exit, and its value becomes the exit code.
    if (!detection.start(ports, to))
        return kFailed;
    return QCoreApplication::exec();
}

int smsForgetCommand(Database& db, PeiZhi& settings, const QStringList& args)
{
    if (!args.isEmpty())
        return usage();
    if (!settings.deviceRegistered())
        return refuseCommand(QStringLiteral("no phone or SMS modem is registered"));
    // The program or a `zukectl sms run` holds this lock while it may send through the device.
    EngineLock lock;
    QString why;
    // The lock is keyed by the trimmed port name. When another holder has it, why explains the
    // refusal and nothing is changed.
    if (!lock.acquire(settings.DxUserCom.trimmed(), &why))
        return refuseCommand(why + QStringLiteral("; the device stays registered"));

    SystemSmsClock clock;
    ComChannel channel;
    SendEngine engine(db, channel, clock);
    engine.setSettings(settings);
    // The engine is started before the deregistration is given it.
    engine.StartDxEngine();
    DeviceDeregistration deregistration(db, settings, engine);
    // rc stays kFailed unless the finished handler reports Deregistered.
    int rc = kFailed;
    QObject::connect(&deregistration, &DeviceDeregistration::statusText, &deregistration, printStatusLine);
    QObject::connect(&deregistration, &DeviceDeregistration::finished, &deregistration,
                     [&rc](DeviceDeregistration::Outcome outcome, const QString& text, bool) {
                         printStatusLine(text);
                         rc = outcome == DeviceDeregistration::Deregistered ? kOk : kFailed;
                         QCoreApplication::exit(rc);
                     });
    deregistration.start();
    // start may finish at once and set rc through the handler. The event loop is entered only
    // while the deregistration is still waiting for the device.
    if (deregistration.isWaiting())
        return QCoreApplication::exec();
    return rc;
}

} // namespace zuke
