// Qt's own texts in Chinese: the standard buttons of a message box once the translation is installed.
#include "widgets/qt_translation.h"

#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class QtTranslationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void messageBoxButtons_data();
    void messageBoxButtons();
    void folderOrder_data();
    void folderOrder();
};

void QtTranslationTest::messageBoxButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << QStringLiteral("是(&Y)");
    QTest::newRow("No") << int(QMessageBox::No) << QStringLiteral("否(&N)");
    QTest::newRow("OK") << int(QMessageBox::Ok) << QStringLiteral("确定");
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << QStringLiteral("取消");
}

void QtTranslationTest::messageBoxButtons()
{
    QFETCH(int, button);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("qtbase_zh_CN.qm"))))
        QSKIP("Qt's Chinese translation is not installed (package qt6-translations-l10n)");
    // Static, so the translation is installed once for the whole run, and every row checks that
    // same result.
    static const bool installed = zuke::installQtChineseTranslation();
    QVERIFY(installed);
    // The row's button is the box's only standard button, so box.button finds it.
    QMessageBox box(QMessageBox::Question, QStringLiteral("金橘子房屋出租管理v1.0"), QStringLiteral("?"),
                    QMessageBox::StandardButton(button));
    // QTEST compares with the row's "text" column, e.g. "是(&Y)" for Yes.
    QTEST(box.button(QMessageBox::StandardButton(button))->text(), "text");
}

void QtTranslationTest::folderOrder_data()
{
    QTest::addColumn<QStringList>("folders"); // "qt": Qt's folder, "copy": a folder holding a copy, "empty": none
    QTest::addColumn<bool>("found");
    // Folders are listed in search order. The second row puts an empty folder first, so the search
    // must go past a folder without the file.
    QTest::newRow("Qt's folder") << QStringList{"qt", "empty"} << true;
    // An installation on a machine without Qt's translations package.
    QTest::newRow("only the installation's copy") << QStringList{"empty", "copy"} << true;
    QTest::newRow("neither") << QStringList{"empty", "empty"} << false;
}

void QtTranslationTest::folderOrder()
{
    QFETCH(QStringList, folders);
    QFETCH(bool, found);
    const QString qt = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString qm = QDir(qt).filePath(QStringLiteral("qtbase_zh_CN.qm"));
    if (!QFileInfo::exists(qm))
        QSKIP("Qt's Chinese translation is not installed (package qt6-translations-l10n)");
    QTemporaryDir empty;
    QTemporaryDir copy;
    // The copy is made for every row, whether the row uses it or not.
    QVERIFY(QFile::copy(qm, copy.filePath(QStringLiteral("qtbase_zh_CN.qm"))));
    for (QString& f : folders)
        f = f == QLatin1String("qt") ? qt : f == QLatin1String("copy") ? copy.path() : empty.path();
    QCOMPARE(zuke::installQtChineseTranslation(folders), found);
}

QTEST_MAIN(QtTranslationTest)
#include "tst_qt_translation.moc"
