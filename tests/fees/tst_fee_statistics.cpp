// The statistics window: its opening range, the range check, the figures and the messages.
#include "calendar/frm_in_date.h"
#include "core/clock.h"
#include "fee_fixture.h"
#include "fees/fee_statistics.h"
#include "keys.h"
#include "window_fixture.h"

#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace zuke;
using namespace zuke::test;

namespace {

QStringList figures(const frmFeeQuery& w)
{
    QStringList out;
    for (int i = 1; i <= 6; ++i)
        out << w.findChild<QLabel*>(QStringLiteral("lblFeeValue%1").arg(i))->text();
    out << w.findChild<QLabel*>(QStringLiteral("lblHjValue"))->text();
    return out;
}

void setRange(frmFeeQuery& w, const QString& start, const QString& end)
{
    w.findChild<QLineEdit*>(QStringLiteral("txtStart"))->setText(start);
    w.findChild<QLineEdit*>(QStringLiteral("txtEnd"))->setText(end);
}

void compute(frmFeeQuery& w)
{
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdCzTj")), Qt::LeftButton);
}

const QStringList zeros{"0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0"};

} // namespace

class FeeQueryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Clock::reset(); }
    void opensOnCurrentMonth_data();
    void opensOnCurrentMonth();
    void figures_data();
    void figures();
    void startAfterEndClearsFigures();
    void databaseErrorKeepsFigures();
    void clickingDateBoxPicks_data();
    void clickingDateBoxPicks();
    void closes();
    void keys_data();
    void keys();
    void opensFromMainWindow();
};

void FeeQueryTest::opensOnCurrentMonth_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("September") << QDate(2014, 9, 23) << "公历2014年 09月01日"
                               << "公历2014年 09月30日";
    QTest::newRow("leap February") << QDate(2016, 2, 1) << "公历2016年 02月01日"
                                   << "公历2016年 02月29日";
    QTest::newRow("December") << QDate(2014, 12, 31) << "公历2014年 12月01日"
                              << "公历2014年 12月31日";
}

void FeeQueryTest::opensOnCurrentMonth()
{
    QFETCH(QDate, today);
    QFETCH(QString, start);
    QFETCH(QString, end);
    Clock::setToday(today);
    TestDb t;
    frmFeeQuery w(t.db());
    QCOMPARE(w.windowTitle(), QStringLiteral("收费统计"));
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("txtStart"))->text(), start);
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("txtEnd"))->text(), end);
    QCOMPARE(::figures(w), zeros);
}

void FeeQueryTest::figures_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("expected"); // six kinds and the total
    QTest::newRow("September, deposit taken and refunded")
        << "公历2014年 09月01日"
        << "公历2014年 09月30日" << QStringList{"1500.0", "40.5", "0.0", "30.0", "120.0", "0.0", "1690.5"};
    QTest::newRow("empty range") << "公历2013年 01月01日"
                                 << "公历2013年 12月31日" << zeros;
    QTest::newRow("one day: the last day is counted")
        << "公历2014年 09月30日"
        << "公历2014年 09月30日" << QStringList{"0.0", "40.5", "0.0", "0.0", "0.0", "0.0", "40.5"};
    QTest::newRow("a lone refund lowers the total")
        << "公历2014年 09月02日"
        << "公历2014年 09月10日" << QStringList{"1500.0", "0.0", "0.0", "0.0", "0.0", "-2000.0", "-500.0"};
    QTest::newRow("boxes without the blank")
        << "公历2014年09月30日"
        << "公历2014年10月01日" << QStringList{"0.0", "40.5", "92.5", "0.0", "0.0", "0.0", "133.0"};
}

void FeeQueryTest::figures()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, expected);
    TestDb t;
    addSeptemberFees(t);
    frmFeeQuery w(t.db());
    setRange(w, start, end);
    compute(w);
    QCOMPARE(::figures(w), expected);
    QCOMPARE(w.statusText(), QString());
}

void FeeQueryTest::startAfterEndClearsFigures()
{
    TestDb t;
    addSeptemberFees(t);
    frmFeeQuery w(t.db());
    w.show();
    setRange(w, QStringLiteral("公历2014年 09月01日"), QStringLiteral("公历2014年 09月30日"));
    compute(w);
    QVERIFY(::figures(w) != zeros);

    setRange(w, QStringLiteral("公历2014年 10月01日"), QStringLiteral("公历2014年 09月30日"));
    compute(w);
    QCOMPARE(w.statusText(), QStringLiteral("统计截止日期不能早于起始日期！"));
    QCOMPARE(::figures(w), zeros);
    QVERIFY(w.isVisible()); // the window stays

    // A valid range afterwards clears the message.
    setRange(w, QStringLiteral("公历2014年 09月30日"), QStringLiteral("公历2014年 09月30日"));
    compute(w);
    QCOMPARE(w.statusText(), QString());
    QCOMPARE(::figures(w).last(), QStringLiteral("40.5"));
}

