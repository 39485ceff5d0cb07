/*
 * Connects the tenancy panel's fee buttons and the fee list's context menu to the fee window, the
 * fee store and receipt printing. Opening the window copies the panel's shown tenancy into a
 * TenancyFeeView and, when modifying, the selected row's texts. The window's feesCollected and
 * feeModified signals then refresh the room controller, the arrears and the session. Deleting goes
 * through deleteFee and then reloads the paid-to dates from the database, so the panel matches
 * what is stored.
 */
#include "fees/fee_commands.h"

#include "core/clock.h"
#include "core/helpers.h"
#include "core/peizhi.h"
#include "core/session.h"
#include "fees/fee_store.h"
#include "fees/fee_window.h"
#include "fees/receipt_from_fee.h"
#include "fees/receipt_preview.h"
#include "fees/stored_receipt.h"
#include "rooms/fee_list.h"
#include "rooms/room_controller.h"
#include "rooms/tenancy_panel.h"
#include "widgets/prompt.h"

#include <QAction>
#include <QTreeWidget>

namespace zuke {

namespace {

// Copies the first nine columns of a fee-list row; column 1 holds the kind code that openFeeWindow
// and deleteSelectedFee read. The feeModified handler writes back no more than these nine columns.
QStringList rowTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int c = 0; c < 9; ++c)
        texts << item->text(c);
    return texts;
}

} // namespace

FeeCommands::FeeCommands(RoomController& rooms) : QObject(&rooms), rooms_(rooms)
{
    TenancyPanel& panel = rooms.panel();
    connect(&panel, &TenancyPanel::collectFeeClicked, this, [this] { openFeeWindow(false); });
    connect(&panel, &TenancyPanel::modifyFeeClicked, this, [this] { openFeeWindow(true); });
    connect(&panel, &TenancyPanel::deleteFeeClicked, this, &FeeCommands::deleteSelectedFee);

    // The fee list's context menu: the receipt of the record under the mouse (a right click selects it).
    QTreeWidget* list = panel.feeList();
    auto* printReceipt = new QAction(QStringLiteral("打印收据"), list);
    printReceipt->setObjectName(QStringLiteral("mnuPrintReceipt"));
    // The action starts disabled and follows the selection from then on, so the menu offers a
    // receipt only while a fee row is selected.
    printReceipt->setEnabled(false);
    list->addAction(printReceipt);
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(printReceipt, &QAction::triggered, this, &FeeCommands::previewSelectedReceipt);
    connect(list, &QTreeWidget::itemSelectionChanged, printReceipt,
            [&panel, printReceipt] { printReceipt->setEnabled(panel.selectedFeeRow() != nullptr); });
}

TenancyFeeView FeeCommands::tenancyViewForFees() const
{
    const TenancyTexts t = rooms_.panel().shownTexts();
    TenancyFeeView v;
    v.start = t.start;
    // Only the units are trimmed; dates, readings and amounts reach the window exactly as the
    // panel shows them.
    v.units = {t.zjUnit.trimmed(), t.shuiUnit.trimmed(), t.dianUnit.trimmed(), t.meiUnit.trimmed(),
               t.otherUnit.trimmed()};
    v.paidTo = {t.zjTo, t.shuiTo, t.dianTo, t.meiTo, t.otherTo};
    v.readings = {t.shui, t.dianFeng, t.mei};
    v.zujin = t.zujin;
    v.other = t.other;
    v.yajin = t.yajin;
    return v;
}

void FeeCommands::DispSomeChuZuForXiugaiFee(qint64 tenancyId)
{
    TenancyPaidToTexts t;
    // Missing and Failed give different status texts, and in both cases the panel keeps what it
    // showed before.
    switch (readTenancyPaidTo(rooms_.session().db(), tenancyId, t)) {
    case ReadStatus::Missing:
        rooms_.showStatus(QStringLiteral("获取租赁信息出错!"));
        return;
    case ReadStatus::Failed:
        rooms_.showStatus(QStringLiteral("共享冲突,读取租赁信息出错!"));
        return;
    case ReadStatus::Found:
        break;
    }
    rooms_.panel().showPaidTo(t.paidTo, t.readings);
    rooms_.showStatus(QStringLiteral("获取租赁信息成功!"));
}

void FeeCommands::printReceiptAfterPayment(frmFeeEdit& window)
{
    const PeiZhi& settings = rooms_.session().settings();
    const ReceiptData data = receiptDataForPayment(rooms_.panel(), settings, window);
    const ReceiptOutcome outcome = printReceipt(settings.intPrint, data);
    if (outcome.ok)
        return;
    // The landlord without a printer still wants a receipt to send to the tenant's phone.
    if (!receiptPrinter().printerInstalled() &&
        Prompt::ask(&window, QStringLiteral("金橘子房屋出租管理v1.0"),
                    QStringLiteral("没有找到打印机,把收据存为PDF文件吗?")) == QMessageBox::Yes) {
        const ReceiptSave saved = saveReceiptPdfAs(&window, data, receiptLayoutFor(settings.intPrint),
                                                   receiptPdfFileName(data.roomNo, dateFromText(data.payDate)));
        if (saved.result != ReceiptSave::Cancelled) {
            rooms_.showStatus(saved.statusText);
            return;
        }
    }
    rooms_.showStatus(outcome.statusText);
}

