// The main window's room list, search row, counters and tenancy panel display.
#include "rooms/room_controller.h"
#include "window_fixture.h"

#include "rooms/room_list_panel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace zuke;
using zuke::test::MainWindowFixture;

// Each slot builds its own MainWindowFixture, seeds rows through f.t before f.open() and then
// reads the window's widgets by object name, so no database or window state carries from one test
// to the next.
class RoomListWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyDatabase();
    void showsRoomsTenantsAndArrears();
    void searchSelectsWithoutFiltering();
    void searchRefusals();
    void vacantRoomShowsRoomOnly();
    void unreadableTenancyIsNotOffered();
    void checkBoxesCannotStayChecked();
    void refreshAfterFeesAndImport();
    void countersWidth_data();
    void countersWidth();
};

void RoomListWindowTest::emptyDatabase()
{
    // With no rooms, nothing is current: both controller ids stay at -1, and every command in the
    // loop below stays disabled, including the fee list ListView2.
    MainWindowFixture f;
    frmMain& w = f.open();
    QCOMPARE(f.list()->topLevelItemCount(), 0);
    // The three counters are each padded to four characters and joined by "|": rooms, current
    // tenancies and entries in arrears, as showsRoomsTenantsAndArrears traces with 3 rooms, 2 let
    // and 1 in arrears.
    QCOMPARE(f.counters(), QStringLiteral("   0|   0|   0"));
    for (const char* name :
         {"cmdChuZu", "cmdGaiZu", "cmdJieZu", "cmdYes", "cmdNo", "cmdAdd", "cmdEdit", "cmdDel", "ListView2"})
        QVERIFY2(!f.enabled(name), name);
    QCOMPARE(w.rooms().currentRoomId(), qint64(-1));
    QCOMPARE(w.rooms().currentTenancyId(), qint64(-1));
    // The search row and the fixed choice lists are filled even when the database has no rooms.
    QCOMPARE(f.get<QComboBox>("cboFind")->currentText(), QStringLiteral("房间号:"));
    QCOMPARE(f.get<QComboBox>("cboSex")->count(), 2);
    QCOMPARE(f.get<QComboBox>("cboOtherUnit")->itemText(4), QStringLiteral("年"));
}

