#pragma once

#include <QString>

namespace zuke {

// Only one send engine may drive a device: two would talk across each other on one modem. (One engine per
// database is the database hold's work: the program and every zukectl command take it.) The lock is a small
// file per device in the user's runtime folder ($XDG_RUNTIME_DIR, else a folder of the user's own in the
// temporary folder), named after the device behind any link, and the system releases it when the holder ends,
// however it ends.
class EngineLock
{
public:
    EngineLock() = default;
    ~EngineLock() { release(); }
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

    // False with a reason when another engine drives the device or the lock file cannot be made.
    bool acquire(const QString& portName, QString* reason = nullptr);
    void release();
    bool held() const { return fd_ >= 0; }

    // The file used, for the messages and the tests; empty when there is no private folder for it.
    static QString portLockPath(const QString& portName);

private:
    int fd_ = -1;
};

} // namespace zuke
