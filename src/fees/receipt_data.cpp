/*
 * Turns the fee window's figures into receipt data and supplies two more texts a receipt needs:
 * the long form of a date and the name its PDF is offered under. receiptDataFromFeeForm leaves
 * names, landlord and long date for its caller to fill.
 */
#include "fees/receipt_data.h"

#include "core/helpers.h"

namespace zuke {

QString receiptLongDate(const QDate& day, const QLocale& locale)
{
    // A Chinese locale builds the date by hand without zero padding; every other locale takes Qt's
    // long date format.
    if (locale.language() == QLocale::Chinese)
        return QStringLiteral("%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day());
    return locale.toString(day, QLocale::LongFormat);
}

ReceiptData receiptDataFromFeeForm(const FeeForm& form, const QString& fpInfo)
{
    ReceiptData d;
    d.payDate = form.payDate;
    // The fee kind serves as the index into both the form's rows and the receipt's rows.
    for (int kind = KindRent; kind <= KindOther; ++kind) {
        const FeeRowForm& row = form.rows[kind];
        ReceiptPeriodicRow& out = d.rows[kind];
        out.checked = row.checked;
        out.start = row.start;
        out.end = row.end;
        out.unit = row.unit;
        out.count = row.count;
        out.price = row.price;
        out.sharedRate = row.sharedRate;
        out.startReading = row.qcz;
        out.endReading = row.qmz;
        out.amount = row.amount;
        out.sharedAmount = row.sharedAmount;
    }
    // The deposit row has no period or readings, and whether it is a refund comes from the form,
    // not from the row.
    const FeeRowForm& deposit = form.rows[KindDeposit];
    d.deposit.checked = deposit.checked;
    d.deposit.refund = form.refund;
    d.deposit.price = deposit.price;
    d.deposit.amount = deposit.amount;
    d.total = form.total;
    d.invoiceText = fpInfo;
    return d;
}

QString receiptPdfFileName(const QString& roomNo, const QDate& payDate)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    // E.g. room " 3/101 " becomes "3_101"; an empty room number or an invalid date is left out, so
    // with neither the name is "收据.pdf".
    QString room = roomNo.trimmed();
    for (QChar& c : room) {
        if (c.category() == QChar::Other_Control || refused.contains(c))
            c = u'_';
    }
    QStringList parts{QStringLiteral("收据")};
    if (!room.isEmpty())
        parts << room;
    if (payDate.isValid())
        parts << strDateText(payDate);
    return parts.join(u'_') + QStringLiteral(".pdf");
}

} // namespace zuke
