#pragma once

// What every window test shares: one reset of the seams, a control finder that fails the test instead of
// crashing, and the main window on a fresh test database.
#include "test_db.h"

#include "app/main_window.h"
#include "rooms/tenancy_store.h"

#include <QApplication>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <type_traits>

namespace zuke::test {

// A stored change ends with the automatic backup, whose text is then the last one in the status bar.
inline QString backupDoneText()
{
    return QStringLiteral("数据自动导出备份完毕");
}

// Prompts forget what they showed and the answers a test left unused, the clock runs free again. Call from every
// init().
void resetTestState();

// The child of `root` with this objectName. A missing one fails the running test (instead of a null
// pointer crashing it) and gives an unattached stand-in, so the test function runs on to its end.
template <class T = QWidget> T* child(const QObject* root, const QString& name)
{
    if (root)
        if (T* found = root->findChild<T*>(name))
            return found;
    QTest::qFail(qPrintable(QStringLiteral("no control ") + name), __FILE__, __LINE__);
    if constexpr (std::is_abstract_v<T>) {
        return nullptr;
    } else {
        return new T(); // left alive: the test has failed already, and a later use must not crash
    }
}
template <class T = QWidget> T* child(const QObject* root, const char* name)
{
    return child<T>(root, QString::fromLatin1(name));
}
template <class T = QWidget> T* child(const QObject& root, const char* name)
{
    return child<T>(&root, QString::fromLatin1(name));
}

// Runs `drive` on the modal dialog of type W that `open` shows, then closes the dialog if it is still open.
// False (with the test failed) when no such dialog came up.
template <class W> bool driveModal(const std::function<void()>& open, const std::function<void(W&)>& drive)
{
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        driven = true;
        drive(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    open();
    if (!driven)
        QTest::qFail("the expected window did not open", __FILE__, __LINE__);
    return driven;
}

// A main window on a fresh test database; today is 2014-09-01.
class MainWindowFixture
{
public:
    MainWindowFixture();
    ~MainWindowFixture();

    // Builds the window on what the database holds now and makes it the active window, as the user sees it.
    frmMain& open();

    template <class T> T* get(const char* name) const { return child<T>(w.get(), name); }
    QTreeWidget* list() const;
    QString key(int row) const;
    // Makes an entry current as a click on it does.
    void pick(int row) const;
    QString counters() const;
    bool enabled(const char* name) const;

    ChuZuRow stored(qint64 czID);
    void setColumn(qint64 czID, const QString& column, const QString& value);

    TestDb t;
    std::unique_ptr<frmMain> w;
};

} // namespace zuke::test
