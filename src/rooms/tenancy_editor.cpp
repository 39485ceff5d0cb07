/*
 * Drives the edit cycle of the tenancy panel from the panel's button signals. Rent-out or change
 * opens the fields and locks the rest of the window. Confirm checks and stores the typed texts,
 * and cancel restores what was shown. Ending a tenancy asks first, then refreshes the room.
 * blnGaiZu, set when an edit opens, decides what confirm and cancel do, and strOldQfStatus carries
 * the arrears text across a change. Each successful store updates the current list entry and calls
 * the session's notifyChanged.
 */
#include "rooms/tenancy_editor.h"

#include "core/clock.h"
#include "core/failure_cause.h"
#include "core/lookups.h"
#include "core/peizhi.h"
#include "core/session.h"
#include "rooms/room_controller.h"
#include "rooms/room_list_panel.h"
#include "rooms/room_listing.h"
#include "rooms/tenancy_input.h"
#include "rooms/tenancy_panel.h"
#include "rooms/tenancy_store.h"
#include "widgets/prompt.h"

#include <QApplication>

namespace zuke {

namespace {

const QString& caption()
{
    // Static, so the text is built once and every caller gets the same instance by reference.
    static const QString text = QStringLiteral("租赁信息");
    return text;
}

} // namespace

TenancyEditor::TenancyEditor(RoomController& rooms)
    : QObject(&rooms), rooms_(rooms), list_(rooms.list()), panel_(rooms.panel())
{
    TenancyPanel& panel = panel_;
    connect(&panel, &TenancyPanel::rentOutClicked, this, &TenancyEditor::cmdChuZu);
    connect(&panel, &TenancyPanel::changeClicked, this, &TenancyEditor::cmdGaiZu);
    connect(&panel, &TenancyPanel::confirmClicked, this, &TenancyEditor::cmdYes);
    connect(&panel, &TenancyPanel::cancelClicked, this, &TenancyEditor::cmdNo);
    connect(&panel, &TenancyPanel::endClicked, this, &TenancyEditor::cmdJieZu);
}

void TenancyEditor::cmdChuZu()
{
    MeterReadings last;
    // Without a readable previous tenancy, the proposed readings start from a default
    // MeterReadings rather than from whatever the failed read left in last.
    if (!GetLastChuzuInfo(rooms_.session().db(), rooms_.currentRoomId(), last))
        last = {};
    panel_.proposeRentOut(rooms_.session().settings(), Clock::today(), last.water, last.electricity, last.gas);
    panel_.EnableChuZuTextBoxs(rooms_.session().settings());
    panel_.setCaption(caption() + QStringLiteral("[出租]"));
    panel_.focusName();
    panel_.setTenancyCommands(false, false, true);
    rooms_.lockMainCommands(true);
    // A rent-out has no earlier arrears text, so a cancel restores an empty one.
    strOldQfStatus.clear();
    blnGaiZu = false;
}

void TenancyEditor::cmdGaiZu()
{
    panel_.EnableChuZuTextBoxs(rooms_.session().settings());
    panel_.setCaption(caption() + QStringLiteral("[改租]"));
    panel_.focusName();
    panel_.setTenancyCommands(false, false, true);
    rooms_.DisableFeeCmds();
    rooms_.lockMainCommands(true);
    // The arrears text is saved before the panel's is cleared, so cmdNo can put it back.
    strOldQfStatus = panel_.qfStatus();
    panel_.setQfStatus(QString());
    blnGaiZu = true;
}

void TenancyEditor::refuse(const QString& message)
{
    rooms_.showStatus(message);
    QApplication::beep();
}

void TenancyEditor::cmdYes()
{
    const TenancyTexts texts = panel_.cleanedTexts();
    const TenancyCheck check = checkTenancyTexts(texts);
    // A refused check leaves the edit open and the window locked, with focus on the field that
    // failed.
    if (!check.ok()) {
        refuse(check.message);
        panel_.focusField(check.field);
        return;
    }

    // rentOut is true only for a new tenancy; in that case chuZuFromTexts also trims the form of
    // address.
    ChuZuRow row = chuZuFromTexts(texts, !blnGaiZu);
    const QString tenant = tenantColumnText(row.czName, row.czSex);
    if (blnGaiZu) {
        // A change writes over the current tenancy, so the list entry keeps the same tenancy
        // identity.
        if (!EditXuZuToMdb(rooms_.session().db(), rooms_.currentTenancyId(), row)) {
            refuse(withCause(QStringLiteral("房间改租失败！"), rooms_.session().db()));
            return;
        }
        list_.setCurrentEntryTenancy(rooms_.currentRoomId(), rooms_.currentTenancyId(), tenant, row.czTel, row.czGdTel,
                                     row.czCompany);
        rooms_.showStatus(QStringLiteral("房间改租成功！"));
    } else {
        row.fjID1 = rooms_.currentRoomId();
        // A new tenancy is stored with czFlag "1", whereas the history lists only rows with czFlag
        // "0".
        row.czFlag = QStringLiteral("1");
        // All five reminder fields start at the value noReminderSent() gives.
        row.czDxZujin = row.czDxShui = row.czDxDian = row.czDxMei = row.czDxOther = noReminderSent();
        const qint64 czID = AddChuZuToMdb(rooms_.session().db(), row);
        // A negative identity means the insert failed; the edit stays open for another try.
        if (czID < 0) {
            refuse(withCause(QStringLiteral("空置房间出租失败！"), rooms_.session().db()));
            return;
        }
        // The new identity is made current first, so the later calls that work on the current
        // tenancy see the new row.
        rooms_.setCurrentTenancyId(czID);
        list_.setCurrentEntryTenancy(rooms_.currentRoomId(), czID, tenant, row.czTel, row.czGdTel, row.czCompany);
        rooms_.showStatus(QStringLiteral("空置房间出租成功！"));
    }

    // These steps run only after a successful store: the panel is closed, the fee commands are
    // enabled and the window is unlocked.
    rooms_.refreshCurrentArrears();
    panel_.DisableChuZuTextBoxs();
    panel_.setCaption(caption());
    panel_.setTenancyCommands(false, true, false);
    rooms_.EnableFeeCmds();
    rooms_.lockMainCommands(false);
    rooms_.session().notifyChanged();
}

void TenancyEditor::cmdNo()
{
    panel_.EmptyChuZuTextBoxs();
    panel_.clearFees();
    // The panel is emptied and refilled from the stored tenancy, which discards the typed edits.
    rooms_.DispChuZu(rooms_.currentRoomId(), rooms_.currentTenancyId());
    panel_.DisableChuZuTextBoxs();
    panel_.setCaption(caption());
    panel_.setQfStatus(strOldQfStatus);
    // After a cancelled change the tenancy still exists, so the commands are the same as after a
    // confirm. After a cancelled rent-out the room is still vacant and gets the vacant room's
    // commands.
    if (blnGaiZu) {
        panel_.setTenancyCommands(false, true, false);
        rooms_.EnableFeeCmds();
    } else {
        panel_.setTenancyCommands(true, false, false);
    }
    rooms_.lockMainCommands(false);
}

void TenancyEditor::cmdJieZu()
{
    const QString roomNo = panel_.roomNo();
    if (Prompt::ask(panel_.window(), QStringLiteral("金橘子房屋出租管理v1.0"),
                    QStringLiteral("您确认对房间：") + roomNo + QStringLiteral("作结租处理吗？")) != QMessageBox::Yes)
        return;
    if (!JieZuToMdb(rooms_.session().db(), rooms_.currentTenancyId())) {
        rooms_.showStatus(
            withCause(QStringLiteral("房间：") + roomNo + QStringLiteral("结租失败!"), rooms_.session().db()));
        return;
    }
    const QString done = QStringLiteral("房间：") + roomNo + QStringLiteral("已结租完毕!");
    rooms_.showStatus(done);
    // The list entry becomes vacant: no tenancy identity, no tenant texts, no arrears and no lease
    // end.
    list_.setCurrentEntryTenancy(rooms_.currentRoomId(), -1, {}, {}, {}, {});
    list_.setCurrentEntryArrears(false);
    list_.setCurrentEntryLeaseEnd(LeaseEnd::None);
    // The current tenancy is cleared to -1 before GetFangJian reads the room again and the room
    // count is refreshed.
    rooms_.setCurrentTenancyId(-1);
    rooms_.GetFangJian();
    rooms_.RefreshFjNum();
    // Showing the vacant room reports its own reading; the landlord should see that the ending went through.
    rooms_.showStatus(done);
    rooms_.session().notifyChanged();
}

} // namespace zuke
