/*
 * Tests the room register window frmRoom and its room dialog frmRoomEdit, each against a fresh
 * TestDb with a frmMain built over the same session as parent. The room dialog is modal, so a
 * zero-delay timer started just before a button click runs inside the dialog's own event loop.
 * There it reads what the dialog shows, types the test input and confirms or cancels. Prompt is
 * put into testing mode once, so delete confirmations take the answer queued with setNextAnswer
 * and their texts can be read back from shown(). Results are checked in the list widget, the count
 * label and the fangjian, ChuZu and Fee tables.
 */
#include "core/peizhi.h"
#include "keys.h"
#include "rooms/room_edit.h"
#include "rooms/room_register.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace zuke;
using zuke::test::TestDb;

namespace {

// One fangjian row as stored, for comparing with what the dialog was given.
struct StoredRoom
{
    QString no, area, about;
};

StoredRoom storedRoom(Database& db, qint64 id)
{
    Statement st = db.prepare(QStringLiteral("SELECT fjNo, fjArea, fjAbout FROM fangjian WHERE fjID = ?"));
    st.bind(1, id);
    // A missing row gives the number "<missing>", so comparisons with a real number fail instead
    // of passing on empty text.
    if (!st.next())
        return {QStringLiteral("<missing>"), {}, {}};
    return {st.text(0), st.text(1), st.text(2)};
}

// Runs a count query with one bound id; -1 when the query returns no row.
qint64 countWhere(Database& db, const QString& sql, qint64 id)
{
    Statement st = db.prepare(sql);
    st.bind(1, id);
    return st.next() ? st.integer(0) : -1;
}

// What the user does in the room dialog once it is open.
struct DialogInput
{
    QString no, area, about;
    // true clicks cmdOK, false clicks cmdNo.
    bool confirm = true;
};

// What the dialog showed while it was open.
struct DialogSeen
{
    // Stays false when no frmRoomEdit was the active modal widget when the timer fired.
    bool opened = false;
    QString title, no, area, about, status;
};

} // namespace

class RoomRegisterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void addRoom_data();
    void addRoom();
    void addDuplicateNumber_data();
    void addDuplicateNumber();
    void blankNumberRefused();
    void editDialogKeys_data();
    void editDialogKeys();
    void registerKeys_data();
    void registerKeys();
    void cancelledDialogChangesNothing();
    void modifyRoom();
    void nothingSelected_data();
    void nothingSelected();
    void deleteRoomRemovesTenanciesAndFees();
    void deleteAnsweredNoKeepsEverything();
    void databaseFailure_data();
    void databaseFailure();
    void loadFailure();
    void openedModallyFromMainWindow();

private:
    // Clicks `button` of the register; the room dialog it opens is filled from `input` and closed.
    DialogSeen clickWithDialog(const char* button, const DialogInput& input);
    // Helpers that reach the register's child widgets by object name; register_ must be built
    // before they are called.
    QTreeWidget* list() { return register_->findChild<QTreeWidget*>(QStringLiteral("ListView1")); }
    QString roomCount() { return register_->findChild<QLabel*>(QStringLiteral("lblRoomNums"))->text(); }
    void click(const char* name) { register_->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
    void selectRow(int row) { list()->setCurrentItem(list()->topLevelItem(row)); }

    // cleanup resets these in the order register, main window, database, the reverse of how they
    // are built.
    std::unique_ptr<TestDb> testDb_;
    std::unique_ptr<frmMain> main_;
    std::unique_ptr<frmRoom> register_;
};

void RoomRegisterTest::initTestCase()
{
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei")));
    // Delete confirmations then take queued answers instead of waiting for the user.
    Prompt::setTesting(true);
}

void RoomRegisterTest::init()
{
    // Shared test state is reset before each test, so queued answers and recorded prompts do not
    // carry over.
    zuke::test::resetTestState();
    // The automatic backup after each change writes beside this database, not into the working folder.
    testDb_ = std::make_unique<TestDb>();
    main_ = std::make_unique<frmMain>(testDb_->session());
}

void RoomRegisterTest::cleanup()
{
    register_.reset();
    main_.reset();
    testDb_.reset();
}

