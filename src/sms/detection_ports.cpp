/*
 * Lists candidate port names for device detection. It gathers the system's serial ports, the
 * rfcomm entries under /dev and the caller's extra names. All are reduced to the stored form
 * without "/dev/", sorted with digit runs compared by value, and freed of duplicates and empty
 * names.
 */
#include "sms/detection_ports.h"

#include <QDir>
#include <QSerialPortInfo>

#include <algorithm>

namespace zuke {

QString storedPortName(const QString& nameOrPath)
{
    const QString name = nameOrPath.trimmed();
    const QString dev = QStringLiteral("/dev/");
    // Only a leading "/dev/" is removed: "/dev/ttyUSB0" becomes "ttyUSB0", and any other path
    // stays whole.
    return name.startsWith(dev) ? name.mid(dev.size()) : name;
}

bool portNameLess(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            // Digit runs compare by value, so "ttyUSB2" sorts before "ttyUSB10".
            const qulonglong x = a.mid(i, ei - i).toULongLong();
            const qulonglong y = b.mid(j, ej - j).toULongLong();
            if (x != y)
                return x < y;
            i = ei;
            j = ej;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j);
        ++i;
        ++j;
    }
    // After an equal prefix, the name with less left over sorts first.
    if ((a.size() - i) != (b.size() - j))
        return a.size() - i < b.size() - j;
    return a < b; // "pts/07" and "pts/7" still have an order
}

QStringList DetectionPorts(const QStringList& extra)
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << storedPortName(info.systemLocation());
    // Bluetooth serial channels bound with rfcomm, which the system's list may leave out.
    const QStringList rfcomm = QDir(QStringLiteral("/dev")).entryList({QStringLiteral("rfcomm*")}, QDir::System);
    for (const QString& name : rfcomm)
        names << name;
    for (const QString& name : extra)
        names << storedPortName(name);
    names.removeAll(QString());
    std::sort(names.begin(), names.end(), portNameLess);
    // std::unique drops only adjacent equal names, which is why it runs after the sort.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace zuke
