/*
 * Tests the tenancy history window frmCzHist against a new test database that init() builds before
 * every test and data row: four rooms that each have one ended tenancy with distinctive field
 * values, a room that was never let, and one current tenancy that must never be listed. Each test
 * drives the window through child widgets found by object name (cboFind, txtFind, cmdFind, cmdDel,
 * Command1 and the two lists). It then compares the listed tenant names, the status text, the fee
 * list and table row counts. Deletions need Prompt in testing mode with a queued answer set before
 * the click.
 */
#include "core/peizhi.h"
#include "rooms/tenancy_history.h"
#include "widgets/prompt.h"

#include "keys.h"
#include "rooms/room_controller.h"
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace zuke;
using zuke::test::TestDb;

class TenancyHistoryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void search_data();
    void search();
    void emptySearchTextRefused();
    void choosingAllRecordsClearsTheText();
    void columnsOfAPastTenancy();
    void feeRecordsOfTheSelectedTenancy();
    void opensOnTheMainWindowsRoom();
    void openedModallyFromMainWindow();
    void deleteTenancy_data();
    void deleteTenancy();
    void deletingTheLastEntry();
    void databaseFailures();
    void keys_data();
    void keys();

private:
    // Sets text fields of a tenancy; the names are fixed column names of this test.
    void setField(qint64 czID, const char* column, const QString& value);
    // Passes false as the current flag, so the tenancy counts as ended and the window can list it.
    qint64 addPast(qint64 room, const QString& name);
    frmCzHist* open(qint64 currentRoom = -1);
    // Looks the list up inside the open window each time, so it always refers to the window most
    // recently built by open().
    QTreeWidget* list(const char* name) { return window_->findChild<QTreeWidget*>(QString::fromLatin1(name)); }
    QStringList tenants();
    void search(int kind, const QString& text);

    // Declared before the windows so that, even without cleanup(), member destruction removes both
    // windows before the database they were built on.
    std::unique_ptr<TestDb> testDb_;
    std::unique_ptr<frmMain> main_;
    std::unique_ptr<frmCzHist> window_;
    // Row ids of the four let rooms, set by init(). The numbers 1, 10, 21 and 3 are chosen so that
    // a room-number search for "1" matches the first three but not room 3.
    qint64 room1_ = 0, room10_ = 0, room21_ = 0, room3_ = 0;
};

void TenancyHistoryTest::initTestCase()
{
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei")));
    // Puts Prompt into its test mode; the delete tests rely on it through setNextAnswer, shown and
    // clearShown.
    Prompt::setTesting(true);
}

void TenancyHistoryTest::setField(qint64 czID, const char* column, const QString& value)
{
    // The column name is formatted into the SQL because identifiers cannot be bound. Only the
    // literal column names passed from init() reach it.
    Statement st =
        testDb_->db().prepare(QStringLiteral("UPDATE ChuZu SET %1 = ? WHERE czID = ?").arg(QLatin1String(column)));
    st.bind(1, value);
    st.bind(2, czID);
    // A failing QVERIFY returns only from this helper, so init() would go on with the field left
    // unset.
    QVERIFY(st.exec());
}

qint64 TenancyHistoryTest::addPast(qint64 room, const QString& name)
{
    return testDb_->addTenancy(room, false, name);
}

