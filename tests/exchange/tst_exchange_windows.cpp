/*
 * Drives the export dialog frmJsFileOut, the import dialog frmJsVerSelect and the main window's
 * import menu, checking enabled buttons, status texts, prompts, progress dialogs, key handling,
 * and the data and settings left after an import. Each test starts from resetTestState and a fresh
 * TestDb, made in init and dropped in cleanup. A file dialog's answer is queued with
 * FileDialogs::setNextFileName and a message box's answer with Prompt::setNextAnswer. Both must be
 * queued before the cmdFind_Click or cmdOK_Click that would show the dialog. exportedFile exports
 * a separate filled database into the test's folder to serve as the file to import.
 */
#include "core/peizhi.h"
#include "exchange/export_file.h"
#include "exchange/export_window.h"
#include "exchange/import_file.h"
#include "exchange/import_window.h"
#include "exchange_fixture.h"
#include "keys.h"
#include "progress_watch.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace zuke;
using namespace zuke::test;

class ExchangeWindowsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Shared test state is reset first and a new database made, so nothing carries over from the
    // previous test.
    void init();
    void cleanup();
    void exportDialog();
    void exportDialogCancelAndFailure();
    void importDialogChoosing();
    void importReplacesDataAndSettings();
    void longImportShowsProgressWithoutCancel();
    void longExportShowsProgress();
    void importDeclinedOrRefused_data();
    void importDeclinedOrRefused();
    void failedImportKeepsSettings();
    void importRefreshesMainWindow();
    void importedBackupPathOntoTheDatabaseIsTold();
    void keys_data();
    void keys();

private:
    QString exportedFile();
    // The current test's database, created in init and destroyed in cleanup.
    std::unique_ptr<TestDb> t_;
};

void ExchangeWindowsTest::init()
{
    resetTestState();
    t_ = std::make_unique<TestDb>();
}

void ExchangeWindowsTest::cleanup()
{
    t_.reset();
}

// An exchange file with three rooms and settings that differ from the defaults.
QString ExchangeWindowsTest::exportedFile()
{
    // The source database is local and goes away on return, but the file stays because it lies in
    // t_'s folder.
    TestDb source;
    fillExchangeData(source.db());
    const QString path = t_->folder() + QStringLiteral("/source.txt");
    if (!ExportToFile(source.db(), exchangeSettings(source.db()), false, path, {}))
        qFatal("cannot export");
    return path;
}

// The import runs in one transaction: its dialog offers no way out halfway, and all the data arrives.
void ExchangeWindowsTest::longImportShowsProgressWithoutCancel()
{
    t_->addRoom(QStringLiteral("old"));
    // The file holds 300 rooms, 300 tenancies and 600 fees.
    const QString file = largeExchangeFile(t_->folder(), 300);
    frmJsVerSelect dialog(t_->session());
    dialog.show();
    // With a zero delay the progress dialog appears at once and the watch can see it.
    dialog.setProgressDelay(0);
    FileDialogs::setNextFileName(file);
    dialog.cmdFind_Click();
    Prompt::setNextAnswer(QMessageBox::Yes);
    // The watch is created before the click so that it observes the progress dialog the click
    // opens.
    ProgressWatch watch;
    dialog.cmdOK_Click();

    watch.verifyShownWithoutWayOut(QStringLiteral("数据导入"), QStringLiteral("数据导入中..."));
    // After a failed verification the watch's labels may be empty, so the test stops before
    // reading them.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(watch.labels.first(), QStringLiteral("数据导入中...")); // up before anything was read

    QVERIFY2(dialog.statusText().startsWith(QStringLiteral("数据导入成功! 导入前的数据已备份到")),
             qPrintable(dialog.statusText()));
    // The count is 300, not 301: the import removed the "old" room.
    QCOMPARE(t_->count(QStringLiteral("fangjian")), qint64(300));
    QCOMPARE(t_->count(QStringLiteral("ChuZu")), qint64(300));
    QCOMPARE(t_->count(QStringLiteral("Fee")), qint64(600));
}

