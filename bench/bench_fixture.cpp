/*
 * Builds the encrypted benchmark database and gives the helpers that read process memory from
 * /proc and open a file on the raw SQLCipher handle. makeBenchDatabase fills rooms, five tenancies
 * per room and twenty fees per tenancy inside one transaction, reusing a file that already exists.
 * The memory readers parse lines of a /proc status file, and resetPeakResident lets a caller
 * measure a peak from a chosen point.
 */
#include "bench_fixture.h"

#include "core/database.h"
#include "core/helpers.h"
#include "core/schema.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <sqlcipher/sqlite3.h>

namespace zuke::bench {

QString makeBenchDatabase(const QString& folder, int rooms)
{
    // Only the 2,000-room fixture keeps the plain name; 8,000 rooms gives "bench_8000.mdb".
    const QString path =
        QDir(folder).filePath(rooms == 2000 ? QStringLiteral("bench.mdb") : QStringLiteral("bench_%1.mdb").arg(rooms));
    // An existing file is returned as it stands, without checking what it holds.
    if (QFile::exists(path))
        return path;
    const QString key = QStringLiteral("418306");
    if (!createDatabaseFile(path, key))
        return {};
    Database db;
    if (!db.open(path, key) || !db.begin())
        return {};
    LargeCache cache(db);
    Statement room = db.prepare(QStringLiteral("INSERT INTO fangjian (fjNo, fjArea, fjAbout) VALUES (?, ?, ?)"));
    Statement tenancy = db.prepare(QStringLiteral(
        "INSERT INTO ChuZu (fjID1, czFlag, czName, czSex, czTel, czGdTel, czSfz, czMail, czQQ, czCompany, czStart, "
        "czEnd, czYajin, czZujin, czZjUnit, czZjTo, czShui, czShuiUnit, czShuiTo, czDianFeng, czDianUnit, czDianTo, "
        "czMei, czMeiUnit, czMeiTo, czOther, czOtherUnit, czOtherTo, czBeizhu, czDxZujin, czDxShui, czDxDian, "
        "czDxMei, czDxOther) VALUES (?, ?, ?, '先生', ?, '', '', '', '', '', ?, ?, 1000, 1500, '月', ?, 120.5, '月', "
        "?, "
        "3400, '月', ?, 0, '月', ?, 50, '月', ?, '', '2000-01-01', '2000-01-01', '2000-01-01', '2000-01-01', "
        "'2000-01-01')"));
    Statement fee = db.prepare(QStringLiteral(
        "INSERT INTO Fee (czID1, feeDate, feeType, feeMoney, feeStart, feeEnd, feeUnits, feeQcz1, feeQmz1, feeFapiao) "
        "VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, '')"));
    static const char* const kinds[] = {"房租", "水费", "电费", "其它"};
    const QDate first(2010, 1, 1);
    int feeCount = 0;
    for (int r = 0; r < rooms; ++r) {
        room.reset();
        // Room numbers run in floors of a hundred: r = 0 gives "1-001", r = 250 gives "3-051".
        room.bind(1, QStringLiteral("%1-%2").arg(r / 100 + 1).arg(r % 100 + 1, 3, 10, QLatin1Char('0')));
        room.bind(2, QStringLiteral("45.5"));
        room.bind(3, QStringLiteral("两室一厅"));
        if (!room.exec())
            return {};
        const qint64 roomId = db.lastInsertId();
        for (int t = 0; t < 5; ++t) {
            // Tenancies come three years apart, shifted by the room's month: t = 4, r = 13 gives
            // 145 months after 2010-01-01, i.e. 2022-02-01.
            const QDate start = first.addMonths(t * 36 + (r % 12));
            const QDate paidTo = start.addMonths(10).addDays(-1);
            tenancy.reset();
            tenancy.bind(1, roomId);
            // Only the fifth tenancy of each room is flagged current.
            tenancy.bind(2, QString::fromLatin1(t == 4 ? "1" : "0"));
            tenancy.bind(3, QStringLiteral("租户%1").arg(r * 5 + t));
            tenancy.bind(4, QStringLiteral("139%1").arg(r * 5 + t, 8, 10, QLatin1Char('0')));
            tenancy.bind(5, strDateText(start));
            tenancy.bind(6, strDateText(start.addYears(3).addDays(-1)));
            // Parameters 7 to 11 are the five paid-to dates, all ten months after the start less a
            // day.
            for (int i = 7; i <= 11; ++i)
                tenancy.bind(i, strDateText(paidTo));
            if (!tenancy.exec())
                return {};
            const qint64 tenancyId = db.lastInsertId();
            for (int f = 0; f < 20; ++f) {
                // Twenty fees make five groups of the four kinds, each group two months after the
                // last: f = 9 starts at month 4.
                const QDate periodStart = start.addMonths(f / 4 * 2);
                fee.reset();
                fee.bind(1, tenancyId);
                fee.bind(2, strDateText(periodStart));
                fee.bind(3, QString::fromUtf8(kinds[f % 4]));
                fee.bind(4, float(f % 4 == 0 ? 1500.0 : 35.5));
                fee.bind(5, strDateText(periodStart));
                fee.bind(6, strDateText(periodStart.addMonths(1).addDays(-1)));
                fee.bind(7, float(f * 10));
                fee.bind(8, float(f * 10 + 10));
                if (!fee.exec())
                    return {};
                ++feeCount;
            }
        }
    }
    // Five tenancies of twenty fees give 100 fees per room; any other count rejects the file.
    if (!db.commit() || feeCount != rooms * 100)
        return {};
    return path;
}

namespace {

// A "Vm...:" line of /proc/self/status (or of another process) in KiB.
qint64 statusKiB(const QByteArray& field, const QString& process = QStringLiteral("self"))
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

} // namespace

qint64 peakResidentKiB()
{
    return statusKiB("VmHWM:");
}

qint64 residentKiB()
{
    return statusKiB("VmRSS:");
}

qint64 residentKiB(qint64 pid)
{
    return statusKiB("VmRSS:", QString::number(pid));
}

qint64 peakResidentKiB(qint64 pid)
{
    return statusKiB("VmHWM:", QString::number(pid));
}

bool resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // Writing "5" to clear_refs resets the process's VmHWM to its current resident size.
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

sqlite3* openTuned(const QString& path)
{
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    // The page size must be set before the first read, and counting sqlite_master is that read: a
    // wrong key or page size fails there. A cache_size of -65536 means 64 MiB.
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_key(db, "418306", 6) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA cipher_page_size = 4096; SELECT count(*) FROM sqlite_master; "
                     "PRAGMA cache_size = -65536; PRAGMA foreign_keys = ON;",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

} // namespace zuke::bench
