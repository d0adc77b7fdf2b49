#pragma once
// Follows a planned path on a computer-steered role: the path becomes a few turning points, and the
// role's four-direction movement is turned at each of them. Direction changes on the way are
// applied to this device's copy only (every device follows the same relayed path); the final stop
// is the role's ordinary stop intent, so every copy ends where the host's stands.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ai/findpath/IAStarMap.h"
#include "ai/findpath/IFindPath.h"
#include "ai/findpath/Point.h"
#include "engine/ComponentRegistry.h"
#include "engine/Delegate.h"
#include "engine/Enum.h"
#include "engine/Object.h"
#include "engine/math/Vector2.h"
#include "move/Direction.h"
#include "world/Role3D.h"

namespace bg {

class AutoFindPath : public Component {
    BG_COMPONENT(AutoFindPath)
public:
#define BG_AUTO_FIND_PATH_ERROR(X) X(UNKNOW_ERROR, 0) X(BLOCKED, 1) X(CANNOT_REACH, 2)
    BG_DEFINE_MEMBER_ENUM(ERROR, BG_AUTO_FIND_PATH_ERROR)
#undef BG_AUTO_FIND_PATH_ERROR

    struct Node {
        Vector2 posNode;
        DIR direction = DIR::NONE;  // the way on from this cell; NONE at the last node
        friend bool operator==(const Node&, const Node&) = default;
    };

    Event<> onFinish;
    Event<ERROR> onFailed;

    // A searcher over aStarMap, four directions only.
    void Init(Role3D* role, std::shared_ptr<const IAStarMap> aStarMap);
    // From the role's cell to posTarget, both truncated to whole cells.
    std::optional<std::vector<Point>> GetFindPathResult(const Vector2& posTarget) const;
    bool IsCanArrivePos(const Vector2& posTarget) const;
    bool MoveTo(const Vector2& posTarget);
    // Starts following; a path already followed is replaced. False for an empty path.
    bool Move(const std::vector<Point>& listNode);
    bool IsMoving() const {
        return m_bMoving;
    }

    static std::vector<Node> PosList2NodeList(const std::vector<Point>& listPos);

protected:
    void Update() override;

private:
    void Fail(ERROR reason);

    Ref<Role3D> m_role;
    std::shared_ptr<const IAStarMap> m_aStarMap;
    std::unique_ptr<IFindPath> m_findPath;
    Vector2 m_posTarget{0, 0};
    std::vector<Node> m_listNode;
    size_t m_nIndexCurtTarget = 0;
    bool m_bMoving = false;
};

}  // namespace bg
