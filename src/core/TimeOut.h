#pragma once
// Whether more than some seconds have passed since a start: `TimeOut` on game time (stands still
// while the game is paused), `TimeOutR` on unscaled time. A fresh or reset time-out has expired.
namespace bg {

namespace detail {

class TimeOutOn {
public:
    void Start() { m_lastTime = m_now(); }
    // True when strictly more than `fSecond` have passed; with automatic restart a true answer
    // starts the next interval.
    bool IsTimeOut(float fSecond);
    void Reset() { m_lastTime = kNeverStarted; }

protected:
    TimeOutOn(bool bAutoUpdateTime, double (*now)()) : m_now(now), m_bAutoUpdateTime(bAutoUpdateTime) {}

private:
    static constexpr double kNeverStarted = -9999;

    double (*m_now)();
    // The clock's own precision: a float would round "exactly N seconds later" to either side.
    double m_lastTime = kNeverStarted;
    bool m_bAutoUpdateTime;
};

}  // namespace detail

class TimeOut : public detail::TimeOutOn {
public:
    explicit TimeOut(bool bAutoUpdateTime = false);
};

class TimeOutR : public detail::TimeOutOn {
public:
    explicit TimeOutR(bool bAutoUpdateTime = false);
};

}  // namespace bg