// The export's texts label its dialog, and the file is the one an export without a dialog writes.
void ExchangeWindowsTest::longExportShowsProgress()
{
    // The large import fills the database, and the export below without a dialog gives the
    // reference bytes.
    QVERIFY(ImportFromFile(t_->db(), largeExchangeFile(t_->folder(), 300)).ok);
    const QString plain = t_->folder() + QStringLiteral("/plain.txt");
    QVERIFY(ExportToFile(t_->db(), t_->session().settings(), false, plain, {}));

    frmJsFileOut dialog(t_->session());
    dialog.show();
    dialog.setProgressDelay(0);
    const QString shown = t_->folder() + QStringLiteral("/shown.txt");
    FileDialogs::setNextFileName(shown);
    dialog.cmdFind_Click();
    ProgressWatch watch;
    dialog.cmdOK_Click();

    watch.verifyShownWithoutWayOut(QStringLiteral("数据导出"), QStringLiteral("数据导出中...["));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(dialog.statusText(), QStringLiteral("数据导出完毕"));
    // The export run through the dialog must write the same bytes as the export without one.
    QCOMPARE(readBytes(shown), readBytes(plain));
}

void ExchangeWindowsTest::exportDialog()
{
    t_->addRoom(QStringLiteral("101"));
    frmJsFileOut dialog(t_->session());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("数据导出到外部制表符分割的文本文件"));
    auto* ok = child<QPushButton>(&dialog, "cmdOK");
    auto* path = child<QLineEdit>(&dialog, "txtOutPath");
    // OK stays disabled until a file is chosen, and Browse is the default button.
    QVERIFY(!ok->isEnabled());
    QVERIFY(child<QPushButton>(&dialog, "cmdFind")->isDefault());

    const QString target = t_->folder() + QStringLiteral("/导出");
    FileDialogs::setNextFileName(target); // typed without an extension
    dialog.cmdFind_Click();
    // A name typed without an extension gets ".txt" added.
    QCOMPARE(path->text(), target + QStringLiteral(".txt"));
    QVERIFY(ok->isEnabled());

    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(dialog.statusText(), QStringLiteral("数据导出完毕"));
    // After a successful export the path is cleared and OK is disabled again, so the same export
    // cannot be repeated by accident; Close stays enabled.
    QVERIFY(path->text().isEmpty());
    QVERIFY(!ok->isEnabled());
    QVERIFY(child<QPushButton>(&dialog, "cmdNo")->isEnabled());
    // Room 101 has no area and no description, so both fields are empty.
    QVERIFY(readBytes(target + QStringLiteral(".txt")).contains("[fangjian]\r\n1\t101\t\t\r\n"));
}

void ExchangeWindowsTest::exportDialogCancelAndFailure()
{
    frmJsFileOut dialog(t_->session());
    auto* ok = child<QPushButton>(&dialog, "cmdOK");
    FileDialogs::setNextFileName(t_->folder() + QStringLiteral("/no such folder/x.txt"));
    dialog.cmdFind_Click();
    // OK is clicked directly, and the export to a missing folder shows the plain export error, not
    // the backup wording.
    dialog.cmdOK_Click();
    QCOMPARE(dialog.statusText(), QStringLiteral("数据导出出错!"));

    FileDialogs::setNextFileName(t_->folder() + QStringLiteral("/x.txt"));
    dialog.cmdFind_Click();
    QVERIFY(dialog.statusText().isEmpty());  // a new choice clears the outcome
    FileDialogs::setNextFileName(QString()); // cancelled
    dialog.cmdFind_Click();
    QVERIFY(child<QLineEdit>(&dialog, "txtOutPath")->text().isEmpty());
    QVERIFY(!ok->isEnabled());

    // The name is well over 260 characters, so the choice is refused and OK stays disabled.
    FileDialogs::setNextFileName(t_->folder() + QLatin1Char('/') + QString(260, QLatin1Char('a')) + ".txt");
    dialog.cmdFind_Click();
    QVERIFY(!ok->isEnabled()); // longer than any path the dialog accepts

    // A name typed without ".txt" that becomes an existing file is replaced only when the user agrees.
    writeBytes(t_->folder() + QStringLiteral("/old.txt"), "keep");
    // "old" becomes old.txt, which already exists. Answering No drops the choice, and answering
    // Yes accepts it.
    FileDialogs::setNextFileName(t_->folder() + QStringLiteral("/old"));
    Prompt::setNextAnswer(QMessageBox::No);
    dialog.cmdFind_Click();
    QVERIFY(!ok->isEnabled());
    FileDialogs::setNextFileName(t_->folder() + QStringLiteral("/old"));
    Prompt::setNextAnswer(QMessageBox::Yes);
    dialog.cmdFind_Click();
    QVERIFY(ok->isEnabled());
}

