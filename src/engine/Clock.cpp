/*
 * Real time is steady-clock time counted from construction and calendar time comes from the system
 * clock, while the manual clock derives both from one settable seconds counter.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace bg {
namespace {
int64_t SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SystemClock::SystemClock() : m_startNanos(SteadyNanos()) {}

double SystemClock::Seconds() const {
    return static_cast<double>(SteadyNanos() - m_startNanos) * 1e-9;
}

int64_t SystemClock::UnixMillis() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void SystemClock::SleepUntil(double seconds) {
    const double wait = seconds - Seconds();
    // A moment already past returns at once; the sleep may overrun, so the caller can wake late.
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

ManualClock::ManualClock(int64_t unixMillisAtStart) : m_unixAtStart(unixMillisAtStart) {}

int64_t ManualClock::UnixMillis() const {
    return m_unixAtStart + static_cast<int64_t>(std::llround(m_seconds * 1000.0));
}

void ManualClock::SetUnixMillis(int64_t unixMillis) {
    // Moves the start, not Seconds(): at 2.5 s, setting 10000 stores 7500, and UnixMillis() then
    // gives 10000.
    m_unixAtStart = unixMillis - static_cast<int64_t>(std::llround(m_seconds * 1000.0));
}

}  // namespace bg