void TenancyHistoryTest::init()
{
    // init() runs before every test function and every data row, so each row starts from a new
    // database with the same five tenancies.
    zuke::test::resetTestState();
    testDb_ = std::make_unique<TestDb>();

    room1_ = testDb_->addRoom(QStringLiteral("1"), {}, QStringLiteral("朝南大间"));
    room10_ = testDb_->addRoom(QStringLiteral("10"), {}, QStringLiteral("朝北小间"));
    room21_ = testDb_->addRoom(QStringLiteral("21"));
    room3_ = testDb_->addRoom(QStringLiteral("3"));
    testDb_->addRoom(QStringLiteral("99")); // never let

    const qint64 a = addPast(room1_, QStringLiteral("王小明"));
    setField(a, "czTel", QStringLiteral("13800001111"));
    setField(a, "czCompany", QStringLiteral("ACME Ltd"));
    // This remark is paired with 押金500退还 on the second tenancy. The search for 50% must find only
    // this one, which holds only if the percent sign is matched literally and not as a LIKE
    // wildcard.
    setField(a, "czBeizhu", QStringLiteral("押金50%退还"));
    // The apostrophe in this name feeds the search row that types a quote into the search text.
    const qint64 b = addPast(room10_, QStringLiteral("O'Neil"));
    setField(b, "czGdTel", QStringLiteral("0571-8888"));
    setField(b, "czSfz", QStringLiteral("330102199001011234"));
    setField(b, "czBeizhu", QStringLiteral("押金500退还"));
    const qint64 c = addPast(room21_, QStringLiteral("李小红"));
    // This contract text is paired with HT-2014x07 below. Searching 2014_ must match only this
    // one, so the underscore must not act as a one-character wildcard.
    setField(c, "czMail", QStringLiteral("HT-2014_07"));
    setField(c, "czQQ", QStringLiteral("wx_lihong"));
    const qint64 d = addPast(room3_, QStringLiteral("赵大"));
    setField(d, "czMail", QStringLiteral("HT-2014x07"));
    // A current tenancy in room 3 whose name contains 小. The tenant search for 小 must still leave
    // it out, and it makes the ChuZu count 5 in databaseFailures.
    testDb_->addTenancy(room3_, true, QStringLiteral("王小二")); // current: never listed
}

void TenancyHistoryTest::cleanup()
{
    // Resets in the reverse order of creation, so no window outlives the database it reads.
    window_.reset();
    main_.reset();
    testDb_.reset();
}

frmCzHist* TenancyHistoryTest::open(qint64 currentRoom)
{
    // A second open() in one test builds the new window before the assignment releases the old
    // one. A room id of -1 opens on all records, as opensOnTheMainWindowsRoom checks.
    window_ = std::make_unique<frmCzHist>(testDb_->db(), currentRoom);
    return window_.get();
}

QStringList TenancyHistoryTest::tenants()
{
    QStringList names;
    QTreeWidget* l = list("ListView1");
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        names << l->topLevelItem(i)->text(1);
    return names;
}

void TenancyHistoryTest::search(int kind, const QString& text)
{
    // The combo index picks the searched field. Per search_data, 0 is all records, 1 room number,
    // 2 room description, 3 tenant, and 4 to 10 the contact, contract and remark fields.
    window_->findChild<QComboBox*>(QStringLiteral("cboFind"))->setCurrentIndex(kind);
    window_->findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(text);
    window_->findChild<QPushButton*>(QStringLiteral("cmdFind"))->click();
}

void TenancyHistoryTest::search_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    const QString wang = QStringLiteral("王小明"), oneil = QStringLiteral("O'Neil"), li = QStringLiteral("李小红"),
                  zhao = QStringLiteral("赵大");
    // With all records the text is ignored and the four ended tenancies come back in the order
    // init() made them.
    QTest::newRow("all records, ended only") << 0 << "" << QStringList{wang, oneil, li, zhao};
    // Room numbers match as substrings: "1" is found in 1, 10 and 21.
    QTest::newRow("room number inside others") << 1 << "1" << QStringList{wang, oneil, li};
    QTest::newRow("room description") << 2 << "朝北" << QStringList{oneil};
    // 小 occurs in 王小明 and 李小红 and in the current tenant 王小二, who must not appear.
    QTest::newRow("tenant, part of the name") << 3 << "小" << QStringList{wang, li};
    // Blanks around the search text are dropped before matching.
    QTest::newRow("tenant, blanks around the text") << 3 << "  小红 " << QStringList{li};
    QTest::newRow("tenant with a quote") << 3 << "O'N" << QStringList{oneil};
    // 0000 is inside the mobile number 13800001111 set on the first tenancy.
    QTest::newRow("mobile") << 4 << "0000" << QStringList{wang};
    QTest::newRow("other phone") << 5 << "-88" << QStringList{oneil};
    QTest::newRow("identity card") << 6 << "19900101" << QStringList{oneil};
    QTest::newRow("contract, underscore is literal") << 7 << "2014_" << QStringList{li};
    QTest::newRow("QQ") << 8 << "wx_" << QStringList{li};
    QTest::newRow("company, letter case ignored") << 9 << "acme" << QStringList{wang};
    QTest::newRow("remarks, percent is literal") << 10 << "50%" << QStringList{wang};
    QTest::newRow("current tenant not found") << 3 << "王小二" << QStringList{};
    QTest::newRow("nothing found") << 3 << "不存在" << QStringList{};
}

