// The main window's fee buttons: collecting, correcting and deleting through the fee list.
#include "core/clock.h"
#include "core/peizhi.h"
#include "fees/fee_store.h"
#include "fees/fee_window.h"
#include "rooms/fee_list.h"
#include "rooms/room_controller.h"
#include "widgets/prompt.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace zuke;
using zuke::test::child;
using zuke::test::TestDb;

namespace {

// The real main window, showing the one rented room with its fee list and buttons.
struct MainFixture
{
    // Declared before `main`, so the test database outlives the window. The destructor also drops
    // the window explicitly before any member goes.
    TestDb t;
    // Ids of the single room and its tenancy. They stay -1 until the constructor adds them.
    qint64 room = -1;
    qint64 cz = -1;
    std::unique_ptr<frmMain> main;
    QTreeWidget* list = nullptr;
    QLineEdit* zjTo = nullptr;

    // Nothing but rent collected unless `settings` says otherwise.
    explicit MainFixture(const PeiZhi& settings = PeiZhi())
    {
        room = t.addRoom(QStringLiteral("101"));
        cz = t.addTenancy(room, true, QStringLiteral("张三"));
        // The settings go into the session before `frmMain` is built from that session.
        t.session().setSettings(settings);
        main = std::make_unique<frmMain>(t.session());
        list = child<QTreeWidget>(main.get(), "ListView2");
        zjTo = child<QLineEdit>(main.get(), "txtZjTo");
        // A failing QCOMPARE only returns from the constructor. It confirms the window picked the
        // only tenancy as its current one.
        QCOMPARE(main->rooms().currentTenancyId(), cz);
    }
    ~MainFixture() { main.reset(); }

    // Writes a 1500, one-unit fee straight to the database, bypassing the window, then recomputes
    // the tenancy's paid-to date for that kind. The fee list is not refreshed, so callers follow
    // with `reloadList()`.
    qint64 addRent(const QString& start, const QString& end)
    {
        FeeRecord r;
        r.czID1 = cz;
        r.feeType = QStringLiteral("房租");
        r.feeDate = r.feeStart = QDate::fromString(start, Qt::ISODate);
        r.feeEnd = QDate::fromString(end, Qt::ISODate);
        r.feeMoney = 1500;
        r.feeUnits = 1;
        const qint64 id = AddFeeToMdb(t.db(), r);
        CountFeeAndUpdateCz(t.db(), room, cz, r.feeType);
        return id;
    }
    void reloadList() { main->rooms().GetFangJian(); }
    // Reads the stored paid-to date, not the panel's box. It gives an empty string if the tenancy
    // row is missing.
    QString paidTo()
    {
        Statement st = t.db().prepare(QStringLiteral("SELECT czZjTo FROM ChuZu WHERE czID = ?"));
        st.bind(1, cz);
        return st.next() ? st.text(0) : QString();
    }
    void press(const char* name) { child<QPushButton>(main.get(), name)->click(); }
    // Runs `drive` on the fee window once the button has opened it modally.
    void pressAndDrive(const char* name, const std::function<void(frmFeeEdit&)>& drive)
    {
        // Stays false unless the timer fired inside the modal loop. This catches a button that
        // never opened the window.
        bool driven = false;
        // Queued before the click, this zero-delay timer runs inside the fee window's modal event
        // loop. Only there can the window be found and driven.
        QTimer::singleShot(0, main.get(), [&] {
            auto* w = main->findChild<frmFeeEdit*>();
            // A failure here returns from the lambda only. The window would then stay open, and
            // the outer QVERIFY reports the failure once the window is gone.
            QVERIFY(w);
            driven = true;
            drive(*w);
            // Rejects a window the drive left open, so the modal call returns and `press` does not
            // block.
            if (w->isVisible())
                w->reject();
        });
        press(name);
        QVERIFY(driven);
    }
};

} // namespace

class FeeCommandsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void buttonsWiredOnce();
    void deleteAsksAndRecomputes();
    void deleteWithoutSelection();
    void editWithoutSelectionDoesNothing();
    void editOfAnUnknownKindSaysWhy_data();
    void editOfAnUnknownKindSaysWhy();
    void collectThroughButton();
    void paymentTurnsTheRoomBlack();
    void editUpdatesRowInPlace();
    void windowTakesTheTenancyAsThePanelShowsIt();
};

