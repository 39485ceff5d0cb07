// The SMS history window: its filters, the cut texts with copy and resend, delete, clear, the queue and the refresh.
#include "calendar/frm_in_date.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/peizhi.h"
#include "keys.h"
#include "offscreen_screens.h"
#include "sms/delivery_reports.h"
#include "sms/lease_end_reminders.h"
#include "sms/pdu.h"
#include "sms/sms_history_model.h"
#include "sms/sms_history_window.h"
#include "sms/sms_store.h"
#include "sms_test_support.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace zuke;
using namespace zuke::test;

namespace {

// The moment the fixture fixes as now: its date is the window's today, and resends stamp queue
// entries with it.
const QDateTime kNow(QDate(2014, 9, 30), QTime(10, 0));
// The tail appears in brackets at the head of every stored part, which is why the expected list
// texts begin with 【物业】.
const QString kTail = QStringLiteral("物业");

// Counts up and wraps every 300 characters, so a shorter result is always a prefix of a longer
// one.
QString chars(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'甲' + i % 300);
    return s;
}

// A history window on a fresh database; today is 2014-09-30 and the head signature "【物业】".
struct HistFixture
{
    // Resets the shared test state before fixing the clock, then writes the settings the window
    // reads: the device flag, the tail, and a day limit of 80, which lblSjLimit shows.
    explicit HistFixture(bool device = true)
    {
        resetTestState();
        Clock::setNow(kNow);
        t.changeSettings([device](PeiZhi& p) {
            p.DxUserFlag = QString::fromLatin1(device ? "1" : "0");
            p.DxTail = kTail;
            p.DxDayLim = 80;
        });
    }
    // Puts the clock back so that later tests do not inherit the fixed moment.
    ~HistFixture() { Clock::reset(); }

    // A history row as the engine records it: the text sent as its parts, each with the head.
    qint64 add(const QString& when, const QString& text, const QString& type = groupSmsType(),
               const QString& status = smsSentStatus(), const QString& tel = QStringLiteral("13812345678"))
    {
        // Returns the new row's identity.
        return addHistoryRow(t, when, SplitDxContent(text, kTail).join(QString()), type, status, tel);
    }
    // Queues a group message stamped with the given moment, kNow by default.
    bool queue(const QString& text, const QDateTime& at = kNow) { return queueGroupMessage(t, text, at); }

    // Replaces and destroys any earlier window, then activates the new one so key clicks reach it;
    // every lookup helper below needs open() to have run first.
    frmDxHist& open()
    {
        w = std::make_unique<frmDxHist>(t.session());
        w->show();
        activate(w.get());
        return *w;
    }

    // Finds a child of the window by object name; w must already exist.
    template <class T> T* get(const char* name) const { return child<T>(w.get(), name); }
    QTreeView* list() const { return get<QTreeView>("ListView1"); }
    QString label(const char* name) const { return get<QLabel>(name)->text(); }
    // Menu commands are QActions and buttons are widgets, so an action with that name is tried
    // first.
    bool enabled(const char* name) const
    {
        if (auto* a = w->findChild<QAction*>(QString::fromLatin1(name)))
            return a->isEnabled();
        return get<QWidget>(name)->isEnabled();
    }

