#include "fees/fee_periods.h"

#include "core/database.h"
#include "core/fee_records.h"
#include "core/helpers.h"

#include <algorithm>

namespace zuke {

PeriodStep periodStepFor(const QDate& start, const QDate& end)
{
    return start.year() == end.year() && start.month() == end.month() ? PeriodStep::Day : PeriodStep::Month;
}

namespace {

QList<PeriodTotals> emptyPeriods(const QDate& start, const QDate& end, PeriodStep step)
{
    QList<PeriodTotals> periods;
    for (QDate first = start; first <= end;) {
        QDate next = step == PeriodStep::Day ? first.addDays(1) : QDate(first.year(), first.month(), 1).addMonths(1);
        PeriodTotals p;
        p.first = first;
        p.last = std::min(next.addDays(-1), end);
        periods << p;
        first = next;
    }
    return periods;
}

// The period a payment date's key ("2014-09" or "2014-09-05") falls in, -1 outside the range.
qsizetype periodIndex(QByteArrayView key, const QDate& start, PeriodStep step, qsizetype count)
{
    qsizetype index = -1;
    const QString text = QString::fromUtf8(key);
    if (step == PeriodStep::Day) {
        const QDate day = dateFromText(text);
        if (day.isValid())
            index = start.daysTo(day);
    } else {
        const QDate month = QDate::fromString(text + QStringLiteral("-01"), Qt::ISODate);
        if (month.isValid())
            index = (month.year() - start.year()) * 12 + month.month() - start.month();
    }
    return index >= 0 && index < count ? index : -1;
}

} // namespace

QList<PeriodTotals> chartedPeriods(const QList<PeriodTotals>& periods)
{
    if (periods.size() <= 24 || periodStepFor(periods.first().first, periods.last().last) == PeriodStep::Day)
        return periods;
    const auto taken = [](const PeriodTotals& p) {
        return std::any_of(p.totals.byKind.begin(), p.totals.byKind.end(), [](double v) { return v != 0; });
    };
    const auto first = std::find_if(periods.begin(), periods.end(), taken);
    if (first == periods.end())
        return {};
    const auto last = std::find_if(periods.rbegin(), periods.rend(), taken).base();
    return QList<PeriodTotals>(first, last);
}

bool sumFeesByPeriod(Database& db, const QString& startDate, const QString& endDate, QList<PeriodTotals>& out,
                     FeeKindTotals* whole, const std::function<void()>& whileReading)
{
    out.clear();
    if (whole)
        *whole = FeeKindTotals{};
    const QDate start = dateFromText(startDate);
    const QDate end = dateFromText(endDate);
    if (!start.isValid() || !end.isValid() || end < start)
        return true;
    const PeriodStep step = periodStepFor(start, end);
    out = emptyPeriods(start, end, step);

    // One pass over the index of payment dates, which holds the kind and the money too, in date order: the
    // rows of a period follow one another, so its key is worked out once. Grouping in SQL sorted every row of
    // a range over all years first, the slowest part of the work. A time of day after the date is cut off with
    // the rest of the key.
    Statement st = db.prepare(QStringLiteral("SELECT feeDate, feeType, feeMoney FROM Fee "
                                             "WHERE feeDate >= ? AND feeDate < ? ORDER BY feeDate"));
    st.bind(1, strDateText(start));
    st.bind(2, strDateText(end.addDays(1)));
    const qsizetype keyLength = step == PeriodStep::Day ? 10 : 7;
    QByteArray lastKey;
    qsizetype index = -1;
    QByteArray lastType;
    int kind = -1;
    qint64 rows = 0;
    constexpr qint64 kRowsBetweenCalls = 4096;
    if (whileReading)
        whileReading();
    while (st.next()) {
        if (whileReading && ++rows % kRowsBetweenCalls == 0)
            whileReading();
        const QByteArrayView key = st.utf8(0).first(std::min(keyLength, st.utf8(0).size()));
        if (key != lastKey || lastKey.isNull()) {
            lastKey = key.toByteArray();
            index = periodIndex(key, start, step, out.size());
        }
        const QByteArrayView type = st.utf8(1);
        if (type != lastType || lastType.isNull()) {
            lastType = type.toByteArray();
            kind = feeKindOf(QString::fromUtf8(type));
        }
        if (kind < 0)
            continue;
        const double money = st.real(2);
        if (index >= 0)
            out[index].totals.byKind[kind] += money;
        if (whole)
            whole->byKind[kind] += money;
    }
    return !st.failed();
}

} // namespace zuke
