#include "exchange/export_file.h"

#include "core/database.h"
#include "core/helpers.h"
#include "core/peizhi.h"
#include "core/stored_date.h"
#include "exchange/exchange_bytes.h"
#include "exchange/exchange_format.h"

#include <QSaveFile>
#include <QStringEncoder>

#include <charconv>

namespace zuke {

namespace {

// Collects the file's bytes and writes them in large pieces into a temporary file that takes the target's
// name only when it is complete: a full disk never leaves half a file in its place. The file holds tenants'
// details, so it is readable by its owner only.
class ExchangeWriter
{
public:
    explicit ExchangeWriter(const QString& path) : file_(path) { buffer_.reserve(kChunk + (1 << 16)); }
    bool open()
    {
        return file_.open(QIODevice::WriteOnly) &&
               file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QByteArray& bytes() { return buffer_; }
    bool endLine()
    {
        buffer_.append("\r\n", 2);
        return buffer_.size() < kChunk || flush();
    }
    bool flush()
    {
        const bool ok = file_.write(buffer_) == buffer_.size();
        buffer_.clear(); // keeps its capacity
        return ok;
    }
    // Puts the complete file in place; false when anything failed on the way (the old file then stays).
    bool commit()
    {
        if (!file_.isOpen())
            return false;
        // The file keeps a small tail in its own buffer: a write that fails there (a full disk) shows only in
        // its flush, and commit() would not see it.
        if (!flush() || !file_.flush())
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
    QByteArray buffer_;
};

template <typename T> void appendNumber(QByteArray& out, T value)
{
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

// How a column becomes bytes of the file, each value converted once from what the database holds:
// 'i' whole number, 's' single (plain decimal, never an exponent), 'd' date, 't' text (as stored, even when
// it looks like a date: the company field is free text).
class ValueWriter
{
public:
    bool append(QByteArray& out, const Statement& st, int column, char kind)
    {
        if (st.isNull(column))
            return true;
        switch (kind) {
        case 'i':
            appendNumber(out, st.integer(column));
            return true;
        case 's': {
            char digits[64];
            const auto end =
                std::to_chars(digits, digits + sizeof digits, st.single(column), std::chars_format::fixed).ptr;
            out.append(digits, end - digits);
            return true;
        }
        case 'd':
            if (appendDate(out, st.utf8(column)))
                return true;
            [[fallthrough]];
        default:
            return appendText(out, st.utf8(column));
        }
    }

private:
    // A stored date "2014-09-23" (with or without a time) as "2014-9-23"; false for anything else.
    static bool appendDate(QByteArray& out, QByteArrayView stored)
    {
        const AsciiField field(stored);
        if (!field.ok() || !isStoredDate(field.rawString()))
            return false;
        out.append(stored.first(5));
        if (stored[5] != '0')
            out.append(stored[5]);
        out.append(stored[6]);
        out.append('-');
        if (stored[8] != '0')
            out.append(stored[8]);
        out.append(stored.sliced(9));
        return true;
    }
    // Tabs and line breaks inside a text would split the line: each becomes a blank.
    bool appendText(QByteArray& out, QByteArrayView utf8)
    {
        const qsizetype start = out.size();
        if (!gb_.append(out, utf8))
            return false;
        for (qsizetype i = start; i < out.size(); ++i) {
            const char c = out.at(i);
            if (c == '\t' || c == '\r' || c == '\n')
                out[i] = ' ';
        }
        return true;
    }

    Gb18030Appender gb_;
};

// The progress text of a table, its count replaced in place as the rows go by.
class ProgressText
{
public:
    explicit ProgressText(const char* prefix) : text_(QString::fromUtf8(prefix)), prefixSize_(text_.size()) {}
    const QString& at(qint64 count)
    {
        text_.truncate(prefixSize_);
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
        text_.append(QLatin1String(digits, int(end - digits)));
        return text_;
    }

private:
    QString text_;
    qsizetype prefixSize_;
};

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
    auto report = [&](const QString& text) { status(text); };
    ExchangeWriter out(path);
    auto fail = [&]() {
        out.abandon(); // the file at `path` stays as it was
        report(exportFailedText(automatic));
        return false;
    };

    if (!out.open())
        return fail();
    {
        QString header = sectionHeader(SectionPeiZhi) + QLatin1String("\r\n");
        appendSettingsLine(header, settings);
        QStringEncoder gb("GB18030");
        out.bytes() += gb.encode(header);
        if (gb.hasError() || !out.endLine())
            return fail();
    }
    report(
        (automatic ? QStringLiteral("数据自动导出备份中...[配置信息]:") : QStringLiteral("数据导出中...[配置信息]:")) +
        QLatin1Char('1'));

    ValueWriter values;
    for (const TableExport& table : kTables) {
        out.bytes() += sectionHeader(table.section).toLatin1();
        if (!out.endLine())
            return fail();
        ProgressText progress(automatic ? table.autoProgress : table.progress);
        const int columns = int(qstrlen(table.kinds));
        Statement st = db.prepare(QString::fromUtf8(table.sql));
        qint64 written = 0;
        while (st.next()) {
            QByteArray& line = out.bytes();
            for (int c = 0; c < columns; ++c) {
                if (c > 0)
                    line.append('\t');
                if (!values.append(line, st, c, table.kinds[c]))
                    return fail();
            }
            if (!out.endLine())
                return fail();
            ++written;
            if (status.progressDue())
                status(progress.at(written));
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