DialogSeen RoomRegisterTest::clickWithDialog(const char* button, const DialogInput& input)
{
    DialogSeen seen;
    // Owned here, so a dialog that never opens leaves no pending call behind.
    QTimer timer;
    timer.setSingleShot(true);
    // The lambda holds seen and input by reference; this is sound because click(button) does not
    // return until the modal dialog has closed.
    connect(&timer, &QTimer::timeout, this, [&] {
        // When no frmRoomEdit is modal, for example because the button refused to open one,
        // nothing is typed and opened stays false.
        auto* dialog = qobject_cast<frmRoomEdit*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen.opened = true;
        seen.title = dialog->windowTitle();
        auto* no = dialog->findChild<QLineEdit*>(QStringLiteral("txtNo"));
        auto* area = dialog->findChild<QLineEdit*>(QStringLiteral("txtArea"));
        auto* about = dialog->findChild<QPlainTextEdit*>(QStringLiteral("txtAbout"));
        seen.no = no->text();
        seen.area = area->text();
        seen.about = about->toPlainText();
        no->setText(input.no);
        area->setText(input.area);
        about->setPlainText(input.about);
        dialog->findChild<QPushButton*>(QString::fromLatin1(input.confirm ? "cmdOK" : "cmdNo"))->click();
        // The status is read after the click, so a refusal shown inside the dialog is captured.
        seen.status = dialog->statusText();
        if (dialog->isVisible()) // refused input keeps the dialog open
            dialog->findChild<QPushButton*>(QStringLiteral("cmdNo"))->click();
    });
    // A zero interval fires on the first pass of the event loop, which is the loop of the dialog
    // that the click opens.
    timer.start(0);
    click(button);
    return seen;
}

void RoomRegisterTest::addRoom_data()
{
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("about");
    QTest::addColumn<QString>("storedAbout");
    // Typed text is stored exactly, quotes included, and the number keeps its surrounding blanks;
    // only line breaks are removed from the description.
    QTest::newRow("plain") << "101"
                           << "20.5"
                           << "南向,带阳台"
                           << "南向,带阳台";
    QTest::newRow("quotes stored as typed") << "O'Brien's"
                                            << "1'2"
                                            << "it's '); DELETE FROM fangjian; --"
                                            << "it's '); DELETE FROM fangjian; --";
    QTest::newRow("number keeps its blanks") << "  102 "
                                             << ""
                                             << ""
                                             << "";
    QTest::newRow("line breaks dropped") << "103"
                                         << ""
                                         << "第一行\n第二行\n\n第三行"
                                         << "第一行第二行第三行";
}

void RoomRegisterTest::addRoom()
{
    QFETCH(QString, no);
    QFETCH(QString, area);
    QFETCH(QString, about);
    QFETCH(QString, storedAbout);
    // One room is stored first, so the count label starts at "1".
    testDb_->addRoom(QStringLiteral("1"));
    register_ = std::make_unique<frmRoom>(testDb_->session(), main_.get());
    QCOMPARE(roomCount(), QStringLiteral("1"));

    const DialogSeen seen = clickWithDialog("cmdAdd", {no, area, about});
    QVERIFY(seen.opened);
    QCOMPARE(seen.title, QStringLiteral("增加房间"));
    // The add dialog opens with an empty room number.
    QCOMPARE(seen.no, QString());

    QCOMPARE(testDb_->count(QStringLiteral("fangjian")), 2);
    QCOMPARE(list()->topLevelItemCount(), 2);
    QCOMPARE(roomCount(), QStringLiteral("2"));
    QTreeWidgetItem* entry = list()->currentItem();
    QVERIFY(entry && entry->isSelected());
    const qint64 id = frmRoom::roomIdOf(entry);
    QVERIFY(id > 0);
    // The entry's UserRole data is "R" followed by the id that roomIdOf returns for it.
    QCOMPARE(entry->data(0, Qt::UserRole).toString(), QStringLiteral("R%1").arg(id));
    QCOMPARE(entry->text(0), no);
    QCOMPARE(entry->text(2), storedAbout);
    const StoredRoom stored = storedRoom(testDb_->db(), id);
    QCOMPARE(stored.no, no);
    QCOMPARE(stored.area, area);
    QCOMPARE(stored.about, storedAbout);
}

