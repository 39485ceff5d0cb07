#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QTreeWidgetItem;

namespace Ui {
class frmCzHist;
}

namespace zuke {

class Database;

// frmCzHist: the tenancy history window: searches the ended tenancies, shows the fee records of the selected one and
// deletes a past tenancy with its fee records. Opens filtered by the room the main window shows, if any
// (`currentRoomId` -1: none).
class frmCzHist : public QDialog
{
    Q_OBJECT
public:
    frmCzHist(Database& db, qint64 currentRoomId, QWidget* parent = nullptr);
    ~frmCzHist() override;

    QString statusText() const;
    // The tenancy identity of a list entry, read back from its key "C" + czID; -1 when there is none.
    static qint64 tenancyIdOf(const QTreeWidgetItem* entry);

public Q_SLOTS:
    void DispChuZuHist(int intWho, const QString& strFind);
    void GetChuzu();
    void cmdFind_Click();
    void cmdDel_Click();

private:
    void cboFind_Activated(int index);
    void setStatus(const QString& text);

    std::unique_ptr<Ui::frmCzHist> ui;
    Database& db_;
    QLabel* status_ = nullptr;
    bool filling_ = false;
};

} // namespace zuke
