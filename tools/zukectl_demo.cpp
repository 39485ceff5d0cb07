// zukectl demo: a sample database to look at the program with before entering one's own data.
#include "zukectl_demo.h"

#include "core/clock.h"
#include "core/config.h"
#include "core/cycles.h"
#include "core/data_location.h"
#include "core/database.h"
#include "core/fee_records.h"
#include "core/peizhi.h"
#include "core/preferences.h"
#include "core/schema.h"
#include "fees/fee_store.h"
#include "rooms/room_store.h"
#include "rooms/tenancy_store.h"
#include "zukectl_common.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <unistd.h>

namespace zuke {

namespace {

const float kWaterRate = 5.0f;       // yuan a cubic metre
const float kElectricityRate = 1.5f; // yuan a kilowatt-hour

// One current or past tenancy and how far its tenant has paid, in whole cycles from the start.
struct DemoTenancy
{
    const char* room;
    const char* name;
    const char* sex;
    const char* tel;
    const char* company;
    int startMonthsAgo;
    int endMonthsAgo; // a past tenancy's last month, to its last day; -1 for a current one
    qint32 rent;
    const char* rentUnit;
    int rentCyclesPaid;
    int meterCyclesPaid; // water and electricity, monthly, paid after each month
    float water;         // the readings at the start
    float electricity;
};

// 102 owes rent, water and electricity, 201 water and electricity; 101 and 202 are paid up, 301 stands empty.
const DemoTenancy kTenancies[] = {
    {"101", "张伟", "先生", "13800001111", "", 5, -1, 1200, "月", 6, 5, 120.0f, 3050.0f},
    {"102", "李娜", "女士", "13900002222", "新华书店", 3, -1, 900, "月", 2, 2, 40.0f, 870.0f},
    {"201", "王芳", "女士", "13700003333", "", 2, -1, 2700, "季", 1, 1, 210.0f, 5120.0f},
    {"202", "赵强", "先生", "13600004444", "", 12, 4, 1000, "月", 9, 9, 300.0f, 7000.0f},
    {"202", "刘洋", "先生", "13500005555", "市第一医院", 0, -1, 1000, "月", 1, 0, 0.0f, 0.0f},
};

struct DemoRoom
{
    const char* no;
    const char* area;
    const char* about;
};

const DemoRoom kRooms[] = {
    {"101", "25", "朝南,带阳台"}, {"102", "20", "朝北"},          {"201", "45", "两室一厅,可做饭"},
    {"202", "22", "朝南"},        {"301", "35", "顶楼,带储物间"},
};

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The first day of the month `monthsAgo` months before today's.
QDate monthStart(const QDate& today, int monthsAgo)
{
    const QDate first(today.year(), today.month(), 1);
    return first.addMonths(-monthsAgo);
}

// Monthly water and electricity use that varies a little from month to month.
float monthlyUse(int kind, int month)
{
    static const float water[] = {6.0f, 7.5f, 5.0f, 8.0f, 6.5f, 7.0f};
    static const float electricity[] = {85.0f, 120.0f, 96.0f, 140.0f, 110.0f, 78.0f};
    return kind == KindWater ? water[month % 6] : electricity[month % 6];
}

class DemoWriter
{
public:
    explicit DemoWriter(Database& db) : db_(db), fees_(db) {}

    bool payRent(qint64 czID, const QDate& start, const DemoTenancy& t)
    {
        for (int k = 0; k < t.rentCyclesPaid; ++k) {
            FeeValues fee;
            fee.czID1 = czID;
            fee.feeType = feeKindCodes().at(KindRent);
            const QDate from = GetCycleEnd(start, text(t.rentUnit), k).addDays(1);
            fee.feeDate = from.toString(Qt::ISODate); // rent is paid in advance
            fee.feeStart = fee.feeDate;
            fee.feeEnd = GetCycleEnd(start, text(t.rentUnit), k + 1).toString(Qt::ISODate);
            fee.feeUnits = 1;
            fee.feeMoney = float(t.rent);
            if (fees_.add(fee) < 0)
                return false;
        }
        return true;
    }

    // Water and electricity are read and paid at the end of each month.
    bool payMeters(qint64 czID, const QDate& start, const DemoTenancy& t)
    {
        for (int kind : {int(KindWater), int(KindElectricity)}) {
            float reading = kind == KindWater ? t.water : t.electricity;
            const float rate = kind == KindWater ? kWaterRate : kElectricityRate;
            for (int k = 0; k < t.meterCyclesPaid; ++k) {
                FeeValues fee;
                fee.czID1 = czID;
                fee.feeType = feeKindCodes().at(kind);
                const QDate end = GetCycleEnd(start, QStringLiteral("月"), k + 1);
                fee.feeStart = GetCycleEnd(start, QStringLiteral("月"), k).addDays(1).toString(Qt::ISODate);
                fee.feeEnd = end.toString(Qt::ISODate);
                fee.feeDate = end.addDays(1).toString(Qt::ISODate);
                fee.feeUnits = 1;
                fee.feeQcz1 = reading;
                reading += monthlyUse(kind, k);
                fee.feeQmz1 = reading;
                fee.feeMoney = (fee.feeQmz1 - fee.feeQcz1) * rate;
                if (fees_.add(fee) < 0)
                    return false;
            }
        }
        return true;
    }

