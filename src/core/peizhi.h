#pragma once

#include "core/fixed_text.h"

#include <QString>
#include <QStringList>

namespace zuke {

class Database;

// The landlord's settings: the single row of table PeiZhi, loaded once at start-up into the Session and read from
// memory.
struct PeiZhi
{
    quint8 intAutoBkup = 0;
    FixedText<100> strAutoBkup;
    FixedText<1> DxUserFlag;
    FixedText<20> DxUser;
    FixedText<10> DxUserCom;
    FixedText<1> DxUserSjErr;
    FixedText<10> DxTail;
    qint16 DxDayLim = 0;
    FixedText<5> DxSendTime;
    quint8 DxHistKeep = 0;
    quint8 DxStackKeep = 0;
    FixedText<2> strZjUnit;
    quint8 intHaveShui = 0;
    float ShuiRate = 0;
    float ShuiOutRate = 0;
    FixedText<2> strShuiUnit;
    quint8 intHaveDian = 0;
    float DianFengRate = 0;
    float DianGuRate = 0;
    FixedText<2> strDianUnit;
    quint8 intHaveMei = 0;
    float MeiRate = 0;
    FixedText<2> strMeiUnit;
    quint8 intHaveOther = 0;
    FixedText<2> strOtherUnit;
    quint8 intDxCharge = 0;
    qint16 intDxPassDays = 0;
    qint16 intDxEndDays = 0;
    FixedText<167> strDxContent;
    quint8 intPrint = 0;
    FixedText<20> strCompany;

    bool deviceRegistered() const { return DxUserFlag.text() == QLatin1String("1"); }
};

// The 31 column names in record order; the exchange file's settings line uses the same order.
const QStringList& peiZhiColumns();

// Fills `rec` from the row with ID 1. On failure returns false and sets `errorText` to the gathered
// database error text (empty when the failure was a null value or a missing row, not the database).
bool LoadPeiZhi(Database& db, PeiZhi& rec, QString* errorText = nullptr);

// Writes the whole record except the device fields (3 to 6). Texts are trimmed, except strShuiUnit and
// strDxContent, which are written at their full width.
bool SavePeiZhi(Database& db, const PeiZhi& rec);

// Writes all 31 fields from texts in record order, as read from an exchange file, inserted unchanged.
bool SavePeiZhiTexts(Database& db, const QStringList& values);

// Why the settings window would refuse these texts of a settings record (an exchange file's line): a daily
// SMS limit outside 1..29999, reminder days outside -10..10 or in the wrong order, a negative rate, a backup
// path longer than its 100 characters. Empty when they would be accepted.
QString peiZhiTextsRefusal(const QStringList& values);

// Builds the record that SavePeiZhiTexts stored from the same texts (numbers read leniently).
PeiZhi peiZhiFromTexts(const QStringList& values);

// Writes the device fields; only on success are they put into `rec`.
bool SaveDxUser(Database& db, PeiZhi& rec, const QString& flag, const QString& device, const QString& port,
                const QString& quirk);

} // namespace zuke