void FeeCommandsTest::init()
{
    zuke::test::resetTestState();
    // Pins today to 2014-09-03, so arrears, default periods and paid-to dates come out the same on
    // every run. `cleanup()` undoes it.
    Clock::setToday(QDate(2014, 9, 3));
}

void FeeCommandsTest::cleanup()
{
    Clock::reset();
}

void FeeCommandsTest::buttonsWiredOnce()
{
    // The main window wires its fee buttons itself: one question per click, never two.
    MainFixture f;
    f.addRent(QStringLiteral("2014-09-01"), QStringLiteral("2014-09-30"));
    f.reloadList();
    QVERIFY(f.list->isEnabled());
    f.list->topLevelItem(0)->setSelected(true);
    // Answering No leaves the fee in place. The count shows whether the click handler ran once or
    // was connected twice.
    Prompt::setNextAnswer(QMessageBox::No);
    f.press("cmdDel");
    QCOMPARE(Prompt::shown().size(), 1);
}

void FeeCommandsTest::deleteAsksAndRecomputes()
{
    MainFixture f;
    f.addRent(QStringLiteral("2014-09-01"), QStringLiteral("2014-09-30"));
    f.addRent(QStringLiteral("2014-10-01"), QStringLiteral("2014-10-31"));
    // Two rents ending 09-30 and 10-31 make the tenancy paid to the later end.
    QCOMPARE(f.paidTo(), QStringLiteral("2014-10-31"));
    f.reloadList();
    // Row 1 is the October fee, as the prompt below names 2014-10-01.
    f.list->topLevelItem(1)->setSelected(true);

    // A No answer must only ask: the prompt names the fee's start date and both fees remain.
    Prompt::setNextAnswer(QMessageBox::No);
    f.press("cmdDel");
    QCOMPARE(Prompt::shown().last(), QStringLiteral("确认删除[2014-10-01日]的房租缴费记录吗？"));
    QCOMPARE(f.t.count(QStringLiteral("Fee")), 2);

    Prompt::setNextAnswer(QMessageBox::Yes);
    f.press("cmdDel");
    QCOMPARE(f.t.count(QStringLiteral("Fee")), 1);
    QCOMPARE(f.list->topLevelItemCount(), 1);
    // After removing October, the paid-to date falls back to September's end, both in the database
    // and in the panel's box.
    QCOMPARE(f.paidTo(), QStringLiteral("2014-09-30"));
    QCOMPARE(f.zjTo->text(), QStringLiteral("2014-09-30"));
    // A successful delete leaves the status bar showing the backup-done text.
    QCOMPARE(f.main->statusText(), zuke::test::backupDoneText());

    f.list->topLevelItem(0)->setSelected(true);
    Prompt::setNextAnswer(QMessageBox::Yes);
    f.press("cmdDel");
    // With no rent left, the paid-to date drops to 2014-08-31, the day before the deleted
    // September period began.
    QCOMPARE(f.paidTo(), QStringLiteral("2014-08-31"));
}

void FeeCommandsTest::deleteWithoutSelection()
{
    MainFixture f;
    f.addRent(QStringLiteral("2014-09-01"), QStringLiteral("2014-09-30"));
    f.reloadList();
    auto* del = f.main->findChild<QPushButton*>(QStringLiteral("cmdDel"));
    QVERIFY(!del->isEnabled()); // nothing selected
    // The button is enabled by hand so the handler's own no-selection guard is reached. It must
    // report in the status bar without prompting or deleting.
    del->setEnabled(true);      // the handler still guards itself
    f.press("cmdDel");
    QCOMPARE(f.main->statusText(), QStringLiteral("没有选中交费记录,不能删除!"));
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(f.t.count(QStringLiteral("Fee")), 1);
}

void FeeCommandsTest::editWithoutSelectionDoesNothing()
{
    MainFixture f;
    f.addRent(QStringLiteral("2014-09-01"), QStringLiteral("2014-09-30"));
    f.reloadList();
    f.press("cmdEdit"); // would block here on a modal window if one opened
    QVERIFY(!f.main->findChild<frmFeeEdit*>());
}

