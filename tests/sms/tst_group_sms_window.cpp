// The group-SMS panel of the main window with the room list's check boxes: what a registered device allows,
// the temporary numbers, the message box and its placeholders, and what cmdSend leaves in the send queue.
#include "core/clock.h"
#include "core/peizhi.h"
#include "sms_test_support.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace zuke;
using zuke::test::MainWindowFixture;
using zuke::test::queueRows;
using zuke::test::withTestDevice;

namespace {

// Rooms in list order (current tenancies first): a tenant with a valid number and a form of address, one
// without a mobile number, one whose number has ten digits, and a vacant room.
struct Rooms
{
    // Tenancy ids from addTenancy, used with setColumn and stored(). They stay -1 until addRooms
    // sets them; the vacant A104 has no tenancy and so no field.
    qint64 zhang = -1;
    qint64 li = -1;
    qint64 wang = -1;
};

Rooms addRooms(MainWindowFixture& f)
{
    Rooms r;
    r.zhang = f.t.addTenancy(f.t.addRoom(QStringLiteral("A101")), true, QStringLiteral("张三"));
    f.setColumn(r.zhang, QStringLiteral("czSex"), QStringLiteral("先生"));
    f.setColumn(r.zhang, QStringLiteral("czTel"), QStringLiteral("13812345678"));
    // No czTel is set for this tenancy; roomCheckBox expects its check to be refused as having no
    // mobile number.
    r.li = f.t.addTenancy(f.t.addRoom(QStringLiteral("A102")), true, QStringLiteral("李四"));
    r.wang = f.t.addTenancy(f.t.addRoom(QStringLiteral("A103")), true, QStringLiteral("王五"));
    f.setColumn(r.wang, QStringLiteral("czTel"), QStringLiteral("1391234567"));
    f.t.addRoom(QStringLiteral("A104"));
    return r;
}

void registerDevice(MainWindowFixture& f, bool registered)
{
    // Replaces the session settings with a copy that has the test device registered or not.
    // followsTheRegisteredDevice shows that an open window reacts without being reopened.
    f.t.session().setSettings(withTestDevice(f.t.session().settings(), registered));
}

// Opens the main window on the rooms above with a device registered.
Rooms openRegistered(MainWindowFixture& f)
{
    // Rooms and the device are set before open, so the window starts with the list loaded and the
    // panel enabled.
    const Rooms rooms = addRooms(f);
    registerDevice(f, true);
    f.open();
    return rooms;
}

QTreeWidgetItem* entry(MainWindowFixture& f, const QString& roomNo)
{
    // Exact match on column 0. qFatal unless exactly one item matches, so a missing or repeated
    // room stops the run instead of checking the wrong row.
    const QList<QTreeWidgetItem*> found = f.list()->findItems(roomNo, Qt::MatchExactly, 0);
    if (found.size() != 1)
        qFatal("room %s is not listed once", qPrintable(roomNo));
    return found.first();
}

// The user clicks a room's check box.
void check(MainWindowFixture& f, const QString& roomNo, bool on = true)
{
    // Sets the state directly. The window may undo it at once, so tests read checkedRooms
    // afterwards instead of assuming the mark stayed.
    entry(f, roomNo)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

QStringList checkedRooms(MainWindowFixture& f)
{
    QStringList rooms;
    // Room numbers of the checked top-level items, in list order.
    for (int i = 0; i < f.list()->topLevelItemCount(); ++i)
        if (f.list()->topLevelItem(i)->checkState(0) == Qt::Checked)
            rooms << f.list()->topLevelItem(i)->text(0);
    return rooms;
}

// lblSelNums|lblTmpNums|lblTelNums
QString counts(MainWindowFixture& f)
{
    // For example, "1|1|2" means one checked room, one temporary number and two recipients in all.
    return f.get<QLabel>("lblSelNums")->text() + QLatin1Char('|') + f.get<QLabel>("lblTmpNums")->text() +
           QLatin1Char('|') + f.get<QLabel>("lblTelNums")->text();
}

QStringList tmpList(MainWindowFixture& f)
{
    QStringList numbers;
    auto* list = f.get<QListWidget>("lstTmp");
    for (int i = 0; i < list->count(); ++i)
        numbers << list->item(i)->text();
    return numbers;
}

void typeTmp(MainWindowFixture& f, const QString& text, bool enter)
{
    auto* box = f.get<QLineEdit>("txtTmp");
    box->setText(text);
    // Return in txtTmp and a click on cmdTmpAdd are both used in tmpNumberTyped, which expects
    // them to act alike.
    if (enter)
        QTest::keyClick(box, Qt::Key_Return);
    else
        f.get<QPushButton>("cmdTmpAdd")->click();
}

void typeMessage(MainWindowFixture& f, const QString& text)
{
    auto* box = f.get<QPlainTextEdit>("txtSend");
    // Focus and the cursor at the end make the insertion go through the editor as typing would, so
    // the window's handling of changed text runs.
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(text);
}

// A click on one of the two lblName1 labels.
void clickName(MainWindowFixture& f, const char* label)
{
    QTest::mouseClick(f.get<QLabel>(label), Qt::LeftButton);
}

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("numbers.txt"));
    QFile file(path);
    // Unlike the helper tests, there is no Truncate; each test uses a fresh temporary directory.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the number file");
    return path;
}

} // namespace

class GroupSmsWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every slot, so no test sees state left behind by another.
    void init() { zuke::test::resetTestState(); }
    void followsTheRegisteredDevice();
    void roomCheckBox_data();
    void roomCheckBox();
    void selectAllSkipsInvalidNumbers();
    void checksGoWithTheListAndTheMobileNumber();
    void tmpNumberTyped();
    void tmpNumbersFromFile();
    void messageBox_data();
    void messageBox();
    void placeholderLabels();
    void sendQueuesOnePerRecipient();
    void sendFailureTellsHowManyWereQueued();
    void sendInQuietHours_data();
    void sendInQuietHours();
};

// Without a device the whole panel is off and empty; registering enables it, forgetting the device clears
// every choice again.
void GroupSmsWindowTest::followsTheRegisteredDevice()
{
    MainWindowFixture f;
    addRooms(f);
    f.open();
    QVERIFY(!f.enabled("Frame1"));
    for (const char* name : {"cmdAllSel", "cmdAllNoSel", "txtTmp", "cmdTmpAdd", "cmdTmpFAdd", "cmdTmpDel", "cmdTmpCls",
                             "lstTmp", "txtSend", "lblName1_0", "lblName1_1", "cmdSend"})
        QVERIFY2(!f.get<QWidget>(name)->isEnabled(), name);
    QCOMPARE(counts(f), QStringLiteral("0|0|0"));
    // While unregistered, the check is undone at once.
    check(f, QStringLiteral("A101"));
    QCOMPARE(checkedRooms(f), QStringList());

    registerDevice(f, true);
    QVERIFY(f.enabled("Frame1"));
    for (const char* name : {"cmdAllSel", "cmdAllNoSel", "txtTmp", "cmdTmpAdd", "cmdTmpFAdd", "lstTmp", "txtSend"})
        QVERIFY2(f.get<QWidget>(name)->isEnabled(), name);
    // Nothing to delete or clear yet, and nothing to send.
    QVERIFY(!f.enabled("cmdTmpDel") && !f.enabled("cmdTmpCls") && !f.enabled("cmdSend"));
    check(f, QStringLiteral("A101"));
    typeTmp(f, QStringLiteral("13912345678"), true);
    // Text left in txtTmp that was never added; unregistering must clear it as well.
    f.get<QLineEdit>("txtTmp")->setText(QStringLiteral("139"));
    typeMessage(f, QStringLiteral("明天停水"));
    // One checked room and one temporary number make two recipients.
    QCOMPARE(counts(f), QStringLiteral("1|1|2"));
    QVERIFY(f.enabled("cmdSend"));

    registerDevice(f, false);
    QVERIFY(!f.enabled("Frame1") && !f.enabled("cmdSend"));
    QCOMPARE(checkedRooms(f), QStringList());
    QCOMPARE(tmpList(f), QStringList());
    QCOMPARE(f.get<QLineEdit>("txtTmp")->text(), QString());
    QCOMPARE(f.get<QPlainTextEdit>("txtSend")->toPlainText(), QString());
    QCOMPARE(counts(f), QStringLiteral("0|0|0"));
    // lblZfNums, the message length count, is reset to 0 with the cleared message box.
    QCOMPARE(f.get<QLabel>("lblZfNums")->text(), QStringLiteral("0"));
}