void RoomListWindowTest::showsRoomsTenantsAndArrears()
{
    MainWindowFixture f;
    const qint64 r101 = f.t.addRoom(QStringLiteral("101"), QStringLiteral("30"), QStringLiteral("朝南"));
    const qint64 r102 = f.t.addRoom(QStringLiteral("102"));
    const qint64 r103 = f.t.addRoom(QStringLiteral("103"));
    // An ended tenancy on 101 beside the current one; only the current tenant may appear in the
    // list.
    f.t.addTenancy(r101, false, QStringLiteral("老王"), QStringLiteral("2013-09-01"));
    const qint64 c101 = f.t.addTenancy(r101, true, QStringLiteral("张三"), QStringLiteral("2014-09-01"));
    const qint64 c103 = f.t.addTenancy(r103, true, QStringLiteral("李四"), QStringLiteral("2014-08-01"));
    f.setColumn(c101, QStringLiteral("czTel"), QStringLiteral("13800138000"));
    f.setColumn(c101, QStringLiteral("czZjTo"), QStringLiteral("2014-09-30")); // rent paid ahead
    // Two fee rows for the current tenancy; they appear in ListView2 once 101 is shown.
    f.t.addFee(c101, QStringLiteral("房租"), 1500);
    f.t.addFee(c101, QStringLiteral("押金"), 500);
    frmMain& w = f.open();

    // Let rooms come first, keyed "F<room>C<tenancy>"; vacant 102 is keyed "F<room>" and goes
    // last, even though its number sorts before 103.
    QCOMPARE(f.list()->topLevelItemCount(), 3);
    QCOMPARE(f.key(0), QStringLiteral("F%1C%2").arg(r101).arg(c101));
    QCOMPARE(f.key(1), QStringLiteral("F%1C%2").arg(r103).arg(c103));
    QCOMPARE(f.key(2), QStringLiteral("F%1").arg(r102));
    QTreeWidgetItem* first = f.list()->topLevelItem(0);
    // The tenant column is the name followed by the form of address in brackets.
    QCOMPARE(first->text(1), QStringLiteral("张三(先生)"));
    QCOMPARE(first->text(2), QStringLiteral("13800138000"));
    // 103's water has not been paid for its first month, which ended on 2014-08-31.
    QVERIFY(!RoomListPanel::isArrearsEntry(first));
    // An entry in arrears is drawn with red text in its first column.
    QVERIFY(RoomListPanel::isArrearsEntry(f.list()->topLevelItem(1)));
    QCOMPARE(f.list()->topLevelItem(1)->foreground(0).color(), QColor(Qt::red));
    QCOMPARE(f.counters(), QStringLiteral("   3|   2|   1"));

    // The first room is shown with its tenancy and fee records.
    QCOMPARE(f.list()->currentItem(), first);
    // The controller's current room and tenancy follow the first entry, which is made current on
    // opening.
    QCOMPARE(w.rooms().currentRoomId(), r101);
    QCOMPARE(w.rooms().currentTenancyId(), c101);
    QCOMPARE(f.get<QLineEdit>("txtNo")->text(), QStringLiteral("101"));
    QCOMPARE(f.get<QLineEdit>("txtArea")->text(), QStringLiteral("30"));
    QCOMPARE(f.get<QLineEdit>("txtName")->text(), QStringLiteral("张三"));
    QCOMPARE(f.get<QComboBox>("cboSex")->currentText(), QStringLiteral("先生"));
    QCOMPARE(f.get<QLineEdit>("txtZujin")->text(), QStringLiteral("1500"));
    QCOMPARE(f.get<QComboBox>("cboZjUnit")->currentText(), QStringLiteral("月"));
    QCOMPARE(f.get<QLineEdit>("txtZjTo")->text(), QStringLiteral("2014-09-30"));
    // An empty label means no overdue charges are reported for 101.
    QCOMPARE(f.get<QLabel>("lblQfStatus")->text(), QString());
    QCOMPARE(f.get<QTreeWidget>("ListView2")->topLevelItemCount(), 2);
    QCOMPARE(w.statusText(), QStringLiteral("获取租赁和收费信息成功!"));
    // While a let room is only being shown, cmdChuZu and the editing controls (cmdYes, txtName)
    // stay disabled; the tenancy and fee commands are enabled.
    QVERIFY(!f.enabled("cmdChuZu"));
    QVERIFY(f.enabled("cmdGaiZu") && f.enabled("cmdJieZu") && f.enabled("cmdAdd") && f.enabled("ListView2"));
    QVERIFY(!f.enabled("cmdYes") && !f.enabled("cmdEdit") && !f.enabled("txtName"));

    // A fee row picked frees the row commands.
    f.get<QTreeWidget>("ListView2")->topLevelItem(0)->setSelected(true);
    QVERIFY(f.enabled("cmdEdit") && f.enabled("cmdDel"));

    // The room in arrears names its overdue charges.
    f.pick(1);
    // Picking the second entry moves the controller to 103's tenancy.
    QCOMPARE(w.rooms().currentTenancyId(), c103);
    QCOMPARE(f.get<QLabel>("lblQfStatus")->text(), QStringLiteral("房租、水费、电费欠费"));
    // 103 has no fee rows, so the fee list empties and cmdEdit is disabled again.
    QCOMPARE(f.get<QTreeWidget>("ListView2")->topLevelItemCount(), 0);
    QVERIFY(!f.enabled("cmdEdit"));
}