void RoomRegisterTest::addDuplicateNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("same number") << "A101";
    // The number check ignores letter case: "a101" is refused because "A101" exists.
    QTest::newRow("other letter case") << "a101";
}

void RoomRegisterTest::addDuplicateNumber()
{
    QFETCH(QString, typed);
    testDb_->addRoom(QStringLiteral("A101"), QStringLiteral("30"), QStringLiteral("原有"));
    register_ = std::make_unique<frmRoom>(testDb_->session(), main_.get());

    QVERIFY(clickWithDialog("cmdAdd", {typed, QStringLiteral("10"), QString()}).opened);
    // The failure is reported in the register's status, naming the number as typed; nothing is
    // stored or listed.
    QCOMPARE(register_->statusText(), QStringLiteral("房间:") + typed + QStringLiteral("已存在,房间添加失败!"));
    QCOMPARE(testDb_->count(QStringLiteral("fangjian")), 1);
    QCOMPARE(list()->topLevelItemCount(), 1);
    QCOMPARE(roomCount(), QStringLiteral("1"));
}

void RoomRegisterTest::blankNumberRefused()
{
    register_ = std::make_unique<frmRoom>(testDb_->session(), main_.get());
    const DialogSeen seen = clickWithDialog("cmdAdd", {QStringLiteral("   "), QStringLiteral("12"), QString()});
    // A number of blanks only is refused inside the dialog, which stays open; clickWithDialog then
    // cancels it.
    QCOMPARE(seen.status, QStringLiteral("房间号不能为空!"));
    QCOMPARE(testDb_->count(QStringLiteral("fangjian")), 0);
    QCOMPARE(list()->topLevelItemCount(), 0);

    // Driven directly: the dialog stays unconfirmed.
    frmRoomEdit dialog({});
    dialog.findChild<QLineEdit*>(QStringLiteral("txtNo"))->setText(QStringLiteral("  "));
    dialog.cmdOK_Click();
    QVERIFY(!dialog.RoomEditOK());
    QCOMPARE(dialog.statusText(), QStringLiteral("房间号不能为空!"));
}

void RoomRegisterTest::editDialogKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("open");
    const int enter = Qt::Key_Return, escape = Qt::Key_Escape;
    // Enter confirms from the line edits and from cmdOK, but in the description it adds a line
    // break and the dialog stays open; Enter on cmdNo and Escape anywhere cancel.
    QTest::newRow("Enter in room number") << "txtNo" << enter << true << false;
    QTest::newRow("keypad Enter in area") << "txtArea" << int(Qt::Key_Enter) << true << false;
    QTest::newRow("Enter in description stays there") << "txtAbout" << enter << false << true;
    QTest::newRow("Enter on 确定") << "cmdOK" << enter << true << false;
    QTest::newRow("Enter on 取消") << "cmdNo" << enter << false << false;
    QTest::newRow("Escape in room number") << "txtNo" << escape << false << false;
    QTest::newRow("Escape in description") << "txtAbout" << escape << false << false;
    QTest::newRow("Escape on 确定") << "cmdOK" << escape << false << false;
}

void RoomRegisterTest::editDialogKeys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, confirmed);
    QFETCH(bool, open);
    // The dialog starts from number 7, area 20 and description "南".
    frmRoomEdit dialog({QStringLiteral("7"), QStringLiteral("20"), QStringLiteral("南")});
    auto* about = dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtAbout"));
    // The cursor goes to the end so that an Enter typed in the description lands after "南".
    about->moveCursor(QTextCursor::End);
    zuke::test::pressOn(dialog.findChild<QWidget*>(focus), key);
    QCOMPARE(dialog.RoomEditOK(), confirmed);
    QCOMPARE(dialog.isVisible(), open);
    if (open) {
        // The line break typed into the description is not stored.
        QCOMPARE(about->toPlainText(), QStringLiteral("南\n"));
        dialog.cmdOK_Click();
        QVERIFY(dialog.RoomEditOK());
        // values() returns the description without the typed line break.
        QCOMPARE(dialog.values().RoomEditAbout, QStringLiteral("南"));
    }
}

