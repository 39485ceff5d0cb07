/*
 * Drives the room list and tenancy panel from the session's database, settings and preferences. A
 * search or reload loads a listing, shows it and then refreshes the panel through GetFangJian,
 * which reads the current entry's room, tenancy and fees and enables commands according to what
 * could be read. lngCurFjID and lngCurCzID keep the current entry's ids, -1 when there is none.
 * The lease-end preferences decide whether the list marks tenancies nearing their end.
 */
#include "rooms/room_controller.h"

#include "core/clock.h"
#include "core/fee_records.h"
#include "core/session.h"
#include "rooms/arrears.h"
#include "rooms/lease_end.h"
#include "rooms/room_list_panel.h"
#include "rooms/room_listing.h"
#include "rooms/search_pattern.h"
#include "rooms/tenancy_editor.h"
#include "rooms/tenancy_panel.h"
#include "rooms/tenancy_store.h"

namespace zuke {

namespace {

const QString& readFailure()
{
    static const QString text = QStringLiteral("共享冲突,读取房间信息出错!");
    return text;
}

} // namespace

RoomController::RoomController(Session& session, RoomListPanel& list, TenancyPanel& panel, QObject* parent)
    : QObject(parent), session_(session), list_(list), panel_(panel)
{
    // The editor is built before the signals are connected, so it exists before any search or
    // entry change arrives.
    editor_ = new TenancyEditor(*this);
    connect(&list, &RoomListPanel::searchRequested, this, &RoomController::runRoomSearch);
    connect(&list, &RoomListPanel::currentEntryChanged, this, &RoomController::GetFangJian);
}

// Fills the panel with the room and, unless czID is -1, its tenancy and fee records. False when the
// tenancy could not be shown.
bool RoomController::showRoomAndTenancy(qint64 fjID, qint64 czID)
{
    Database& db = session_.db();
    FangJianRow room;
    // The room is read first; a failed or missing room stops before the tenancy is read.
    switch (readFangJian(db, fjID, room)) {
    case ReadStatus::Failed:
        showStatus(readFailure());
        return false;
    case ReadStatus::Missing:
        showStatus(QStringLiteral("获取房间信息出错!"));
        return false;
    case ReadStatus::Found:
        break;
    }
    if (czID != -1) {
        ChuZuRow tenancy;
        switch (readChuZu(db, czID, tenancy)) {
        case ReadStatus::Failed:
            showStatus(readFailure());
            return false;
        case ReadStatus::Missing:
            showStatus(QStringLiteral("获取租赁信息出错!"));
            return false;
        case ReadStatus::Found:
            break;
        }
        // The tenancy is shown before its fees are read, so a failed fee read leaves it in the
        // panel while the status reports the error.
        panel_.showTenancy(tenancy);
        QVector<FeeRecord> fees;
        if (!readFeeRecords(db, czID, fees)) {
            showStatus(readFailure());
            return false;
        }
        panel_.showFees(fees);
    }
    // The room and the success text come only after every read succeeded.
    panel_.showRoom(room);
    showStatus(QStringLiteral("获取租赁和收费信息成功!"));
    return true;
}

void RoomController::runRoomSearch()
{
    // Leading and trailing spaces are ignored, so spaces alone count as an empty search.
    const QString text = list_.searchText().trimmed();
    if (text.isEmpty()) {
        showStatus(QStringLiteral("查询内容不能为空！"));
        list_.focusSearchText();
        return;
    }
    // A typing mistake in the wildcards leaves the list as it was.
    if (!isValidSearchText(text)) {
        showStatus(QStringLiteral("查询内容格式错误！"));
        list_.focusSearchText();
        return;
    }
    GetandDispChuZu(list_.searchKind(), text);
}

void RoomController::GetandDispChuZu(int intWho, const QString& strFind)
{
    const Preferences& prefs = session_.preferences();
    // The list gets the current mark settings before the listing arrives.
    list_.setLeaseEndMarks(prefs.leaseEndMarks, prefs.leaseEndDays);
    // When lease-end marks are off, -1 is passed in place of the warning days.
    const RoomListing listing = loadRoomList(session_.db(), intWho, strFind, session_.settings(), Clock::today(),
                                             prefs.leaseEndMarks ? prefs.leaseEndDays : -1);
    list_.showListing(listing);
    // The listing is shown even when it failed, and the failure is reported instead of loading a
    // current entry.
    if (!listing.ok) {
        showStatus(readFailure());
        return;
    }
    GetFangJian();
}

void RoomController::GetFangJian()
{
    // Clearing first means every path below starts from an empty panel.
    panel_.EmptyChuZuTextBoxs();
    panel_.clearFees();
    qint64 fjID = -1;
    qint64 czID = -1;
    // No usable current entry: the ids become -1 and every command is disabled.
    if (!RoomListPanel::entryIds(list_.currentEntry(), fjID, czID)) {
        lngCurFjID = lngCurCzID = -1;
        panel_.setTenancyCommands(false, false, false);
        DisableFeeCmds();
        return;
    }
    lngCurFjID = fjID;
    lngCurCzID = czID;
    // A room with no tenancy shows the room alone and offers only the first tenancy command,
    // without fee commands.
    if (czID == -1) {
        DispChuZu(fjID, -1);
        panel_.setTenancyCommands(true, false, false);
        DisableFeeCmds();
        return;
    }
    // A tenancy that cannot be read is not offered for changing: its empty fields would overwrite it.
    if (!showRoomAndTenancy(fjID, czID)) {
        panel_.setTenancyCommands(false, false, false);
        DisableFeeCmds();
        return;
    }
    // Arrears are computed from what the panel shows, so only after a successful read.
    panel_.setQfStatus(RefreshQfStatus(blnQianFee(panel_.arrearsInput(), session_.settings(), Clock::today())));
    panel_.setTenancyCommands(false, true, false);
    EnableFeeCmds();
}

void RoomController::DispChuZu(qint64 lngFjID, qint64 lngCzID)
{
    showRoomAndTenancy(lngFjID, lngCzID);
}

void RoomController::RefreshFjNum()
{
    list_.RefreshFjNum();
}

void RoomController::EnableFeeCmds()
{
    panel_.setFeeCommandsEnabled(true);
}

void RoomController::DisableFeeCmds()
{
    panel_.setFeeCommandsEnabled(false);
}

void RoomController::refreshCurrentArrears()
{
    const int intQfType = blnQianFee(panel_.arrearsInput(), session_.settings(), Clock::today());
    list_.setCurrentEntryArrears(intQfType >= 1);
    panel_.setQfStatus(RefreshQfStatus(intQfType));
    // A change of the tenancy may have moved its end.
    const Preferences& prefs = session_.preferences();
    ChuZuRow tenancy;
    // The tenancy is read again from the database; when marks are off, there is no current tenancy
    // or the read fails, the entry's mark stays as it was.
    if (prefs.leaseEndMarks && lngCurCzID != -1 && readChuZu(session_.db(), lngCurCzID, tenancy) == ReadStatus::Found)
        list_.setCurrentEntryLeaseEnd(leaseEndState(tenancy.czEnd, Clock::today(), prefs.leaseEndDays));
    RefreshFjNum();
}

void RoomController::reloadAll()
{
    // The unfiltered listing, the same one reloadAfterImport falls back to.
    GetandDispChuZu(-1, QString());
    RefreshFjNum();
}

void RoomController::reloadAfterImport()
{
    const QString text = list_.searchText().trimmed();
    // An empty or malformed search falls back to the unfiltered listing rather than reporting an
    // error.
    if (text.isEmpty() || !isValidSearchText(text))
        GetandDispChuZu(-1, QString());
    else
        GetandDispChuZu(list_.searchKind(), text);
    RefreshFjNum();
}

} // namespace zuke