void GroupSmsWindowTest::roomCheckBox_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<bool>("stays");
    QTest::newRow("valid mobile number") << "A101" << true;
    QTest::newRow("no mobile number") << "A102" << false;
    // Only an empty number is refused here; "全选" is stricter.
    QTest::newRow("ten digits") << "A103" << true;
    QTest::newRow("vacant room") << "A104" << false;
}

void GroupSmsWindowTest::roomCheckBox()
{
    QFETCH(QString, room);
    QFETCH(bool, stays);
    MainWindowFixture f;
    openRegistered(f);
    check(f, room);
    QCOMPARE(checkedRooms(f), stays ? QStringList{room} : QStringList());
    // A kept check counts as one room and one recipient.
    QCOMPARE(counts(f), stays ? QStringLiteral("1|0|1") : QStringLiteral("0|0|0"));
    check(f, room, false);
    QCOMPARE(counts(f), QStringLiteral("0|0|0"));
}

void GroupSmsWindowTest::selectAllSkipsInvalidNumbers()
{
    MainWindowFixture f;
    openRegistered(f);
    check(f, QStringLiteral("A103")); // checked by hand, cleared by 全选
    f.get<QPushButton>("cmdAllSel")->click();
    // Only A101 stays. A102 has no number, A103's ten digits fail validation, and A104 is vacant.
    // The hand-checked A103 is also unchecked.
    QCOMPARE(checkedRooms(f), QStringList{QStringLiteral("A101")});
    QCOMPARE(counts(f), QStringLiteral("1|0|1"));
    f.get<QPushButton>("cmdAllNoSel")->click();
    QCOMPARE(checkedRooms(f), QStringList());
    QCOMPARE(counts(f), QStringLiteral("0|0|0"));
}

// A reload of the list (a search) starts without check marks, and a tenancy changed to have no mobile number
// loses its mark; the counts follow both.
void GroupSmsWindowTest::checksGoWithTheListAndTheMobileNumber()
{
    MainWindowFixture f;
    const Rooms rooms = openRegistered(f);
    f.get<QPushButton>("cmdAllSel")->click();
    QCOMPARE(counts(f), QStringLiteral("1|0|1"));
    f.get<QLineEdit>("txtFind")->setText(QStringLiteral("A10"));
    // The search reloads the list, and the reload drops every mark.
    f.get<QPushButton>("cmdFind")->click();
    QCOMPARE(checkedRooms(f), QStringList());
    QCOMPARE(counts(f), QStringLiteral("0|0|0"));

    check(f, QStringLiteral("A101"));
    f.list()->setCurrentItem(entry(f, QStringLiteral("A101")));
    // cmdGaiZu starts editing the current tenancy.
    f.get<QPushButton>("cmdGaiZu")->click();
    QVERIFY(!f.enabled("Frame1")); // locked while the tenancy is edited
    f.get<QLineEdit>("txtTel")->clear();
    // Confirming the edit with an empty txtTel stores an empty czTel. The panel is enabled again,
    // and A101's mark is removed.
    f.get<QPushButton>("cmdYes")->click();
    QCOMPARE(f.stored(rooms.zhang).czTel, QString());
    QVERIFY(f.enabled("Frame1"));
    QCOMPARE(checkedRooms(f), QStringList());
    QCOMPARE(counts(f), QStringLiteral("0|0|0"));
}

