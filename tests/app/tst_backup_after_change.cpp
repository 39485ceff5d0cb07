// Every stored change made through the windows ends with the automatic backup; a refused, declined or
// failed change, a correction of a deposit and an import write none.
#include "app/main_window.h"
#include "exchange/export_file.h"
#include "exchange/import_window.h"
#include "fees/fee_window.h"
#include "rooms/room_edit.h"
#include "rooms/room_register.h"
#include "settings/settings_window.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <map>

using namespace zuke;
using namespace zuke::test;

namespace {

// Room 101 vacant, room 102 let with one rent payment; automatic backup on, into the folder "backup".
struct BackupFixture
{
    MainWindowFixture f;
    // Room ids from addRoom; -1 only until the constructor fills them.
    qint64 vacant = -1;
    qint64 let = -1;
    // The id of room 102's tenancy, which both fee records belong to.
    qint64 tenancy = -1;

    BackupFixture()
    {
        vacant = f.t.addRoom(QStringLiteral("101"));
        let = f.t.addRoom(QStringLiteral("102"));
        tenancy = f.t.addTenancy(let, true, QStringLiteral("张三"));
        f.t.addFee(tenancy, QStringLiteral("房租"), 1500);
        f.t.addFee(tenancy, QStringLiteral("押金"), 500);
        // Made before the settings point into it, so the chosen backup file lies in an existing
        // folder.
        QDir(f.t.folder()).mkdir(QStringLiteral("backup"));
        const QString chosen = backupFolder() + QStringLiteral("/data.txt");
        // intAutoBkup 1 turns the automatic backup on; strAutoBkup is the data.txt name that the
        // numbered backup files are counted from.
        f.t.changeSettings([&](PeiZhi& s) {
            s.intAutoBkup = 1;
            s.strAutoBkup = chosen;
        });
        // Opened last, once the rooms, fees and settings it shows are all stored.
        f.open();
    }
    QString backupFolder() const { return f.t.folder() + QStringLiteral("/backup"); }
    // The rotating backup's files (data.txt, data1.txt ...); the copy an import takes first lies beside them.
    QStringList backups() const { return QDir(backupFolder()).entryList({QStringLiteral("data*.txt")}); }

    // Clicks a button of the main window by its object name.
    void click(const char* name) { f.get<QPushButton>(name)->click(); }
    void showRoom(qint64 fjID)
    {
        // Rows are matched by a key that starts with F and the room id; picking the row makes that
        // room current.
        QTreeWidget* list = f.list();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (f.key(i).startsWith(QStringLiteral("F%1").arg(fjID)))
                f.pick(i);
    }
    // Selects the fee record of this kind in the tenancy panel's fee list.
    void selectFee(const QString& kind)
    {
        auto* fees = f.get<QTreeWidget>("ListView2");
        for (int i = 0; i < fees->topLevelItemCount(); ++i)
            if (fees->topLevelItem(i)->text(1) == kind)
                fees->setCurrentItem(fees->topLevelItem(i));
    }
    // In the room register: the room edit dialog opened by `button`, filled and confirmed.
    static void editRoom(frmRoom& reg, const char* button, const QString& no)
    {
        // driveModal runs the first function, which opens the dialog, and hands that dialog to the
        // second; here the number is typed and confirmed.
        driveModal<frmRoomEdit>([&] { child<QPushButton>(reg, button)->click(); },
                                [&](frmRoomEdit& edit) {
                                    child<QLineEdit>(edit, "txtNo")->setText(no);
                                    child<QPushButton>(edit, "cmdOK")->click();
                                });
    }
    void inRegister(const std::function<void(frmRoom&)>& work)
    {
        // The register is opened from the main window's cmdRoom button.
        driveModal<frmRoom>([&] { click("cmdRoom"); }, work);
    }
    void inFeeWindow(const char* button, const std::function<void(frmFeeEdit&)>& work)
    {
        driveModal<frmFeeEdit>([&] { click(button); }, work);
    }
};

// Makes the register row whose first column holds this room number current, so that Edit and
// Delete act on it.
void selectRegisterRow(frmRoom& reg, const QString& no)
{
    auto* list = child<QTreeWidget>(reg, "ListView1");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == no)
            list->setCurrentItem(list->topLevelItem(i));
}