void ExchangeWindowsTest::importDialogChoosing()
{
    frmJsVerSelect dialog(t_->session());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("从外部文件导入数据"));
    auto* version = child<QComboBox>(&dialog, "cboVer");
    // Only one version is offered, and it is already selected.
    QCOMPARE(version->count(), 1);
    QCOMPARE(version->currentText(), QStringLiteral("金橘子房屋出租管理v1.0"));
    auto* ok = child<QPushButton>(&dialog, "cmdOK");
    QVERIFY(!ok->isEnabled());
    FileDialogs::setNextFileName(exportedFile());
    dialog.cmdFind_Click();
    QVERIFY(ok->isEnabled());
    // Cancelling the file dialog after a file was chosen disables OK again.
    FileDialogs::setNextFileName(QString()); // cancelled after a file had been chosen
    dialog.cmdFind_Click();
    QVERIFY(!ok->isEnabled());
}

void ExchangeWindowsTest::importReplacesDataAndSettings()
{
    t_->addRoom(QStringLiteral("old"));
    frmJsVerSelect dialog(t_->session());
    FileDialogs::setNextFileName(exportedFile());
    dialog.cmdFind_Click();
    Prompt::setNextAnswer(QMessageBox::Yes);
    dialog.cmdOK_Click();
    QVERIFY2(dialog.statusText().startsWith(QStringLiteral("数据导入成功! 导入前的数据已备份到")),
             qPrintable(dialog.statusText()));
    // Exactly one prompt appears, the overwrite confirmation answered Yes above.
    QCOMPARE(Prompt::shown(), QStringList{QStringLiteral("导入数据会删除和覆盖目前系统里的所有数据，您确认导入吗？")});
    QCOMPARE(t_->count(QStringLiteral("fangjian")), qint64(3));
    QCOMPARE(t_->count(QStringLiteral("Fee")), qint64(8));
    // These settings came from the file, so the imported settings replaced the database's own.
    QCOMPARE(t_->session().settings().DxTail.trimmed(), QStringLiteral("金橘子"));
    QCOMPARE(t_->session().settings().intDxPassDays, qint16(-3));
    // After the import the path is cleared, OK is disabled and Close stays enabled.
    QVERIFY(child<QLineEdit>(&dialog, "txtPath")->text().isEmpty());
    QVERIFY(!child<QPushButton>(&dialog, "cmdOK")->isEnabled());
    QVERIFY(child<QPushButton>(&dialog, "cmdNo")->isEnabled());
}

void ExchangeWindowsTest::importDeclinedOrRefused_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("messages");
    // Answering No gives one prompt. A registered device gives two, the last of them the refusal,
    // even though the answer was Yes.
    QTest::newRow("answered no") << false << int(QMessageBox::No) << 1;
    QTest::newRow("device registered") << true << int(QMessageBox::Yes) << 2;
}

