/*
 * Lays out a receipt as a flat list of texts and rules in millimetres, either the compact numbered
 * form or the gridded A4 sheet, and measures how far such a list reaches. Both layouts take their
 * sizes from a ReceiptMetrics, so they match the device they are drawn on. Only ticked kinds
 * appear, placed by their position among the ticked ones, with the deposit after the periodic
 * kinds.
 */
#include "fees/receipt_layout.h"

#include "core/fee_records.h"
#include "core/helpers.h"

#include <algorithm>

namespace zuke {

namespace {

QString kindName(int kind)
{
    // The label is looked up by ReceiptKind index, so the order of feeKindCodes() decides which
    // label each row gets.
    return feeKindCodes().at(kind);
}

// Prints line by line like a printer: each text ends its line, the next one starts one line lower.
class LinePrinter
{
public:
    LinePrinter(QList<ReceiptItem>& items, double pointSize, double lineHeight)
        : items_(items), pointSize_(pointSize), lineHeight_(lineHeight)
    {
    }
    void moveTo(double y) { y_ = y; }
    void print(double x, const QString& text)
    {
        ReceiptItem item;
        item.pointSize = pointSize_;
        item.x = x;
        item.y = y_;
        item.text = text;
        items_.append(item);
        // Each print moves down one line, even for an empty text, which is how the form leaves a
        // blank line.
        y_ += lineHeight_;
    }

private:
    QList<ReceiptItem>& items_;
    double pointSize_;
    double lineHeight_;
    double y_ = 0;
};

void addText(QList<ReceiptItem>& items, double pointSize, double x, double y, const QString& text)
{
    ReceiptItem item;
    item.pointSize = pointSize;
    item.x = x;
    item.y = y;
    item.text = text;
    items.append(item);
}

void addLine(QList<ReceiptItem>& items, double x1, double y1, double x2, double y2)
{
    ReceiptItem item;
    item.kind = ReceiptItem::Line;
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    items.append(item);
}

// E.g. water with price 2.5, shared rate 0.3 and unit 月 gives "费率:2.5/立方 平摊:0.3/月"; rent and other
// give just the price per unit.
QString priceText(int kind, const ReceiptPeriodicRow& row)
{
    switch (kind) {
    case ReceiptWater:
        return QStringLiteral("费率:") + row.price + QStringLiteral("/立方 平摊:") + row.sharedRate + u'/' + row.unit;
    case ReceiptElectricity:
        return QStringLiteral("费率:") + row.price + QStringLiteral("/度 平摊:") + row.sharedRate + u'/' + row.unit;
    case ReceiptGas:
        return QStringLiteral("费率:") + row.price + QStringLiteral("/立方");
    default:
        return row.price + u'/' + row.unit;
    }
}

// Only these kinds print the reading line or fill the reading columns.
bool metered(int kind)
{
    return kind == ReceiptWater || kind == ReceiptElectricity || kind == ReceiptGas;
}

QString amountText(int kind, const ReceiptPeriodicRow& row)
{
    // E.g. amount "30" and shared amount "4.5" print as their one sum 34.5.
    if (kind == ReceiptWater || kind == ReceiptElectricity)
        return receiptSumText(row.amount, row.sharedAmount);
    return row.amount;
}

int checkedKinds(const ReceiptData& data)
{
    // Counts the deposit as well, and this count fixes how many table rows the A4 grid draws.
    int n = data.deposit.checked ? 1 : 0;
    for (const ReceiptPeriodicRow& row : data.rows)
        n += row.checked ? 1 : 0;
    return n;
}

} // namespace

QSizeF receiptExtent(const QList<ReceiptItem>& items, const ReceiptMetrics& metrics)
{
    double right = 0;
    double bottom = 0;
    // A rule reaches as far as either of its ends; a text reaches its x plus its measured width
    // and its y plus its height. Empty texts, such as the blank line of the form, add nothing.
    for (const ReceiptItem& item : items) {
        if (item.kind == ReceiptItem::Line) {
            right = std::max({right, item.x, item.x2});
            bottom = std::max({bottom, item.y, item.y2});
        } else if (!item.text.isEmpty()) {
            right = std::max(right, item.x + metrics.textWidth(item.text, item.pointSize));
            bottom = std::max(bottom, item.y + metrics.textHeight(item.text, item.pointSize));
        }
    }
    return {right, bottom};
}

QString receiptSumText(const QString& amount, const QString& sharedAmount)
{
    return oneDecimalText(leadingNumber(amount) + leadingNumber(sharedAmount));
}

QList<ReceiptItem> layoutReceiptForm(const ReceiptData& data, const ReceiptMetrics& metrics)
{
    const double pt = 10;
    const QString han = QStringLiteral("淮");
    // W is the width of one Han character and V that of a Han character followed by "1.", so lines
    // at V line up under the kind name that follows the number printed at W. H is one line's
    // height.
    const double W = metrics.textWidth(han, pt);
    const double V = metrics.textWidth(QStringLiteral("淮1."), pt);
    const double H = metrics.textHeight(han, pt);

    QList<ReceiptItem> items;
    LinePrinter out(items, pt, H);
    // Leaves one blank line above the title and one between the title and the summary line.
    out.moveTo(H);
    out.print(8 * W, QStringLiteral("收据"));
    out.moveTo(3 * H);
    out.print(V, QStringLiteral("房号:") + data.roomNo.trimmed() + QStringLiteral(",合计:") + data.total +
                     QStringLiteral("元。"));

    int n = 0;
    for (int kind = 0; kind < int(data.rows.size()); ++kind) {
        const ReceiptPeriodicRow& row = data.rows[kind];
        if (!row.checked)
            continue;
        // n counts only the ticked kinds, so the numbers stay consecutive when a kind is skipped.
        ++n;
        out.print(W,
                  QString::number(n) + u'.' + kindName(kind) + QStringLiteral(" 区间:") + row.start + u'到' + row.end);
        out.print(V, QStringLiteral("周期:") + row.unit + QStringLiteral(",周期数:") + row.count);
        out.print(V, QStringLiteral("价格:") + priceText(kind, row));
        if (metered(kind))
            out.print(V, QStringLiteral("期初值:") + row.startReading + QStringLiteral(",期末值:") + row.endReading);
        out.print(V, QStringLiteral("费用:") + amountText(kind, row) + u'元');
    }
    if (data.deposit.checked) {
        ++n;
        out.print(W, QString::number(n) + QStringLiteral(".押金 价格:") + data.deposit.price);
        out.print(V, QStringLiteral("费用:") + (data.deposit.refund ? u'退' : u'收') + data.deposit.amount + u'元');
    }

    // This empty line only moves down, leaving a gap before the landlord and the date.
    out.print(0, QString());
    out.print(V, data.company.trimmed());
    out.print(V, data.longDate);
    return items;
}

QList<ReceiptItem> layoutA4Receipt(const ReceiptData& data, const ReceiptMetrics& metrics)
{
    QList<ReceiptItem> items;
    const int n = checkedKinds(data);
    const double pageWidth = metrics.printableWidth();

    const QString title = QStringLiteral("收据");
    // The title is centred on the printable width at 14 pt.
    addText(items, 14, (pageWidth - metrics.textWidth(title, 14)) / 2, 10, title);
    addText(items, 12, 20, 20,
            QStringLiteral("今收到") + data.roomNo.trimmed() + QStringLiteral("的承租人") + data.tenantName.trimmed() +
                data.formOfAddress.trimmed() + QStringLiteral("所付费用合计") + data.total +
                QStringLiteral("元,清单如下:"));

    // Grid: a heading row, one row per kind and the total row, 9 mm each. The deposit row merges the period
    // and count columns and the two reading columns; the total row merges everything between kind and amount.
    const double top = 30;
    // There are n + 3 rules: with two ticked kinds they fall at 30, 39, 48, 57 and 66 mm, bounding
    // the heading, the two kind rows and the total row.
    for (int i = 0; i <= n + 2; ++i)
        addLine(items, 10, top + 9 * i, 200, top + 9 * i);
    const double tableBottom = 48 + 9 * n;
    const double kindsBottom = 39 + 9 * n;
    // With n = 2 and the deposit ticked, periodBottom is 48, the top of the deposit row, which is
    // the last kind row. The rules at 30, 75 and 165 stop there, while those at 87 and 150 run on
    // to kindsBottom 57, the top of the total row.
    const double periodBottom = data.deposit.checked ? 30 + 9 * n : kindsBottom;
    const struct
    {
        double x;
        double bottom;
    } verticals[] = {{10, tableBottom},  {20, tableBottom},   {30, periodBottom}, {75, periodBottom}, {87, kindsBottom},
                     {150, kindsBottom}, {165, periodBottom}, {180, tableBottom}, {200, tableBottom}};
    for (const auto& v : verticals)
        addLine(items, v.x, top, v.x, v.bottom);

    const QString company = data.company.trimmed();
    // The landlord is right-aligned 10 mm from the printable edge, 8 mm below the table; the date
    // goes 10 mm lower and is printed even when there is no landlord.
    if (!company.isEmpty())
        addText(items, 12, pageWidth - metrics.textWidth(company, 12) - 10, 56 + 9 * n, company);
    addText(items, 12, pageWidth - metrics.textWidth(data.longDate, 12) - 10, 66 + 9 * n, data.longDate);

    // Texts sit the same distance below their row's top line as the heading does.
    const double offset = 2.7365;
    const double pt = 10;
    const double headingY = top + offset;
    const struct
    {
        double x;
        const char* text;
    } headings[] = {{12, "类别"},     {22, "周期"},    {32, "费用区间"}, {76, "周期数"},
                    {89, "价格(元)"}, {152, "期初值"}, {167, "期末值"},  {182, "费用(元)"}};
    for (const auto& h : headings)
        addText(items, pt, h.x, headingY, QString::fromUtf8(h.text));

    int r = 0;
    for (int kind = 0; kind < int(data.rows.size()); ++kind) {
        const ReceiptPeriodicRow& row = data.rows[kind];
        if (!row.checked)
            continue;
        ++r;
        // r counts the rows drawn so far, so the first ticked kind takes the row right below the
        // heading, whatever its kind.
        const double y = top + 9 * r + offset;
        addText(items, pt, 12, y, kindName(kind));
        addText(items, pt, 22, y, row.unit);
        addText(items, pt, 32, y, u'从' + row.start + u'到' + row.end);
        addText(items, pt, 77, y, row.count);
        addText(items, pt, 89, y, priceText(kind, row));
        if (metered(kind)) {
            addText(items, pt, 152, y, row.startReading);
            addText(items, pt, 167, y, row.endReading);
        }
        addText(items, pt, 182, y, amountText(kind, row));
    }
    if (data.deposit.checked) {
        ++r;
        const double y = top + 9 * r + offset;
        addText(items, pt, 12, y, QStringLiteral("押金"));
        addText(items, pt, 42, y, QString(data.deposit.refund ? u'退' : u'收'));
        addText(items, pt, 89, y, data.deposit.price);
        addText(items, pt, 182, y, data.deposit.amount);
    }
    // The total takes the row after the n kind rows, the last cell of the grid.
    const double totalY = top + 9 * (n + 1) + offset;
    addText(items, pt, 12, totalY, QStringLiteral("合计"));
    addText(items, pt, 182, totalY, data.total);
    return items;
}

} // namespace zuke