using Change = std::function<void(BackupFixture&, bool)>;

// Each change made as the user makes it; `stored` false makes the change refused, declined or failed.
const std::map<QString, Change>& changes()
{
    // Built once. Each entry takes the fixture and whether the change should reach the database.
    static const std::map<QString, Change> all = {
        {"room add",
         [](BackupFixture& b, bool stored) {
             b.inRegister([&](frmRoom& reg) {
                 // 101 already exists, so adding it again is the refused case.
                 BackupFixture::editRoom(reg, "cmdAdd", stored ? QStringLiteral("103") : QStringLiteral("101"));
             });
         }},
        {"room modify",
         [](BackupFixture& b, bool stored) {
             // The trigger aborts every update of fangjian, so the edit passes the dialog but
             // fails in the database.
             if (!stored)
                 QVERIFY(b.f.t.db().execute(QStringLiteral(
                     "CREATE TRIGGER refuse BEFORE UPDATE ON fangjian BEGIN SELECT RAISE(ABORT, 'refused'); END")));
             b.inRegister([&](frmRoom& reg) {
                 selectRegisterRow(reg, QStringLiteral("101"));
                 BackupFixture::editRoom(reg, "cmdEdit", QStringLiteral("101A"));
             });
         }},
        {"room delete",
         [](BackupFixture& b, bool stored) {
             b.inRegister([&](frmRoom& reg) {
                 selectRegisterRow(reg, QStringLiteral("101"));
                 // The delete asks first; the queued answer No declines it.
                 Prompt::setNextAnswer(stored ? QMessageBox::Yes : QMessageBox::No);
                 child<QPushButton>(reg, "cmdDel")->click();
             });
         }},
        {"rent out",
         [](BackupFixture& b, bool stored) {
             b.showRoom(b.vacant);
             b.click("cmdChuZu");
             // The name is typed in both cases; only the end date decides whether the rent-out is
             // accepted.
             b.f.get<QLineEdit>("txtName")->setText(QStringLiteral("李四"));
             if (stored) // untouched, the end date lies before the start
                 b.f.get<QLineEdit>("txtEnd")->setText(QStringLiteral("2015-08-31"));
             b.click("cmdYes");
         }},
        {"change",
         [](BackupFixture& b, bool stored) {
             b.showRoom(b.let);
             b.click("cmdGaiZu");
             // An empty tenant name is the refused case.
             b.f.get<QLineEdit>("txtName")->setText(stored ? QStringLiteral("王五") : QString());
             b.click("cmdYes");
         }},
        {"end",
         [](BackupFixture& b, bool stored) {
             b.showRoom(b.let);
             // Ending the tenancy asks first; the queued answer decides.
             Prompt::setNextAnswer(stored ? QMessageBox::Yes : QMessageBox::No);
             b.click("cmdJieZu");
         }},
        {"fee collect",
         [](BackupFixture& b, bool stored) {
             b.showRoom(b.let);
             b.inFeeWindow("cmdAdd", [&](frmFeeEdit& w) {
                 if (stored) { // nothing checked is refused
                     child<QCheckBox>(w, "chkZj")->click();
                     child<QPushButton>(w, "cmdZj1")->click();
                 }
                 child<QPushButton>(w, "cmdOK")->click();
             });
         }},
        {"fee modify",
         [](BackupFixture& b, bool stored) {
             b.showRoom(b.let);
             b.selectFee(QStringLiteral("房租"));
             b.inFeeWindow("cmdEdit", [&](frmFeeEdit& w) {
                 child<QPushButton>(w, "cmdZj1")->click();
                 // cmdZj1 is clicked in both cases; letters typed into the rent amount make the
                 // refused case.
                 if (!stored)
                     child<QLineEdit>(w, "txtZj")->setText(QStringLiteral("abc"));
                 child<QPushButton>(w, "cmdOK")->click();
             });
         }},
        {"deposit modify",
         [](BackupFixture& b, bool stored) {
             b.showRoom(b.let);
             b.selectFee(QStringLiteral("押金"));
             b.inFeeWindow("cmdEdit", [&](frmFeeEdit& w) {
                 // 600 is a valid new deposit; letters are refused.
                 child<QLineEdit>(w, "txtYj")->setText(stored ? QStringLiteral("600") : QStringLiteral("abc"));
                 child<QPushButton>(w, "cmdOK")->click();
             });
         }},
        {"fee delete",
         [](BackupFixture& b, bool stored) {
             b.showRoom(b.let);
             b.selectFee(QStringLiteral("房租"));
             Prompt::setNextAnswer(stored ? QMessageBox::Yes : QMessageBox::No);
             b.click("cmdDel");
         }},
        {"settings save",
         [](BackupFixture& b, bool stored) {
             driveModal<frmPeiZhi>([&] { b.click("cmdPeiZhi"); },
                                   [&](frmPeiZhi& w) {
                                       if (!stored)
                                           child<QLineEdit>(w, "txtDxDayLim")->setText(QStringLiteral("0"));
                                       child<QPushButton>(w, "cmdOK")->click();
                                   });
         }},
        {"import",
         [](BackupFixture& b, bool stored) {
             // An export of the current data gives the import a file to read.
             const QString file = b.f.t.folder() + QStringLiteral("/import.txt");
             QVERIFY(ExportToFile(b.f.t.db(), b.f.t.session().settings(), false, file, {}));
             driveModal<frmJsVerSelect>([&] { b.f.get<QAction>("mnuDataIn")->trigger(); },
                                        [&](frmJsVerSelect& w) {
                                            // The import window's file dialog returns this file
                                            // instead of asking.
                                            FileDialogs::setNextFileName(file);
                                            w.cmdFind_Click();
                                            // Yes lets the import go ahead; No declines it.
                                            Prompt::setNextAnswer(stored ? QMessageBox::Yes : QMessageBox::No);
                                            w.cmdOK_Click();
                                            // A status text is shown only when the import went
                                            // ahead.
                                            QCOMPARE(w.statusText().isEmpty(), !stored);
                                        });
         }},
    };
    return all;
}

} // namespace

class BackupAfterChangeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { resetTestState(); }
    void writesBackup_data();
    void writesBackup();
};

// Two rows per change: stored, with the backup it is expected to write, and not stored, which
// never writes one.
void BackupAfterChangeTest::writesBackup_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("backedUp");
    for (const auto& entry : changes()) {
        const QString& name = entry.first;
        // A corrected deposit moves no paid-to date, and the import replaces everything from a backup:
        // neither is backed up.
        const bool backedUp = name != QLatin1String("import") && name != QLatin1String("deposit modify");
        QTest::addRow("%s", qPrintable(name)) << name << true << backedUp;
        QTest::addRow("%s, not stored", qPrintable(name)) << name << false << false;
    }
}

void BackupAfterChangeTest::writesBackup()
{
    QFETCH(QString, change);
    QFETCH(bool, stored);
    QFETCH(bool, backedUp);
    // A fresh fixture for each row, so every change starts from the same rooms and an empty backup
    // folder.
    BackupFixture b;
    // Opening the window alone writes no backup.
    QCOMPARE(b.backups(), QStringList());
    changes().at(change)(b, stored);
    // A failing QVERIFY or QCOMPARE inside a change returns only from its lambda; this ends the
    // row there instead of comparing further.
    if (QTest::currentTestFailed())
        return;
    // The first backup of a run goes to the file with the digit 1.
    QCOMPARE(b.backups(), backedUp ? QStringList{QStringLiteral("data1.txt")} : QStringList());
    // The window also reports the finished backup in its status bar.
    if (backedUp)
        QCOMPARE(b.f.w->statusText(), backupDoneText());
}

// QTEST_MAIN supplies main(), which creates the application and runs every slot once for each data
// row.
QTEST_MAIN(BackupAfterChangeTest)
#include "tst_backup_after_change.moc"
