#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace zuke::test {

// An installed program's data folder, $XDG_DATA_HOME/zuke, under `xdgDataHome` for the guard's lifetime.
class UserDataFolder
{
public:
    explicit UserDataFolder(const QString& xdgDataHome) : saved_(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(xdgDataHome));
    }
    ~UserDataFolder() { qputenv("XDG_DATA_HOME", saved_); }
    UserDataFolder(const UserDataFolder&) = delete;
    UserDataFolder& operator=(const UserDataFolder&) = delete;

private:
    QByteArray saved_;
};

} // namespace zuke::test
