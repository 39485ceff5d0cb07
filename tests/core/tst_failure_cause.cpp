/*
 * Checks that withCause adds to the program's message a bracketed cause picked from the errno an
 * injected SystemFault makes a write or open fail with. It also checks that systemWordsText turns
 * C library strerror text into a short cause. The first test reopens a TestDb file through its own
 * Database. The order of steps matters: a fault that hits the read-write open must be armed before
 * open, and every other fault only after it. Once the faults go out of scope, the same INSERT is
 * run again to show that the failed one left nothing behind.
 */
#include "core/database.h"
#include "core/failure_cause.h"
#include "system_faults.h"
#include "test_db.h"

#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>

using namespace zuke;
using zuke::test::SystemFault;
using zuke::test::TestDb;

// A change that cannot be saved names the cause the system gave, after the program's own words; a failure the
// system gave no such cause for keeps the words alone.
class FailureCauseTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failedWriteNamesItsCause_data();
    void failedWriteNamesItsCause();
    void systemWordsAreTold_data();
    void systemWordsAreTold();
};

void FailureCauseTest::failedWriteNamesItsCause_data()
{
    // The SystemFault kind is carried as int and cast back in the test, so the column needs no
    // enum registration.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("shown");
    const QString words = QStringLiteral("数据库共享冲突,房间添加失败!");
    QTest::newRow("full disk") << int(SystemFault::Kind::WriteFails) << ENOSPC << words + QStringLiteral("(磁盘已满)");
    // EDQUOT is expected to give the same cause as ENOSPC, so two errnos share one cause.
    QTest::newRow("quota used up") << int(SystemFault::Kind::WriteFails) << EDQUOT
                                   << words + QStringLiteral("(磁盘已满)");
    QTest::newRow("read-only file system")
        << int(SystemFault::Kind::ReadWriteOpenFails) << EROFS << words + QStringLiteral("(文件只读)");
    QTest::newRow("file without write permission")
        << int(SystemFault::Kind::ReadWriteOpenFails) << EACCES << words + QStringLiteral("(文件只读)");
    // EACCES leads to two causes: it reads as read-only on the database file's read-write open and
    // as a permission fault on the journal open.
    QTest::newRow("folder without permission")
        << int(SystemFault::Kind::JournalOpenFails) << EACCES << words + QStringLiteral("(无权限)");
    // EIO has no cause of its own, so the expected text is the program's words unchanged.
    QTest::newRow("no cause given: a broken disk") << int(SystemFault::Kind::WriteFails) << EIO << words;
}

void FailureCauseTest::failedWriteNamesItsCause()
{
    QFETCH(int, kind);
    QFETCH(int, error);
    QFETCH(QString, shown);
    TestDb t;
    // The helper's own connection is closed first, leaving the file to the Database opened below.
    t.db().close();
    Database db;
    {
        // A file that cannot be opened for writing is opened for reading: the fault is there from the start.
        const bool fromStart = SystemFault::Kind(kind) == SystemFault::Kind::ReadWriteOpenFails;
        std::optional<SystemFault> early;
        if (fromStart)
            early.emplace(SystemFault::Kind(kind), error);
        QVERIFY(db.open(t.path(), TestDb::key()));
        // Armed only after open succeeded, so the open is unaffected and only the INSERT meets
        // this fault.
        std::optional<SystemFault> fault;
        if (!fromStart)
            fault.emplace(SystemFault::Kind(kind), error);
        QVERIFY(!db.execute(QStringLiteral("INSERT INTO fangjian (fjNo) VALUES ('101')")));
        QCOMPARE(withCause(QStringLiteral("数据库共享冲突,房间添加失败!"), db), shown);
    }
    // Nothing half-written is left: with the system well again the change goes through, once.
    db.close();
    QVERIFY(db.open(t.path(), TestDb::key()));
    QVERIFY(db.execute(QStringLiteral("INSERT INTO fangjian (fjNo) VALUES ('101')")));
    Statement rooms = db.prepare(QStringLiteral("SELECT count(*) FROM fangjian"));
    QVERIFY(rooms.next());
    // A count of exactly 1 shows that the failed INSERT added no row, and the retried one added
    // one.
    QCOMPARE(rooms.integer(0), 1);
}

void FailureCauseTest::systemWordsAreTold_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("told");
    // The words come from strerror at run time, so the rows follow the running C library's
    // wording.
    QTest::newRow("no such device") << QString::fromLocal8Bit(strerror(ENOENT)) << QStringLiteral("文件或设备不存在");
    QTest::newRow("permission") << QString::fromLocal8Bit(strerror(EACCES)) << QStringLiteral("无权限");
    QTest::newRow("busy") << QString::fromLocal8Bit(strerror(EBUSY)) << QStringLiteral("设备正被占用");
    QTest::newRow("a number without its own text")
        << QString::fromLocal8Bit(strerror(ELOOP)) << QStringLiteral("系统错误%1").arg(ELOOP);
    // Text that no errno produced gets the general words with no number at all.
    QTest::newRow("words of no system error") << QStringLiteral("Unknown error") << QStringLiteral("系统错误");
}

void FailureCauseTest::systemWordsAreTold()
{
    QFETCH(QString, words);
    QFETCH(QString, told);
    QCOMPARE(systemWordsText(words), told);
}

QTEST_GUILESS_MAIN(FailureCauseTest)
#include "tst_failure_cause.moc"
