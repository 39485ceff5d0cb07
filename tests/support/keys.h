#pragma once

// Pressing keys as the user does: the control has the focus in its active window.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace zuke::test {

inline void activate(QWidget* window)
{
    if (!window->isVisible())
        window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        qWarning("%s did not become active", qPrintable(window->objectName()));
}

// Gives `target` the focus and presses `key` on it.
inline void pressOn(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    activate(target->window());
    target->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// Closes the first modal window that opens while it lives (a picker, a dialog) and remembers its class.
class ModalCloser
{
public:
    ModalCloser()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal)
                return;
            timer_.stop();
            opened_ = QString::fromLatin1(modal->metaObject()->className());
            modal->reject();
        });
        timer_.start();
    }
    // The class of the window that opened, e.g. "zuke::frmInDate"; empty when none did.
    QString opened() const { return opened_; }

private:
    QTimer timer_;
    QString opened_;
};

} // namespace zuke::test
