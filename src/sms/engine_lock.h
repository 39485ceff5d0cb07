#pragma once

#include <QString>

namespace zuke {

// Only one send engine may take messages from a database's queue and drive a device: two would send the
// same message twice and talk across each other on one modem. The lock is held on two small files, one
// beside the database ("<database>.sms.lock") and one per device in the system's temporary folder, and
// the system releases it when the holder ends, however it ends.
class EngineLock
{
public:
    EngineLock() = default;
    ~EngineLock() { release(); }
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

    // Takes both locks, or neither. False with a reason when another engine holds one of them or a lock
    // file cannot be made.
    bool acquire(const QString& databasePath, const QString& portName, QString* reason = nullptr);
    void release();
    bool held() const { return databaseFd_ >= 0; }

    // The files used, for the messages and the tests.
    static QString databaseLockPath(const QString& databasePath);
    static QString portLockPath(const QString& portName);

private:
    int databaseFd_ = -1;
    int portFd_ = -1;
};

} // namespace zuke
