#pragma once
// The sly bomber: keeps away from players and off the map's edges, and walks up to nearby enemy
// makers to bomb them.
#include <optional>

#include "ai/rolebehavior/ActionBomber.h"

namespace bg {

class ActionSlyBomber : public ActionBomber {
    BG_COMPONENT(ActionSlyBomber)
public:
    static constexpr int DEF_AVOID_DSTN = 4;  // cells searched when leaving an edge
    static constexpr int EDGE_DSTN = 2;       // cells from the edge that count as near it

    // nData2 is the maker search distance.
    void OnRoleData(float nData1, float nData2, float nData3) override;
    // Where to flee from the nearest enemy: away from an edge first, else straight away from it.
    std::optional<Vector2> FindFoothold() const;

protected:
    void ProcessAttack() override;
    void OnFindPathFinish() override;

    int m_intervalBombMaker = 15;
    int m_searchMakerDstn = 5;
    int m_searchPlayerDstn = 5;
    bool m_enableAvoidPlayer = false;

private:
    bool Flee();
    void AttackMaker();
    // The furthest free, reachable cell along offset within range; for a diagonal offset also the
    // two cells beside each one that fails.
    std::optional<Vector2> SearchFoothold(const Vector2& origin, const Vector2& offset, int range) const;
    bool IsReachable(const Vector2& posGrid) const;
    bool IsFollowing(std::string_view intent) const;

    TimeOut m_tmoutBombMaker;
};

}  // namespace bg
