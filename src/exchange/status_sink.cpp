#include "exchange/status_sink.h"

#include <QElapsedTimer>
#include <QWidget>

#include <memory>

namespace zuke {

StatusSink throttledStatus(std::function<void(const QString&)> show, QWidget* repaintMe)
{
    auto clock = std::make_shared<QElapsedTimer>();
    return [show = std::move(show), repaintMe, clock](const QString& text) {
        const bool progress = text.contains(QLatin1String("中...["));
        if (progress && clock->isValid() && clock->elapsed() < 100)
            return;
        show(text);
        if (progress) {
            clock->start();
            if (repaintMe)
                repaintMe->repaint();
        }
    };
}

} // namespace zuke
