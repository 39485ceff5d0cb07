#pragma once

#include "sms/paged_list_model.h"
#include "sms/sms_history.h"

#include <QDialog>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;

namespace Ui {
class frmDxHist;
}

namespace zuke {

class DxHistModel;
class DxQueueModel;
class Session;

// frmDxHist: what became of the messages and what still waits. The history list, narrowed by sending date, type
// and status, with resend of group messages, copy, delete and clear; the send queue with its counts. Both lists
// are read again every 30 seconds while the window is open.
class frmDxHist : public QDialog
{
    Q_OBJECT
public:
    explicit frmDxHist(Session& session, QWidget* parent = nullptr);
    ~frmDxHist() override;

    QString statusText() const;
    DxHistModel& historyModel() const { return *model_; }
    DxQueueModel& queueModel() const { return *queue_; }
    QMenu* editMenu() const { return mnuEdit; }
    // The filter the list is read with when 刷新 is pressed.
    DxHistFilter currentFilter() const;

public Q_SLOTS:
    void cmdQuery_Click();
    int Disp_SjDxStackFromMdb();
    void cmdReSend_Click();
    void mnuCopy_Click();
    void cmdDel_Click();
    void cmdDelHist_Click();
    void cmdDelAll_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int GetDxHistFromMdb(const DxHistFilter& filter);
    // The history list read with this filter, the count and the status told.
    PagedListModel::Update readHistory(const DxHistFilter& filter);
    // 刷新: the list read again with the selection and the scroll kept; the query's result.
    int queryAgain();
    void setButtonsAfterQuery();
    void setHistoryCommands(bool enabled);
    void chooseDateOption(QLineEdit* box, bool specified, QString& filterDate);
    void pickFilterDate(QLineEdit* box, QGroupBox* frame, QString& filterDate);
    void showEditMenu(const QPoint& at);
    void setUpLists();
    // Selected history rows in list order.
    QVector<int> selectedRows() const;
    QVector<DxHistPick> selectedPicks() const;
    void setStatus(const QString& text);

    std::unique_ptr<Ui::frmDxHist> ui;
    Session& session_;
    DxHistModel* model_ = nullptr;
    DxQueueModel* queue_ = nullptr;
    QMenu* mnuEdit = nullptr;
    QTimer* TimerRefresh = nullptr;
    QLabel* status_ = nullptr;
    // The chosen filter days as "YYYY-MM-DD"; empty for the earliest and for now.
    QString strStartDate;
    QString strEndDate;
};

} // namespace zuke
