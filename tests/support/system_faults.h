#pragma once

#include <QString>

namespace zuke::test {

// Makes the database engine's calls into the system fail as a full disk, a read-only file system or a file
// without permission would, through SQLite's own seam for its system calls. One at a time; undone when it ends.
class SystemFault
{
public:
    enum class Kind {
        WriteFails,         // every write into a file fails with `error`
        DatabaseWriteFails, // writes into the database file itself fail with `error`, its journal's go through
        JournalOpenFails,   // making a journal fails with `error`
        ReadWriteOpenFails, // opening a file for writing fails with `error` (reading still works)
    };
    SystemFault(Kind kind, int error);
    ~SystemFault();
    SystemFault(const SystemFault&) = delete;
    SystemFault& operator=(const SystemFault&) = delete;
};

} // namespace zuke::test
