#include "rooms/tenancy_editor.h"

#include "app/main_window.h"
#include "core/clock.h"
#include "core/lookups.h"
#include "core/peizhi.h"
#include "exchange/auto_backup.h"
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
    static const QString text = QStringLiteral("租赁信息");
    return text;
}

} // namespace

TenancyEditor::TenancyEditor(frmMain& main, RoomListPanel& list, TenancyPanel& panel)
    : QObject(&main), main_(main), list_(list), panel_(panel)
{
    connect(&panel, &TenancyPanel::rentOutClicked, this, &TenancyEditor::cmdChuZu);
    connect(&panel, &TenancyPanel::changeClicked, this, &TenancyEditor::cmdGaiZu);
    connect(&panel, &TenancyPanel::confirmClicked, this, &TenancyEditor::cmdYes);
    connect(&panel, &TenancyPanel::cancelClicked, this, &TenancyEditor::cmdNo);
    connect(&panel, &TenancyPanel::endClicked, this, &TenancyEditor::cmdJieZu);
}

void TenancyEditor::cmdChuZu()
{
    MeterReadings last;
    if (!GetLastChuzuInfo(main_.db(), main_.lngCurFjID, last))
        last = {};
    panel_.proposeRentOut(PeiZhiRec, Clock::today(), last.water, last.electricity, last.gas);
    panel_.EnableChuZuTextBoxs(PeiZhiRec);
    panel_.setCaption(caption() + QStringLiteral("[出租]"));
    panel_.focusName();
    panel_.setTenancyCommands(false, false, true);
    main_.DisableMainCmds();
    strOldQfStatus.clear();
    blnGaiZu = false;
}

void TenancyEditor::cmdGaiZu()
{
    panel_.EnableChuZuTextBoxs(PeiZhiRec);
    panel_.setCaption(caption() + QStringLiteral("[改租]"));
    panel_.focusName();
    panel_.setTenancyCommands(false, false, true);
    main_.DisableFeeCmds();
    main_.DisableMainCmds();
    strOldQfStatus = panel_.qfStatus();
    panel_.setQfStatus(QString());
    blnGaiZu = true;
}

void TenancyEditor::refuse(const QString& message)
{
    main_.setStatus(message);
    QApplication::beep();
}

void TenancyEditor::cmdYes()
{
    const TenancyTexts texts = panel_.cleanedTexts();
    const TenancyCheck check = checkTenancyTexts(texts);
    if (!check.ok()) {
        refuse(check.message);
        panel_.focusField(check.field);
        return;
    }

    ChuZuRow row = chuZuFromTexts(texts, !blnGaiZu);
    const QString tenant = tenantColumnText(row.czName, row.czSex);
    if (blnGaiZu) {
        if (!EditXuZuToMdb(main_.db(), main_.lngCurCzID, row)) {
            refuse(QStringLiteral("房间改租失败！"));
            return;
        }
        list_.setCurrentEntryTenancy(main_.lngCurFjID, main_.lngCurCzID, tenant, row.czTel, row.czGdTel, row.czCompany);
        main_.setStatus(QStringLiteral("房间改租成功！"));
    } else {
        row.fjID1 = main_.lngCurFjID;
        row.czFlag = QStringLiteral("1");
        row.czDxZujin = row.czDxShui = row.czDxDian = row.czDxMei = row.czDxOther = noReminderSent();
        const qint64 czID = AddChuZuToMdb(main_.db(), row);
        if (czID < 0) {
            refuse(QStringLiteral("空置房间出租失败！"));
            return;
        }
        main_.lngCurCzID = czID;
        list_.setCurrentEntryTenancy(main_.lngCurFjID, czID, tenant, row.czTel, row.czGdTel, row.czCompany);
        main_.setStatus(QStringLiteral("空置房间出租成功！"));
    }

    main_.refreshCurrentArrears();
    panel_.DisableChuZuTextBoxs();
    panel_.setCaption(caption());
    panel_.setTenancyCommands(false, true, false);
    main_.EnableFeeCmds();
    main_.EnableMainCmds();
    AutoBackup();
}

void TenancyEditor::cmdNo()
{
    panel_.EmptyChuZuTextBoxs();
    panel_.clearFees();
    main_.DispChuZu(main_.lngCurFjID, main_.lngCurCzID);
    panel_.DisableChuZuTextBoxs();
    panel_.setCaption(caption());
    panel_.setQfStatus(strOldQfStatus);
    if (blnGaiZu) {
        panel_.setTenancyCommands(false, true, false);
        main_.EnableFeeCmds();
    } else {
        panel_.setTenancyCommands(true, false, false);
    }
    main_.EnableMainCmds();
}

void TenancyEditor::cmdJieZu()
{
    const QString roomNo = panel_.roomNo();
    if (Prompt::ask(&main_, QStringLiteral("金橘子房屋出租管理v1.0"),
                    QStringLiteral("您确认对房间：") + roomNo + QStringLiteral("作结租处理吗？")) != QMessageBox::Yes)
        return;
    if (!JieZuToMdb(main_.db(), main_.lngCurCzID)) {
        main_.setStatus(QStringLiteral("房间：") + roomNo + QStringLiteral("结租失败!"));
        return;
    }
    const QString done = QStringLiteral("房间：") + roomNo + QStringLiteral("已结租完毕!");
    main_.setStatus(done);
    list_.setCurrentEntryTenancy(main_.lngCurFjID, -1, {}, {}, {}, {});
    list_.setCurrentEntryArrears(false);
    main_.lngCurCzID = -1;
    main_.GetFangJian();
    main_.RefreshFjNum();
    // Showing the vacant room reports its own reading; the landlord should see that the ending went through.
    main_.setStatus(done);
    AutoBackup();
}

} // namespace zuke
