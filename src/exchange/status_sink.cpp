/*
 * Wraps a status display so that progress texts are shown at most every 100 ms while outcome texts
 * always pass, and shares the timing test with the returned StatusSink.
 */
#include "exchange/status_sink.h"

#include <QElapsedTimer>
#include <QWidget>

#include <memory>

namespace zuke {

StatusSink throttledStatus(std::function<void(const QString&)> show, QWidget* repaintMe)
{
    auto clock = std::make_shared<QElapsedTimer>();
    // True before any progress text was shown, or once 100 ms have passed since the last one.
    auto due = [clock]() { return !clock->isValid() || clock->elapsed() >= 100; };
    auto sink = [show = std::move(show), repaintMe, clock, due](const QString& text) {
        const bool progress = text.contains(QLatin1String("中...["));
        if (progress && !due())
            return;
        show(text);
        if (progress) {
            // The timer restarts only when a progress text was actually shown.
            clock->start();
            if (repaintMe)
                repaintMe->repaint();
        }
    };
    return StatusSink(std::move(sink), due);
}

} // namespace zuke
