#include "exchange/export_file.h"

#include "core/database.h"
#include "core/helpers.h"
#include "core/peizhi.h"
#include "exchange/exchange_format.h"

#include <QSaveFile>
#include <QStringEncoder>

namespace zuke {

namespace {

// Collects lines and writes them through the GB18030 encoder in large pieces, into a temporary file that
// takes the target's name only when it is complete: a full disk never leaves half a file in its place.
// The file holds tenants' details, so it is readable by its owner only.
class ExchangeWriter
{
public:
    explicit ExchangeWriter(const QString& path) : file_(path), encoder_("GB18030") { buffer_.reserve(kChunk + 4096); }
    bool open()
    {
        return file_.open(QIODevice::WriteOnly) &&
               file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QString& line() { return buffer_; }
    bool endLine()
    {
        buffer_ += QLatin1String("\r\n");
        return buffer_.size() < kChunk || flush();
    }
    bool flush()
    {
        const QByteArray bytes = encoder_.encode(buffer_);
        buffer_.clear();
        return !encoder_.hasError() && file_.write(bytes) == bytes.size();
    }
    // Puts the complete file in place; false when anything failed on the way (the old file then stays).
    bool commit()
    {
        if (!file_.isOpen())
            return false;
        if (!flush())
            file_.cancelWriting();
        return file_.commit();
    }
    void abandon()
    {
        if (file_.isOpen())
            file_.cancelWriting();
        file_.commit(); // with the writing cancelled this only removes the temporary file
    }

private:
    static constexpr qsizetype kChunk = 1 << 18;
    QSaveFile file_;
    QStringEncoder encoder_;
    QString buffer_;
};

// How a column becomes text: 'i' whole number, 's' single, 'd' date, 't' text (as stored, even when it
// looks like a date: the company field is free text).
void appendValue(QString& out, const Statement& st, int column, char kind)
{
    if (st.isNull(column))
        return;
    switch (kind) {
    case 'i':
        out += QString::number(st.integer(column));
        break;
    case 's':
        out += floatText(st.single(column));
        break;
    case 'd':
        out += exchangeDate(st.text(column));
        break;
    default:
        out += blankEachTabAndLineBreak(st.text(column));
    }
}

struct TableExport
{
    const char* sql;
    const char* kinds;
    ExchangeSection section;
    const char* progress;
    const char* autoProgress;
};

const TableExport kTables[] = {
    {"SELECT fjID, fjNo, fjArea, fjAbout FROM fangjian ORDER BY fjID", "ittt", SectionFangJian,
     "数据导出中...[房间信息]:", "数据自动导出备份中...[房间信息]:"},
    {"SELECT czID, fjID1, czFlag, czName, czSex, czTel, czGdTel, czSfz, czMail, czQQ, czCompany, czStart, czEnd, "
     "czYajin, czZujin, czZjUnit, czZjTo, czShui, czShuiUnit, czShuiTo, czDianFeng, czDianUnit, czDianTo, czMei, "
     "czMeiUnit, czMeiTo, czOther, czOtherUnit, czOtherTo, czBeizhu, czDxZujin, czDxShui, czDxDian, czDxMei, "
     "czDxOther FROM ChuZu ORDER BY czID",
     "iitttttttttddiitdstdstdstdstdtddddd", SectionChuZu,
     "数据导出中...[租赁信息]:", "数据自动导出备份中...[租赁信息]:"},
    // The fee record's own identity is not written: czID1 names its tenancy.
    {"SELECT czID1, feeDate, feeType, feeMoney, feeStart, feeEnd, feeUnits, feeQcz1, feeQmz1, feeFapiao FROM Fee "
     "ORDER BY feeID",
     "idtsddssst", SectionFee, "数据导出中...[交费信息]:", "数据自动导出备份中...[交费信息]:"},
};

void appendSettingsLine(QString& out, const PeiZhi& r)
{
    const QChar tab = QLatin1Char('\t');
    auto num = [&](qint64 v) { out += QString::number(v) + tab; };
    auto single = [&](float v) { out += floatText(v) + tab; };
    auto text = [&](const QString& v) { out += blankEachTabAndLineBreak(v.trimmed()) + tab; };
    auto flag = [&](const QString& v) { out += blankEachTabAndLineBreak(v) + tab; }; // one character, blank when unset
    num(r.intAutoBkup);
    text(r.strAutoBkup.text());
    flag(r.DxUserFlag.text());
    text(r.DxUser.text());
    text(r.DxUserCom.text());
    flag(r.DxUserSjErr.text());
    text(r.DxTail.text());
    num(r.DxDayLim);
    text(r.DxSendTime.text());
    num(r.DxHistKeep);
    num(r.DxStackKeep);
    text(r.strZjUnit.text());
    num(r.intHaveShui);
    single(r.ShuiRate);
    single(r.ShuiOutRate);
    text(r.strShuiUnit.text());
    num(r.intHaveDian);
    single(r.DianFengRate);
    single(r.DianGuRate);
    text(r.strDianUnit.text());
    num(r.intHaveMei);
    single(r.MeiRate);
    text(r.strMeiUnit.text());
    num(r.intHaveOther);
    text(r.strOtherUnit.text());
    num(r.intDxCharge);
    num(r.intDxPassDays);
    num(r.intDxEndDays);
    text(r.strDxContent.text());
    num(r.intPrint);
    text(r.strCompany.text());
    out.chop(1);
}

} // namespace

QString exportDoneText(bool automatic)
{
    return automatic ? QStringLiteral("数据自动导出备份完毕") : QStringLiteral("数据导出完毕");
}

QString exportFailedText(bool automatic)
{
    return automatic ? QStringLiteral("数据自动导出备份出错!") : QStringLiteral("数据导出出错!");
}

bool ExportToFile(Database& db, const PeiZhi& settings, bool automatic, const QString& path, const StatusSink& status)
{
    auto report = [&](const QString& text) {
        if (status)
            status(text);
    };
    ExchangeWriter out(path);
    auto fail = [&]() {
        out.abandon(); // the file at `path` stays as it was
        report(exportFailedText(automatic));
        return false;
    };

    if (!out.open())
        return fail();
    out.line() += sectionHeader(SectionPeiZhi);
    out.endLine();
    appendSettingsLine(out.line(), settings);
    if (!out.endLine())
        return fail();
    report(
        (automatic ? QStringLiteral("数据自动导出备份中...[配置信息]:") : QStringLiteral("数据导出中...[配置信息]:")) +
        QLatin1Char('1'));

    for (const TableExport& table : kTables) {
        out.line() += sectionHeader(table.section);
        if (!out.endLine())
            return fail();
        const QString progress = QString::fromUtf8(automatic ? table.autoProgress : table.progress);
        const int columns = int(qstrlen(table.kinds));
        Statement st = db.prepare(QString::fromUtf8(table.sql));
        qint64 written = 0;
        while (st.next()) {
            QString& line = out.line();
            for (int c = 0; c < columns; ++c) {
                if (c > 0)
                    line += QLatin1Char('\t');
                appendValue(line, st, c, table.kinds[c]);
            }
            if (!out.endLine())
                return fail();
            ++written;
            report(progress + QString::number(written));
        }
        if (st.failed() || !st.isValid())
            return fail();
    }
    if (!out.commit()) {
        report(exportFailedText(automatic));
        return false;
    }
    report(exportDoneText(automatic));
    return true;
}

} // namespace zuke