void GroupSmsWindowTest::tmpNumberTyped()
{
    MainWindowFixture f;
    openRegistered(f);
    auto* box = f.get<QLineEdit>("txtTmp");
    typeTmp(f, QStringLiteral("13812345678"), true);
    QCOMPARE(tmpList(f), QStringList{QStringLiteral("13812345678")});
    // A number that is added clears the box.
    QCOMPARE(box->text(), QString());
    QCOMPARE(counts(f), QStringLiteral("0|1|1"));
    // cmdTmpDel stays off until a row of lstTmp is selected.
    QVERIFY(f.enabled("cmdTmpCls") && !f.enabled("cmdTmpDel"));

    // The same number again, with blanks: not added, the text selected for retyping.
    typeTmp(f, QStringLiteral(" 13812345678 "), false);
    QCOMPARE(tmpList(f), QStringList{QStringLiteral("13812345678")});
    QCOMPARE(box->selectedText(), QStringLiteral(" 13812345678 "));
    QVERIFY(box->hasFocus());

    // The status is cleared, so the next comparison sees only the message from this step.
    f.w->setStatus(QString());
    typeTmp(f, QStringLiteral("abc"), true);
    QCOMPARE(f.w->statusText(), QStringLiteral("临时手机号码格式错,请重新输入!"));
    QCOMPARE(box->selectedText(), QStringLiteral("abc"));
    QCOMPARE(tmpList(f), QStringList{QStringLiteral("13812345678")});

    typeTmp(f, QStringLiteral("13912345678"), false);
    QCOMPARE(counts(f), QStringLiteral("0|2|2"));
    QCOMPARE(f.w->statusText(), QString()); // the mistake's message goes once a number is added
    auto* list = f.get<QListWidget>("lstTmp");
    list->setCurrentRow(0);
    QVERIFY(f.enabled("cmdTmpDel"));
    // Deleting the selected row leaves nothing selected, so cmdTmpDel turns off again.
    f.get<QPushButton>("cmdTmpDel")->click();
    QCOMPARE(tmpList(f), QStringList{QStringLiteral("13912345678")});
    QVERIFY(!f.enabled("cmdTmpDel") && f.enabled("cmdTmpCls"));
    f.get<QPushButton>("cmdTmpCls")->click();
    QCOMPARE(tmpList(f), QStringList());
    QVERIFY(!f.enabled("cmdTmpDel") && !f.enabled("cmdTmpCls"));
    QCOMPARE(counts(f), QStringLiteral("0|0|0"));
}

void GroupSmsWindowTest::tmpNumbersFromFile()
{
    MainWindowFixture f;
    openRegistered(f);
    QTemporaryDir dir;
    // The file's duplicates, blank line and "abc" leave one valid number, the same as in the
    // helper test.
    const QString path = writeFile(dir, QByteArray("13812345678\r\n13812345678\r\n\r\n13812345678\r\nabc\r\n"));
    // The next file dialog answers with this path.
    FileDialogs::setNextFileName(path);
    f.get<QPushButton>("cmdTmpFAdd")->click();
    QCOMPARE(tmpList(f), QStringList{QStringLiteral("13812345678")});
    QCOMPARE(f.w->statusText(), QStringLiteral("从外部文本文件中导入了1个有效的临时手机号码!"));
    QCOMPARE(counts(f), QStringLiteral("0|1|1"));
    QVERIFY(f.enabled("cmdTmpCls"));

    FileDialogs::setNextFileName(path);
    // Importing the same file again finds only numbers already in the list.
    f.get<QPushButton>("cmdTmpFAdd")->click();
    QCOMPARE(tmpList(f), QStringList{QStringLiteral("13812345678")});
    QCOMPARE(f.w->statusText(), QStringLiteral("号码重复或者外部文件为空,没有导入任何有效的临时手机号码!"));

    // Cancelled, or a path longer than the dialog accepts: nothing read, nothing said.
    for (const QString& answer : {QString(), QStringLiteral("/tmp/") + QString(251, QLatin1Char('x'))}) {
        f.w->setStatus(QString());
        FileDialogs::setNextFileName(answer);
        f.get<QPushButton>("cmdTmpFAdd")->click();
        QCOMPARE(f.w->statusText(), QString());
    }
    // The dialog's answer ends at its first NUL.
    FileDialogs::setNextFileName(path + QChar(0) + QStringLiteral("junk"));
    f.get<QPushButton>("cmdTmpFAdd")->click();
    QCOMPARE(f.w->statusText(), QStringLiteral("号码重复或者外部文件为空,没有导入任何有效的临时手机号码!"));

    FileDialogs::setNextFileName(dir.filePath(QStringLiteral("gone.txt")));
    // A missing file gives the failure text and keeps the list.
    f.get<QPushButton>("cmdTmpFAdd")->click();
    QCOMPARE(f.w->statusText(), QStringLiteral("从外部文本文件中导入临时手机号码失败!"));
    QCOMPARE(tmpList(f), QStringList{QStringLiteral("13812345678")});
}

