/*
 * Gives window tests a known start and direct access to their data. resetTestState puts the prompt
 * and clock seams back, the fixture pins today to 2014-09-01, and open() builds frmMain on the
 * TestDb session. Controls are found by objectName through get(), which fails the test instead of
 * crashing. stored and setColumn read and edit ChuZu rows behind the window's back.
 */
#include "window_fixture.h"

#include "core/clock.h"
#include "widgets/prompt.h"

#include <QApplication>
#include <QLabel>
#include <QTreeWidget>

namespace zuke::test {

void resetTestState()
{
    Prompt::setTesting(true);
    Prompt::clearShown();
    Prompt::clearAnswers();
    Clock::reset();
}

MainWindowFixture::MainWindowFixture()
{
    resetTestState();
    // Set after the reset, which would otherwise clear it.
    Clock::setToday(QDate(2014, 9, 1));
}

MainWindowFixture::~MainWindowFixture()
{
    // The window goes while today is still fixed; only then does the clock run free.
    w.reset();
    Clock::reset();
}

frmMain& MainWindowFixture::open()
{
    w = std::make_unique<frmMain>(t.session());
    w->show();
    QApplication::setActiveWindow(w.get());
    // A window that never becomes active only warns, so the test goes on.
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the main window did not become active");
    return *w;
}

QTreeWidget* MainWindowFixture::list() const
{
    return get<QTreeWidget>("ListView1");
}

QString MainWindowFixture::key(int row) const
{
    // The key is what the window stored under Qt::UserRole in column 0, not the shown text.
    return list()->topLevelItem(row)->data(0, Qt::UserRole).toString();
}

void MainWindowFixture::pick(int row) const
{
    list()->setCurrentItem(list()->topLevelItem(row));
}

QString MainWindowFixture::counters() const
{
    // The three counter labels joined with '|', e.g. "3|1|2".
    return get<QLabel>("lblFjNum1")->text() + QLatin1Char('|') + get<QLabel>("lblFjNum2")->text() + QLatin1Char('|') +
           get<QLabel>("lblFjNum3")->text();
}

bool MainWindowFixture::enabled(const char* name) const
{
    return get<QWidget>(name)->isEnabled();
}

ChuZuRow MainWindowFixture::stored(qint64 czID)
{
    ChuZuRow r;
    // Any status other than Found, a read error included, ends the run.
    if (readChuZu(t.db(), czID, r) != ReadStatus::Found)
        qFatal("tenancy %lld not found", czID);
    return r;
}

void MainWindowFixture::setColumn(qint64 czID, const QString& column, const QString& value)
{
    // Column names cannot be bound; only the fixed names of our own tests come here.
    Statement st = t.db().prepare(QStringLiteral("UPDATE ChuZu SET ") + column + QStringLiteral(" = ? WHERE czID = ?"));
    st.bind(1, value);
    st.bind(2, czID);
    if (!st.exec())
        qFatal("cannot set %s", qPrintable(column));
}

} // namespace zuke::test
