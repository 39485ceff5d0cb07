// The SMS queue and the reminder scan while an import or an export lets events through: they leave the
// database alone until the work is over, then do what they were going to do.
#include "core/clock.h"
#include "core/peizhi.h"
#include "exchange/export_file.h"
#include "exchange/export_window.h"
#include "exchange/import_file.h"
#include "exchange/import_window.h"
#include "exchange_fixture.h"
#include "sms/reminder_schedule.h"
#include "sms/sms_machinery.h"
#include "sms/sms_store.h"
#include "sms_test_support.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QAction>
#include <QTimer>
#include <QtTest>

using namespace zuke;
using namespace zuke::test;

namespace {

// Rent and water by the month from 2014-01-15 in room A101, with reminders on from three days before each
// period end: on 2014-03-12 at 09:00 the rent and water of the period ending 2014-03-14 are due.
void addDueTenant(TestDb& t)
{
    const qint64 cz =
        t.addTenancy(t.addRoom(QStringLiteral("A101")), true, QStringLiteral("张三"), QStringLiteral("2014-01-15"));
    Statement st =
        t.db().prepare(QStringLiteral("UPDATE ChuZu SET czTel = ?, czZjUnit = ?, czShuiUnit = ? WHERE czID = ?"));
    st.bind(1, QStringLiteral("13812345678"));
    st.bind(2, QStringLiteral("月"));
    st.bind(3, QStringLiteral("月"));
    st.bind(4, cz);
    if (!st.exec())
        qFatal("cannot set the tenant's reminder columns");
    t.changeSettings([](PeiZhi& s) { setReminderSettings(s, true); });
}

const QDateTime kDue(QDate(2014, 3, 12), QTime(9, 0));

} // namespace

class TimersWaitForLongWorkTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { resetTestState(); }
    void reminderScanWaitsForImport();
    void queueWaitsForExport();
};

// A scan in the middle of the import would queue the old tenancy's reminder inside the import's transaction,
// about a tenancy the import then deletes. It waits, and then queues the imported tenancy's reminder.
void TimersWaitForLongWorkTest::reminderScanWaitsForImport()
{
    MainWindowFixture f;
    TestDb source;
    QVERIFY(ImportFromFile(source.db(), largeExchangeFile(source.folder(), 300)).ok);
    addDueTenant(source);
    const QString file = source.folder() + QStringLiteral("/due.txt");
    QVERIFY(ExportToFile(source.db(), source.session().settings(), false, file, {}));
    addDueTenant(f.t); // the old data is due as well
    Clock::setNow(kDue);
    f.open();
    auto* schedule = f.w->findChild<ReminderSchedule*>();
    QVERIFY(schedule);

    bool importing = false;
    int queuedDuring = 0;
    connect(schedule, &ReminderSchedule::remindersQueued, this, [&] { queuedDuring += importing ? 1 : 0; });
    driveModal<frmJsVerSelect>([&] { child<QAction>(f.w.get(), "mnuDataIn")->trigger(); },
                               [&](frmJsVerSelect& dialog) {
                                   dialog.setProgressDelay(0);
                                   FileDialogs::setNextFileName(file);
                                   dialog.cmdFind_Click();
                                   Prompt::setNextAnswer(QMessageBox::Yes);
                                   // The scan would run every time the import lets events through.
                                   f.get<QTimer>("tmrQianFeeDx")->setInterval(0);
                                   importing = true;
                                   dialog.cmdOK_Click();
                                   importing = false;
                                   QVERIFY2(dialog.statusText().startsWith(importSucceededText()),
                                            qPrintable(dialog.statusText()));
                                   QCOMPARE(GetDxStackCount(f.t.db()), 0);
                               });
    QCOMPARE(queuedDuring, 0);
    QTRY_COMPARE(GetDxStackCount(f.t.db()), 1);
    const QStringList rows = queueRows(f.t);
    QCOMPARE(rows.size(), 1);
    QVERIFY2(rows.first().contains(QStringLiteral("|2014-03-14|欠费短信|A101|张三|")), qPrintable(rows.first()));
}

// The engine takes no queued message while the export runs (it would write its outcome in the middle of it),
// and takes it as soon as the export is over.
void TimersWaitForLongWorkTest::queueWaitsForExport()
{
    MainWindowFixture f;
    QVERIFY(ImportFromFile(f.t.db(), largeExchangeFile(f.t.folder(), 300)).ok);
    f.t.session().setSettings(withTestDevice(f.t.session().settings(), true));
    f.open();
    auto* machinery = f.w->findChild<SmsMachinery*>();
    QVERIFY(machinery);
    QVERIFY(machinery->running());
    SendEngine& engine = machinery->engine();

    bool exporting = false;
    int takenDuring = 0;
    int takenAfter = 0;
    connect(&engine, &SendEngine::stateChanged, this, [&](ComLink::State state) {
        if (state == ComLink::State::Sending)
            ++(exporting ? takenDuring : takenAfter);
    });
    const QString target = f.t.folder() + QStringLiteral("/out.txt");
    driveModal<frmJsFileOut>([&] { child<QAction>(f.w.get(), "mnuDataOut")->trigger(); },
                             [&](frmJsFileOut& dialog) {
                                 dialog.setProgressDelay(0);
                                 FileDialogs::setNextFileName(target);
                                 dialog.cmdFind_Click();
                                 QVERIFY(queueGroupMessage(f.t, QStringLiteral("水费已到账"), Clock::now()));
                                 // The queue would look every time the export lets events through.
                                 EngineTimings timings;
                                 timings.queueMs = 0;
                                 engine.setTimings(timings);
                                 exporting = true;
                                 dialog.cmdOK_Click();
                                 exporting = false;
                                 QCOMPARE(dialog.statusText(), QStringLiteral("数据导出完毕"));
                             });
    QCOMPARE(takenDuring, 0);
    QTRY_VERIFY(takenAfter > 0);
}

QTEST_MAIN(TimersWaitForLongWorkTest)
#include "tst_timers_wait_for_long_work.moc"
