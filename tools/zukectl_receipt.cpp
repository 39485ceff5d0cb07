/*
 * Implements zukectl's receipt command: it parses the arguments, opens the database with its
 * settings, builds the receipt of one fee record as of today and writes it as a PDF in the form or
 * A4 layout. Argument refusals give exit code 2 through refuseCommand, while a database,
 * missing-record or PDF failure gives 1.
 */
#include "zukectl_receipt.h"

#include "core/clock.h"
#include "core/config.h"
#include "core/data_location.h"
#include "core/database.h"
#include "core/peizhi.h"
#include "fees/receipt_pdf.h"
#include "fees/stored_receipt.h"
#include "zukectl_common.h"

namespace zuke {

const char* receiptUsage()
{
    return "       zukectl receipt FEE_ID --pdf FILE [--a4] [--db PATH]\n"
           "                                       write the receipt of a fee record as a PDF\n"
           "                                       (the receipt form, or the A4 sheet with --a4)\n";
}

int receiptCommand(QStringList args)
{
    QString database = defaultDatabasePath();
    QString pdf;
    // Both options are removed before the remaining arguments are counted, so only FEE_ID should
    // be left; an absent --db keeps the default path.
    if (!takeOption(args, QStringLiteral("--db"), database) || !takeOption(args, QStringLiteral("--pdf"), pdf))
        return refuseCommand(QStringLiteral("receipt needs a file name after --pdf or --db"));
    const bool a4 = args.removeAll(QStringLiteral("--a4")) > 0;
    if (pdf.isEmpty())
        return refuseCommand(QStringLiteral("receipt needs --pdf FILE"));
    bool ok = false;
    // ok stays false unless exactly one argument remains and parses as a whole number, so "12 13"
    // or "abc" is refused, and the check below also refuses zero and negatives.
    const qint64 feeId = args.size() == 1 ? args.first().toLongLong(&ok) : 0;
    if (!ok || feeId <= 0)
        return refuseCommand(QStringLiteral("receipt needs one fee record id (a whole number, feeID)"));

    Database db;
    PeiZhi settings;
    if (!openWithSettings(db, database, settings))
        return 1;
    ReceiptData data;
    switch (storedFeeReceipt(db, settings, feeId, Clock::today(), data)) {
    case ReadStatus::Missing:
        err() << "zukectl: there is no fee record " << feeId << " in " << database << "\n";
        return 1;
    case ReadStatus::Failed:
        err() << "zukectl: fee record " << feeId << " could not be read from " << database << "\n";
        return 1;
    case ReadStatus::Found:
        break;
    }
    QString error;
    if (!writeReceiptPdf(pdf, data, a4 ? ReceiptLayout::A4 : ReceiptLayout::Form, &error)) {
        err() << "zukectl: cannot write " << pdf << ": " << error << "\n";
        return 1;
    }
    out() << "written " << pdf << "\n";
    return 0;
}

} // namespace zuke