void RoomListWindowTest::searchSelectsWithoutFiltering()
{
    MainWindowFixture f;
    // Four vacant rooms, then a let 401 that also has an ended tenancy.
    for (const char* no : {"101", "201", "102", "301"})
        f.t.addRoom(QString::fromLatin1(no));
    const qint64 r = f.t.addRoom(QStringLiteral("401"));
    const qint64 c = f.t.addTenancy(r, true, QStringLiteral("王五"));
    f.t.addTenancy(r, false, QStringLiteral("赵六"), QStringLiteral("2012-01-01"));
    frmMain& w = f.open();
    // List order: 401 (let), 101, 201, 102, 301.

    f.get<QLineEdit>("txtFind")->setText(QStringLiteral(" 01 "));
    QTest::mouseClick(f.get<QPushButton>("cmdFind"), Qt::LeftButton);
    // The search never removes entries; it only selects them.
    QCOMPARE(f.list()->topLevelItemCount(), 5);
    QList<int> selected;
    for (int i = 0; i < 5; ++i) {
        if (f.list()->topLevelItem(i)->isSelected())
            selected << i;
    }
    // The blanks around " 01 " are not part of the match: "01" is found inside 401, 101, 201 and
    // 301, at positions 0, 1, 2 and 4, while 102 at position 3 is left out.
    QCOMPARE(selected, QList<int>({0, 1, 2, 4}));
    QCOMPARE(f.list()->currentItem(), f.list()->topLevelItem(0));
    // The first match becomes current, so 401's current tenancy is loaded.
    QCOMPARE(w.rooms().currentTenancyId(), c);

    // Enter in the search box searches too; the first match is shown.
    f.get<QLineEdit>("txtFind")->setText(QStringLiteral("02"));
    QTest::keyClick(f.get<QLineEdit>("txtFind"), Qt::Key_Return);
    // Only 102 matches "02", so the entry at position 3 becomes current.
    QCOMPARE(f.list()->currentItem(), f.list()->topLevelItem(3));
    QCOMPARE(f.get<QLineEdit>("txtNo")->text(), QStringLiteral("102"));
    // 102 is vacant, so there is no current tenancy and cmdChuZu is enabled.
    QCOMPARE(w.rooms().currentTenancyId(), qint64(-1));
    QVERIFY(f.enabled("cmdChuZu"));

    // An ended tenant selects nothing; the first room is shown.
    f.get<QComboBox>("cboFind")->setCurrentIndex(2);
    f.get<QLineEdit>("txtFind")->setText(QStringLiteral("赵六"));
    QTest::mouseClick(f.get<QPushButton>("cmdFind"), Qt::LeftButton);
    QCOMPARE(f.list()->currentItem(), f.list()->topLevelItem(0));
    for (int i = 1; i < 5; ++i)
        QVERIFY(!f.list()->topLevelItem(i)->isSelected());
}

void RoomListWindowTest::searchRefusals()
{
    MainWindowFixture f;
    for (const char* no : {"101", "102", "103"})
        f.t.addRoom(QString::fromLatin1(no));
    frmMain& w = f.open();
    w.setStatus({});
    // A text of blanks only counts as empty, so the search is refused and the list keeps all three
    // rooms.
    f.get<QLineEdit>("txtFind")->setText(QStringLiteral("   "));
    QTest::mouseClick(f.get<QPushButton>("cmdFind"), Qt::LeftButton);
    QCOMPARE(w.statusText(), QStringLiteral("查询内容不能为空！"));
    QCOMPARE(f.list()->topLevelItemCount(), 3);

    // A search text that is no valid pattern is a typing mistake: the list stays as it was, with its
    // selection, current room and counters, and the user is told what is wrong with the text.
    f.pick(1);
    const QString counters = f.counters();
    // "[1" and "10[" leave a bracket open, and "[3-1]" has a range running backwards.
    for (const char* text : {"[1", "10[", "[3-1]"}) {
        w.setStatus({});
        f.get<QLineEdit>("txtFind")->setText(QString::fromLatin1(text));
        QTest::mouseClick(f.get<QPushButton>("cmdFind"), Qt::LeftButton);
        QCOMPARE(w.statusText(), QStringLiteral("查询内容格式错误！"));
        QCOMPARE(f.list()->topLevelItemCount(), 3);
        // The second entry, picked before the search, stays current and its room stays in the
        // panel.
        QCOMPARE(f.list()->currentItem(), f.list()->topLevelItem(1));
        QCOMPARE(f.get<QLineEdit>("txtNo")->text(), f.list()->topLevelItem(1)->text(0));
        QCOMPARE(f.counters(), counters);
        // Focus goes back to the search box so the text can be corrected.
        QVERIFY(f.get<QLineEdit>("txtFind")->hasFocus());
    }
    // "[[]" is the valid way to look for a "[".
    f.get<QLineEdit>("txtFind")->setText(QStringLiteral("[[]"));
    QTest::mouseClick(f.get<QPushButton>("cmdFind"), Qt::LeftButton);
    QVERIFY(w.statusText() != QStringLiteral("查询内容格式错误！"));
}