void GroupSmsWindowTest::messageBox_data()
{
    // Columns: typed text, whether A101 is checked, text the box shows, lblZfNums, and whether
    // cmdSend is enabled. Line breaks are removed from the box. The count ignores surrounding
    // blanks, as "  停水 " shows 2. Blanks alone count 0 and keep send off.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("recipient");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("send");
    QTest::newRow("text and a recipient") << "明天停水" << true << "明天停水"
                                          << "4" << true;
    QTest::newRow("no recipient") << "明天停水" << false << "明天停水"
                                  << "4" << false;
    QTest::newRow("line breaks removed") << "明天\n停水\r\n"
                                         << true << "明天停水"
                                         << "4" << true;
    QTest::newRow("blanks around not counted") << "  停水 " << true << "  停水 "
                                               << "2" << true;
    QTest::newRow("blanks and line breaks only") << " \n \r\n"
                                                 << true << "  "
                                                 << "0" << false;
    // 207 copies of one character, the longest message accepted.
    const QString full(207, QChar(0x6C34));
    QTest::newRow("207 characters") << full << true << full << "207" << true;
    // One more of the same character refuses the whole insertion, so the box stays empty.
    QTest::newRow("208 characters refused") << full + QStringLiteral("水") << true << QString() << "0" << false;
}

void GroupSmsWindowTest::messageBox()
{
    QFETCH(QString, typed);
    QFETCH(bool, recipient);
    QFETCH(QString, shown);
    QFETCH(QString, count);
    QFETCH(bool, send);
    MainWindowFixture f;
    openRegistered(f);
    if (recipient)
        check(f, QStringLiteral("A101"));
    typeMessage(f, typed);
    QCOMPARE(f.get<QPlainTextEdit>("txtSend")->toPlainText(), shown);
    QCOMPARE(f.get<QLabel>("lblZfNums")->text(), count);
    QCOMPARE(f.enabled("cmdSend"), send);
}

void GroupSmsWindowTest::placeholderLabels()
{
    MainWindowFixture f;
    openRegistered(f);
    auto* box = f.get<QPlainTextEdit>("txtSend");
    typeMessage(f, QStringLiteral("您好"));
    QTextCursor cursor = box->textCursor();
    // Caret at the start before the first label click.
    cursor.setPosition(0);
    box->setTextCursor(cursor);
    clickName(f, "lblName1_0");
    QCOMPARE(box->toPlainText(), QStringLiteral("{房间号}您好"));
    clickName(f, "lblName1_0"); // once only
    QCOMPARE(box->toPlainText(), QStringLiteral("{房间号}您好"));

    // The caret inside a placeholder takes nothing; at the end it does, replacing the selection.
    cursor.setPosition(2);
    box->setTextCursor(cursor);
    clickName(f, "lblName1_1");
    QCOMPARE(box->toPlainText(), QStringLiteral("{房间号}您好"));
    cursor.setPosition(5);
    // The selection from 5 to 7 covers "您好", and the placeholder replaces it.
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    clickName(f, "lblName1_1");
    QCOMPARE(box->toPlainText(), QStringLiteral("{房间号}{承租人}"));
    // Two five-character placeholders give 10.
    QCOMPARE(f.get<QLabel>("lblZfNums")->text(), QStringLiteral("10"));
}

// One queue row per recipient, tenants in list order then temporary numbers, with the group message's fixed
// fields and the placeholders filled per tenant.
void GroupSmsWindowTest::sendQueuesOnePerRecipient()
{
    MainWindowFixture f;
    addRooms(f);
    // B201 is added after the A rooms, and its row follows theirs in the queue.
    const qint64 zhao = f.t.addTenancy(f.t.addRoom(QStringLiteral("B201")), true, QStringLiteral("赵六"));
    f.setColumn(zhao, QStringLiteral("czTel"), QStringLiteral("13700000000"));
    f.setColumn(zhao, QStringLiteral("czSex"), QString()); // no form of address, no brackets
    registerDevice(f, true);
    f.open();
    f.get<QPushButton>("cmdAllSel")->click();
    typeTmp(f, QStringLiteral("13912345678"), true);
    typeMessage(f, QStringLiteral(" {房间号}的{承租人}您好\n"));
    // 全选 checks A101 and B201, and the temporary number brings the total to 3.
    QCOMPARE(counts(f), QStringLiteral("2|1|3"));

    // Answering No to the confirmation queues nothing.
    Prompt::setNextAnswer(QMessageBox::No);
    f.get<QPushButton>("cmdSend")->click();
    QVERIFY(Prompt::shown().contains(QStringLiteral("您确认发送短信吗?")));
    QCOMPARE(queueRows(f.t), QStringList());

    // The shown boxes are cleared, so the Yes run can be checked for exactly one box.
    Prompt::clearShown();
    Prompt::setNextAnswer(QMessageBox::Yes);
    f.get<QPushButton>("cmdSend")->click();
    // B201 has no czSex, so its tenant shows as 赵六 with nothing added. The leading blank and the
    // line break are gone from every message.
    QCOMPARE(queueRows(f.t), (QStringList{
                                 QStringLiteral("-1|0|2000-01-01|群发短信|A101|张三|13812345678|A101的张三先生您好"),
                                 QStringLiteral("-1|0|2000-01-01|群发短信|B201|赵六|13700000000|B201的赵六您好"),
                                 QStringLiteral("-1|0|2000-01-01|群发短信|||13912345678|的您好"),
                             }));
    QCOMPARE(Prompt::shown(), QStringList{QStringLiteral("您确认发送短信吗?")}); // no further box
    // The box shows what was sent; the choices stay for another message.
    QCOMPARE(f.get<QPlainTextEdit>("txtSend")->toPlainText(), QStringLiteral("{房间号}的{承租人}您好"));
    QCOMPARE(counts(f), QStringLiteral("2|1|3"));
}

