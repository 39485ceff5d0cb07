// Qt's own texts in Chinese: the standard buttons of a message box once the translation is installed.
#include "widgets/qt_translation.h"

#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class QtTranslationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void messageBoxButtons_data();
    void messageBoxButtons();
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
    static const bool installed = zuke::installQtChineseTranslation();
    QVERIFY(installed);
    QMessageBox box(QMessageBox::Question, QStringLiteral("金橘子房屋出租管理v1.0"), QStringLiteral("?"),
                    QMessageBox::StandardButton(button));
    QTEST(box.button(QMessageBox::StandardButton(button))->text(), "text");
}

QTEST_MAIN(QtTranslationTest)
#include "tst_qt_translation.moc"
