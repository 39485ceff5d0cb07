#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class GroupSmsPanel;
}

namespace zuke {

class RoomListPanel;
class Session;

// The group-SMS frame Frame1 of the main window: the tenants checked in the room list and the temporary
// numbers typed or read from a text file receive one message each, queued for the engine. Usable only
// while a phone or modem is registered. The rules live in group_sms.h; this reads the controls and shows.
class GroupSmsPanel : public QWidget
{
    Q_OBJECT
public:
    // Installs the check rule of `rooms` and follows its check marks.
    GroupSmsPanel(Session& session, RoomListPanel& rooms, QWidget* parent = nullptr);
    ~GroupSmsPanel() override;

    // Brings the whole panel in line with the registration state and the current choices: without a device
    // every choice and the message are cleared and the frame is disabled.
    void ProcTelSelect();
    // Keeps the frame disabled while the main window's commands are locked (an edit, the exit wait).
    void setLocked(bool locked);

Q_SIGNALS:
    // For the main window's first status panel.
    void statusText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList tmpNumbers() const;
    void cmdAllSel_Click();
    void cmdAllNoSel_Click();
    void cmdTmpAdd_Click();
    void cmdTmpFAdd_Click();
    void cmdTmpDel_Click();
    void cmdTmpCls_Click();
    void lstTmp_Click();
    void txtSend_Change();
    void lblName1_Click(int index);
    void cmdSend_Click();
    void appendTmpNumbers(const QStringList& numbers, int from);

    std::unique_ptr<Ui::GroupSmsPanel> ui;
    Session& session_;
    RoomListPanel& rooms_;
    bool locked_ = false;
    bool inProcTelSelect_ = false;
    bool cleaningMessage_ = false;
    QString previousMessage_;
    bool formatErrorShown_ = false; // the status line tells of a mistyped number, until one is added
};

} // namespace zuke