void GroupSmsWindowTest::sendFailureTellsHowManyWereQueued()
{
    MainWindowFixture f;
    openRegistered(f);
    // The queue takes one message, then the database refuses.
    QVERIFY(f.t.db().execute(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON SjDxStack WHEN (SELECT count(*) FROM "
                                            "SjDxStack) >= 1 BEGIN SELECT RAISE(ABORT, 'full'); END")));
    f.get<QPushButton>("cmdAllSel")->click();
    typeTmp(f, QStringLiteral("13912345678"), true);
    typeTmp(f, QStringLiteral("13712345678"), true);
    typeMessage(f, QStringLiteral("停水通知"));
    Prompt::setNextAnswer(QMessageBox::Yes);
    f.get<QPushButton>("cmdSend")->click();
    QCOMPARE(queueRows(f.t).size(), 1);
    // Queueing stops after the first refusal, and the last box reports that one message was
    // queued.
    QCOMPARE(Prompt::shown().last(), QStringLiteral("数据库访问故障,短信群发中断,只有1条短信已发送至手机/"
                                                    "短信猫短信发送队列,请通过短信记录窗口查看短信发送结果"));
}

void GroupSmsWindowTest::sendInQuietHours_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("sendNow");
    // Columns: the time of day, whether the quiet-hours question appears, the answer to it, and
    // the expected number of rows in SjDxStackNow.
    QTest::addColumn<int>("marked");

    QTest::newRow("daytime: no question") << QTime(9, 0) << false << false << 0;
    QTest::newRow("night, now") << QTime(22, 0) << true << true << 2;
    QTest::newRow("night, in the morning") << QTime(22, 0) << true << false << 0;
}

// A group message sent in quiet hours asks whether to send now; "now" marks the messages to go out at night.
void GroupSmsWindowTest::sendInQuietHours()
{
    QFETCH(QTime, now);
    QFETCH(bool, asked);
    QFETCH(bool, sendNow);
    QFETCH(int, marked);
    MainWindowFixture f;
    openRegistered(f);
    // Set after open; only the time of day differs between the rows.
    Clock::setNow(QDateTime(QDate(2014, 9, 1), now));
    f.get<QPushButton>("cmdAllSel")->click();
    typeTmp(f, QStringLiteral("13912345678"), true);
    typeMessage(f, QStringLiteral("停水通知"));
    Prompt::setNextAnswer(QMessageBox::Yes);
    // Answers are used in order: the first for the confirmation, the second for the quiet-hours
    // question. In daytime the second is never used, so clearAnswers drops it.
    Prompt::setNextAnswer(sendNow ? QMessageBox::Yes : QMessageBox::No);
    f.get<QPushButton>("cmdSend")->click();
    Prompt::clearAnswers();
    // A101 and the temporary number are queued in every case, whatever the answer.
    QCOMPARE(queueRows(f.t).size(), 2);
    const QString question =
        QStringLiteral("现在是夜间免打扰时段,是否立即发送这些短信?\n选择\"否\",短信在明早08:00以后发送。");
    QCOMPARE(Prompt::shown().contains(question), asked);
    // Only a Yes at night puts both messages in SjDxStackNow. A No, or a send in daytime, leaves
    // it empty.
    QCOMPARE(f.t.count(QStringLiteral("SjDxStackNow")), marked);
}

// The window test needs a full application object for its widgets.
QTEST_MAIN(GroupSmsWindowTest)
#include "tst_group_sms_window.moc"
