#include "terminal_progress.h"

#include "zukectl_common.h"

#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace zuke {

TerminalProgress::TerminalProgress() : terminal_(isatty(fileno(stderr)) == 1) {}

void TerminalProgress::show(const QString& text, qint64 done, qint64 maximum)
{
    if (!terminal_)
        return;
    shown_.start();
    QString line = text;
    if (maximum > 0)
        line += QStringLiteral(" (") + QString::number(100 * qBound<qint64>(0, done, maximum) / maximum) +
                QStringLiteral("%)");
    // Back to the start of the line and erase it, then the new text.
    err() << "\r\x1b[K" << line;
    err().flush();
    onScreen_ = true;
}

void TerminalProgress::clear()
{
    if (!onScreen_)
        return;
    err() << "\r\x1b[K";
    err().flush();
    onScreen_ = false;
}

} // namespace zuke
