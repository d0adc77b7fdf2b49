#pragma once
// Creatures: wandering and pursuit only, or with a fast dash at a nearby enemy now and then.
#include "ai/rolebehavior/ActionBase.h"

namespace bg {

class ActionBalloon : public ActionBase {
    BG_COMPONENT(ActionBalloon)
};

class ActionBalloonSudden : public ActionBalloon {
    BG_COMPONENT(ActionBalloonSudden)
public:
    static constexpr float RETRY_FAILED_SUDDEN = 0.8f;

    // nData3 is the dash speed.
    void OnRoleData(float nData1, float nData2, float nData3) override;
    bool isSuddenlyMoving() const { return m_bSuddenlyMoving; }

protected:
    void Awake() override;
    void Update() override;
    // Both end the dash (and restore the speed); the pursuit's state is left as it is.
    void OnFindPathFinish() override;
    void OnFindPathFailed(AutoFindPath::ERROR eEvent) override;

    float m_speedSudden = 3;
    float m_dstnSuddenMove = 5;
    float m_cdSudden = 12;

private:
    void CheckSudden();
    void EndSudden();

    TimeOut m_timeOutCD;
    bool m_bSuddenlyMoving = false;
    float m_oldSpeed = 0;
    TimeOut m_timeOutFailed;
};

}  // namespace bg
