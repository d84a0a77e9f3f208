#pragma once

#include <memory>

namespace core {

// A monotonic clock in seconds, for delays, timers, animations and measuring time away. The
// program uses the steady clock; tests drive a ManualClock by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class SteadyClock final : public Clock {
public:
    double now() const override;
};

class ManualClock final : public Clock {
public:
    double now() const override { return m_now; }
    void advance(double seconds) { m_now += seconds; }
    void set(double seconds) { m_now = seconds; }

private:
    double m_now{1000.0};
};

// Wall-clock time ("now" as seconds since 1970) for dates that are shown and stored. Tests may
// install a fixed or moving source.
class WallClock {
public:
    static double now();
    // Replaces the source of now(); an empty function restores the system clock.
    static void setSourceForTesting(double (*source)());
    static void setFixedForTesting(double secondsSince1970);
    static void resetForTesting();
};

} // namespace core