    // The history list's column as shown, top to bottom.
    QStringList column(int col = DxHistModel::Content) const
    {
        QStringList out;
        const QAbstractItemModel* m = list()->model();
        for (int row = 0; row < m->rowCount(); ++row)
            out << m->index(row, col).data().toString();
        return out;
    }
    QStringList queueTexts() const
    {
        QStringList out;
        const QAbstractItemModel* q = get<QTreeView>("ListView2")->model();
        for (int row = 0; row < q->rowCount(); ++row)
            out << q->index(row, DxQueueModel::Content).data().toString();
        return out;
    }
    // Selects these rows as Ctrl+clicks do, the last one current.
    void select(const QList<int>& rows) const
    {
        // Each setCurrentIndex with Select | Rows adds one row and makes it current; an empty list
        // only clears the selection.
        QItemSelectionModel* sel = list()->selectionModel();
        sel->clearSelection();
        for (int row : rows)
            sel->setCurrentIndex(list()->model()->index(row, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QVector<DxStackEntry> queued()
    {
        QVector<DxStackEntry> out;
        // A failed read ends the whole run instead of returning a partial queue.
        if (!ReadDxStack(t.db(), out))
            qFatal("cannot read the queue");
        return out;
    }
    void press(const char* button) const { QTest::mouseClick(get<QPushButton>(button), Qt::LeftButton); }

    TestDb t;
    // Declared after t, so the window is destroyed before the database it reads.
    std::unique_ptr<frmDxHist> w;
};

// Rows on both sides of every edge of the filters.
void addFilterRows(HistFixture& f)
{
    f.add("2010-12-31 23:59:59", "2010");
    f.add("2011-01-01 00:00:00", "2011");
    f.add("2014-09-21 23:59:59", "21 late");
    f.add("2014-09-22 00:00:00", "22");
    // The only cancelled row, so the status filter can pick it out alone.
    f.add("2014-09-22 23:59:59", "22 late", groupSmsType(), smsCancelledStatus());
    f.add("2014-09-23 00:00:00", "23");
    // The only reminder and the only failed row.
    f.add("2014-09-25 08:00:00", "reminder failed", reminderSmsType(), smsFailedStatus());
    f.add("2014-09-30 23:59:59", "today");
    f.add("2014-10-01 00:00:00", "tomorrow");
}

} // namespace

class SmsHistoryWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function, so state left behind by one test does not reach the next.
    void init() { resetTestState(); }
    void opens();
    void openingFailureIsTold();
    void filters_data();
    void filters();
    void datePickerSetsFilter();
    void deliveryColumnAndFilter_data();
    void deliveryColumnAndFilter();
    void longTextCutButCopiedAndResentWhole();
    void resendSkipsReminders();
    void commandsFollowListAndDevice_data();
    void commandsFollowListAndDevice();
    void deleteRows_data();
    void deleteRows();
    void clear_data();
    void clear();
    void databaseFailures();
    void longListsReadWhatIsShown_data();
    void longListsReadWhatIsShown();
    void refreshPicksUpNewRows();
    void shortcuts_data();
    void shortcuts();
    void editMenuNeedsSelection();
    void enterQueriesEscapeCloses();
    void opensFromMainWindow();
};

void SmsHistoryWindowTest::opens()
{
    HistFixture f;
    addFilterRows(f);
    // Two queued messages, the first a minute before now, plus one sent count for today, which
    // lblSjHave shows.
    QVERIFY(f.queue(QStringLiteral("排队一"), kNow.addSecs(-60)));
    QVERIFY(f.queue(QStringLiteral("排队二")));
    QVERIFY(AddDxHaveSendToMdb(f.t.db(), 1, kNow.date()));
    frmDxHist& w = f.open();

    QCOMPARE(w.windowTitle(), QStringLiteral("短信历史"));
    // Since 2011 up to the end of today, oldest first.
    QCOMPARE(f.column(), (QStringList{"【物业】2011", "【物业】21 late", "【物业】22", "【物业】22 late", "【物业】23",
                                      "【物业】reminder failed", "【物业】today"}));
    // The count label matches the number of rows listed.
    QCOMPARE(f.label("lblDxNums"), QStringLiteral("7"));
    // The first row column by column: time, type, room, title, telephone, shown text, parts,
    // status and an empty reason; the delivery column is left to deliveryColumnAndFilter.
    const QStringList first = {
        "2011-01-01 00:00:00", groupSmsType(), "A101", "张三", "13812345678", "【物业】2011", "1", smsSentStatus(), ""};
    for (int c = 0; c < first.size(); ++c)
        QCOMPARE(f.list()->model()->index(0, c).data().toString(), first.at(c));
    // Row 5 is the failed reminder, whose reason column holds the failure text.
    QCOMPARE(f.list()->model()->index(5, DxHistModel::Reason).data().toString(), QStringLiteral("短信发送异常"));
    // The picture tells a sent row from one that was not.
    const QAbstractItemModel* m = f.list()->model();
    QVERIFY(!m->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(m->index(0, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey() !=
            m->index(5, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey());

    QCOMPARE(f.get<QComboBox>("cboDxType")->currentText(), QStringLiteral("所有"));
    // Each filter box has four entries with 所有 first; the type box's last entry is the lease-end
    // type.
    QCOMPARE(f.get<QComboBox>("cboDxType")->count(), 4);
    QCOMPARE(f.get<QComboBox>("cboDxType")->findText(leaseEndSmsType()), 3);
    QCOMPARE(f.get<QComboBox>("cboDxStatus")->currentText(), QStringLiteral("所有"));
    QCOMPARE(f.get<QComboBox>("cboDxStatus")->count(), 4);
    // Start and end default to 最早 and 现在, with their date boxes hidden.
    QVERIFY(f.get<QRadioButton>("optStart_0")->isChecked());
    QVERIFY(f.get<QRadioButton>("optEnd_0")->isChecked());
    QVERIFY(!f.get<QLineEdit>("txtStart")->isVisible());
    QVERIFY(!f.get<QLineEdit>("txtEnd")->isVisible());

    // The queue, oldest first, with its counts.
    QCOMPARE(f.queueTexts(), (QStringList{"排队一", "排队二"}));
    const QAbstractItemModel* q = f.get<QTreeView>("ListView2")->model();
    // The earlier queue entry is stamped one minute before kNow.
    QCOMPARE(q->index(0, DxQueueModel::Time).data().toString(), QStringLiteral("2014-09-30 09:59:00"));
    QCOMPARE(q->index(0, 0).data(DxQueueModel::IdRole).toLongLong(), f.queued().at(0).StackId);
    QCOMPARE(f.label("lblSjStack"), QStringLiteral("2"));
    QCOMPARE(f.label("lblSjLimit"), QStringLiteral("80"));
    QCOMPARE(f.label("lblSjHave"), QStringLiteral("1"));
    QCOMPARE(w.statusText(), QStringLiteral("获取手机/短信猫短信发送堆栈成功!"));
    // A successful opening shows no prompt.
    QVERIFY(Prompt::shown().isEmpty());
}

void SmsHistoryWindowTest::openingFailureIsTold()
{
    HistFixture f;
    f.add("2014-09-29 10:00:00", "gone");
    // The history table is renamed before the window opens, so its first query fails.
    QVERIFY(f.t.db().execute(QStringLiteral("ALTER TABLE dxhistory RENAME TO gone")));
    f.open();
    QCOMPARE(Prompt::shown(), QStringList{QStringLiteral("数据库访问共享冲突,查询短信发送历史记录失败!")});
    QCOMPARE(f.label("lblDxNums"), QStringLiteral("0"));
    QCOMPARE(f.column(), QStringList());
    // Every command that acts on history rows is off while the list is empty.
    for (const char* name : {"cmdReSend", "cmdDel", "cmdDelHist", "mnuCopy", "mnuReSend", "mnuDel", "mnuDelHist"})
        QVERIFY2(!f.enabled(name), name);
    // The queue is read all the same.
    QCOMPARE(f.w->statusText(), QStringLiteral("获取手机/短信猫短信发送堆栈成功!"));
}

void SmsHistoryWindowTest::filters_data()
{
    QTest::addColumn<QString>("start"); // the date box's text with 指定; empty: 最早
    QTest::addColumn<QString>("end");   // the same; empty: 现在
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("contents");
    const QString every = QStringLiteral("所有");
    QTest::newRow("everything, today included")
        << ""
        << "" << every << every << QStringList{"2011", "21 late", "22", "22 late", "23", "reminder failed", "today"};
    QTest::newRow("chosen end day itself excluded")
        << ""
        << "公历2014年 09月23日" << every << every << QStringList{"2011", "21 late", "22", "22 late"};
    QTest::newRow("chosen start day included")
        << "公历2014年 09月22日"
        << "公历2014年 09月23日" << every << every << QStringList{"22", "22 late"};
    // The start day counts from its first second and the end day is excluded, so one day used as
    // both leaves nothing.
    QTest::newRow("one day chosen as start and end: nothing")
        << "公历2014年 09月22日"
        << "公历2014年 09月22日" << every << every << QStringList{};
    QTest::newRow("start only") << "公历2014年 09月25日"
                                << "" << every << every << QStringList{"reminder failed", "today"};
    QTest::newRow("type") << ""
                          << "" << reminderSmsType() << every << QStringList{"reminder failed"};
    QTest::newRow("status") << ""
                            << "" << every << smsCancelledStatus() << QStringList{"22 late"};
    QTest::newRow("type and status, nothing") << ""
                                              << "" << groupSmsType() << smsFailedStatus() << QStringList{};
    // Between the rows labelled 22 and those before 24, with group type and sent status: "22 late"
    // is cancelled, so "22" and "23" remain.
    QTest::newRow("dates, type and status")
        << "公历2014年 09月22日"
        << "公历2014年 09月24日" << groupSmsType() << smsSentStatus() << QStringList{"22", "23"};
}

void SmsHistoryWindowTest::filters()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, type);
    QFETCH(QString, status);
    QFETCH(QStringList, contents);
    HistFixture f;
    addFilterRows(f);
    f.open();
    // The boxes hold what the picker put there; choosing 指定 takes it.
    f.get<QLineEdit>("txtStart")->setText(start);
    f.get<QLineEdit>("txtEnd")->setText(end);
    // Clicking the 指定 radio shows its box, and 最早 or 现在 hides it; the text set just before is what
    // the query takes.
    QTest::mouseClick(f.get<QRadioButton>(start.isEmpty() ? "optStart_0" : "optStart_1"), Qt::LeftButton);
    QTest::mouseClick(f.get<QRadioButton>(end.isEmpty() ? "optEnd_0" : "optEnd_1"), Qt::LeftButton);
    QCOMPARE(f.get<QLineEdit>("txtStart")->isVisible(), !start.isEmpty());
    QCOMPARE(f.get<QLineEdit>("txtEnd")->isVisible(), !end.isEmpty());
    f.get<QComboBox>("cboDxType")->setCurrentText(type);
    f.get<QComboBox>("cboDxStatus")->setCurrentText(status);
    f.press("cmdQuery");

    QStringList expected;
    for (const QString& c : contents)
        expected << QStringLiteral("【物业】") + c;
    QCOMPARE(f.column(), expected);
    QCOMPARE(f.label("lblDxNums"), QString::number(contents.size()));
    QCOMPARE(f.w->statusText(), QStringLiteral("查询短信发送历史记录成功!"));

    // 最早 and 现在 again, by mouse and by arrow key: the boxes hide and their dates no longer count.
    QTest::mouseClick(f.get<QRadioButton>("optStart_0"), Qt::LeftButton);
    // The arrow key is only needed when the end radio was moved to 指定; Left moves the check back
    // to 现在 within the same group.
    if (!end.isEmpty())
        pressOn(f.get<QRadioButton>("optEnd_1"), Qt::Key_Left);
    QVERIFY(f.get<QRadioButton>("optEnd_0")->isChecked());
    QVERIFY(!f.get<QLineEdit>("txtStart")->isVisible());
    f.get<QComboBox>("cboDxType")->setCurrentText(QStringLiteral("所有"));
    f.get<QComboBox>("cboDxStatus")->setCurrentText(QStringLiteral("所有"));
    f.press("cmdQuery");
    // Back to the seven rows the defaults show.
    QCOMPARE(f.column().size(), 7);
}

void SmsHistoryWindowTest::deliveryColumnAndFilter_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("contents");
    QTest::newRow("every one") << "所有"
                               << QStringList{"2011", "21 late", "22", "22 late", "23", "reminder failed", "today"};
    QTest::newRow("delivered") << "已送达" << QStringList{"22"};
    QTest::newRow("undelivered") << "未送达" << QStringList{"23"};
    QTest::newRow("awaiting a report") << "等待回执" << QStringList{"today"};
}

// The 回执 column shows each message's delivery report; the filter narrows the list to one state.
void SmsHistoryWindowTest::deliveryColumnAndFilter()
{
    QFETCH(QString, choice);
    QFETCH(QStringList, contents);
    HistFixture f;
    addFilterRows(f);
    // History rows 4 ("22") delivered, 6 ("23") failed, 8 ("today") without a report yet.
    const QString tel = QStringLiteral("8613812345678");
    for (int row : {4, 6, 8}) {
        // The reference recorded equals the row's identity, so the report below with reference =
        // row matches that row.
        QVERIFY(RecordDxPartReference(f.t.db(), row, 0, row, tel, kNow));
        QVERIFY(LinkDxReports(f.t.db(), row, row));
    }
    for (int row : {4, 6}) {
        StatusReport r;
        r.valid = true;
        r.reference = row;
        r.recipient = tel;
        r.reportAt = kNow;
        // The expected column shows a zero status as delivered and this other value as
        // undelivered; row 8 gets no report and shows as awaiting one.
        r.status = row == 4 ? 0x00 : 0x45;
        QCOMPARE(ApplyStatusReport(f.t.db(), r, kNow), ReportMatch::Matched);
    }
    f.open();
    // The delivery filter has four choices.
    QCOMPARE(f.get<QComboBox>("cboDxReport")->count(), 4);
    QCOMPARE(f.list()->model()->headerData(DxHistModel::Delivery, Qt::Horizontal).toString(), QStringLiteral("回执"));
    f.get<QComboBox>("cboDxReport")->setCurrentText(choice);
    f.press("cmdQuery");
    QStringList expected;
    for (const QString& c : contents)
        expected << QStringLiteral("【物业】") + c;
    QCOMPARE(f.column(), expected);
    QStringList shown;
    // Shown state for each listed row: delivered for "22", undelivered for "23", awaiting for
    // "today", and empty for rows never linked to a report.
    for (const QString& c : contents)
        shown << (c == "22" ? "已送达" : c == "23" ? "未送达" : c == "today" ? "等待回执" : "");
    QCOMPARE(f.column(DxHistModel::Delivery), shown);
}

void SmsHistoryWindowTest::datePickerSetsFilter()
{
    HistFixture f;
    addFilterRows(f);
    f.open();
    QTest::mouseClick(f.get<QRadioButton>("optEnd_1"), Qt::LeftButton);
    auto* box = f.get<QLineEdit>("txtEnd");
    QVERIFY(box->isVisible());
    // Read-only, so the date can only come from the picker.
    QVERIFY(box->isReadOnly());
    bool pickerOpened = false;
    QRect pickerAt;
    // The click below opens the picker modally and blocks, so this zero-delay timer runs inside
    // the picker's own event loop; it chooses the first cell showing day 23, or rejects if no cell
    // does.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<frmInDate*>(QApplication::activeModalWidget());
        if (!picker)
            return;
        pickerOpened = true;
        pickerAt = picker->frameGeometry();
        for (int cell = 0; cell < frmInDate::kCells; ++cell)
            if (picker->dayOfCell(cell) == 23) {
                picker->chooseCell(cell);
                return;
            }
        picker->reject();
    });
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(pickerOpened);
    QCOMPARE(box->text(), QStringLiteral("公历2014年 09月23日"));
    // Beside the box, at the height of the middle of its frame, unless that would take it off the screen.
    QCOMPARE(pickerAt.x(), box->mapToGlobal(QPoint(0, 0)).x() + 10);
    auto* frame = f.get<QWidget>("Frame2");
    const int middle = frame->mapToGlobal(QPoint(0, frame->height() / 2)).y();
    // The picker's left edge is 10 pixels right of the box's left edge; 720 is the test screen's
    // height, so the picker is raised only as far as it must be to stay on screen.
    QCOMPARE(pickerAt.y(), qMin(middle, 720 - pickerAt.height()));
    // The filter changes with 刷新, not before.
    QCOMPARE(f.column().size(), 7);
    f.press("cmdQuery");
    // The end day is excluded: the four rows before the one labelled 23.
    QCOMPARE(f.column(), (QStringList{"【物业】2011", "【物业】21 late", "【物业】22", "【物业】22 late"}));

    // A picker closed without a choice changes nothing.
    QTimer::singleShot(0, [] {
        if (auto* picker = qobject_cast<frmInDate*>(QApplication::activeModalWidget()))
            picker->reject();
    });
    // Rejecting the picker leaves the box's text, and so the filter, unchanged.
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(box->text(), QStringLiteral("公历2014年 09月23日"));
    f.press("cmdQuery");
    QCOMPARE(f.column().size(), 4);
}