void RoomRegisterTest::registerKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("dialogOpened");
    QTest::addColumn<int>("rooms");
    QTest::addColumn<bool>("open");
    const int enter = Qt::Key_Return, escape = Qt::Key_Escape;
    // Enter in the list does nothing and Escape closes the register, even with focus on a button;
    // Enter on a button runs that button.
    QTest::newRow("Enter in the list") << "ListView1" << enter << false << 2 << true;
    QTest::newRow("Escape in the list") << "ListView1" << escape << false << 2 << false;
    QTest::newRow("Enter on 增加") << "cmdAdd" << enter << true << 2 << true;
    QTest::newRow("Enter on 修改") << "cmdEdit" << enter << true << 2 << true;
    QTest::newRow("Enter on 删除, answered yes") << "cmdDel" << enter << false << 1 << true;
    QTest::newRow("Enter on 关闭") << "cmdExit" << enter << false << 2 << false;
    QTest::newRow("Escape on 增加") << "cmdAdd" << escape << false << 2 << false;
}

void RoomRegisterTest::registerKeys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, dialogOpened);
    QFETCH(int, rooms);
    QFETCH(bool, open);
    testDb_->addRoom(QStringLiteral("101"));
    testDb_->addRoom(QStringLiteral("102"));
    register_ = std::make_unique<frmRoom>(testDb_->session(), main_.get());
    selectRow(0);
    if (focus == QLatin1String("cmdDel") && key != Qt::Key_Escape) // only that key asks
        Prompt::setNextAnswer(QMessageBox::Yes);

    // Records which modal window opens while the key is handled and closes it, so the key press
    // returns.
    zuke::test::ModalCloser dialog;
    zuke::test::pressOn(register_->findChild<QWidget*>(focus), key);
    QCOMPARE(dialog.opened() == QLatin1String("zuke::frmRoomEdit"), dialogOpened);
    // Only a confirmed delete leaves one room.
    QCOMPARE(testDb_->count(QStringLiteral("fangjian")), qint64(rooms));
    QCOMPARE(register_->isVisible(), open);
}

void RoomRegisterTest::cancelledDialogChangesNothing()
{
    const qint64 id = testDb_->addRoom(QStringLiteral("201"), QStringLiteral("40"), QStringLiteral("旧"));
    register_ = std::make_unique<frmRoom>(testDb_->session(), main_.get());

    // The add dialog is cancelled, then the edit dialog for room 201 is.
    QVERIFY(clickWithDialog("cmdAdd", {QStringLiteral("202"), {}, {}, false}).opened);
    selectRow(0);
    QVERIFY(clickWithDialog("cmdEdit", {QStringLiteral("203"), {}, {}, false}).opened);

    QCOMPARE(testDb_->count(QStringLiteral("fangjian")), 1);
    QCOMPARE(storedRoom(testDb_->db(), id).no, QStringLiteral("201"));
    QCOMPARE(list()->topLevelItemCount(), 1);
    QCOMPARE(list()->topLevelItem(0)->text(0), QStringLiteral("201"));
    // A cancelled dialog leaves no status text.
    QCOMPARE(register_->statusText(), QString());
}

void RoomRegisterTest::modifyRoom()
{
    testDb_->addRoom(QStringLiteral("301"));
    const qint64 id = testDb_->addRoom(QStringLiteral("302"), QStringLiteral("25"), QStringLiteral("  朝北  "));
    register_ = std::make_unique<frmRoom>(testDb_->session(), main_.get());
    // The second row, 302, is edited.
    selectRow(1);

    // Another room's number is accepted when modifying.
    const DialogSeen seen =
        clickWithDialog("cmdEdit", {QStringLiteral("301"), QStringLiteral("26"), QStringLiteral("朝北'改\n南")});
    QCOMPARE(seen.title, QStringLiteral("房间修改"));
    QCOMPARE(seen.no, QStringLiteral("302"));
    QCOMPARE(seen.area, QStringLiteral("25"));
    QCOMPARE(seen.about, QStringLiteral("朝北")); // the list shows the description trimmed

    const StoredRoom stored = storedRoom(testDb_->db(), id);
    QCOMPARE(stored.no, QStringLiteral("301"));
    QCOMPARE(stored.area, QStringLiteral("26"));
    QCOMPARE(stored.about, QStringLiteral("朝北'改南"));
    QTreeWidgetItem* entry = list()->topLevelItem(1);
    QCOMPARE(entry->text(0), QStringLiteral("301"));
    QCOMPARE(entry->text(2), QStringLiteral("朝北'改南"));
    // The edited entry keeps its room id.
    QCOMPARE(frmRoom::roomIdOf(entry), id);
    QCOMPARE(roomCount(), QStringLiteral("2"));
    QCOMPARE(testDb_->count(QStringLiteral("fangjian")), 2);
}

