/*
 * Tests the group-SMS helpers without a window: mobile-number validation, the temporary-number
 * list and its import from a text file, placeholder filling per recipient, the panel's enabled
 * flags and counts, and queueGroupSms writing rows into SjDxStack. Each send test starts from its
 * own TestDb and reads the rows back through queueRows. sendWritesOnce installs an SQLite commit
 * hook around the call to count the transactions that queueing commits. Each data-driven slot
 * takes its rows from the _data function of the same name.
 */
#include "sms/group_sms.h"

#include "core/database.h"
#include "sms/sms_store.h"
#include "sms_test_support.h"
#include "test_db.h"

#include <QStringEncoder>
#include <QtTest>

#include <sqlcipher/sqlite3.h>

using namespace zuke;
using zuke::test::queueRows;
using zuke::test::TestDb;

namespace {

// Passed as the send time to queueGroupSms; the expected rows still show 2000-01-01 in their date
// column, not this date.
const QDateTime kNow(QDate(2014, 9, 30), QTime(9, 0));

// Writes the bytes exactly as given and returns the path. A failed open or a short write stops the
// whole run with qFatal, because every import case depends on the file holding exactly these
// bytes.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("numbers.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write the number file");
    return path;
}

} // namespace

class GroupSmsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void validMobile_data();
    void validMobile();
    void tmpNumberAddedOnce();
    void importFile_data();
    void importFile();
    void importUnreadable();
    void placeholders();
    void panelState_data();
    void panelState();
    void roomCheck();
    void sendQueuesOnePerRecipient();
    void sendStopsAtRefusedInsert();
    void sendWritesOnce_data();
    void sendWritesOnce();
};

// The rows show that surrounding blanks are trimmed first and that what remains must be exactly
// eleven ASCII digits starting with 1. Full-width digits and an inner blank both fail.
void GroupSmsTest::validMobile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("eleven digits") << "13812345678" << true;
    QTest::newRow("blanks around") << "  13812345678 " << true;
    QTest::newRow("ten digits") << "1381234567" << false;
    QTest::newRow("twelve digits") << "138123456789" << false;
    QTest::newRow("not starting with 1") << "23812345678" << false;
    QTest::newRow("a letter") << "1381234567a" << false;
    QTest::newRow("blank inside") << "138 1234567" << false;
    QTest::newRow("full-width digits") << "１３８１２３４５６７８" << false;
    QTest::newRow("empty") << "" << false;
}

void GroupSmsTest::validMobile()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isValidMobile(text), valid);
}

// addTmpNumber trims, validates and refuses a number already in the list after trimming. It
// returns true only when the list grew, and it stores the trimmed form, so " 13912345678" is kept
// as "13912345678".
void GroupSmsTest::tmpNumberAddedOnce()
{
    QStringList numbers;
    QVERIFY(addTmpNumber(numbers, QStringLiteral("13812345678")));
    QVERIFY(!addTmpNumber(numbers, QStringLiteral(" 13812345678 ")));
    QVERIFY(!addTmpNumber(numbers, QStringLiteral("abc")));
    QVERIFY(addTmpNumber(numbers, QStringLiteral(" 13912345678")));
    QCOMPARE(numbers, (QStringList{"13812345678", "13912345678"}));
}

// Each row gives the file bytes, the list before and after the import, and the expected status;
// importFile derives the added count as after minus before. Lines that are not valid numbers, such
// as names, "abc" or blank lines, are skipped without an error.
void GroupSmsTest::importFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("status");
    const QString one = QStringLiteral("从外部文本文件中导入了1个有效的临时手机号码!");
    QTest::newRow("three copies, a blank line, abc") << QByteArray("13812345678\n13812345678\n\n13812345678\nabc\n")
                                                     << QStringList{} << QStringList{"13812345678"} << one;
    // GB18030 makes the name line invalid as UTF-8, so the import must still find the numbers on
    // the other lines.
    QStringEncoder toGbk("GB18030");
    QTest::newRow("GBK, CR LF, a name line")
        << QByteArray(toGbk.encode(QStringLiteral("张三\r\n13812345678\r\n 13912345678 \r\n"))) << QStringList{}
        << QStringList{"13812345678", "13912345678"} << QStringLiteral("从外部文本文件中导入了2个有效的临时手机号码!");
    QTest::newRow("UTF-8 with a byte order mark, no line end") << QByteArray("\xEF\xBB\xBF"
                                                                             "李四\n13812345678")
                                                               << QStringList{} << QStringList{"13812345678"} << one;
    // When nothing is added, duplicates and an empty file give the same status text, and r.ok
    // stays true.
    QTest::newRow("all there already") << QByteArray("13812345678\r\n") << QStringList{"13812345678"}
                                       << QStringList{"13812345678"}
                                       << QStringLiteral("号码重复或者外部文件为空,没有导入任何有效的临时手机号码!");
    QTest::newRow("empty file") << QByteArray() << QStringList{} << QStringList{}
                                << QStringLiteral("号码重复或者外部文件为空,没有导入任何有效的临时手机号码!");
}