void FeeQueryTest::databaseErrorKeepsFigures()
{
    TestDb t;
    addSeptemberFees(t);
    frmFeeQuery w(t.db());
    setRange(w, QStringLiteral("公历2014年 09月01日"), QStringLiteral("公历2014年 09月30日"));
    compute(w);
    const QStringList before = ::figures(w);
    QVERIFY(t.db().execute(QStringLiteral("DROP TABLE Fee")));
    compute(w);
    QCOMPARE(w.statusText(), QStringLiteral("数据库访问冲突,收费统计失败!"));
    QCOMPARE(::figures(w), before);
}

void FeeQueryTest::clickingDateBoxPicks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("day"); // 0: close the picker without choosing
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("rentFigure");
    QTest::newRow("end moved to the 4th") << "txtEnd" << 4 << "公历2014年 09月04日"
                                          << "0.0";
    QTest::newRow("start moved to the 5th") << "txtStart" << 5 << "公历2014年 09月05日"
                                            << "1500.0";
    QTest::newRow("picker closed") << "txtEnd" << 0 << "公历2014年 09月30日"
                                   << "1500.0";
}

void FeeQueryTest::clickingDateBoxPicks()
{
    QFETCH(QString, box);
    QFETCH(int, day);
    QFETCH(QString, after);
    QFETCH(QString, rentFigure);
    Clock::setToday(QDate(2014, 9, 23));
    TestDb t;
    addSeptemberFees(t);
    frmFeeQuery w(t.db());
    w.show();
    QLineEdit* field = w.findChild<QLineEdit*>(box);
    bool pickerOpened = false;
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<frmInDate*>(QApplication::activeModalWidget());
        if (!picker)
            return;
        pickerOpened = true;
        for (int cell = 0; cell < frmInDate::kCells; ++cell) {
            if (day != 0 && picker->dayOfCell(cell) == day) {
                picker->chooseCell(cell);
                return;
            }
        }
        picker->reject();
    });
    QTest::mouseClick(field, Qt::LeftButton);
    QVERIFY(pickerOpened);
    QCOMPARE(field->text(), after);
    compute(w);
    QCOMPARE(::figures(w).first(), rentFigure);
}

void FeeQueryTest::closes()
{
    TestDb t;
    frmFeeQuery w(t.db());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QPushButton* ok = w.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    QVERIFY(ok->isDefault());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

void FeeQueryTest::opensFromMainWindow()
{
    TestDb t;
    frmMain main(t.session());
    main.show();
    QString shownTitle;
    // The window is modal: look at it and close it from the event loop it runs.
    QTimer::singleShot(0, [&shownTitle] {
        if (auto* w = qobject_cast<frmFeeQuery*>(QApplication::activeModalWidget())) {
            shownTitle = w->windowTitle();
            w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        }
    });
    QTest::mouseClick(main.findChild<QPushButton*>(QStringLiteral("cmdTongJi")), Qt::LeftButton);
    QCOMPARE(shownTitle, QStringLiteral("收费统计"));
}

void FeeQueryTest::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("pickerOpened");
    QTest::addColumn<QString>("rentFigure");
    QTest::addColumn<bool>("open");
    const int enter = Qt::Key_Return, none = Qt::NoModifier;
    QTest::newRow("Enter in a date box closes") << "txtStart" << enter << none << false << "0.0" << false;
    QTest::newRow("Space in a date box picks") << "txtStart" << int(Qt::Key_Space) << none << true << "0.0" << true;
    QTest::newRow("F4 in a date box picks") << "txtEnd" << int(Qt::Key_F4) << none << true << "0.0" << true;
    QTest::newRow("Alt+Down in a date box picks")
        << "txtEnd" << int(Qt::Key_Down) << int(Qt::AltModifier) << true << "0.0" << true;
    QTest::newRow("Down alone does not pick") << "txtEnd" << int(Qt::Key_Down) << none << false << "0.0" << true;
    QTest::newRow("Enter on 统计 computes") << "cmdCzTj" << enter << none << false << "1500.0" << true;
    QTest::newRow("Enter on 关闭") << "cmdOK" << enter << none << false << "0.0" << false;
    QTest::newRow("Escape on 统计") << "cmdCzTj" << int(Qt::Key_Escape) << none << false << "0.0" << false;
}

void FeeQueryTest::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, pickerOpened);
    QFETCH(QString, rentFigure);
    QFETCH(bool, open);
    Clock::setToday(QDate(2014, 9, 23));
    TestDb t;
    addSeptemberFees(t);
    frmFeeQuery w(t.db());
    zuke::test::ModalCloser picker;
    zuke::test::pressOn(w.findChild<QWidget*>(focus), key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(picker.opened() == QLatin1String("zuke::frmInDate"), pickerOpened);
    QCOMPARE(::figures(w).first(), rentFigure);
    QCOMPARE(w.isVisible(), open);
}

QTEST_MAIN(FeeQueryTest)
#include "tst_fee_statistics.moc"