void TenancyHistoryTest::search()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    open();
    search(kind, text);

    QCOMPARE(tenants(), found);
    auto* del = window_->findChild<QPushButton*>(QStringLiteral("cmdDel"));
    // The delete button is enabled exactly when the search listed at least one tenancy.
    QCOMPARE(del->isEnabled(), !found.isEmpty());
    if (found.isEmpty()) {
        QCOMPARE(window_->statusText(), QStringLiteral("查询到0条租赁历史记录!"));
        QCOMPARE(list("ListView2")->topLevelItemCount(), 0);
    } else {
        QCOMPARE(window_->statusText(), QStringLiteral("获取缴费信息成功!"));
        // A non-empty result selects its first row, which loads that row's fees. That load is why
        // the status reports fee success rather than a count.
        QCOMPARE(list("ListView1")->currentItem(), list("ListView1")->topLevelItem(0));
    }
}

void TenancyHistoryTest::emptySearchTextRefused()
{
    open();
    // Blanks only count as an empty search text, and the refusal leaves the list unchanged.
    search(3, QStringLiteral("  "));
    QCOMPARE(window_->statusText(), QStringLiteral("查询内容不能为空！"));
    QCOMPARE(tenants().size(), 4); // the list opened with every record and is left as it was

    // Enter in the search text runs the search.
    auto* text = window_->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    text->setText(QStringLiteral("小"));
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(tenants(), (QStringList{QStringLiteral("王小明"), QStringLiteral("李小红")}));
}

void TenancyHistoryTest::choosingAllRecordsClearsTheText()
{
    open(room21_);
    QCOMPARE(tenants(), QStringList{QStringLiteral("李小红")});
    auto* cbo = window_->findChild<QComboBox*>(QStringLiteral("cboFind"));
    cbo->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the test emits it to act as if the user picked
    // the entry.
    Q_EMIT cbo->activated(0);
    QCOMPARE(window_->findChild<QLineEdit*>(QStringLiteral("txtFind"))->text(), QString());
    QCOMPARE(tenants().size(), 4);
}

void TenancyHistoryTest::columnsOfAPastTenancy()
{
    const qint64 room = testDb_->addRoom(QStringLiteral("B-7"));
    // Blanks around the name must not show in the list; the expected text is 钱七.
    const qint64 cz = addPast(room, QStringLiteral("  钱七  "));
    // The blanks around the title, the empty landline and the NULL company all show as trimmed or
    // empty text in the expected row below.
    Statement st = testDb_->db().prepare(QStringLiteral(
        "UPDATE ChuZu SET czSex = ' 女士 ', czTel = '13912345678', czGdTel = '', czSfz = 'S1', czMail = 'M1', "
        "czQQ = 'Q1', czCompany = NULL, czStart = '2014-09-03', czEnd = '2015-09-02', czYajin = 800, "
        "czZujin = 1200, czZjUnit = '季', czZjTo = '2015-03-02', czShui = ?, czShuiUnit = '月', "
        "czShuiTo = '2014-12-02', czDianFeng = ?, czDianUnit = '2月', czDianTo = '2014-11-02', czMei = 0, "
        "czMeiUnit = '半年', czMeiTo = '2015-03-02', czOther = ?, czOtherUnit = '年', czOtherTo = '2015-09-02', "
        "czBeizhu = '按时交租' WHERE czID = ?"));
    // Floats are bound so the list must show their shortest form. For example, 0.1f and 1234.1f
    // must read 0.1 and 1234.1, not the longer digits they take once widened to double.
    st.bind(1, 12.5f);
    st.bind(2, 1234.1f);
    st.bind(3, 0.1f);
    st.bind(4, cz);
    QVERIFY(st.exec());
    open(room);

    QTreeWidget* l = list("ListView1");
    // 28 columns: the room number first, then 27 tenancy fields ending with the remark.
    QCOMPARE(l->columnCount(), 28);
    QCOMPARE(l->headerItem()->text(14), QStringLiteral("房租已缴至"));
    QCOMPARE(l->headerItem()->text(27), QStringLiteral("备注"));
    QCOMPARE(l->topLevelItemCount(), 1);
    QTreeWidgetItem* row = l->topLevelItem(0);
    // The hidden user-role key is "C" followed by the tenancy id.
    QCOMPARE(row->data(0, Qt::UserRole).toString(), QStringLiteral("C%1").arg(cz));
    QStringList texts;
    for (int i = 0; i < 28; ++i)
        texts << row->text(i);
    const QStringList expected = {"B-7",    "钱七", "女士",       "13912345678", "",           "S1",
                                  "M1",     "Q1",   "",           "2014-09-03",  "2015-09-02", "800",
                                  "1200",   "季",   "2015-03-02", "12.5",        "月",         "2014-12-02",
                                  "1234.1", "2月",  "2014-11-02", "0",           "半年",       "2015-03-02",
                                  "0.1",    "年",   "2015-09-02", "按时交租"};
    QCOMPARE(texts, expected);
}