void SmsHistoryWindowTest::longTextCutButCopiedAndResentWhole()
{
    HistFixture f;
    const QString text = chars(200);
    f.add("2014-09-29 10:00:00", text, groupSmsType(), smsFailedStatus());
    f.add("2014-09-29 11:00:00", QStringLiteral("停水通知"));
    f.open();

    // Two parts, each with its head, cut to 130 characters and "...".
    const QString stored = SplitDxContent(text, kTail).join(QString());
    // The long row shows the stored text's first 130 characters, heads included, followed by
    // "..."; the short one fits and is shown whole with its head.
    QCOMPARE(f.column(), (QStringList{stored.left(130) + "...", "【物业】停水通知"}));

    // Cleared first, so any text found can only come from the copy.
    QGuiApplication::clipboard()->clear();
    f.select({0});
    f.get<QAction>("mnuCopy")->trigger();
    // The long row is read back whole, with its heads removed.
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    f.select({1});
    f.get<QAction>("mnuCopy")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("停水通知"));

    f.select({0, 1});
    // Answers the resend question before it is asked.
    Prompt::setNextAnswer(QMessageBox::Yes);
    f.press("cmdReSend");
    const QVector<DxStackEntry> q = f.queued();
    QCOMPARE(q.size(), 2);
    // Queued as first queued: the whole text without the heads; the queue tick splits it again.
    QCOMPARE(q.at(0).strContent.trimmed(), text);
    QCOMPARE(q.at(1).strContent.trimmed(), QStringLiteral("停水通知"));
    QCOMPARE(q.at(0).czID, -1);
    QCOMPARE(q.at(0).strTel.trimmed(), QStringLiteral("13812345678"));
    // The queue entry is stamped with the fixed clock's now.
    QCOMPARE(q.at(0).datSendTime, kNow);
}