void FeeCommandsTest::editOfAnUnknownKindSaysWhy_data()
{
    QTest::addColumn<QString>("feeType");
    QTest::newRow("a kind the program never had") << QStringLiteral("管理费");
    // A null kind, as well as odd names, must get the same refusal.
    QTest::newRow("no kind at all") << QString();
    QTest::newRow("a name close to a known kind") << QStringLiteral("煤气费");
}

void FeeCommandsTest::editOfAnUnknownKindSaysWhy()
{
    QFETCH(QString, feeType);
    MainFixture f;
    const qint64 id = f.addRent(QStringLiteral("2014-09-01"), QStringLiteral("2014-09-30"));
    // The kind is changed with plain SQL so the fee store never checks it.
    Statement st = f.t.db().prepare(QStringLiteral("UPDATE Fee SET feeType = ? WHERE feeID = ?"));
    st.bind(1, feeType);
    st.bind(2, id);
    QVERIFY(st.exec());
    f.reloadList();
    f.list->topLevelItem(0)->setSelected(true);
    f.press("cmdEdit"); // would block here on a modal window if one opened
    QVERIFY(!f.main->findChild<frmFeeEdit*>());
    // The edit is refused with exactly one prompt that quotes the stored kind and lists the
    // accepted ones. No window opens and the paid-to date is untouched.
    QCOMPARE(Prompt::shown(), QStringList{QStringLiteral("这条交费记录的类别[") + feeType +
                                          QStringLiteral("]不是房租、水费、电费、煤费、其它、押金之一,不能修改!\n"
                                                         "可以删除这条记录后重新收费。")});
    QCOMPARE(f.paidTo(), QStringLiteral("2014-09-30"));
}

void FeeCommandsTest::collectThroughButton()
{
    MainFixture f;
    f.pressAndDrive("cmdAdd", [](frmFeeEdit& w) {
        // Mode 0 is what the add button opens the window in; editing uses 1.
        QCOMPARE(w.intFeeEditMode(), 0);
        w.findChild<QCheckBox*>(QStringLiteral("chkZj"))->click();
        // With no rent paid yet, ticking rent and pressing this once gives a single fee row paid
        // to 2014-09-30.
        w.findChild<QPushButton*>(QStringLiteral("cmdZj1"))->click();
        w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
    });
    QCOMPARE(f.t.count(QStringLiteral("Fee")), 1);
    QCOMPARE(f.paidTo(), QStringLiteral("2014-09-30"));
}

void FeeCommandsTest::paymentTurnsTheRoomBlack()
{
    PeiZhi settings;
    // Turns on water, so water arrears count alongside rent.
    settings.intHaveShui = 1;
    MainFixture f(settings);
    // Rent and water unpaid since 2014-08-31; on 2014-10-03 both are overdue.
    Clock::setToday(QDate(2014, 10, 3));
    // Refreshes the room list for the moved date. With nothing paid past 2014-08-31, the room
    // shows red and the arrears count is 1.
    f.main->rooms().GetandDispChuZu(-1, QString());
    auto* rooms = f.main->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    auto* inArrears = f.main->findChild<QLabel*>(QStringLiteral("lblFjNum3"));
    QCOMPARE(rooms->topLevelItem(0)->foreground(0).color(), QColor(Qt::red));
    QCOMPARE(inArrears->text(), QStringLiteral("   1"));

    // Rent for two months and water for the first month, water meter from 0 to 12.5, in one payment.
    f.pressAndDrive("cmdAdd", [](frmFeeEdit& w) {
        w.findChild<QCheckBox*>(QStringLiteral("chkZj"))->click();
        w.findChild<QPushButton*>(QStringLiteral("cmdZj1"))->click();
        // Two presses take rent from 2014-08-31 to 2014-10-31, which clears the arrears on
        // 2014-10-03.
        w.findChild<QPushButton*>(QStringLiteral("cmdZj1"))->click();
        w.findChild<QCheckBox*>(QStringLiteral("chkShui"))->click();
        w.findChild<QPushButton*>(QStringLiteral("cmdShui1"))->click();
        // The closing water-meter reading. The panel's water box shows it once the payment is
        // saved.
        w.findChild<QLineEdit*>(QStringLiteral("txtShuiQmz"))->setText(QStringLiteral("12.5"));
        w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
    });
    // One payment covering rent and water gives two fee rows. The room turns black and the arrears
    // count returns to 0 without a manual refresh.
    QCOMPARE(f.t.count(QStringLiteral("Fee")), 2);
    QCOMPARE(f.paidTo(), QStringLiteral("2014-10-31"));
    QCOMPARE(rooms->topLevelItem(0)->foreground(0).color(), QColor(Qt::black));
    QCOMPARE(inArrears->text(), QStringLiteral("   0"));
    QCOMPARE(f.list->topLevelItemCount(), 2);
    QCOMPARE(f.main->findChild<QLineEdit*>(QStringLiteral("txtShui"))->text(), QStringLiteral("12.5"));
}