void TenancyHistoryTest::feeRecordsOfTheSelectedTenancy()
{
    const qint64 room = testDb_->addRoom(QStringLiteral("F1"));
    const qint64 first = addPast(room, QStringLiteral("甲"));
    const qint64 second = addPast(room, QStringLiteral("乙"));
    const qint64 rent = testDb_->addFee(first, QStringLiteral("房租"), 1500);
    const qint64 deposit = testDb_->addFee(first, QStringLiteral("押金"), 500);
    testDb_->addFee(second, QStringLiteral("水费"), 35.5f);
    open(room);

    QTreeWidget* fees = list("ListView2");
    QCOMPARE(fees->columnCount(), 9);
    // The water fee of the second tenancy stays out because only the selected, first-listed
    // tenancy's fees are shown.
    QCOMPARE(fees->topLevelItemCount(), 2); // the first entry's fees, grouped by kind
    // Rent is listed before the deposit, and each fee row carries "F" followed by the fee id.
    QCOMPARE(fees->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("F%1").arg(rent));
    QCOMPARE(fees->topLevelItem(1)->data(0, Qt::UserRole).toString(), QStringLiteral("F%1").arg(deposit));
    QCOMPARE(fees->topLevelItem(1)->text(2), QString()); // a deposit has no period
    QCOMPARE(fees->topLevelItem(1)->text(4), QString());

    QTreeWidget* past = list("ListView1");
    // Changing the current tenancy reloads the fee list, so only the second tenancy's water fee
    // remains.
    past->setCurrentItem(past->topLevelItem(1));
    QCOMPARE(fees->topLevelItemCount(), 1);
    QCOMPARE(fees->topLevelItem(0)->text(5), QStringLiteral("35.5"));
    QCOMPARE(window_->statusText(), QStringLiteral("获取缴费信息成功!"));
}

void TenancyHistoryTest::opensOnTheMainWindowsRoom()
{
    // Opening on a room fills in a room-number search with that room's number. For room 1 the
    // search text "1" also lists rooms 10 and 21.
    open(room1_);
    QCOMPARE(window_->findChild<QComboBox*>(QStringLiteral("cboFind"))->currentText(), QStringLiteral("房间号:"));
    QCOMPARE(window_->findChild<QLineEdit*>(QStringLiteral("txtFind"))->text(), QStringLiteral("1"));
    QCOMPARE(tenants(), (QStringList{QStringLiteral("王小明"), QStringLiteral("O'Neil"), QStringLiteral("李小红")}));

    open(-1);
    QCOMPARE(window_->findChild<QComboBox*>(QStringLiteral("cboFind"))->currentText(), QStringLiteral("全部记录"));
    QCOMPARE(tenants().size(), 4);
}