void RoomListWindowTest::vacantRoomShowsRoomOnly()
{
    MainWindowFixture f;
    // A room whose tenancies have all ended is listed once, as vacant.
    const qint64 r = f.t.addRoom(QStringLiteral("A-1"), QStringLiteral("12.5"), QStringLiteral("带阳台"));
    f.t.addTenancy(r, false, QStringLiteral("老王"), QStringLiteral("2013-01-01"));
    f.t.addTenancy(r, false, QStringLiteral("老李"), QStringLiteral("2012-01-01"));
    frmMain& w = f.open();
    QCOMPARE(f.list()->topLevelItemCount(), 1);
    QCOMPARE(f.key(0), QStringLiteral("F%1").arg(r));
    QCOMPARE(f.list()->topLevelItem(0)->text(1), QString());
    QCOMPARE(f.get<QLineEdit>("txtAbout")->text(), QStringLiteral("带阳台"));
    QCOMPARE(f.get<QLineEdit>("txtName")->text(), QString());
    // No tenancy is shown, so the rent unit combo has no choice made (index -1).
    QCOMPARE(f.get<QComboBox>("cboZjUnit")->currentIndex(), -1);
    QCOMPARE(w.rooms().currentRoomId(), r);
    QCOMPARE(w.rooms().currentTenancyId(), qint64(-1));
    // For a vacant room only cmdChuZu is offered; cmdGaiZu and cmdAdd need a current tenancy.
    QVERIFY(f.enabled("cmdChuZu") && !f.enabled("cmdGaiZu") && !f.enabled("cmdAdd"));
    QCOMPARE(f.counters(), QStringLiteral("   1|   0|   0"));
}

void RoomListWindowTest::unreadableTenancyIsNotOffered()
{
    MainWindowFixture f;
    f.t.addRoom(QStringLiteral("101"));
    const qint64 r = f.t.addRoom(QStringLiteral("102"));
    const qint64 c = f.t.addTenancy(r, true, QStringLiteral("张三"));
    frmMain& w = f.open();
    // The tenancy row is deleted after the list was read, so the entry for 102 still carries its
    // tenancy id.
    Statement st = f.t.db().prepare(QStringLiteral("DELETE FROM ChuZu WHERE czID = ?"));
    st.bind(1, c);
    QVERIFY(st.exec());
    // 102 is let, so it is listed first and is already current; picking the vacant 101 and then
    // going back makes the window read the deleted tenancy.
    f.pick(1);
    f.pick(0);
    QCOMPARE(w.statusText(), QStringLiteral("获取租赁信息出错!"));
    // On the failed read the panel is cleared, room number included, and the tenancy commands are
    // disabled.
    QCOMPARE(f.get<QLineEdit>("txtNo")->text(), QString());
    QCOMPARE(f.get<QLineEdit>("txtName")->text(), QString());
    QCOMPARE(f.get<QLabel>("lblQfStatus")->text(), QString());
    QVERIFY(!f.enabled("cmdGaiZu") && !f.enabled("cmdJieZu") && !f.enabled("cmdAdd"));
}

