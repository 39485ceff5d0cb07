#pragma once

#include "fees/receipt_printer.h"

#include <QList>

namespace zuke::test {

// Stands in for the system's printer while it lives: says whether a printer is installed and whether it
// prints, as the test decides, and keeps what it was given. Nothing reaches a real printer.
class FakePrinter : public ReceiptPrinterPort
{
public:
    FakePrinter() { setReceiptPrinter(this); }
    ~FakePrinter() override { setReceiptPrinter(nullptr); }
    FakePrinter(const FakePrinter&) = delete;
    FakePrinter& operator=(const FakePrinter&) = delete;

    bool printerInstalled() const override { return installed; }
    bool print(const ReceiptData& data, ReceiptLayout layout) override
    {
        printed.append(data);
        layouts.append(layout);
        return prints;
    }

    bool installed = false;
    bool prints = true;
    QList<ReceiptData> printed;
    QList<ReceiptLayout> layouts;
};

} // namespace zuke::test