void FeeCommands::previewSelectedReceipt()
{
    TenancyPanel& panel = rooms_.panel();
    QTreeWidgetItem* item = panel.selectedFeeRow();
    if (!item)
        return;
    Session& session = rooms_.session();
    ReceiptData data;
    switch (storedFeeReceipt(session.db(), session.settings(), feeRowId(item), Clock::today(), data)) {
    case ReadStatus::Missing:
        rooms_.showStatus(QStringLiteral("没有找到这条交费记录,不能打印收据!"));
        return;
    case ReadStatus::Failed:
        rooms_.showStatus(QStringLiteral("读取交费记录出错,不能打印收据!"));
        return;
    case ReadStatus::Found:
        break;
    }
    receiptPreview().show(panel.window(), data, receiptLayoutFor(session.settings().intPrint),
                          receiptPdfFileName(data.roomNo, dateFromText(data.payDate)));
}

void FeeCommands::openFeeWindow(bool modify)
{
    // A negative tenancy id means no tenancy is shown, so neither button opens anything.
    if (rooms_.currentTenancyId() < 0)
        return;
    TenancyPanel& panel = rooms_.panel();
    QTreeWidgetItem* item = nullptr;
    int mode = 0;
    QStringList row;
    if (modify) {
        item = panel.selectedFeeRow();
        if (!item)
            return;
        row = rowTexts(item);
        const int kind = feeKindOf(row.value(1));
        if (kind < 0) {
            // An older file may hold a kind the fee window has no page for: editing it there would post it as
            // another kind, so the landlord is told instead.
            Prompt::inform(panel.window(), QStringLiteral("金橘子房屋出租管理v1.0"),
                           QStringLiteral("这条交费记录的类别[") + row.value(1) + QStringLiteral("]不是") +
                               feeKindCodes().join(QStringLiteral("、")) +
                               QStringLiteral("之一,不能修改!\n可以删除这条记录后重新收费。"),
                           QMessageBox::Warning);
            return;
        }
        // Mode 0 means collecting, so a modification's mode is its kind plus one and never equals
        // 0. For example, kind 2 opens as mode 3.
        mode = kind + 1;
    }
    Session& session = rooms_.session();
    // When collecting, the fee id passed is -1 because no row is being edited.
    frmFeeEdit window(session.db(), session.settings(), tenancyViewForFees(), rooms_.currentRoomId(),
                      rooms_.currentTenancyId(), mode, row, item ? feeRowId(item) : -1, panel.window());
    // The lambdas hold the window by reference, and the window lives on the stack until exec()
    // below returns.
    connect(&window, &frmFeeEdit::feesCollected, this, [this, &window] {
        rooms_.GetFangJian();
        rooms_.refreshCurrentArrears();
        rooms_.session().notifyChanged();
        if (window.printRequested())
            printReceiptAfterPayment(window);
    });
    // The captured item is the row selected when the window opened. Modifying a deposit only
    // rewrites that row's texts; other kinds first reload the paid-to dates and afterwards refresh
    // the arrears and notify the session.
    connect(&window, &frmFeeEdit::feeModified, this, [this, item](const QStringList& texts, bool deposit) {
        if (!deposit)
            DispSomeChuZuForXiugaiFee(rooms_.currentTenancyId());
        for (int c = 0; c < texts.size() && c < 9; ++c)
            item->setText(c, texts[c]);
        if (deposit)
            return;
        rooms_.refreshCurrentArrears();
        rooms_.session().notifyChanged();
    });
    window.exec();
}

void FeeCommands::deleteSelectedFee()
{
    QTreeWidgetItem* item = rooms_.panel().selectedFeeRow();
    if (!item) {
        rooms_.showStatus(QStringLiteral("没有选中交费记录,不能删除!"));
        return;
    }
    const QString question = QStringLiteral("确认删除[") + item->text(0) + QStringLiteral("日]的") + item->text(1) +
                             QStringLiteral("缴费记录吗？");
    if (Prompt::ask(rooms_.panel().window(), QStringLiteral("金橘子房屋出租管理v1.0"), question) != QMessageBox::Yes)
        return;
    const PostOutcome out = deleteFee(rooms_.session().db(), rooms_.currentRoomId(), rooms_.currentTenancyId(),
                                      feeRowId(item), item->text(1));
    if (!out.ok) {
        rooms_.showStatus(out.message);
        return;
    }
    // The row is removed from the list only after deleteFee succeeds; on failure it stays and the
    // store's message is shown. After a deletion the paid-to dates, the fee buttons and the
    // arrears are refreshed, and the session is notified.
    delete item;
    rooms_.showStatus(out.message);
    DispSomeChuZuForXiugaiFee(rooms_.currentTenancyId());
    rooms_.EnableFeeCmds();
    rooms_.refreshCurrentArrears();
    rooms_.session().notifyChanged();
}

} // namespace zuke
