// The progress dialog of long work done on the window's own thread.
#include "widgets/work_progress.h"

#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace zuke;

class WorkProgressTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void comesUpWithoutCancel();
    void cannotBeSentAway_data();
    void cannotBeSentAway();
    void notBeforeItsDelay();
    void largeCountsFitTheBar();
    void busyWithoutAnEnd();
    void busyCursorWhileItLives();
};

void WorkProgressTest::comesUpWithoutCancel()
{
    QWidget owner;
    owner.show();
    {
        WorkProgress progress(&owner, QStringLiteral("数据导入"), 0);
        QVERIFY(!owner.findChild<QProgressDialog*>()); // nothing before the work reports
        progress.show(QStringLiteral("数据导入中...[房间信息]:5"), 5, 20);
        QVERIFY(progress.wasShown());
        auto* dialog = owner.findChild<QProgressDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("数据导入"));
        QCOMPARE(dialog->labelText(), QStringLiteral("数据导入中...[房间信息]:5"));
        QCOMPARE(dialog->value(), 5);
        QCOMPARE(dialog->maximum(), 20);
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QVERIFY(dialog->findChildren<QPushButton*>().isEmpty());
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        const QString shots = qEnvironmentVariable("ZUKE_SHOTS"); // a picture of it, for looking at
        if (!shots.isEmpty())
            QVERIFY(dialog->grab().save(QDir(shots).filePath(QStringLiteral("progress_dialog.png"))));

        // Reaching the end does not close or reset it: the work still has its outcome to tell.
        progress.show(QStringLiteral("数据导入中...[交费信息]:20"), 20, 20);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->value(), 20);
    }
    QVERIFY(!owner.findChild<QProgressDialog*>()); // gone with the work
}

void WorkProgressTest::cannotBeSentAway_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("the window's close") << "close";
    QTest::newRow("reject") << "reject";
}

void WorkProgressTest::cannotBeSentAway()
{
    QFETCH(QString, how);
    QWidget owner;
    owner.show();
    WorkProgress progress(&owner, QStringLiteral("数据导出"), 0);
    progress.show(QStringLiteral("数据导出中...[配置信息]:1"), 0, 10);
    auto* dialog = owner.findChild<QProgressDialog*>();
    QVERIFY(dialog);
    if (how == QLatin1String("escape"))
        QTest::keyClick(dialog, Qt::Key_Escape);
    else if (how == QLatin1String("close"))
        QVERIFY(!dialog->close());
    else
        dialog->reject();
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->wasCanceled());
}

void WorkProgressTest::notBeforeItsDelay()
{
    QWidget owner;
    WorkProgress progress(&owner, QStringLiteral("数据导入"), 3600 * 1000);
    for (int i = 0; i < 100; ++i)
        progress.show(QStringLiteral("数据导入中..."), i, 100);
    QVERIFY(!progress.wasShown());
    QVERIFY(!owner.findChild<QProgressDialog*>());
}

void WorkProgressTest::largeCountsFitTheBar()
{
    QWidget owner;
    WorkProgress progress(&owner, QStringLiteral("数据导出"), 0);
    progress.show(QStringLiteral("数据导出中..."), 3'000'000'000LL, 6'000'000'000LL);
    auto* dialog = owner.findChild<QProgressDialog*>();
    QVERIFY(dialog);
    QVERIFY(dialog->maximum() > 0);
    QCOMPARE(qRound(100.0 * dialog->value() / dialog->maximum()), 50);
}

void WorkProgressTest::busyWithoutAnEnd()
{
    QWidget owner;
    WorkProgress progress(&owner, QStringLiteral("数据导入"), 0);
    progress.show(QStringLiteral("数据导入中..."), 7, 0);
    auto* dialog = owner.findChild<QProgressDialog*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->maximum(), 0); // a moving bar without an end
}

// The pointer is busy from the start of the work, before any dialog, and given back at its end, also when one
// long work runs inside another (the backup written before an import).
void WorkProgressTest::busyCursorWhileItLives()
{
    QVERIFY(!QGuiApplication::overrideCursor());
    {
        WorkProgress outer(nullptr, QStringLiteral("导入"));
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            WorkProgress inner(nullptr, QStringLiteral("备份"));
        }
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(WorkProgressTest)
#include "tst_work_progress.moc"