void GroupSmsTest::importFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, status);
    QTemporaryDir dir;
    QStringList numbers = before;
    // importTmpNumbers appends to the list it is given, so before is copied into numbers first.
    const TmpNumberImport r = importTmpNumbers(writeFile(dir, bytes), numbers);
    QVERIFY(r.ok);
    QCOMPARE(numbers, after);
    // For the GBK row this is 2 - 0 = 2, matching the count in its status text.
    QCOMPARE(r.added, int(after.size() - before.size()));
    QCOMPARE(r.statusText, status);
}

void GroupSmsTest::importUnreadable()
{
    QTemporaryDir dir;
    QStringList numbers;
    // A missing file gives ok false and the failure text, and leaves the list untouched.
    const TmpNumberImport r = importTmpNumbers(dir.filePath(QStringLiteral("missing.txt")), numbers);
    QVERIFY(!r.ok);
    QCOMPARE(r.statusText, QStringLiteral("从外部文本文件中导入临时手机号码失败!"));
    QVERIFY(numbers.isEmpty());
}

void GroupSmsTest::placeholders()
{
    // Every occurrence of a placeholder is replaced. The tenant field keeps the contents of its
    // brackets but drops the brackets themselves, so "张三(先生)" becomes "张三先生". For a temporary
    // number both placeholders become empty. groupTitleOf instead drops the whole bracketed part.
    const QString message = QStringLiteral("{房间号}的{承租人}您好,{房间号}");
    QCOMPARE(groupContentFor(message, {QStringLiteral("A101"), QStringLiteral("张三(先生)"), {}}),
             QStringLiteral("A101的张三先生您好,A101"));
    QCOMPARE(groupContentFor(message, {QStringLiteral("B2"), QStringLiteral("李四"), {}}),
             QStringLiteral("B2的李四您好,B2"));
    QCOMPARE(groupContentForTmp(message), QStringLiteral("的您好,"));
    QCOMPARE(groupTitleOf(QStringLiteral("张三(先生)")), QStringLiteral("张三"));
    QCOMPARE(groupTitleOf(QStringLiteral("李四")), QStringLiteral("李四"));
}

void GroupSmsTest::panelState_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<int>("rooms");
    QTest::addColumn<int>("tmp");
    QTest::addColumn<bool>("tmpSelected");
    QTest::addColumn<QString>("message");
    // enabled, recipients, cmdTmpDel, cmdTmpCls, cmdSend
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("no device: off, empty") << false << 2 << 1 << true << "通知" << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("rooms and numbers") << true << 2 << 1 << false << "通知" << QList<int>{1, 3, 0, 1, 1};
    QTest::newRow("number selected") << true << 0 << 1 << true << "通知" << QList<int>{1, 1, 1, 1, 1};
    QTest::newRow("no recipient") << true << 0 << 0 << false << "通知" << QList<int>{1, 0, 0, 0, 0};
    QTest::newRow("message only blanks and line breaks") << true << 1 << 0 << false << " \r\n \n"
                                                         << QList<int>{1, 1, 0, 0, 0};
}

void GroupSmsTest::panelState()
{
    QFETCH(bool, registered);
    QFETCH(int, rooms);
    QFETCH(int, tmp);
    QFETCH(bool, tmpSelected);
    QFETCH(QString, message);
    QFETCH(QList<int>, shown);
    const GroupPanelState s = groupPanelState(registered, rooms, tmp, tmpSelected, message);
    QCOMPARE((QList<int>{s.enabled, s.recipients, s.tmpDel, s.tmpClear, s.send}), shown);
    // The recipient count must always equal checked rooms plus temporary numbers.
    QCOMPARE(s.checkedRooms + s.tmpNumbers, s.recipients);
}

void GroupSmsTest::roomCheck()
{
    QVERIFY(roomMayBeChecked(true, QStringLiteral("13812345678")));
    // Any number may be checked by hand; only 全选 asks for a valid mobile number.
    QVERIFY(roomMayBeChecked(true, QStringLiteral("0755-1234567")));
    QVERIFY(!roomMayBeChecked(true, QStringLiteral("  ")));
    // A false first argument refuses even a valid number; a true one refuses only a blank number.
    QVERIFY(!roomMayBeChecked(false, QStringLiteral("13812345678")));
}