void FeeCommandsTest::editUpdatesRowInPlace()
{
    MainFixture f;
    f.addRent(QStringLiteral("2014-09-01"), QStringLiteral("2014-09-30"));
    f.reloadList();
    f.list->topLevelItem(0)->setSelected(true);
    f.pressAndDrive("cmdEdit", [](frmFeeEdit& w) {
        // Mode 1 is what the edit button opens the window in for the selected fee.
        QCOMPARE(w.intFeeEditMode(), 1);
        w.findChild<QPushButton*>(QStringLiteral("cmdZj1"))->click();
        // Typed after the period step, so the typed amount is the one saved, not a computed one.
        w.findChild<QLineEdit*>(QStringLiteral("txtZj"))->setText(QStringLiteral("2900"));
        w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    // The same top-level row is updated rather than a new one added. Column 3 holds the end date,
    // 4 the units and 5 the amount: one press took the end from 09-30 to 10-31, making 2 units.
    QTreeWidgetItem* row = f.list->topLevelItem(0);
    QCOMPARE(row->text(3), QStringLiteral("2014-10-31"));
    QCOMPARE(row->text(4), QStringLiteral("2"));
    QCOMPARE(row->text(5), QStringLiteral("2900"));
    QCOMPARE(f.paidTo(), QStringLiteral("2014-10-31"));
    QCOMPARE(f.zjTo->text(), QStringLiteral("2014-10-31"));
}

void FeeCommandsTest::windowTakesTheTenancyAsThePanelShowsIt()
{
    MainFixture f;
    // Panel boxes, each paired by index with a value in `values`. The values are only typed into
    // the window, never saved.
    const QStringList boxes = {"txtStart",    "txtShuiTo", "txtDianTo", "txtMeiTo", "txtOtherTo", "txtShui",
                               "txtDianFeng", "txtMei",    "txtZujin",  "txtOther", "txtYajin"};
    const QStringList values = {"2014-09-01", "2014-08-31", "2014-08-31", "2014-08-31", "2014-08-31", "321",
                                "0",          "0",          "1800",       "0",          "900"};
    for (int i = 0; i < boxes.size(); ++i)
        f.main->findChild<QLineEdit*>(boxes[i])->setText(values[i]);
    f.main->findChild<QComboBox*>(QStringLiteral("cboZjUnit"))->setCurrentText(QStringLiteral("季"));
    // The window should start the next rent period the day after this box, 2014-10-01, not after
    // the stored date.
    f.zjTo->setText(QStringLiteral("2014-09-30"));
    // What the panel shows wins over the stored tenancy (rent 1500 per month, deposit 500, paid to 2014-08-31).
    f.pressAndDrive("cmdAdd", [](frmFeeEdit& w) {
        auto label = [&w](const char* name) { return w.findChild<QLabel*>(QString::fromLatin1(name))->text(); };
        auto box = [&w](const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name))->text(); };
        QCOMPARE(label("lblZj"), QStringLiteral("1800"));
        QCOMPARE(label("lblZjUnit1"), QStringLiteral("季"));
        QCOMPARE(label("lblYj"), QStringLiteral("900"));
        QCOMPARE(box("txtZjStart"), QStringLiteral("2014-10-01"));
        // The water opening reading is taken from the panel's water box, 321.
        QCOMPARE(box("txtShuiQcz"), QStringLiteral("321"));
    });
}

// Creates the application object and runs each private slot, with its `_data` rows, between `init`
// and `cleanup`.
QTEST_MAIN(FeeCommandsTest)
#include "tst_fee_commands.moc"