void SmsHistoryWindowTest::resendSkipsReminders()
{
    HistFixture f;
    f.add("2014-09-29 10:00:00", QStringLiteral("房租到期"), reminderSmsType(), smsFailedStatus());
    f.add("2014-09-29 11:00:00", QStringLiteral("停水通知"), groupSmsType(), smsFailedStatus(), "13700000001");
    f.add("2014-09-29 12:00:00", QStringLiteral("停电通知"), groupSmsType(), smsSentStatus(), "13700000002");
    f.open();
    // Selects the reminder, a failed group row and a sent group row.
    f.select({0, 1, 2});

    // Declined: nothing queued.
    Prompt::setNextAnswer(QMessageBox::No);
    f.press("cmdReSend");
    QCOMPARE(Prompt::shown(), QStringList{QStringLiteral(
                                  "只有[群发短信]才有重发的必要,[欠费短信]系统会自动重发。\n确认重发所选短信记录吗?")});
    // Declining queues nothing, although the question was shown.
    QCOMPARE(f.queued().size(), 0);

    Prompt::setNextAnswer(QMessageBox::Yes);
    f.press("cmdReSend");
    // Both group rows are queued whatever their status, and the reminder is skipped.
    QCOMPARE(f.w->statusText(), QStringLiteral("2条历史记录短信已重新投放到手机短信发送队列"));
    QCOMPARE(f.queueTexts(), (QStringList{"停水通知", "停电通知"}));
    // The queue list and its count are read again after the resend.
    QCOMPARE(f.label("lblSjStack"), QStringLiteral("2"));
    QCOMPARE(f.queued().at(1).strTel.trimmed(), QStringLiteral("13700000002"));

    // Reminders alone: nothing to resend.
    f.select({0});
    Prompt::setNextAnswer(QMessageBox::Yes);
    f.press("cmdReSend");
    QCOMPARE(f.w->statusText(), QStringLiteral("0条历史记录短信已重新投放到手机短信发送队列"));
    // The queue still holds only the two earlier entries.
    QCOMPARE(f.queued().size(), 2);
}

