#pragma once

#include "core/helpers.h"
#include "core/peizhi.h"

#include <QString>
#include <QStringList>

namespace zuke {

// The items of the settings window's lists, in the order shown.
const QStringList& sendTimeItems();  // "06:00" .. "22:00"
const QStringList& stackKeepItems(); // "1" .. "15"
const QStringList& histKeepItems();  // "长期有效", "保留1年", "保留半年", "保留3月", "保留1月"

// The five placeholders a reminder template may hold, in the order of their labels.
const QStringList& templatePlaceholders();

// The longest template the record can keep.
constexpr int kTemplateMaxLength = 167;
// The longest backup path the record can keep.
constexpr int kBackupPathMaxLength = 100;

// What the settings window shows and edits, as texts and choices. Lists hold one of their items.
struct PeiZhiForm
{
    QString dxTail;
    QString dxDayLim;
    QString dxSendTime;
    int dxHistKeep = 0;
    QString dxStackKeep;
    QString zjUnit;
    bool haveShui = false;
    QString shuiRate;
    QString shuiOutRate;
    QString shuiUnit;
    bool haveDian = false;
    QString dianFengRate;
    QString dianGuRate;
    QString dianUnit;
    bool haveMei = false;
    QString meiRate;
    QString meiUnit;
    bool haveOther = false;
    QString otherUnit;
    int print = 0; // 0 none, 1 receipt form, 2 A4 sheet
    QString company;
    bool dxCharge = false;
    QString passDays;
    QString endDays;
    QString content;
    bool autoBkup = false;
    QString autoBkupPath;
};

// The boxes a refusal can point at.
enum class PeiZhiField {
    None,
    PassDays,
    EndDays,
    Content,
    Company,
    DayLim,
    ShuiRate,
    ShuiOutRate,
    DianFengRate,
    DianGuRate,
    MeiRate,
    AutoBkup,
};

struct PeiZhiProblem
{
    PeiZhiField field = PeiZhiField::None;
    QString message;
    bool ok() const { return field == PeiZhiField::None; }
};

// "自动备份.txt" in the folder of the database file.
QString defaultBackupPath(const QString& databaseFile);

// Whether the default path fits the record's 100 characters: a database in a deep folder has one that does not.
bool defaultBackupPathFits(const QString& databaseFile);
// What the settings window says, once, when the default path cannot be kept.
QString defaultBackupTooLongText();

// The backup path shown while backup to a chosen file is on: the stored one, or the default when none is
// stored; empty when the default does not fit (the backup then still goes to the default file).
QString backupPathWhenOn(const PeiZhi& rec, const QString& databaseFile);

// The backup path the window opens with: as above when backup to a chosen file is on, else the stored one.
QString shownBackupPath(const PeiZhi& rec, const QString& databaseFile);

// The window's contents for a record. A stored list value that is not one of its list's items shows the
// list's first item, so saving always stores an item.
PeiZhiForm formFromPeiZhi(const PeiZhi& rec, const QString& databaseFile);

// A reminder day: an integer from -10 to 10 as one digit or "10", with an optional sign, blanks around it
// allowed ("+7", " -10 "; not "07", "11", "1.5").
bool isDayValue(const QString& text);

// A daily SMS limit: a whole number from 1 to 29999, blanks around it allowed.
bool isDayLimit(const QString& text);

// A rate or shared amount: a non-negative decimal number that a float holds, blanks around it allowed.
bool isRateValue(const QString& text);

// The checks of confirming, in order; the first failure is returned. The rates of a charge that is not
// collected are not checked: their boxes are disabled, and applyPeiZhiForm keeps the stored value for such
// a box when it does not hold a number.
PeiZhiProblem checkPeiZhiForm(const PeiZhiForm& form);

// Writes a checked form into the record; the device fields are left alone.
void applyPeiZhiForm(const PeiZhiForm& form, PeiZhi& rec);

// The same, cut to kTemplateMaxLength characters: what the record keeps.
QString cleanTemplate(const QString& text);

// The count shown beside the template: its length without leading and trailing blanks.
int templateLength(const QString& text);

// A placeholder of the reminder template at the caret (core/helpers.h), within kTemplateMaxLength.
PlaceholderInsert insertPlaceholder(const QString& text, int caret, int selStart, int selEnd,
                                    const QString& placeholder);

} // namespace zuke