void ExchangeWindowsTest::importDeclinedOrRefused()
{
    QFETCH(bool, registered);
    QFETCH(int, answer);
    QFETCH(int, messages);
    t_->addRoom(QStringLiteral("old"));
    if (registered)
        t_->changeSettings([this](PeiZhi& s) { QVERIFY(SaveDxUser(t_->db(), s, "1", "Nokia", "COM3", "0")); });
    const QStringList before = tableDump(t_->db());
    frmJsVerSelect dialog(t_->session());
    FileDialogs::setNextFileName(exportedFile());
    dialog.cmdFind_Click();
    Prompt::setNextAnswer(QMessageBox::StandardButton(answer));
    dialog.cmdOK_Click();
    QVERIFY(dialog.statusText().isEmpty());
    QCOMPARE(Prompt::shown().size(), messages);
    if (registered)
        QCOMPARE(Prompt::shown().last(),
                 QStringLiteral("目前系统里设置有短信帐号,建议您在系统设置窗口\n里先注销掉此短信帐号后,再行导入!"));
    // The database dump is unchanged, so neither the declined nor the refused import touched any
    // table.
    QCOMPARE(tableDump(t_->db()), before);
}

void ExchangeWindowsTest::failedImportKeepsSettings()
{
    const QString path = exportedFile();
    QByteArray bytes = readBytes(path);
    bytes.replace("[Fee]\r\n", "[Fee] \r\n");
    writeBytes(path, bytes);
    const PeiZhi before = t_->session().settings();
    frmJsVerSelect dialog(t_->session());
    FileDialogs::setNextFileName(path);
    dialog.cmdFind_Click();
    Prompt::setNextAnswer(QMessageBox::Yes);
    dialog.cmdOK_Click();
    QCOMPARE(dialog.statusText(), QStringLiteral("导入数据时遇到数据行[11]格式错误,导入失败!"));
    QCOMPARE(t_->session().settings().DxTail, before.DxTail);
    PeiZhi stored;
    QVERIFY(LoadPeiZhi(t_->db(), stored));
    QCOMPARE(stored.DxTail, before.DxTail);
    QCOMPARE(t_->count(QStringLiteral("fangjian")), qint64(0));
}

void ExchangeWindowsTest::importRefreshesMainWindow()
{
    frmMain main(t_->session());
    QCOMPARE(child<QTreeWidget>(&main, "ListView1")->topLevelItemCount(), 0);
    const QString file = exportedFile();
    // The first callable triggers the menu action that opens the modal dialog, and the second one
    // works in that dialog while it is open.
    driveModal<frmJsVerSelect>(
        [&] { child<QAction>(&main, "mnuDataIn")->trigger(); },
        [&](frmJsVerSelect& dialog) {
            FileDialogs::setNextFileName(file);
            dialog.cmdFind_Click();
            Prompt::setNextAnswer(QMessageBox::Yes);
            dialog.cmdOK_Click();
            QVERIFY2(dialog.statusText().startsWith(QStringLiteral("数据导入成功! 导入前的数据已备份到")),
                     qPrintable(dialog.statusText()));
        });
    // The main window's list and room count show the three imported rooms, so the import refreshed
    // the window.
    QCOMPARE(child<QTreeWidget>(&main, "ListView1")->topLevelItemCount(), 3);
    QCOMPARE(child<QLabel>(&main, "lblFjNum1")->text().trimmed(), QStringLiteral("3"));
}

// A file whose settings send the backup onto the database: the import goes through, and the main window says
// at once that the backup path cannot be used.
void ExchangeWindowsTest::importedBackupPathOntoTheDatabaseIsTold()
{
    const QString link = t_->folder() + QStringLiteral("/data.txt");
    // data.txt is a symbolic link to the database file itself, so a backup written to it would
    // land on the database.
    QVERIFY(QFile::link(t_->path(), link));
    TestDb source;
    PeiZhi settings = exchangeSettings(source.db());
    // The imported settings turn automatic backup on, with the link as the backup path.
    settings.intAutoBkup = 1;
    settings.strAutoBkup = link;
    const QString path = t_->folder() + QStringLiteral("/source.txt");
    QVERIFY(ExportToFile(source.db(), settings, false, path, {}));

    frmMain main(t_->session());
    driveModal<frmJsVerSelect>(
        [&] { child<QAction>(&main, "mnuDataIn")->trigger(); },
        [&](frmJsVerSelect& dialog) {
            FileDialogs::setNextFileName(path);
            dialog.cmdFind_Click();
            Prompt::setNextAnswer(QMessageBox::Yes);
            dialog.cmdOK_Click();
            QVERIFY2(dialog.statusText().startsWith(QStringLiteral("数据导入成功! 导入前的数据已备份到")),
                     qPrintable(dialog.statusText()));
        });
    // The import succeeds, yet the main window's first status field at once warns that the backup
    // path cannot be used. The path itself is kept as imported.
    QCOMPARE(main.statusText(0), QStringLiteral("严重警告:自动备份路径不可存取，数据自动备份失败!"));
    QCOMPARE(t_->session().settings().strAutoBkup.trimmed(), link);
}