void TenancyHistoryTest::openedModallyFromMainWindow()
{
    main_ = std::make_unique<frmMain>(testDb_->session());
    // The main window shows room 10.
    auto* rooms = zuke::test::child<QTreeWidget>(main_.get(), "ListView1");
    // Main-window room rows carry "F" followed by the room id; selecting room 10's row makes it
    // the current room.
    for (int i = 0; i < rooms->topLevelItemCount(); ++i)
        if (rooms->topLevelItem(i)->data(0, Qt::UserRole).toString() == QStringLiteral("F%1").arg(room10_))
            rooms->setCurrentItem(rooms->topLevelItem(i));
    QCOMPARE(main_->rooms().currentRoomId(), room10_);
    QStringList seen;
    bool modal = false;
    // The click below does not return while the window is modal. So the checks run from a
    // zero-delay timer that fires inside that modal loop, and clicking Command1 closes the window
    // so the click returns.
    QTimer::singleShot(0, this, [&] {
        auto* window = qobject_cast<frmCzHist*>(QApplication::activeModalWidget());
        // Without a modal history window the lambda returns early, modal stays false and the
        // QVERIFY below fails.
        if (!window)
            return;
        modal = window->isModal() && window->parentWidget() == main_.get() &&
                window->windowTitle() == QStringLiteral("租赁历史");
        auto* l = window->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            seen << l->topLevelItem(i)->text(0);
        window->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    zuke::test::child<QPushButton>(main_.get(), "cmdCzHist")->click();
    QVERIFY(modal);
    // Only room 10's single ended tenancy is listed, so the window opened on the main window's
    // current room.
    QCOMPARE(seen, QStringList{QStringLiteral("10")});
}

void TenancyHistoryTest::deleteTenancy_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("answered yes") << true;
    QTest::newRow("answered no") << false;
}

void TenancyHistoryTest::deleteTenancy()
{
    QFETCH(bool, yes);
    // The quote in the room number has to survive into the confirmation text checked below.
    const qint64 room = testDb_->addRoom(QStringLiteral("D'1"));
    const qint64 first = addPast(room, QStringLiteral("甲"));
    const qint64 second = addPast(room, QStringLiteral("乙"));
    testDb_->addFee(first, QStringLiteral("房租"), 1500);
    testDb_->addFee(first, QStringLiteral("押金"), 500);
    testDb_->addFee(second, QStringLiteral("房租"), 1600);
    const qint64 feesBefore = testDb_->count(QStringLiteral("Fee"));
    const qint64 tenanciesBefore = testDb_->count(QStringLiteral("ChuZu"));
    open(room);
    QCOMPARE(tenants(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));

    Prompt::setNextAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
    window_->findChild<QPushButton*>(QStringLiteral("cmdDel"))->click();

    // Exactly one question is asked, and it names the room of the selected tenancy.
    QCOMPARE(Prompt::shown(), QStringList{QStringLiteral("确认删除房间:D'1 的这条租赁历史记录吗")});
    if (yes) {
        QCOMPARE(window_->statusText(), QStringLiteral("成功删除租赁历史记录!"));
        QCOMPARE(tenants(), QStringList{QStringLiteral("乙")});
        QCOMPARE(testDb_->count(QStringLiteral("ChuZu")), tenanciesBefore - 1);
        // The deleted tenancy's two fees (rent and deposit) go with it.
        QCOMPARE(testDb_->count(QStringLiteral("Fee")), feesBefore - 2);
        // Fees link to their tenancy through czID1; the other tenancy's single fee must be
        // untouched.
        Statement st = testDb_->db().prepare(QStringLiteral("SELECT count(*) FROM Fee WHERE czID1 = ?"));
        st.bind(1, second);
        QVERIFY(st.next());
        QCOMPARE(st.integer(0), 1);
        QCOMPARE(list("ListView2")->topLevelItemCount(), 1); // now the remaining tenancy's fee
    } else {
        // Answering no leaves the status from the fee load that followed opening.
        QCOMPARE(window_->statusText(), QStringLiteral("获取缴费信息成功!"));
        QCOMPARE(tenants().size(), 2);
        QCOMPARE(testDb_->count(QStringLiteral("ChuZu")), tenanciesBefore);
        QCOMPARE(testDb_->count(QStringLiteral("Fee")), feesBefore);
    }
}

void TenancyHistoryTest::deletingTheLastEntry()
{
    open(room21_);
    QCOMPARE(tenants().size(), 1);
    Prompt::setNextAnswer(QMessageBox::Yes);
    auto* del = window_->findChild<QPushButton*>(QStringLiteral("cmdDel"));
    del->click();
    QCOMPARE(tenants(), QStringList{});
    QVERIFY(!del->isEnabled());
    QCOMPARE(window_->statusText(), QStringLiteral("成功删除租赁历史记录!"));
    QCOMPARE(list("ListView2")->topLevelItemCount(), 0);
    // Nothing selected: deleting again is refused without a question.
    Prompt::clearShown();
    // The button is disabled now and a click on it would do nothing, so the slot is called
    // directly.
    window_->cmdDel_Click();
    QCOMPARE(window_->statusText(), QStringLiteral("没有租赁历史记录,不能删除!"));
    QVERIFY(Prompt::shown().isEmpty());
}

void TenancyHistoryTest::databaseFailures()
{
    open(room1_);
    QCOMPARE(tenants().size(), 3);

    // The trigger aborts every DELETE on ChuZu, so the delete fails inside the database after the
    // question is answered yes.
    QVERIFY(testDb_->db().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON ChuZu BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    Prompt::setNextAnswer(QMessageBox::Yes);
    window_->cmdDel_Click();
    QCOMPARE(window_->statusText(), QStringLiteral("删除租赁历史记录失败!"));
    QCOMPARE(tenants().size(), 3);
    // Five rows: the four ended tenancies plus the current one in room 3.
    QCOMPARE(testDb_->count(QStringLiteral("ChuZu")), 5);

    // Without the Fee table the fee query fails, and GetChuzu reports the failure in the status
    // text.
    QVERIFY(testDb_->db().execute(QStringLiteral("DROP TABLE Fee")));
    window_->GetChuzu();
    QCOMPARE(window_->statusText(), QStringLiteral("共享冲突,获取缴费信息出错!"));

    QVERIFY(testDb_->db().execute(QStringLiteral("DROP TABLE ChuZu")));
    // Index 0 is all records, so the search reaches the dropped ChuZu table and reports the query
    // failure.
    search(0, QString());
    QCOMPARE(window_->statusText(), QStringLiteral("共享冲突,查询租赁历史记录出错!"));
}

void TenancyHistoryTest::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("tenancies"); // ended tenancies left in the database
    QTest::addColumn<int>("listed");
    QTest::addColumn<bool>("open");
    const int enter = Qt::Key_Return, escape = Qt::Key_Escape;
    // Enter in the search text runs the typed tenant search for 小, leaving 2 listed.
    QTest::newRow("Enter in search text searches") << "txtFind" << enter << 4 << 2 << true;
    // Enter in the combo or either list does not search, so all four opening records stay listed.
    QTest::newRow("Enter in search kind") << "cboFind" << enter << 4 << 4 << true;
    QTest::newRow("Enter in the list") << "ListView1" << enter << 4 << 4 << true;
    QTest::newRow("Enter in the fee list") << "ListView2" << enter << 4 << 4 << true;
    QTest::newRow("Enter on 查询") << "cmdFind" << enter << 4 << 2 << true;
    // The first listed tenancy is deleted, then the typed 小 search reruns, leaving 1 of the
    // original 2 matches.
    QTest::newRow("Enter on 删除, answered yes") << "cmdDel" << enter << 3 << 1 << true; // the search runs again
    QTest::newRow("Enter on 关闭") << "Command1" << enter << 4 << 4 << false;
    // Escape closes the window from the search text or the delete button alike, without deleting.
    QTest::newRow("Escape in search text") << "txtFind" << escape << 4 << 4 << false;
    QTest::newRow("Escape on 删除") << "cmdDel" << escape << 4 << 4 << false;
}

void TenancyHistoryTest::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, tenancies);
    QFETCH(int, listed);
    QFETCH(bool, open);
    this->open();
    // The search kind 承租人 with a text typed but not yet searched.
    window_->findChild<QComboBox*>(QStringLiteral("cboFind"))->setCurrentIndex(3);
    window_->findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(QStringLiteral("小"));
    if (focus == QLatin1String("cmdDel") && key != Qt::Key_Escape) // only that key asks
        Prompt::setNextAnswer(QMessageBox::Yes);
    zuke::test::pressOn(window_->findChild<QWidget*>(focus), key);
    // czFlag '0' selects the ended tenancies; init() made four, and the current one is not
    // counted.
    Statement st = testDb_->db().prepare(QStringLiteral("SELECT count(*) FROM ChuZu WHERE czFlag = '0'"));
    QVERIFY(st.next());
    QCOMPARE(int(st.integer(0)), tenancies);
    QCOMPARE(tenants().size(), listed);
    // Closing rows expect the window hidden; every other key leaves it visible.
    QCOMPARE(window_->isVisible(), open);
}

QTEST_MAIN(TenancyHistoryTest)
#include "tst_tenancy_history.moc"