void SmsHistoryWindowTest::commandsFollowListAndDevice_data()
{
    QTest::addColumn<bool>("device");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<bool>("resend");
    QTest::addColumn<bool>("others"); // copy, delete, clear
    QTest::newRow("device, rows") << true << true << true << true;
    // Without a device, only resend is off.
    QTest::newRow("no device: resend off, the rest on") << false << true << false << true;
    QTest::newRow("device, empty list") << true << false << false << false;
    QTest::newRow("no device, empty list") << false << false << false << false;
}

void SmsHistoryWindowTest::commandsFollowListAndDevice()
{
    QFETCH(bool, device);
    QFETCH(bool, rows);
    QFETCH(bool, resend);
    QFETCH(bool, others);
    // One row or none; with none, the row commands are off whatever the device setting.
    HistFixture f(device);
    if (rows)
        f.add("2014-09-29 10:00:00", QStringLiteral("停水通知"));
    f.open();
    for (const char* name : {"cmdReSend", "mnuReSend"})
        QVERIFY2(f.enabled(name) == resend, name);
    for (const char* name : {"cmdDel", "cmdDelHist", "mnuCopy", "mnuDel", "mnuDelHist"})
        QVERIFY2(f.enabled(name) == others, name);
    // The queue commands do not depend on either.
    for (const char* name : {"cmdRefresh", "cmdDelAll", "cmdQuery", "cmdOK"})
        QVERIFY2(f.enabled(name), name);

    if (!rows)
        return;
    // Without a device the resend shortcut does nothing (nothing is asked), and copying still works.
    f.select({0});
    // A Yes is prepared only when a question is expected, since without a device none is asked.
    if (device)
        Prompt::setNextAnswer(QMessageBox::Yes);
    // Ctrl+T on the list is the resend shortcut.
    QTest::keyClick(f.list(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(f.queued().size(), device ? 1 : 0);
    QCOMPARE(Prompt::shown().size(), device ? 1 : 0);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(f.list(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("停水通知"));
}

void SmsHistoryWindowTest::deleteRows_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("left");
    // One row gets the single-row question; several rows get a question that gives their count.
    QTest::newRow("one") << QList<int>{1} << true << "确认删除此条发送短信记录" << QStringList{"0", "2", "3"};
    // Rows selected out of order and apart: 0, 2 and 3 are deleted and "1" stays.
    QTest::newRow("several, apart") << QList<int>{0, 3, 2} << true << "确认删除所选择的3条发送短信记录"
                                    << QStringList{"1"};
    QTest::newRow("declined") << QList<int>{1, 2} << false << "确认删除所选择的2条发送短信记录"
                              << QStringList{"0", "1", "2", "3"};
    // With no selection, the command asks nothing and deletes nothing.
    QTest::newRow("nothing selected, nothing asked") << QList<int>{} << true << "" << QStringList{"0", "1", "2", "3"};
}

void SmsHistoryWindowTest::deleteRows()
{
    QFETCH(QList<int>, rows);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QStringList, left);
    HistFixture f;
    // Four rows on consecutive days, labelled 0 to 3 in time order.
    for (int i = 0; i < 4; ++i)
        f.add(QStringLiteral("2014-09-2%1 10:00:00").arg(i), QString::number(i));
    f.open();
    f.select(rows);
    // The answer is prepared only when a question is expected.
    if (!question.isEmpty())
        Prompt::setNextAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
    f.press("cmdDel");
    QCOMPARE(Prompt::shown(), question.isEmpty() ? QStringList() : QStringList{question});

    // The database and the list agree.
    QStringList stored;
    QVector<DxHistRow> rowsLeft;
    // The stored texts still carry their heads, so both the database and the list are compared
    // with the head added.
    QVERIFY(ReadDxHist(f.t.db(), rowsLeft));
    QStringList expected;
    for (const DxHistRow& r : rowsLeft)
        stored << r.rec.strContent;
    for (const QString& l : left)
        expected << QStringLiteral("【物业】") + l;
    QCOMPARE(stored, expected);
    QCOMPARE(f.column(), expected);
    QCOMPARE(f.label("lblDxNums"), QString::number(left.size()));
    // The success text only follows a delete that actually ran.
    if (yes && !rows.isEmpty())
        QCOMPARE(f.w->statusText(), QStringLiteral("删除短信发送记录成功!"));
}

void SmsHistoryWindowTest::clear_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("done");
    const QString history = QStringLiteral("确认清空短信发送记录吗?");
    const QString queue = QStringLiteral("确认清空所有手机/短信猫短信发送队列吗?");
    QTest::newRow("history") << "cmdDelHist" << true << history << "成功清空短信发送记录!";
    QTest::newRow("history declined") << "cmdDelHist" << false << history << "";
    QTest::newRow("queue") << "cmdDelAll" << true << queue << "手机/短信猫短信发送队列已成功清空!";
    QTest::newRow("queue declined") << "cmdDelAll" << false << queue << "";
}