void RoomRegisterTest::nothingSelected_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("status");
    QTest::newRow("modify") << "cmdEdit"
                            << "没有选中房间,不能修改!";
    QTest::newRow("delete") << "cmdDel"
                            << "没有选中房间,不能删除!";
}

void RoomRegisterTest::nothingSelected()
{
    QFETCH(QString, button);
    QFETCH(QString, status);
    // No row is current right after the register is built.
    register_ = std::make_unique<frmRoom>(testDb_->session(), main_.get());
    const DialogSeen seen = clickWithDialog(qPrintable(button), {QStringLiteral("x"), {}, {}});
    // No dialog opens and no question is asked; only the status explains why.
    QVERIFY(!seen.opened);
    QCOMPARE(register_->statusText(), status);
    QVERIFY(Prompt::shown().isEmpty());
}

void RoomRegisterTest::deleteRoomRemovesTenanciesAndFees()
{
    const qint64 keep = testDb_->addRoom(QStringLiteral("401"));
    const qint64 gone = testDb_->addRoom(QStringLiteral("402"));
    const qint64 keepCz = testDb_->addTenancy(keep, true, QStringLiteral("李四"));
    testDb_->addFee(keepCz, QStringLiteral("房租"), 1500);
    // Room 402 gets two ended tenancies and one current one, each with two fees.
    for (bool current : {false, false, true}) {
        const qint64 cz = testDb_->addTenancy(gone, current, QStringLiteral("王五"));
        testDb_->addFee(cz, QStringLiteral("房租"), 1500);
        testDb_->addFee(cz, QStringLiteral("押金"), 500);
    }
    register_ = std::make_unique<frmRoom>(testDb_->session(), main_.get());
    selectRow(1);

    Prompt::setNextAnswer(QMessageBox::Yes);
    click("cmdDel");

    // One question is asked, warning that the room's tenancy and fee records go with it.
    QCOMPARE(Prompt::shown(), QStringList{QStringLiteral(
                                  "删除某个房间,会删除与此房间相关的所有租赁记录和交费记录!\n您确认删除房间:402?")});
    QCOMPARE(register_->statusText(), QStringLiteral("删除成功!"));
    QCOMPARE(list()->topLevelItemCount(), 1);
    QCOMPARE(list()->topLevelItem(0)->text(0), QStringLiteral("401"));
    QCOMPARE(roomCount(), QStringLiteral("1"));
    QCOMPARE(testDb_->count(QStringLiteral("fangjian")), 1);
    // Every tenancy of 402 is gone, and only 401's tenancy and fee remain.
    QCOMPARE(countWhere(testDb_->db(), QStringLiteral("SELECT count(*) FROM ChuZu WHERE fjID1 = ?"), gone), 0);
    QCOMPARE(testDb_->count(QStringLiteral("ChuZu")), 1);
    QCOMPARE(testDb_->count(QStringLiteral("Fee")), 1);
    QCOMPARE(countWhere(testDb_->db(), QStringLiteral("SELECT count(*) FROM Fee WHERE czID1 = ?"), keepCz), 1);
}

void RoomRegisterTest::deleteAnsweredNoKeepsEverything()
{
    const qint64 room = testDb_->addRoom(QStringLiteral("501"));
    const qint64 cz = testDb_->addTenancy(room, false, QStringLiteral("赵六"));
    testDb_->addFee(cz, QStringLiteral("水费"), 30);
    register_ = std::make_unique<frmRoom>(testDb_->session(), main_.get());
    selectRow(0);

    // Answering No leaves the room, its tenancy and its fee, and sets no status.
    Prompt::setNextAnswer(QMessageBox::No);
    click("cmdDel");

    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(register_->statusText(), QString());
    QCOMPARE(list()->topLevelItemCount(), 1);
    QCOMPARE(testDb_->count(QStringLiteral("fangjian")), 1);
    QCOMPARE(testDb_->count(QStringLiteral("ChuZu")), 1);
    QCOMPARE(testDb_->count(QStringLiteral("Fee")), 1);
}

