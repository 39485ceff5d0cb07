#pragma once

#include <QElapsedTimer>
#include <QString>

namespace zuke {

// A progress line on standard error for someone watching a long export or import: written only when standard
// error is a terminal (a cron mail stays as short as before), rewritten in place at most ten times a second,
// and wiped before other output and at the end.
class TerminalProgress
{
public:
    TerminalProgress();
    ~TerminalProgress() { clear(); }
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // Whether standard error is a terminal, so that a progress line is written at all.
    bool active() const { return terminal_; }
    // True when show() would write now; cheap enough for every row.
    bool due() const { return terminal_ && (!shown_.isValid() || shown_.elapsed() >= 100); }
    // "text (61%)", or the text alone when `maximum` is 0.
    void show(const QString& text, qint64 done, qint64 maximum);
    // Wipes the line, so that what is printed next starts at the left edge.
    void clear();

private:
    bool terminal_ = false;
    bool onScreen_ = false;
    QElapsedTimer shown_;
};

} // namespace zuke
