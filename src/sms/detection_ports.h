#pragma once

#include <QString>
#include <QStringList>

namespace zuke {

// The serial ports detection tries: every port the system lists, the Bluetooth serial devices
// (/dev/rfcomm*) and the extra ones given (from `ports=` under [sms] in zuke.ini). Each as the port name
// the settings store and the engine opens ("ttyUSB0", "rfcomm0", "pts/7"; a path outside /dev stays whole),
// once each, in port order: "pts/3" before "pts/12".
QStringList DetectionPorts(const QStringList& extra);

// "/dev/ttyUSB0" -> "ttyUSB0"; "pts/7" and "/tmp/modem" stay as they are; blanks around it are dropped.
QString storedPortName(const QString& nameOrPath);

// Port order: names compared piece by piece, runs of digits by their value.
bool portNameLess(const QString& a, const QString& b);

} // namespace zuke