void RoomListWindowTest::checkBoxesCannotStayChecked()
{
    MainWindowFixture f;
    const qint64 r = f.t.addRoom(QStringLiteral("101"));
    const qint64 c = f.t.addTenancy(r, true, QStringLiteral("张三"));
    f.setColumn(c, QStringLiteral("czTel"), QStringLiteral("13800138000"));
    f.open();
    QTreeWidgetItem* entry = f.list()->topLevelItem(0);
    // Entries are made user-checkable.
    QVERIFY(entry->flags() & Qt::ItemIsUserCheckable);
    // The check is undone at once; the trailing comment gives the reason.
    entry->setCheckState(0, Qt::Checked);
    QCOMPARE(entry->checkState(0), Qt::Unchecked); // no phone or modem registered
}

void RoomListWindowTest::refreshAfterFeesAndImport()
{
    MainWindowFixture f;
    const qint64 r = f.t.addRoom(QStringLiteral("101"));
    f.t.addRoom(QStringLiteral("102"));
    f.t.addTenancy(r, true, QStringLiteral("张三"), QStringLiteral("2014-08-01"));
    frmMain& w = f.open();
    // 101's tenancy began 2014-08-01 with nothing paid, so it is counted in arrears.
    QCOMPARE(f.counters(), QStringLiteral("   2|   1|   1"));

    // A payment moved the paid-to dates shown in the panel: the entry, the red text and the counters follow.
    f.get<QLineEdit>("txtZjTo")->setText(QStringLiteral("2014-09-30"));
    f.get<QLineEdit>("txtShuiTo")->setText(QStringLiteral("2014-08-31"));
    f.get<QLineEdit>("txtDianTo")->setText(QStringLiteral("2014-08-31"));
    // Arrears for the current entry are recomputed from the paid-to fields in the panel, not from
    // the database.
    w.rooms().refreshCurrentArrears();
    QVERIFY(!RoomListPanel::isArrearsEntry(f.list()->topLevelItem(0)));
    QCOMPARE(f.get<QLabel>("lblQfStatus")->text(), QString());
    // The counters drop to no entries in arrears without the list being re-read.
    QCOMPARE(f.counters(), QStringLiteral("   2|   1|   0"));

    // An import brought a third room; the search set in the search row is repeated.
    f.t.addRoom(QStringLiteral("302"));
    f.get<QLineEdit>("txtFind")->setText(QStringLiteral(" 02"));
    w.rooms().reloadAfterImport();
    QCOMPARE(f.list()->topLevelItemCount(), 3);
    // " 02" matches 102 and 302; 101 is let and listed first, so 102 at position 1 becomes current
    // and 302 at position 2 is selected too.
    QCOMPARE(f.list()->currentItem()->text(0), QStringLiteral("102"));
    QVERIFY(f.list()->topLevelItem(2)->isSelected());
    // Three rooms, and the re-read puts 101 back in arrears.
    QCOMPARE(f.counters(), QStringLiteral("   3|   1|   1"));
    // A blank search on reload selects nothing and makes the first entry current again.
    f.get<QLineEdit>("txtFind")->setText(QStringLiteral("  "));
    w.rooms().reloadAfterImport();
    QCOMPARE(f.list()->currentItem(), f.list()->topLevelItem(0));
    QVERIFY(!f.list()->topLevelItem(1)->isSelected());
}

void RoomListWindowTest::countersWidth_data()
{
    // Each row gives a count and the text counterText must produce for it.
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "   0";
    QTest::newRow("four digits") << 1234 << "1234";
    // Numbers wider than four characters are shown in full, not cut.
    QTest::newRow("five digits in full") << 12345 << "12345";
}

void RoomListWindowTest::countersWidth()
{
    QFETCH(int, n);
    QFETCH(QString, text);
    QCOMPARE(RoomListPanel::counterText(n), text);
}

QTEST_MAIN(RoomListWindowTest)
#include "tst_room_list_window.moc"
