/*
 * Drives the group-SMS frame by reading the room list's check marks, the temporary-number list and
 * the message box, and handing them to the rules of group_sms.h to decide what is shown and what
 * is queued. The widgets are the only store of choices, and every change to checks, numbers,
 * message or lock ends in ProcTelSelect, which recomputes counts and enabled states from the
 * controls. New numbers are added to a copied QStringList by the helpers, and only the part past
 * its old size is appended to the list widget. Sending asks for confirmation, collects the checked
 * rooms in list order, asks about quiet hours, then queues.
 */
#include "sms/group_sms_panel.h"

#include "core/clock.h"
#include "core/helpers.h"
#include "core/session.h"
#include "rooms/room_list_panel.h"
#include "sms/group_sms.h"
#include "sms/quiet_hours.h"
#include "widgets/colors.h"
#include "widgets/file_dlg.h"
#include "widgets/one_line_box.h"
#include "widgets/prompt.h"

#include "ui_group_sms_panel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidgetItem>

namespace zuke {

namespace {

// The one title shared by the confirmation, the quiet-hours question and the failure box.
QString sendTitle()
{
    return QStringLiteral("短信群发");
}

// Drops every carriage return and line feed, so a pasted "a\r\nb" becomes "ab"; keepOneLine is
// given this as the cleaning step for the message box.
QString withoutLineBreaks(const QString& text)
{
    QString clean = text;
    return clean.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}

} // namespace

GroupSmsPanel::GroupSmsPanel(Session& session, RoomListPanel& rooms, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::GroupSmsPanel>()), session_(session), rooms_(rooms)
{
    ui->setupUi(this);
    // The two placeholder labels have no click signal of their own, so eventFilter turns their
    // left-button release into lblName1_Click.
    for (QLabel* label : {ui->lblName1_0, ui->lblName1_1})
        label->installEventFilter(this);

    // A tenant stays checked only with a registered device and a mobile number.
    rooms_.setCheckRule(
        [this](const QString& tel) { return roomMayBeChecked(session_.settings().deviceRegistered(), tel); });
    // Any change to the room list's check marks recounts the panel and re-derives the button
    // states.
    connect(&rooms_, &RoomListPanel::checksChanged, this, &GroupSmsPanel::ProcTelSelect);

    connect(ui->cmdAllSel, &QPushButton::clicked, this, &GroupSmsPanel::cmdAllSel_Click);
    connect(ui->cmdAllNoSel, &QPushButton::clicked, this, &GroupSmsPanel::cmdAllNoSel_Click);
    connect(ui->cmdTmpAdd, &QPushButton::clicked, this, &GroupSmsPanel::cmdTmpAdd_Click);
    // Return in the number box adds the number, just as the button does.
    connect(ui->txtTmp, &QLineEdit::returnPressed, this, &GroupSmsPanel::cmdTmpAdd_Click);
    connect(ui->cmdTmpFAdd, &QPushButton::clicked, this, &GroupSmsPanel::cmdTmpFAdd_Click);
    connect(ui->cmdTmpDel, &QPushButton::clicked, this, &GroupSmsPanel::cmdTmpDel_Click);
    connect(ui->cmdTmpCls, &QPushButton::clicked, this, &GroupSmsPanel::cmdTmpCls_Click);
    connect(ui->lstTmp, &QListWidget::itemSelectionChanged, this, &GroupSmsPanel::lstTmp_Click);
    connect(ui->txtSend, &QPlainTextEdit::textChanged, this, &GroupSmsPanel::txtSend_Change);
    connect(ui->cmdSend, &QPushButton::clicked, this, &GroupSmsPanel::cmdSend_Click);
    // Sets the counts and enabled states before any user action; without a registered device this
    // already clears the controls.
    ProcTelSelect();
}

GroupSmsPanel::~GroupSmsPanel() = default;

// The list widget's item texts, in display order.
QStringList GroupSmsPanel::tmpNumbers() const
{
    QStringList numbers;
    for (int i = 0; i < ui->lstTmp->count(); ++i)
        numbers << ui->lstTmp->item(i)->text();
    return numbers;
}

void GroupSmsPanel::setLocked(bool locked)
{
    locked_ = locked;
    // Recomputes at once, so the frame's enabled state reflects the lock without waiting for
    // another change.
    ProcTelSelect();
}

void GroupSmsPanel::ProcTelSelect()
{
    // Clearing the choices below changes the check marks and the message, which call here again.
    if (inProcTelSelect_)
        return;
    inProcTelSelect_ = true;
    const bool registered = session_.settings().deviceRegistered();
    // Without a device every choice is wiped. The clears fire signals that re-enter here and are
    // swallowed by the guard, so the state below is computed once from the emptied controls.
    if (!registered) {
        rooms_.clearChecks();
        ui->txtTmp->clear();
        ui->lstTmp->clear();
        ui->txtSend->clear();
    }
    const GroupPanelState s = groupPanelState(registered, rooms_.checkedCount(), ui->lstTmp->count(),
                                              !ui->lstTmp->selectedItems().isEmpty(), ui->txtSend->toPlainText());
    for (QWidget* field :
         {static_cast<QWidget*>(ui->txtTmp), static_cast<QWidget*>(ui->lstTmp), static_cast<QWidget*>(ui->txtSend)})
        setFieldBackground(field, s.enabled);
    ui->lblTelNums->setText(QString::number(s.recipients));
    ui->lblSelNums->setText(QString::number(s.checkedRooms));
    ui->lblTmpNums->setText(QString::number(s.tmpNumbers));
    // The lock affects only the frame; the widgets below follow the registration state alone.
    ui->Frame1->setEnabled(s.enabled && !locked_);
    for (QWidget* w :
         QList<QWidget*>{ui->lblSelNums1, ui->lblSelNums, ui->lblTmpNums1, ui->lblTmpNums, ui->lblTelNums,
                         ui->lblZfNums2, ui->lblZfNums1, ui->lblZfNums, ui->lblName1_0, ui->lblName1_1, ui->txtTmp,
                         ui->lstTmp, ui->txtSend, ui->cmdAllSel, ui->cmdAllNoSel, ui->cmdTmpAdd, ui->cmdTmpFAdd})
        w->setEnabled(s.enabled);
    // These three depend on the current choices as well as on registration.
    ui->cmdTmpDel->setEnabled(s.tmpDel);
    ui->cmdTmpCls->setEnabled(s.tmpClear);
    ui->cmdSend->setEnabled(s.send);
    inProcTelSelect_ = false;
}

void GroupSmsPanel::cmdAllSel_Click()
{
    // Checks only the rooms whose number passes isValidMobile.
    rooms_.setChecksWhere(isValidMobile);
    ProcTelSelect();
}

void GroupSmsPanel::cmdAllNoSel_Click()
{
    rooms_.clearChecks();
    ProcTelSelect();
}

void GroupSmsPanel::appendTmpNumbers(const QStringList& numbers, int from)
{
    // Items from index `from` on are the new ones. For example, with 3 listed numbers and 2 added
    // by a helper, `from` is 3, so items 3 and 4 are appended.
    for (int i = from; i < numbers.size(); ++i)
        ui->lstTmp->addItem(numbers.at(i));
    ProcTelSelect();
}

void GroupSmsPanel::cmdTmpAdd_Click()
{
    QLineEdit* box = ui->txtTmp;
    // A badly formed number is rejected before the duplicate check, with a status message and a
    // beep.
    if (!isValidMobile(box->text())) {
        box->selectAll();
        box->setFocus();
        Q_EMIT statusText(QStringLiteral("临时手机号码格式错,请重新输入!"));
        // Remembered so that the next successful add clears this message.
        formatErrorShown_ = true;
        QApplication::beep();
        return;
    }
    // Works on a copy so addTmpNumber can check for duplicates against the current list;
    // appendTmpNumbers then shows whatever the copy gained past `before`.
    QStringList numbers = tmpNumbers();
    const int before = int(numbers.size());
    if (addTmpNumber(numbers, box->text())) {
        box->clear();
        appendTmpNumbers(numbers, before);
        if (formatErrorShown_) // the mistake is mended: its message would only mislead now
            Q_EMIT statusText(QString());
        formatErrorShown_ = false;
    } else {
        box->selectAll(); // already in the list
    }
    box->setFocus();
}

void GroupSmsPanel::cmdTmpFAdd_Click()
{
    const QString path =
        GetOpenTxtPath(window(), QStringLiteral("请指定要导入临时手机号码的文本文件(文件中每行输入一个手机号码)"));
    // A cancelled dialog gives an empty path, and nothing happens.
    if (path.trimmed().isEmpty())
        return;
    // Shown before the read because a long file may take a while.
    Q_EMIT statusText(QStringLiteral("从外部文本文件中导入临时手机号码分析提取中,请稍候..."));
    QStringList numbers = tmpNumbers();
    const int before = int(numbers.size());
    const TmpNumberImport r = importTmpNumbers(path, numbers);
    // The list and the counts are touched only when something was added, but the import's status
    // text always replaces the waiting message.
    if (r.added > 0)
        appendTmpNumbers(numbers, before);
    Q_EMIT statusText(r.statusText);
}

void GroupSmsPanel::lstTmp_Click()
{
    ProcTelSelect();
}

void GroupSmsPanel::cmdTmpDel_Click()
{
    const QList<QListWidgetItem*> selected = ui->lstTmp->selectedItems();
    if (!selected.isEmpty()) {
        // Deleting the item also removes it from the widget; only the first selected item goes.
        delete selected.first();
        // Nothing is selected afterwards, so a second press cannot remove a number the user did not pick.
        ui->lstTmp->clearSelection();
        ui->lstTmp->setCurrentRow(-1);
    }
    ProcTelSelect();
}

void GroupSmsPanel::cmdTmpCls_Click()
{
    ui->lstTmp->clear();
    ProcTelSelect();
}

void GroupSmsPanel::txtSend_Change()
{
    const QString message = keepOneLine(ui->txtSend, withoutLineBreaks, kGroupMessageMaxLength, previousMessage_);
    // The typed text only: the head signature and the filled-in placeholders are not counted.
    ui->lblZfNums->setText(QString::number(cleanGroupMessage(message).size()));
    // Recounts so that the send button follows whether a message is present.
    ProcTelSelect();
}

void GroupSmsPanel::lblName1_Click(int index)
{
    // The box is disabled without a registered device, and then the labels do nothing.
    if (!ui->txtSend->isEnabled())
        return;
    const QString placeholder = index == 0 ? roomNoPlaceholder() : tenantPlaceholder();
    QTextCursor cursor = ui->txtSend->textCursor();
    // insertPlaceholder decides from the text, caret and selection whether the placeholder fits
    // within the 207-character limit; only its verdict is used here.
    const PlaceholderInsert r =
        insertPlaceholder(ui->txtSend->toPlainText(), cursor.position(), cursor.selectionStart(), cursor.selectionEnd(),
                          placeholder, kGroupMessageMaxLength);
    if (!r.inserted)
        return;
    // Through the cursor, so that undo takes the insertion back.
    cursor.insertText(placeholder);
    // Puts the caret after the inserted placeholder so typing continues there.
    ui->txtSend->setTextCursor(cursor);
    ui->txtSend->setFocus();
}

void GroupSmsPanel::cmdSend_Click()
{
    // Anything but Yes cancels with nothing changed.
    if (Prompt::ask(window(), sendTitle(), QStringLiteral("您确认发送短信吗?")) != QMessageBox::Yes)
        return;
    const QString message = cleanGroupMessage(ui->txtSend->toPlainText());
    // The box now shows exactly the cleaned text that is queued.
    ui->txtSend->setPlainText(message);
    QVector<GroupRecipient> rooms;
    // checkedEntries gives the list order, and queueGroupSms keeps that order.
    for (const QTreeWidgetItem* entry : rooms_.checkedEntries())
        rooms.append(
            {RoomListPanel::entryRoomNo(entry), RoomListPanel::entryTenant(entry), RoomListPanel::entryTel(entry)});
    // During quiet hours the landlord chooses: now, or with the rest of the queue in the morning.
    const QuietState night =
        quietUntil(Clock::now(), QuietHours::of(session_.preferences(), session_.settings().DxSendTime.text()));
    // Outside quiet hours sendNow stays false and no second question is asked; answering No leaves
    // the messages for the morning.
    const bool sendNow =
        night.quiet && Prompt::ask(window(), sendTitle(), quietSendQuestion(night.morning)) == QMessageBox::Yes;
    // The time is read again, so the queue time falls after both questions were answered.
    const GroupSend r = queueGroupSms(session_.db(), message, rooms, tmpNumbers(), Clock::now(), sendNow);
    // The panel keeps the message and the choices, so a failed send can be looked at and sent again.
    if (r.failed)
        Prompt::inform(window(), sendTitle(), r.failureText, QMessageBox::Warning);
}

bool GroupSmsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release counts as a click on a label.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui->lblName1_0 || watched == ui->lblName1_1) {
            lblName1_Click(watched == ui->lblName1_0 ? 0 : 1);
            // Returning true consumes the release so the label handles nothing further.
            return true;
        }
    }
    // Every other event and object goes to the default handling.
    return QWidget::eventFilter(watched, event);
}

} // namespace zuke