void SmsHistoryWindowTest::clear()
{
    QFETCH(QString, button);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QString, done);
    // cmdDelHist clears the history and cmdDelAll clears the queue.
    const bool history = button == QLatin1String("cmdDelHist");
    HistFixture f;
    f.add("2014-09-29 10:00:00", QStringLiteral("一"));
    // A reminder is among the history rows, so clearing is shown to remove every type.
    f.add("2014-09-29 11:00:00", QStringLiteral("二"), reminderSmsType());
    QVERIFY(f.queue(QStringLiteral("排队一")));
    QVERIFY(f.queue(QStringLiteral("排队二")));
    f.open();
    Prompt::setNextAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
    f.press(qPrintable(button));
    QCOMPARE(Prompt::shown(), QStringList{question});

    // The one cleared, in the database, the list and its count; the other untouched.
    const int left = yes ? 0 : 2;
    // Clearing history with Yes leaves 0 history rows and both queued ones; declining leaves 2 and
    // 2.
    QCOMPARE(f.t.count(QStringLiteral("dxhistory")), history ? left : 2);
    QCOMPARE(f.t.count(QStringLiteral("SjDxStack")), history ? 2 : left);
    QCOMPARE(f.column().size(), history ? left : 2);
    QCOMPARE(f.queueTexts().size(), history ? 2 : left);
    QCOMPARE(f.label("lblDxNums"), QString::number(history ? left : 2));
    QCOMPARE(f.label("lblSjStack"), QString::number(history ? 2 : left));
    // The row commands turn off only when the history list was actually emptied.
    for (const char* name : {"cmdDel", "cmdDelHist", "mnuDel", "mnuDelHist"})
        QVERIFY2(f.enabled(name) == (!history || !yes), name);
    if (yes)
        QCOMPARE(f.w->statusText(), done);
}

