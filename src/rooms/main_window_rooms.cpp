// The main window's room list and tenancy panel: loading, showing the current room and the counters.
#include "app/main_window.h"
#include "core/clock.h"
#include "core/peizhi.h"
#include "fees/fee_records.h"
#include "rooms/arrears.h"
#include "rooms/room_list_panel.h"
#include "rooms/room_listing.h"
#include "rooms/search_pattern.h"
#include "rooms/tenancy_editor.h"
#include "rooms/tenancy_panel.h"
#include "rooms/tenancy_store.h"

#include <QHBoxLayout>

namespace zuke {

namespace {

const QString& readFailure()
{
    // Status text for a failed read, built once and shared by every failure path here.
    static const QString text = QStringLiteral("共享冲突,读取房间信息出错!");
    return text;
}

// Fills the panel with the room and, unless czID is -1, its tenancy and fee records. False when the
// tenancy could not be shown.
bool showRoomAndTenancy(frmMain& w, TenancyPanel& panel, qint64 fjID, qint64 czID)
{
    // The room is read first; a failed or missing room stops before anything of the tenancy is
    // read.
    FangJianRow room;
    switch (readFangJian(w.db(), fjID, room)) {
    case ReadStatus::Failed:
        w.setStatus(readFailure());
        return false;
    case ReadStatus::Missing:
        w.setStatus(QStringLiteral("获取房间信息出错!"));
        return false;
    case ReadStatus::Found:
        break;
    }
    if (czID != -1) {
        ChuZuRow tenancy;
        switch (readChuZu(w.db(), czID, tenancy)) {
        case ReadStatus::Failed:
            w.setStatus(readFailure());
            return false;
        case ReadStatus::Missing:
            w.setStatus(QStringLiteral("获取租赁信息出错!"));
            return false;
        case ReadStatus::Found:
            break;
        }
        // The tenancy is shown before its fees are read, so a fee read failure leaves the tenancy
        // in the panel while reporting an error.
        panel.showTenancy(tenancy);
        QVector<FeeRecord> fees;
        if (!readFeeRecords(w.db(), czID, fees)) {
            w.setStatus(readFailure());
            return false;
        }
        panel.showFees(fees);
    }
    // The room is shown last, only after every read has succeeded; the success text likewise.
    panel.showRoom(room);
    w.setStatus(QStringLiteral("获取租赁和收费信息成功!"));
    return true;
}

} // namespace

void frmMain::setUpRoomPanels()
{
    auto* host = findChild<QWidget*>(QStringLiteral("tenancyHost"));
    // The panel is placed in the "tenancyHost" widget of the form, with a margin-free layout so it
    // fills it.
    tenancy_ = new TenancyPanel(host);
    auto* rightLayout = new QHBoxLayout(host);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(tenancy_);
    // The editor works on the main window, room list and panel, so all three are built before it.
    editor_ = new TenancyEditor(*this, *roomList_, *tenancy_);
    connect(roomList_, &RoomListPanel::searchRequested, this, &frmMain::runRoomSearch);
    connect(roomList_, &RoomListPanel::currentEntryChanged, this, &frmMain::GetFangJian);
}

void frmMain::runRoomSearch()
{
    // Leading and trailing spaces are ignored, so a search of spaces alone counts as empty.
    const QString text = roomList_->searchText().trimmed();
    if (text.isEmpty()) {
        setStatus(QStringLiteral("查询内容不能为空！"));
        roomList_->focusSearchText();
        return;
    }
    // A typing mistake in the wildcards leaves the list as it was.
    if (!isValidSearchText(text)) {
        setStatus(QStringLiteral("查询内容格式错误！"));
        roomList_->focusSearchText();
        return;
    }
    GetandDispChuZu(roomList_->searchKind(), text);
}

void frmMain::GetandDispChuZu(int intWho, const QString& strFind)
{
    // The listing is shown even when it failed, then the failure is reported instead of loading a
    // current entry.
    const RoomListing listing = loadRoomList(db_, intWho, strFind, PeiZhiRec, Clock::today());
    roomList_->showListing(listing);
    if (!listing.ok) {
        setStatus(readFailure());
        return;
    }
    // After a new listing, the panel follows whatever entry is current in it.
    GetFangJian();
}

void frmMain::GetFangJian()
{
    // The panel is cleared first, so every path below starts from empty fields and no fees.
    tenancy_->EmptyChuZuTextBoxs();
    tenancy_->clearFees();
    qint64 fjID = -1;
    qint64 czID = -1;
    // No usable current entry: the current ids become -1 and every tenancy and fee command is
    // disabled.
    if (!RoomListPanel::entryIds(roomList_->currentEntry(), fjID, czID)) {
        lngCurFjID = lngCurCzID = -1;
        tenancy_->setTenancyCommands(false, false, false);
        DisableFeeCmds();
        return;
    }
    lngCurFjID = fjID;
    lngCurCzID = czID;
    // A room with no tenancy shows the room alone and offers only the first tenancy command,
    // without fee commands.
    if (czID == -1) {
        DispChuZu(fjID, -1);
        tenancy_->setTenancyCommands(true, false, false);
        DisableFeeCmds();
        return;
    }
    // A tenancy that cannot be read is not offered for changing: its empty fields would overwrite it.
    if (!showRoomAndTenancy(*this, *tenancy_, fjID, czID)) {
        tenancy_->setTenancyCommands(false, false, false);
        DisableFeeCmds();
        return;
    }
    // Arrears are computed from what the panel now shows, so this runs only after a successful
    // read.
    tenancy_->setQfStatus(RefreshQfStatus(blnQianFee(tenancy_->arrearsInput(), PeiZhiRec, Clock::today())));
    tenancy_->setTenancyCommands(false, true, false);
    EnableFeeCmds();
}

void frmMain::DispChuZu(qint64 lngFjID, qint64 lngCzID)
{
    showRoomAndTenancy(*this, *tenancy_, lngFjID, lngCzID);
}

void frmMain::RefreshFjNum()
{
    roomList_->RefreshFjNum();
}

void frmMain::EnableFeeCmds()
{
    tenancy_->setFeeCommandsEnabled(true);
}

void frmMain::DisableFeeCmds()
{
    tenancy_->setFeeCommandsEnabled(false);
}

void frmMain::refreshCurrentArrears()
{
    const int intQfType = blnQianFee(tenancy_->arrearsInput(), PeiZhiRec, Clock::today());
    // The list entry is marked in arrears when any bit is set.
    roomList_->setCurrentEntryArrears(intQfType >= 1);
    tenancy_->setQfStatus(RefreshQfStatus(intQfType));
    RefreshFjNum();
}

void frmMain::reloadAfterImport()
{
    const QString text = roomList_->searchText().trimmed();
    if (text.isEmpty() || !isValidSearchText(text))
        GetandDispChuZu(-1, QString());
    else
        GetandDispChuZu(roomList_->searchKind(), text);
    RefreshFjNum();
}

} // namespace zuke
