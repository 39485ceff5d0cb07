#pragma once

#include <QDateTime>
#include <QElapsedTimer>

namespace zuke {

// The two times the send engine reads: the date and time of day (its 4, 10 and 40 second limits, the
// queue's expiry and the day the quota counts) and a steady millisecond count (the deadline of each answer).
// Tests answer both; the program uses SystemSmsClock.
class SmsClock
{
public:
    virtual ~SmsClock() = default;
    virtual QDateTime now() const = 0;
    virtual qint64 tickMs() const = 0;
    // The time written into the database and the day the quota counts: the real time, even when now() runs
    // faster, so that nothing stored lies in the future.
    virtual QDateTime wallNow() const { return now(); }
};

// The program's clock: Clock::now() (which tests may freeze) and the system's steady count.
class SystemSmsClock : public SmsClock
{
public:
    SystemSmsClock() { started_.start(); }
    QDateTime now() const override;
    qint64 tickMs() const override { return started_.elapsed(); }

private:
    QElapsedTimer started_;
};

// A clock that runs `rate` times faster than the real one from the moment it is made; both times move
// together. Lets a test run many messages (each waits 4 s after the one before) through a simulated modem
// in a few real seconds.
class TimeLapseClock : public SmsClock
{
public:
    explicit TimeLapseClock(double rate);
    QDateTime now() const override;
    qint64 tickMs() const override;
    QDateTime wallNow() const override;

private:
    double rate_;
    QDateTime start_;
    QElapsedTimer started_;
};

} // namespace zuke