void ExchangeWindowsTest::keys_data()
{
    QTest::addColumn<bool>("import"); // the import dialog, else the export dialog
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("done");   // exported, or imported
    QTest::addColumn<bool>("chosen"); // the file dialog was opened again
    // Whether the dialog is still visible after the key.
    QTest::addColumn<bool>("open");
    const int enter = Qt::Key_Return, escape = Qt::Key_Escape;
    // Enter in the path field does what Browse does, so a second file is chosen and nothing is
    // exported.
    QTest::newRow("export, Enter in the path presses 浏览") << false << "txtOutPath" << enter << false << true << true;
    QTest::newRow("export, Enter on 浏览") << false << "cmdFind" << enter << false << true << true;
    QTest::newRow("export, Enter on 确定") << false << "cmdOK" << enter << true << false << true;
    QTest::newRow("export, Enter on 关闭") << false << "cmdNo" << enter << false << false << false;
    // Escape closes the dialog even with focus on OK, and nothing is exported.
    QTest::newRow("export, Escape on 确定") << false << "cmdOK" << escape << false << false << false;
    QTest::newRow("import, Enter in the version list") << true << "cboVer" << enter << false << true << true;
    QTest::newRow("import, Enter on 确定") << true << "cmdOK" << enter << true << false << true;
    QTest::newRow("import, Enter on 关闭") << true << "cmdNo" << enter << false << false << false;
    QTest::newRow("import, Escape in the path") << true << "txtPath" << escape << false << false << false;
}

void ExchangeWindowsTest::keys()
{
    QFETCH(bool, import);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, done);
    QFETCH(bool, chosen);
    QFETCH(bool, open);
    t_->addRoom(QStringLiteral("old"));
    const QString target = t_->folder() + QStringLiteral("/out.txt");
    const QString second = t_->folder() + QStringLiteral("/second.txt");
    // The dialog is owned here so that it is destroyed at the end of each data row.
    std::unique_ptr<QDialog> dialog;
    QLineEdit* path = nullptr;
    if (import) {
        auto* d = new frmJsVerSelect(t_->session());
        dialog.reset(d);
        // The import dialog already has a file chosen and the export dialog a target, so OK is
        // enabled before the key is pressed.
        FileDialogs::setNextFileName(exportedFile());
        d->cmdFind_Click();
        path = child<QLineEdit>(d, "txtPath");
    } else {
        auto* d = new frmJsFileOut(t_->session());
        dialog.reset(d);
        FileDialogs::setNextFileName(target);
        d->cmdFind_Click();
        path = child<QLineEdit>(d, "txtOutPath");
    }
    // The second file exists, so it can be offered to any file dialog the key opens.
    writeBytes(second, "x");
    if (chosen) // answered in advance only where a file dialog opens
        FileDialogs::setNextFileName(second);
    // Yes answers the import's overwrite confirmation whenever the key leads to an import.
    Prompt::setNextAnswer(QMessageBox::Yes);
    zuke::test::pressOn(child<QWidget>(dialog.get(), qPrintable(focus)), key);
    // An import leaves the file's 3 rooms, while a skipped import leaves only the "old" room. An
    // export is judged by whether the target file now exists.
    if (import)
        QCOMPARE(t_->count(QStringLiteral("fangjian")), qint64(done ? 3 : 1));
    else
        QCOMPARE(QFile::exists(target), done);
    // The path shows the second file only when the key reopened the file dialog.
    QCOMPARE(path->text() == second, chosen);
    QCOMPARE(dialog->isVisible(), open);
}

QTEST_MAIN(ExchangeWindowsTest)
#include "tst_exchange_windows.moc"
