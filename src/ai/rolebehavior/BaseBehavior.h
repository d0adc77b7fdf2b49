#pragma once
// The wandering layer of every computer-steered role: runs straight cell by cell, turns at random,
// away from blocked cells and from enemy bombs ahead, and breaks out of circuits it keeps driving.
// Its decisions are the role's move intents, which the host relays to every device.
#include <cstdint>
#include <unordered_set>

#include "ai/rolebehavior/LoopSequenceDetect.h"
#include "core/TimeOut.h"
#include "engine/ComponentRegistry.h"
#include "engine/Enum.h"
#include "engine/Object.h"
#include "engine/math/Vector2.h"
#include "move/Direction.h"
#include "world/Role.h"

namespace bg {

class BaseBehavior : public Component {
    BG_COMPONENT(BaseBehavior)
public:
#define BG_SEARCH_INFO(X) X(NONE, 0) X(BLOCKED, 1) X(FRONT_DANGER, 2) X(CHANGE_DIR, 3) X(OUT_OF_CYCLE, 4)
    BG_DEFINE_MEMBER_ENUM(SEARCH_INFO, BG_SEARCH_INFO)
#undef BG_SEARCH_INFO

    // A decision: the direction chosen and the cell it was chosen on.
    struct Node {
        DIR dir = DIR::NONE;
        Vector2 curtPos{0, 0};
        friend bool operator==(const Node& a, const Node& b) {
            return a.dir == b.dir && a.curtPos.x == b.curtPos.x && a.curtPos.y == b.curtPos.y;
        }
    };

    // A path being followed by the layer above; wandering stands aside meanwhile.
    virtual bool isProcessing() const {
        return false;
    }
    bool isMoveOneStep() const {
        return m_bMoveOneStep;
    }
    // The direction search alone, without moving.
    DIR SearchNextNode(SEARCH_INFO info) const;

protected:
    void Awake() override;
    void Update() override;
    // The frame without the time-scale check, for layers that run it conditionally.
    void BehaviourFrame();
    virtual void ProcessBasicMove();
    bool SearchNextNode_Move(SEARCH_INFO info);

    int m_proChangeDir = 10;
    bool m_enableOutofCycle = false;
    Ref<Role> m_role;
    bool m_bMoveOneStep = false;

private:
    void UpdateStepCount();
    void CheckCircuit();
    void ResetStepCount(const Vector2& cell);

    Vector2 m_posLastStep{0, 0};
    Vector2 m_posWillArrive{0, 0};
    bool m_bOutofCycle = false;
    int m_nStepCount = 0;
    Node m_curtNode;
    Node m_lastNode;
    TimeOut m_failedTimeOut;
    LoopSequenceDetect<Node> m_loopDetect;
};

}  // namespace bg