void SmsHistoryWindowTest::databaseFailures()
{
    HistFixture f;
    f.add("2014-09-29 10:00:00", chars(200));
    f.add("2014-09-29 11:00:00", QStringLiteral("停水通知"));
    QVERIFY(f.queue(QStringLiteral("排队")));
    f.open();
    // Another program holds the tables: every command says so and leaves the lists as they were.
    QVERIFY(f.t.db().execute(QStringLiteral("ALTER TABLE dxhistory RENAME TO gone")));
    QVERIFY(f.t.db().execute(QStringLiteral("ALTER TABLE SjDxStack RENAME TO gone2")));

    // Row 0 is the long row, being earlier in time; copying it needs a database read, which fails
    // and leaves the clipboard as it was set just before.
    f.select({0});
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    f.get<QAction>("mnuCopy")->trigger();
    QCOMPARE(f.w->statusText(), QStringLiteral("数据库访问共享冲突,读取短信内容失败！"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    f.select({0, 1});
    Prompt::setNextAnswer(QMessageBox::Yes);
    f.press("cmdDel");
    QCOMPARE(f.w->statusText(), QStringLiteral("数据库共享访问冲突,发送短信记录删除失败!"));
    // The list keeps both rows after the failed delete.
    QCOMPARE(f.column().size(), 2);

    Prompt::setNextAnswer(QMessageBox::Yes);
    f.press("cmdDelHist");
    QCOMPARE(f.w->statusText(), QStringLiteral("数据库共享冲突,清空短信发送记录失败!"));
    // The count stays at 2 after the failed clear.
    QCOMPARE(f.label("lblDxNums"), QStringLiteral("2"));

    Prompt::setNextAnswer(QMessageBox::Yes);
    f.press("cmdDelAll");
    QCOMPARE(f.w->statusText(), QStringLiteral("手机/短信猫短信发送队列清空失败!"));
    f.press("cmdRefresh");
    QCOMPARE(f.w->statusText(), QStringLiteral("共享冲突,从站获取手机短信发送堆栈失败!"));
    // A failed refresh keeps the queue list as last read.
    QCOMPARE(f.queueTexts(), QStringList{QStringLiteral("排队")});

    f.press("cmdQuery");
    QCOMPARE(f.w->statusText(), QStringLiteral("共享冲突,查询短信发送历史记录失败!"));
    // A failed query, unlike the refresh, empties the history list and sets its count to zero.
    QCOMPARE(f.label("lblDxNums"), QStringLiteral("0"));
}

void SmsHistoryWindowTest::longListsReadWhatIsShown_data()
{
    QTest::addColumn<int>("rows"); // history rows and queued messages alike
    QTest::newRow("short lists") << 12;
    QTest::newRow("one page") << 256;
    // 3000 rows are eleven full pages of 256 plus a last page of 184.
    QTest::newRow("long lists") << 3000;
}

void SmsHistoryWindowTest::longListsReadWhatIsShown()
{
    QFETCH(int, rows);
    HistFixture f;
    // Numbered texts, the newest history row and the newest queued message last.
    const QString fill = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                        "INSERT INTO %1 SELECT %2 FROM n");
    // A recursive count from 1 up to the bound value inserts every row in one statement; %1 takes
    // the table and columns, %2 the values built from i. History row i is stamped i seconds after
    // midnight and reads 史 followed by i, so the last row is the newest.
    Statement history = f.t.db().prepare(
        fill.arg(QStringLiteral("dxhistory (datSdDate, strType, CzID, intFeeType, datFeeQujian, strRoomNo, strTitle, "
                                "strTel, strContent, intDxNum, strStatus, strFor)"),
                 QStringLiteral("datetime('2014-09-29 00:00:00', printf('+%d seconds', i)), '群发短信', -1, 0, "
                                "'2000-01-01', 'A1', '张三', '13812345678', '史' || i, 1, '发送成功', ''")));
    history.bind(1, rows);
    QVERIFY(history.exec());
    // Queue rows carry a date with no time, which the list shows as midnight.
    Statement queue = f.t.db().prepare(fill.arg(
        QStringLiteral("SjDxStack (datSendTime, czID, intFeeType, datFeeQujian, strType, strRoomNo, "
                       "strTitle, strTel, strContent)"),
        QStringLiteral("'2014-09-30', -1, 0, '2000-01-01', '群发短信', 'A1', '张三', '13812345678', '队' || i")));
    queue.bind(1, rows);
    QVERIFY(queue.exec());

    f.open();
    QTreeView* queued = f.get<QTreeView>("ListView2");
    // The first screen reads at most one 256-row page.
    const int page = std::min(rows, 256);
    // Every row is counted and listed, but only the page on screen has been read.
    QCOMPARE(f.label("lblDxNums"), QString::number(rows));
    QCOMPARE(f.label("lblSjStack"), QString::number(rows));
    QCOMPARE(f.list()->model()->rowCount(), rows);
    QCOMPARE(queued->model()->rowCount(), rows);
    QCOMPARE(f.w->historyModel().rowsRead(), page);
    QCOMPARE(f.w->queueModel().rowsRead(), page);
    QCOMPARE(queued->model()->index(0, DxQueueModel::Time).data().toString(), QStringLiteral("2014-09-30 00:00:00"));

    // Scrolled to the end, each list reads the last page too and shows the newest row there.
    for (QTreeView* list : {f.list(), queued}) {
        list->scrollToBottom();
        list->viewport()->repaint();
    }
    // 3000 rows give (2999 % 256) + 1 = 184 rows on the last page and 256 + 184 = 440 rows read;
    // 256 rows make a single page, so the top and the end are the same page and only 256 are read.
    const int lastPage = (rows - 1) % 256 + 1;
    const int bothEnds = rows > 256 ? page + lastPage : page;
    QCOMPARE(f.w->historyModel().rowsRead(), bothEnds);
    QCOMPARE(f.w->queueModel().rowsRead(), bothEnds);
    QCOMPARE(f.column().last(), QStringLiteral("史") + QString::number(rows));
    QCOMPARE(f.queueTexts().last(), QStringLiteral("队") + QString::number(rows));

    // The 30-second refresh reads no row when nothing was written since the lists were read...
    DxHistModel& historyList = f.w->historyModel();
    DxQueueModel& queueList = f.w->queueModel();
    // Calls the 30-second timer's slot directly, then repaints so that each view asks for the rows
    // it shows.
    const auto refresh = [&] {
        QMetaObject::invokeMethod(f.w->findChild<QTimer*>(QStringLiteral("TimerRefresh")), "timeout");
        for (QTreeView* list : {f.list(), queued})
            list->viewport()->repaint();
    };
    const int historyRead = historyList.rowsRead();
    const int queueRead = queueList.rowsRead();
    refresh();
    QCOMPARE(historyList.rowsRead(), historyRead);
    QCOMPARE(queueList.rowsRead(), queueRead);

    // ...and after a write, the rows on screen (one or two pages), not the whole lists.
    f.add("2014-09-30 09:00:00", QStringLiteral("最新"));
    QVERIFY(f.queue(QStringLiteral("新队")));
    refresh();
    QCOMPARE(historyList.rowCount(), rows + 1);
    QCOMPARE(queueList.rowCount(), rows + 1);
    for (auto [read, before] :
         {std::pair{historyList.rowsRead(), historyRead}, std::pair{queueList.rowsRead(), queueRead}}) {
        QVERIFY(read > before);
        // Each list read more rows, but no more than two pages' worth, or the whole list when it
        // is shorter.
        QVERIFY(read - before <= std::min(rows + 1, 2 * 256));
    }
}

void SmsHistoryWindowTest::refreshPicksUpNewRows()
{
    HistFixture f;
    QVERIFY(f.t.db().begin());
    // Row i is stamped i seconds after one hour before now, so the rows sort in number order.
    for (int i = 0; i < 300; ++i)
        f.add(kNow.addSecs(-3600 + i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QString::number(i));
    QVERIFY(f.t.db().commit());
    frmDxHist& w = f.open();
    auto* timer = w.findChild<QTimer*>(QStringLiteral("TimerRefresh"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    // The window refreshes itself every 30 seconds.
    QCOMPARE(timer->interval(), 30000);

    // The user has scrolled down and picked two rows.
    f.list()->scrollTo(f.list()->model()->index(150, 0), QAbstractItemView::PositionAtTop);
    // 155 is the current row.
    f.select({152, 155});
    const int topRow = f.list()->indexAt(QPoint(0, 0)).row();
    QVERIFY(topRow > 100);

    // Meanwhile the engine records an outcome that sorts before them, and queues one more message.
    f.add(kNow.addSecs(-7200).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QStringLiteral("新"));
    QVERIFY(f.queue(QStringLiteral("排队")));
    // Runs the periodic refresh at once.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));

    QCOMPARE(f.label("lblDxNums"), QStringLiteral("301"));
    QCOMPARE(f.column().first(), QStringLiteral("【物业】新"));
    QCOMPARE(f.queueTexts(), QStringList{QStringLiteral("排队")});
    QCOMPARE(f.label("lblSjStack"), QStringLiteral("1"));
    // The same rows stay selected and at the top, one place further down.
    QStringList picked;
    for (const QModelIndex& i : f.list()->selectionModel()->selectedRows(DxHistModel::Content))
        picked << i.data().toString();
    picked.sort();
    QCOMPARE(picked, (QStringList{"【物业】152", "【物业】155"}));
    // The current row follows its row from 155 to 156.
    QCOMPARE(f.list()->currentIndex().row(), 156);
    QCOMPARE(f.list()->indexAt(QPoint(0, 0)).row(), topRow + 1);

    // The whole list selected stays selected, with the new row that comes in.
    f.list()->selectAll();
    // Stamped one second before now, this row sorts after all 300 others and becomes row 301.
    f.add(kNow.addSecs(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QStringLiteral("最新"));
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QCOMPARE(f.column().size(), 302);
    // The 301 rows selected before stay selected, and the new last row does not join them.
    QCOMPARE(f.list()->selectionModel()->selectedRows().size(), 301);
    QVERIFY(!f.list()->selectionModel()->isRowSelected(301, {}));

    // A filter that drops the selected rows leaves none selected.
    f.get<QComboBox>("cboDxType")->setCurrentText(reminderSmsType());
    // After the type box is set to reminders, which no row has, the timer's refresh leaves the
    // list empty.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QCOMPARE(f.column().size(), 0);
    QVERIFY(f.list()->selectionModel()->selectedRows().isEmpty());
}

void SmsHistoryWindowTest::shortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("listed"); // rows after the key, the question answered Yes
    // By then three rows are stored, the third added after opening: deleting one and reading again
    // lists 2.
    QTest::newRow("Ctrl+S deletes, then reads again") << int(Qt::Key_S) << "确认删除此条发送短信记录" << 2;
    QTest::newRow("Ctrl+Q clears") << int(Qt::Key_Q) << "确认清空短信发送记录吗?" << 0;
    // Resending does not read the list again, so the third row stays unlisted: 2.
    QTest::newRow("Ctrl+T resends")
        << int(Qt::Key_T) << "只有[群发短信]才有重发的必要,[欠费短信]系统会自动重发。\n确认重发所选短信记录吗?" << 2;
    // Refreshing asks nothing and picks up the third row: 3.
    QTest::newRow("Ctrl+N refreshes") << int(Qt::Key_N) << "" << 3;
}

void SmsHistoryWindowTest::shortcuts()
{
    QFETCH(int, key);
    QFETCH(QString, question);
    QFETCH(int, listed);
    HistFixture f;
    f.add("2014-09-29 10:00:00", QStringLiteral("一"));
    f.add("2014-09-29 11:00:00", QStringLiteral("二"));
    f.open();
    // Written after the window read the list, so only a command that reads again shows it.
    f.add("2014-09-29 12:00:00", QStringLiteral("三"));
    f.select({0});
    f.list()->setFocus();
    Prompt::setNextAnswer(QMessageBox::Yes);
    QTest::keyClick(f.list(), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(Prompt::shown(), question.isEmpty() ? QStringList() : QStringList{question});
    QCOMPARE(f.column().size(), listed);
    // Only the selected first row was queued.
    if (key == Qt::Key_T)
        QCOMPARE(f.queueTexts(), QStringList{QStringLiteral("一")});
}

void SmsHistoryWindowTest::editMenuNeedsSelection()
{
    HistFixture f;
    f.add("2014-09-29 10:00:00", QStringLiteral("一"));
    frmDxHist& w = f.open();
    QMenu* menu = w.editMenu();
    QCOMPARE(menu->title(), QStringLiteral("编辑"));
    QStringList items;
    for (QAction* a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char(' ') + a->shortcut().toString());
    QCOMPARE(items,
             (QStringList{"复制短信内容 Ctrl+C", "刷新 Ctrl+N", "重发 Ctrl+T", "-", "删除 Ctrl+S", "清空 Ctrl+Q"}));

    QWidget* viewport = f.list()->viewport();
    const QPoint below(20, viewport->height() - 5); // below the only row
    // A click on empty space clears the selection.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, below);
    QVERIFY(f.list()->selectionModel()->selectedRows().isEmpty());
    QContextMenuEvent none(QContextMenuEvent::Mouse, below, viewport->mapToGlobal(below));
    // With no row under the pointer and none selected, no menu opens.
    QApplication::sendEvent(viewport, &none);
    QVERIFY(!menu->isVisible());

    // The right button on a row selects it and opens the menu there.
    const QPoint onRow = f.list()->visualRect(f.list()->model()->index(0, 1)).center();
    // Press and release are sent separately so that the view handles the right button as a
    // selection.
    QTest::mousePress(viewport, Qt::RightButton, {}, onRow);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, onRow);
    QCOMPARE(f.list()->selectionModel()->selectedRows().size(), 1);
    QContextMenuEvent onIt(QContextMenuEvent::Mouse, onRow, viewport->mapToGlobal(onRow));
    QApplication::sendEvent(viewport, &onIt);
    // QTRY_VERIFY waits, because the menu may show after the event returns.
    QTRY_VERIFY(menu->isVisible());
    // Hidden so that no popup outlives the test.
    menu->hide();
}

void SmsHistoryWindowTest::enterQueriesEscapeCloses()
{
    HistFixture f;
    f.add("2014-09-29 10:00:00", QStringLiteral("一"));
    frmDxHist& w = f.open();
    // Added after opening, so only a query can make it appear.
    f.add("2014-09-29 11:00:00", QStringLiteral("二"));
    // Return in a filter box runs the query, which lists two rows.
    pressOn(f.get<QComboBox>("cboDxStatus"), Qt::Key_Return);
    QCOMPARE(f.column().size(), 2);
    QVERIFY(w.isVisible());
    // Escape on the list closes the window.
    pressOn(f.list(), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void SmsHistoryWindowTest::opensFromMainWindow()
{
    HistFixture f;
    f.add("2014-09-29 10:00:00", QStringLiteral("一"));
    frmMain main(f.t.session());
    main.show();
    auto* button = main.findChild<QPushButton*>(QStringLiteral("cmdDxHist"));
    QVERIFY(button->isEnabled());
    QString rows;
    // The first function clicks the main window's button; the second receives the opened history
    // window, reads its count and closes it through cmdOK.
    QVERIFY(driveModal<frmDxHist>([&] { QTest::mouseClick(button, Qt::LeftButton); },
                                  [&](frmDxHist& w) {
                                      rows = w.findChild<QLabel*>(QStringLiteral("lblDxNums"))->text();
                                      w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                                  }));
    // The count read while the window was open: the one row.
    QCOMPARE(rows, QStringLiteral("1"));
}

// The 720-pixel screen height is the limit that datePickerSetsFilter expects the picker to be kept
// within.
int main(int argc, char** argv)
{
    // A 1366x768 laptop screen less its task bar, where the window and the picker beside it fit.
    return zuke::test::runOnScreens<SmsHistoryWindowTest>(
        R"([{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 720, "logicalDpi": 96, "dpr": 1}])", false,
        argc, argv);
}
#include "tst_sms_history_window.moc"
