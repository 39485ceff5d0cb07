#include "fees/fee_commands.h"

#include "app/main_window.h"
#include "exchange/auto_backup.h"
#include "fees/fee_store.h"
#include "fees/fee_window.h"
#include "fees/receipt_from_fee.h"
#include "rooms/fee_list.h"
#include "widgets/prompt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace zuke {

namespace {

// A control of the main window itself: the fee window, while open, has boxes of the same names.
template <typename T> T* mainControl(frmMain& main, const char* name)
{
    for (T* w : main.findChildren<T*>(QString::fromLatin1(name)))
        if (w->window() == &main)
            return w;
    return nullptr;
}

QTreeWidgetItem* selectedFeeRow(frmMain& main)
{
    auto* list = mainControl<QTreeWidget>(main, "ListView2");
    if (!list)
        return nullptr;
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QStringList rowTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int c = 0; c < 9; ++c)
        texts << item->text(c);
    return texts;
}

} // namespace

bool tenancyViewForFees(frmMain& main, TenancyFeeView& view)
{
    static const char* const units[5] = {"cboZjUnit", "cboShuiUnit", "cboDianUnit", "cboMeiUnit", "cboOtherUnit"};
    static const char* const paid[5] = {"txtZjTo", "txtShuiTo", "txtDianTo", "txtMeiTo", "txtOtherTo"};
    static const char* const readings[3] = {"txtShui", "txtDianFeng", "txtMei"};
    bool complete = true;
    auto text = [&](const char* name) {
        auto* box = mainControl<QLineEdit>(main, name);
        complete = complete && box;
        return box ? box->text() : QString();
    };
    TenancyFeeView v;
    v.start = text("txtStart");
    for (int i = 0; i < 5; ++i) {
        auto* unit = mainControl<QComboBox>(main, units[i]);
        complete = complete && unit;
        v.units[i] = unit ? unit->currentText().trimmed() : QString();
        v.paidTo[i] = text(paid[i]);
    }
    for (int i = 0; i < 3; ++i)
        v.readings[i] = text(readings[i]);
    v.zujin = text("txtZujin");
    v.other = text("txtOther");
    v.yajin = text("txtYajin");
    if (complete) {
        view = v;
        return true;
    }
    return readTenancyFeeView(main.db(), main.lngCurCzID, view) == ReadStatus::Found;
}

void DispSomeChuZuForXiugaiFee(frmMain& main, qint64 tenancyId)
{
    TenancyPaidToTexts t;
    switch (readTenancyPaidTo(main.db(), tenancyId, t)) {
    case ReadStatus::Missing:
        main.setStatus(QStringLiteral("获取租赁信息出错!"));
        return;
    case ReadStatus::Failed:
        main.setStatus(QStringLiteral("共享冲突,读取租赁信息出错!"));
        return;
    case ReadStatus::Found:
        break;
    }
    static const char* const paid[5] = {"txtZjTo", "txtShuiTo", "txtDianTo", "txtMeiTo", "txtOtherTo"};
    static const char* const readings[4] = {"txtShui", "txtDianFeng", "txtMei", "txtOther"};
    for (int i = 0; i < 5; ++i)
        if (auto* box = mainControl<QLineEdit>(main, paid[i]))
            box->setText(t.paidTo[i]);
    for (int i = 0; i < 4; ++i)
        if (auto* box = mainControl<QLineEdit>(main, readings[i]))
            box->setText(t.readings[i]);
    main.setStatus(QStringLiteral("获取租赁信息成功!"));
}

void printReceiptAfterPayment(frmFeeEdit& window)
{
    // The payment is already committed, so a printing failure only shows its status text.
    if (auto* main = qobject_cast<frmMain*>(window.parentWidget()))
        printFeeReceipt(*main, window);
}

void openFeeWindow(frmMain& main, bool modify)
{
    if (main.lngCurCzID < 0)
        return;
    QTreeWidgetItem* item = nullptr;
    int mode = 0;
    QStringList row;
    if (modify) {
        item = selectedFeeRow(main);
        if (!item)
            return;
        row = rowTexts(item);
        const int kind = feeKindOf(row.value(1));
        if (kind < 0)
            return;
        mode = kind + 1;
    }
    TenancyFeeView view;
    if (!tenancyViewForFees(main, view)) {
        main.setStatus(QStringLiteral("获取租赁信息出错!"));
        return;
    }
    frmFeeEdit window(main.db(), view, main.lngCurFjID, main.lngCurCzID, mode, row, item ? feeRowId(item) : -1, &main);
    QObject::connect(&window, &frmFeeEdit::feesCollected, &main, [&main, &window] {
        main.GetFangJian();
        main.refreshCurrentArrears();
        AutoBackup();
        if (window.printRequested())
            printReceiptAfterPayment(window);
    });
    QObject::connect(&window, &frmFeeEdit::feeModified, &main, [&main, item](const QStringList& texts, bool deposit) {
        if (!deposit)
            DispSomeChuZuForXiugaiFee(main, main.lngCurCzID);
        for (int c = 0; c < texts.size() && c < 9; ++c)
            item->setText(c, texts[c]);
        if (deposit)
            return;
        main.refreshCurrentArrears();
        AutoBackup();
    });
    window.exec();
}

void deleteSelectedFee(frmMain& main)
{
    QTreeWidgetItem* item = selectedFeeRow(main);
    if (!item) {
        main.setStatus(QStringLiteral("没有选中交费记录,不能删除!"));
        return;
    }
    const QString question = QStringLiteral("确认删除[") + item->text(0) + QStringLiteral("日]的") + item->text(1) +
                             QStringLiteral("缴费记录吗？");
    if (Prompt::ask(&main, QStringLiteral("金橘子房屋出租管理v1.0"), question) != QMessageBox::Yes)
        return;
    const PostOutcome out = deleteFee(main.db(), main.lngCurFjID, main.lngCurCzID, feeRowId(item), item->text(1));
    if (!out.ok) {
        main.setStatus(out.message);
        return;
    }
    delete item;
    main.setStatus(out.message);
    DispSomeChuZuForXiugaiFee(main, main.lngCurCzID);
    main.EnableFeeCmds();
    main.refreshCurrentArrears();
    AutoBackup();
}

bool connectFeeCommands(frmMain& main)
{
    auto* list = mainControl<QTreeWidget>(main, "ListView2");
    auto* add = mainControl<QPushButton>(main, "cmdAdd");
    auto* edit = mainControl<QPushButton>(main, "cmdEdit");
    auto* del = mainControl<QPushButton>(main, "cmdDel");
    if (!list || !add || !edit || !del)
        return false;
    QObject::connect(add, &QPushButton::clicked, &main, [&main] { openFeeWindow(main, false); });
    QObject::connect(edit, &QPushButton::clicked, &main, [&main] { openFeeWindow(main, true); });
    QObject::connect(del, &QPushButton::clicked, &main, [&main] { deleteSelectedFee(main); });
    // 改费 and 删费 follow the selection of a fee row.
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, &main, [&main] { main.EnableFeeCmds(); });
    return true;
}

} // namespace zuke
