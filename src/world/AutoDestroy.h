#pragma once
// Destroys its object m_duration seconds after it was made (toasts). Counted in unscaled time, so
// that a toast shown while the game is paused still goes away.
#include "engine/ComponentRegistry.h"

namespace bg {

class AutoDestroy : public Component {
    BG_COMPONENT(AutoDestroy)
public:
    float duration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }

protected:
    void Awake() override;
    void Update() override;

private:
    float m_duration = 60;
    float m_tmBegin = 0;
};

}  // namespace bg
