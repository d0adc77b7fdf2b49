/*
 * Both clocks share one elapsed-time check against a stored start and differ only in the engine
 * time function passed to the base.
 */
#include "core/TimeOut.h"

#include "engine/Time.h"

namespace bg {

bool detail::TimeOutOn::IsTimeOut(float fSecond) {
    const double now = m_now();
    if (now - m_lastTime <= fSecond) return false;
    if (m_bAutoUpdateTime) m_lastTime = now;
    return true;
}

TimeOut::TimeOut(bool bAutoUpdateTime) : TimeOutOn(bAutoUpdateTime, &Time::time) {}

TimeOutR::TimeOutR(bool bAutoUpdateTime) : TimeOutOn(bAutoUpdateTime, &Time::unscaledTime) {}

}  // namespace bg