void GroupSmsTest::sendQueuesOnePerRecipient()
{
    TestDb t;
    const QVector<GroupRecipient> rooms = {{"A101", "张三(先生)", "13812345678"}, {"B2", "李四", "13912345678"}};
    // The message is trimmed and its line breaks are removed before filling: "  {房间号}的{承租人}\r\n您好
    // \n" gives "A101的张三先生您好". Rooms come first in the order given, then temporary numbers with
    // empty room and tenant fields. The tenant column holds the groupTitleOf form, 张三, while the
    // message text keeps 先生.
    const GroupSend r =
        queueGroupSms(t.db(), QStringLiteral("  {房间号}的{承租人}\r\n您好 \n"), rooms, {"13700000000"}, kNow);
    QVERIFY(!r.failed);
    QCOMPARE(r.queued, 3);
    QCOMPARE(queueRows(t), (QStringList{"-1|0|2000-01-01|群发短信|A101|张三|13812345678|A101的张三先生您好",
                                        "-1|0|2000-01-01|群发短信|B2|李四|13912345678|B2的李四您好",
                                        "-1|0|2000-01-01|群发短信|||13700000000|的您好"}));
}

void GroupSmsTest::sendStopsAtRefusedInsert()
{
    TestDb t;
    // The database refuses the second recipient.
    QVERIFY(t.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SjDxStack "
                                          "WHEN NEW.strTel = '13912345678' BEGIN SELECT RAISE(ABORT, 'full'); END")));
    const QVector<GroupRecipient> rooms = {{"A101", "张三(先生)", "13812345678"}, {"B2", "李四", "13912345678"}};
    // The first room is queued before the trigger aborts the second insert. The temporary number,
    // which the trigger would allow, is not queued either, so queueing stops at the first failure.
    const GroupSend r = queueGroupSms(t.db(), QStringLiteral("通知"), rooms, {"13700000000"}, kNow);
    QVERIFY(r.failed);
    QCOMPARE(r.queued, 1);
    // The failure text includes the count actually queued.
    QCOMPARE(r.failureText, QStringLiteral("数据库访问故障,短信群发中断,只有1条短信已发送至手机/短信猫短信发送队列,"
                                           "请通过短信记录窗口查看短信发送结果"));
    // The row inserted before the failure stays in the table.
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), 1);
}

namespace {

// SQLite commit hook: counts each commit in the int passed as user data. Returning 0 lets the
// commit go ahead, since a nonzero return would turn it into a rollback.
int countCommit(void* commits)
{
    ++*static_cast<int*>(commits);
    return 0;
}

} // namespace

void GroupSmsTest::sendWritesOnce_data()
{
    QTest::addColumn<int>("recipients");
    // 300 recipients checks that the single write does not depend on the group size.
    QTest::addColumn<bool>("callerTransaction"); // the caller holds a transaction of its own
    QTest::newRow("one") << 1 << false;
    QTest::newRow("a whole building") << 300 << false;
    QTest::newRow("inside the caller's transaction") << 300 << true;
}

// A group is queued in one write to the file, not one per recipient; inside a caller's transaction the caller
// decides when it is written.
void GroupSmsTest::sendWritesOnce()
{
    QFETCH(int, recipients);
    QFETCH(bool, callerTransaction);
    TestDb t;
    QVector<GroupRecipient> rooms;
    for (int i = 0; i < recipients; ++i)
        rooms.append({QStringLiteral("A%1").arg(i), QStringLiteral("租户%1(先生)").arg(i),
                      QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0'))});
    if (callerTransaction)
        QVERIFY(t.db().begin());
    int commits = 0;
    // The hook is present only during the call, so only commits made by queueGroupSms are counted,
    // not the caller's commit at the end.
    sqlite3_commit_hook(t.db().handle(), &countCommit, &commits);
    const GroupSend r = queueGroupSms(t.db(), QStringLiteral("{承租人}您好"), rooms, {}, kNow);
    sqlite3_commit_hook(t.db().handle(), nullptr, nullptr);
    QVERIFY(!r.failed);
    QCOMPARE(r.queued, recipients);
    // Alone it commits once for the whole group. Inside the caller's transaction it commits
    // nothing and leaves that transaction open.
    QCOMPARE(commits, callerTransaction ? 0 : 1);
    QCOMPARE(t.db().inTransaction(), callerTransaction);
    if (callerTransaction)
        QVERIFY(t.db().commit());
    QCOMPARE(t.count(QStringLiteral("SjDxStack")), recipients);
    // With 300 recipients the last row is A299, 租户299, 13800000299.
    QCOMPARE(queueRows(t).last(), QStringLiteral("-1|0|2000-01-01|群发短信|A%1|租户%1|138%2|租户%1先生您好")
                                      .arg(recipients - 1)
                                      .arg(recipients - 1, 8, 10, QLatin1Char('0')));
}

// No GUI application is needed for these helpers.
QTEST_GUILESS_MAIN(GroupSmsTest)
#include "tst_group_sms.moc"