void RoomRegisterTest::databaseFailure_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("refusedStatement");
    QTest::addColumn<QString>("status");
    // Each row makes the database refuse one kind of statement on fangjian, and names the status
    // the matching button must show.
    QTest::newRow("add") << "cmdAdd"
                         << "INSERT"
                         << "数据库共享冲突,房间添加失败!";
    QTest::newRow("modify") << "cmdEdit"
                            << "UPDATE"
                            << "数据库共享冲突,房间修改失败!";
    QTest::newRow("delete") << "cmdDel"
                            << "DELETE"
                            << "房间正在出租中,删除失败!";
}

void RoomRegisterTest::databaseFailure()
{
    QFETCH(QString, button);
    QFETCH(QString, refusedStatement);
    QFETCH(QString, status);
    const qint64 id = testDb_->addRoom(QStringLiteral("701"), QStringLiteral("9"), QStringLiteral("原样"));
    // The database refuses this kind of change to a room.
    QVERIFY(testDb_->db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON fangjian "
                                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                      .arg(refusedStatement)));
    register_ = std::make_unique<frmRoom>(testDb_->session(), main_.get());
    selectRow(0);

    // Only the delete asks for confirmation; for it no dialog opens and the timer does nothing.
    if (button == QLatin1String("cmdDel"))
        Prompt::setNextAnswer(QMessageBox::Yes);
    clickWithDialog(qPrintable(button), {QStringLiteral("702"), QStringLiteral("8"), QStringLiteral("新")});

    QCOMPARE(register_->statusText(), status);
    QCOMPARE(testDb_->count(QStringLiteral("fangjian")), 1);
    // After the refused write the stored row, the list entry and the count are as they were.
    QCOMPARE(storedRoom(testDb_->db(), id).no, QStringLiteral("701"));
    QCOMPARE(list()->topLevelItemCount(), 1);
    QCOMPARE(list()->topLevelItem(0)->text(0), QStringLiteral("701"));
    QCOMPARE(list()->topLevelItem(0)->text(2), QStringLiteral("原样"));
    QCOMPARE(roomCount(), QStringLiteral("1"));
}

void RoomRegisterTest::loadFailure()
{
    testDb_->addRoom(QStringLiteral("801"));
    // Without the fangjian table the register's first read fails while it is built.
    QVERIFY(testDb_->db().execute(QStringLiteral("DROP TABLE fangjian")));
    register_ = std::make_unique<frmRoom>(testDb_->session(), main_.get());
    QCOMPARE(register_->statusText(), QStringLiteral("共享冲突,读取房间信息出错!"));
    // The count shows 0 after the failed read.
    QCOMPARE(roomCount(), QStringLiteral("0"));
}

void RoomRegisterTest::openedModallyFromMainWindow()
{
    testDb_->addRoom(QStringLiteral("601"));
    testDb_->addRoom(QStringLiteral("602"));
    bool seen = false;
    // The timer runs inside the register's modal loop; it checks the window and closes it with
    // cmdExit so the click returns.
    QTimer::singleShot(0, this, [&] {
        auto* window = qobject_cast<frmRoom*>(QApplication::activeModalWidget());
        if (!window)
            return;
        // The register must be modal, parented to the main window, titled, and already showing
        // both rooms.
        seen = window->isModal() && window->parentWidget() == main_.get() &&
               window->windowTitle() == QStringLiteral("房间设置") &&
               window->findChild<QLabel*>(QStringLiteral("lblRoomNums"))->text() == QStringLiteral("2");
        window->findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
    });
    zuke::test::child<QPushButton>(main_.get(), "cmdRoom")->click();
    // seen is only set when a frmRoom was the active modal widget.
    QVERIFY(seen);
}

QTEST_MAIN(RoomRegisterTest)
#include "tst_room_register.moc"