    bool payDeposit(qint64 czID, const QDate& start, const DemoTenancy& t)
    {
        FeeValues fee;
        fee.czID1 = czID;
        fee.feeType = feeKindCodes().at(KindDeposit);
        fee.feeDate = fee.feeStart = fee.feeEnd = start.toString(Qt::ISODate);
        fee.feeMoney = float(t.rent);
        return fees_.add(fee) >= 0;
    }

private:
    Database& db_;
    FeeInsert fees_;
};

ChuZuRow tenancyRow(qint64 roomId, const DemoTenancy& t, const QDate& today)
{
    ChuZuRow row;
    row.fjID1 = roomId;
    row.czFlag = t.endMonthsAgo < 0 ? QStringLiteral("1") : QStringLiteral("0");
    row.czName = text(t.name);
    row.czSex = text(t.sex);
    row.czTel = text(t.tel);
    row.czCompany = text(t.company);
    row.czStart = monthStart(today, t.startMonthsAgo);
    // The agreed end: a year's lease, or the day a past tenant moved out.
    row.czEnd =
        t.endMonthsAgo < 0 ? row.czStart.addYears(1).addDays(-1) : monthStart(today, t.endMonthsAgo - 1).addDays(-1);
    row.czYajin = t.rent;
    row.czZujin = t.rent;
    row.czZjUnit = text(t.rentUnit);
    row.czShuiUnit = row.czDianUnit = row.czMeiUnit = row.czOtherUnit = QStringLiteral("月");
    // Nothing paid yet: every charge is paid up to the day before the start, the meters read as at the start.
    row.czZjTo = row.czShuiTo = row.czDianTo = row.czMeiTo = row.czOtherTo = row.czStart.addDays(-1);
    row.czShui = t.water;
    row.czDianFeng = t.electricity;
    row.czDxZujin = row.czDxShui = row.czDxDian = row.czDxMei = row.czDxOther = noReminderSent();
    return row;
}

bool fillInTransaction(Database& db, const QDate& today)
{
    PeiZhi settings;
    if (!LoadPeiZhi(db, settings))
        return false;
    settings.ShuiRate = kWaterRate;
    settings.DianFengRate = kElectricityRate;
    settings.strCompany = QStringLiteral("金橘子公寓");
    if (!SavePeiZhi(db, settings))
        return false;
    QMap<QString, qint64> rooms;
    for (const DemoRoom& room : kRooms) {
        const qint64 id = AddRoomToMdb(db, text(room.no), text(room.area), text(room.about));
        if (id <= 0)
            return false;
        rooms.insert(text(room.no), id);
    }
    DemoWriter writer(db);
    for (const DemoTenancy& t : kTenancies) {
        const qint64 roomId = rooms.value(text(t.room));
        const ChuZuRow row = tenancyRow(roomId, t, today);
        const qint64 czID = AddChuZuToMdb(db, row);
        if (czID < 0 || !writer.payDeposit(czID, row.czStart, t) || !writer.payRent(czID, row.czStart, t) ||
            !writer.payMeters(czID, row.czStart, t))
            return false;
        // The paid-to dates and readings follow from the payments, as after each payment in the fee window.
        for (int kind : {int(KindRent), int(KindWater), int(KindElectricity)}) {
            if (!CountFeeAndUpdateCz(db, roomId, czID, feeKindCodes().at(kind)))
                return false;
        }
    }
    return true;
}

} // namespace

bool fillDemoData(Database& db, const QDate& today, QString* error)
{
    if (!db.begin() || !fillInTransaction(db, today) || !db.commit()) {
        if (error)
            *error = db.lastError().trimmed();
        db.rollback();
        return false;
    }
    return true;
}

int demoCommand(const QStringList& args)
{
    if (args.size() > 1 || (!args.isEmpty() && args.first().startsWith(QLatin1Char('-'))))
        return refuseCommand(QStringLiteral("usage: zukectl demo [PATH]"));
    const bool own = args.isEmpty();
    const QString path = QFileInfo(own ? QDir(dataFolder()).filePath(QStringLiteral("demo/zuke1.mdb")) : args.first())
                             .absoluteFilePath();
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        err() << "zukectl: " << path << " already exists; it is left as it is\n";
        return 1;
    }
    const QString folder = QFileInfo(path).absolutePath();
    QString error;
    if (own && !makePrivateFolder(folder, &error)) {
        err() << "zukectl: " << error << "\n";
        return 1;
    }
    // Made under a name of its own beside the target and only then linked to it, which never replaces a file
    // that appeared meanwhile: the sample appears whole or not at all.
    QString part;
    {
        QTemporaryFile reserve(folder + QStringLiteral("/.zuke-demo-XXXXXX"));
        if (!reserve.open()) {
            err() << "zukectl: cannot write in " << folder << "\n";
            return 1;
        }
        part = reserve.fileName() + QStringLiteral(".mdb");
    }
    const QString key = databasePassword(preferencesPathFor(path));
    bool ok = createDatabaseFile(part, key, &error);
    if (ok) {
        Database db;
        ok = db.open(part, key);
        if (!ok)
            error = db.lastError();
        ok = ok && fillDemoData(db, Clock::today(), &error);
        db.close();
    }
    if (ok && ::link(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        error = QStringLiteral("cannot create %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
    }
    QFile::remove(part);
    if (!ok) {
        err() << "zukectl: " << (error.isEmpty() ? QStringLiteral("cannot make the sample database") : error) << "\n";
        return 1;
    }
    out() << "created " << path << "\n"
          << "start zuke on it: zuke " << path << "\n";
    return 0;
}

} // namespace zuke
