#pragma once
// The action layer on top of wandering: pursues a nearby enemy along planned paths and gives each
// enemy kind its hooks for attacking. While a path is followed, wandering stands aside.
#include <functional>
#include <string>
#include <string_view>

#include "ai/findpath/AutoFindPath.h"
#include "ai/rolebehavior/BaseBehavior.h"

namespace bg {

class ActionBase : public BaseBehavior {
    BG_COMPONENT(ActionBase)
public:
    bool isProcessing() const override;
    // The role's data as the factory hands it on; nothing here.
    virtual void OnRoleData(float nData1, float nData2, float nData3);
    // The first role of another side within fDstn world units: teams 1 to 4, then the neutral
    // side, each in registry order; obstacles (machines, makers) are never chosen.
    Role* FindEnemyNearby(float fDstn) const;

    // Sends a role's new speed to the host when this device's client is connected. The network
    // stands above the behaviours, so the start-up installs it (app/GameSetup).
    static inline std::function<void(const std::string& guidRole, float speed)> sendSpeedChange;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The action frame without the time-scale check.
    void ActionFrame();

    virtual void OnFindPathFinish();
    virtual void OnFindPathFailed(AutoFindPath::ERROR eEvent);
    virtual void ProcessAttack() {}
    void EndPursueState();
    void SetIntent(std::string_view intent);
    // To the host, which relays the new speed to every device.
    void SendSpeedChange(float speed) const;

    // What every frame reads first, so that a behaviour that does not pursue reads one cache line here.
    Ref<Role> m_roleBase;
    Ref<AutoFindPath> m_findPath;
    bool m_enablePursueEnemy = false;
    bool m_bPursuing = false;
    float m_dstnPursueEnemy = 5;
    float m_maxTimePursue = 6;
    TimeOut m_cdPursue;
    TimeOut m_processPursueInterval;
    TimeOut m_timeoutPursue;
    std::string m_guidEnemy;

private:
    void ProcessPursue();
};

}  // namespace bg
