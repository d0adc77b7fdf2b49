#pragma once
#include <cstdint>

namespace bg {

// The source of real time. The engine's wall clock, unscaled time and calendar time all come from it,
// so that a test or a simulation that steps frames with chosen durations replays exactly.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since the clock was made.
    virtual double Seconds() const = 0;
    // Calendar time, milliseconds since 1970-01-01 UTC.
    virtual int64_t UnixMillis() const = 0;
    // Waits until Seconds() reaches `seconds`; a manual clock jumps there.
    virtual void SleepUntil(double seconds) = 0;
    // Advances a manual clock by `seconds`; a real clock ignores it.
    virtual void Advance(double seconds) = 0;
    // True when time passes by itself, so that waiting for something else meanwhile makes sense.
    virtual bool runsByItself() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double Seconds() const override;
    int64_t UnixMillis() const override;
    void SleepUntil(double seconds) override;
    void Advance(double) override {}
    bool runsByItself() const override { return true; }

private:
    int64_t m_startNanos;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t unixMillisAtStart = 1'767'225'600'000);  // 2026-01-01
    double Seconds() const override { return m_seconds; }
    int64_t UnixMillis() const override;
    void SleepUntil(double seconds) override {
        if (seconds > m_seconds) m_seconds = seconds;
    }
    void Advance(double seconds) override { m_seconds += seconds; }
    bool runsByItself() const override { return false; }
    void SetUnixMillis(int64_t unixMillis);

private:
    double m_seconds = 0;
    int64_t m_unixAtStart;
};

}  // namespace bg
