#include "core/config.h"
#include "core/startup.h"
#include "exchange/export_window.h"
#include "exchange/import_window.h"
#include "settings/settings_window.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QtTest>

#include <functional>

using namespace zuke;
using namespace zuke::test;

// The file dialogs of export, import and the backup file start where the landlord's files are: in the folder of
// the database the program has open, never in the program's own folder (/usr/bin once installed) nor in the
// default data folder when another database was named on the command line.
class FileDialogFoldersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void dialogStartsInDatabaseFolder_data();
    void dialogStartsInDatabaseFolder();
};

using OpenDialog = std::function<QString(Session&)>;
Q_DECLARE_METATYPE(OpenDialog)

void FileDialogFoldersTest::init()
{
    resetTestState();
}

void FileDialogFoldersTest::dialogStartsInDatabaseFolder_data()
{
    QTest::addColumn<OpenDialog>("open");
    // Each opens its window's file dialog (answered "cancelled") and gives the folder the dialog started in.
    QTest::newRow("export") << OpenDialog([](Session& s) {
        frmJsFileOut w(s);
        w.cmdFind_Click();
        return FileDialogs::lastSaveSuggestion();
    });
    QTest::newRow("import") << OpenDialog([](Session& s) {
        frmJsVerSelect w(s);
        w.cmdFind_Click();
        return FileDialogs::lastOpenFolder();
    });
    QTest::newRow("backup file") << OpenDialog([](Session& s) {
        frmPeiZhi w(s);
        w.cmdAutoBkup_Click();
        return FileDialogs::lastSaveSuggestion();
    });
}

void FileDialogFoldersTest::dialogStartsInDatabaseFolder()
{
    QFETCH(OpenDialog, open);
    TestDb t;
    const QString folder = QFileInfo(t.session().databasePath()).absolutePath();
    QVERIFY(QDir(folder) != QDir(dataFolder()));
    QVERIFY(QDir(folder) != QDir(programFolder()));
    FileDialogs::setNextFileName(QString());
    const QString started = open(t.session());
    QCOMPARE(QDir(started).absolutePath(), QDir(folder).absolutePath());
}

QTEST_MAIN(FileDialogFoldersTest)
#include "tst_file_dialog_folders.moc"
