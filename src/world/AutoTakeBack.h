#pragma once
// Hands its object back to the object pool once it has been enabled for m_duration seconds of game
// time (flame pieces); the countdown starts again each time the object is enabled.
#include "engine/ComponentRegistry.h"

namespace bg {

class AutoTakeBack : public Component {
    BG_COMPONENT(AutoTakeBack)
public:
    float duration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    float m_duration = 60;
    float m_tmBegin = 0;
};

}  // namespace bg
