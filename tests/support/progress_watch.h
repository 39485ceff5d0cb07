#pragma once

// Looks at the progress dialogs that long work shows while it lets events through.
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest>

namespace zuke::test {

// Every time events are let through, notes each visible progress dialog: its title and label, whether it
// offers any button and is modal. The first time, it also tries to get rid of the dialog with Escape and
// with the window's close, as an impatient user would.
class ProgressWatch : public QObject
{
public:
    ProgressWatch()
    {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, &ProgressWatch::look);
        timer_.start();
    }

    int looks = 0; // how often a dialog was seen
    QStringList titles;
    QStringList labels;
    bool buttons = false;
    bool allModal = true;
    bool closedByUser = false;

    // The dialog came up while the work let events through, titled `title` with every label starting with
    // `labelStart`, offered no button, stayed up when the user tried to send it away, and is gone now.
    void verifyShownWithoutWayOut(const QString& title, const QString& labelStart) const
    {
        QVERIFY(looks > 0);
        QCOMPARE(titles, QStringList{title});
        for (const QString& label : labels)
            QVERIFY2(label.startsWith(labelStart), qPrintable(label));
        QVERIFY(!buttons);
        QVERIFY(allModal);
        QVERIFY(!closedByUser);
        QVERIFY(!anyShown());
    }

    // A progress dialog still shown now that the work is over.
    static bool anyShown()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
                return true;
        return false;
    }

private:
    void look()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QProgressDialog*>(w);
            if (!d || !d->isVisible())
                continue;
            ++looks;
            if (!titles.contains(d->windowTitle()))
                titles << d->windowTitle();
            labels << d->labelText();
            buttons = buttons || !d->findChildren<QPushButton*>().isEmpty();
            allModal = allModal && d->windowModality() == Qt::ApplicationModal;
            if (looks == 1) {
                QTest::keyClick(d, Qt::Key_Escape);
                d->close();
                closedByUser = !d->isVisible();
            }
        }
    }

    QTimer timer_;
};

} // namespace zuke::test
