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
qsizetype periodIndex(const QString& key, const QDate& start, PeriodStep step, qsizetype count)
{
    qsizetype index = -1;
    if (step == PeriodStep::Day) {
        const QDate day = dateFromText(key);
        if (day.isValid())
            index = start.daysTo(day);
    } else {
        const QDate month = QDate::fromString(key + QStringLiteral("-01"), Qt::ISODate);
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

bool sumFeesByPeriod(Database& db, const QString& startDate, const QString& endDate, QList<PeriodTotals>& out)
{
    out.clear();
    const QDate start = dateFromText(startDate);
    const QDate end = dateFromText(endDate);
    if (!start.isValid() || !end.isValid() || end < start)
        return true;
    const PeriodStep step = periodStepFor(start, end);
    out = emptyPeriods(start, end, step);

    // The same rows as the window's totals, grouped by the payment day's month or day; a time of day after
    // the date is cut off with the rest.
    Statement st = db.prepare(QStringLiteral("SELECT substr(feeDate, 1, ?) AS period, feeType, sum(feeMoney) "
                                             "FROM Fee WHERE feeDate >= ? AND feeDate < ? GROUP BY period, feeType"));
    st.bind(1, step == PeriodStep::Day ? 10 : 7);
    st.bind(2, strDateText(start));
    st.bind(3, strDateText(end.addDays(1)));
    while (st.next()) {
        const qsizetype index = periodIndex(st.text(0), start, step, out.size());
        const int kind = feeKindOf(st.text(1));
        if (index >= 0 && kind >= 0)
            out[index].totals.byKind[kind] = st.real(2);
    }
    return !st.failed();
}

} // namespace zuke
