#pragma once

// A main window on a fresh test database, its controls found by their names.
#include "../support/test_db.h"

#include "app/main_window.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/peizhi.h"
#include "rooms/tenancy_store.h"
#include "widgets/prompt.h"

#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace zuke::test {

class MainWindowFixture
{
public:
    MainWindowFixture()
    {
        Prompt::setTesting(true);
        Prompt::clearShown();
        Clock::setToday(QDate(2014, 9, 1));
        if (!LoadPeiZhi(t.db(), PeiZhiRec))
            qFatal("cannot load the settings of the test database");
    }
    ~MainWindowFixture() { Clock::reset(); }

    // Builds the window on what the database holds now and makes it the active window, as the user sees it.
    frmMain& open()
    {
        w = std::make_unique<frmMain>(t.db());
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the main window did not become active");
        return *w;
    }

    template <class T> T* get(const char* name) const
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QTreeWidget* list() const { return get<QTreeWidget>("ListView1"); }
    QString key(int row) const { return list()->topLevelItem(row)->data(0, Qt::UserRole).toString(); }
    // Makes an entry current as a click on it does.
    void pick(int row) const { list()->setCurrentItem(list()->topLevelItem(row)); }
    QString counters() const
    {
        return get<QLabel>("lblFjNum1")->text() + QLatin1Char('|') + get<QLabel>("lblFjNum2")->text() +
               QLatin1Char('|') + get<QLabel>("lblFjNum3")->text();
    }
    bool enabled(const char* name) const { return get<QWidget>(name)->isEnabled(); }

    ChuZuRow stored(qint64 czID)
    {
        ChuZuRow r;
        if (readChuZu(t.db(), czID, r) != ReadStatus::Found)
            qFatal("tenancy %lld not found", czID);
        return r;
    }
    void setColumn(qint64 czID, const QString& column, const QString& value)
    {
        Statement st =
            t.db().prepare(QStringLiteral("UPDATE ChuZu SET ") + column + QStringLiteral(" = ? WHERE czID = ?"));
        st.bind(1, value);
        st.bind(2, czID);
        if (!st.exec())
            qFatal("cannot set %s", qPrintable(column));
    }

    TestDb t;
    std::unique_ptr<frmMain> w;
};

} // namespace zuke::test
