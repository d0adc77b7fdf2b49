#pragma once
// What can hurt a role right now: the cells fire covers (who lit it, for which team, which way it
// travelled) and where the balloons are, whose touch hurts the other teams. Blasts write it on
// every device; the host's roles read it, and its match loop ages the fire.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "map/GridPos.h"
#include "map/MapEnums.h"
#include "move/Direction.h"

namespace bg {

struct BombAttackInfo {
    std::string guidOwner;  // credited with the hits of this fire
    TEAM team = TEAM::NONE;
    DIR dir = DIR::NONE;  // the way the blast travelled into the cell; NONE on the bomb's own cell
    double time = 0;      // game time when added, at the clock's own precision
};

struct BalloonAttackInfo {
    TEAM team = TEAM::NONE;
    Vector3 posWorld;
    float touchRadius = 0;  // how far its model reaches on the ground
    uint64_t order = 0;     // registration order: the first registered wins a touch
    size_t square = 0;      // the ground square it is filed under (an index of the squares' grid)
};

class AttackMgr {
public:
    static constexpr float EXPLODE_TIME = 0.7f;  // seconds fire stays dangerous

    static void AddExplodePos(const Vector2& posGrid, TEAM team, const std::string& guidRole, DIR dir);
    // Drops every entry more than EXPLODE_TIME old; cells keep their (maybe empty) lists.
    static void ProcessTimeoutAttackInfo();
    // Fire of a team other than roleTeam on the cell; guidAttacker gets the first such owner.
    static bool IsEnemyExplodePos(const Vector2& posGrid, TEAM roleTeam, std::string& guidAttacker);
    // Any fire on the cell whose team is not NONE.
    static bool IsExplodePos(const Vector2& posGrid, std::string& guidAttacker);
    // Every cell IsExplodePos holds for, in registry order: for a look at the whole map at once.
    static std::vector<Vector2> ExplodeCells();
    // The first entry of the cell owned by someone other than guidSelf.
    static std::optional<BombAttackInfo> GetOthersExplodeInfo(const Vector2& posGrid,
                                                              const std::string& guidSelf);
    static bool IsExistExplode(const Vector2& posGrid, const std::string& guidExplodeOwner);
    // A balloon of another team whose model meets the role's: the two centres, on the ground, no
    // further apart than their touch radii together (heights never put a role out of reach). The
    // first in registry order.
    static bool IsTouchBalloon(const Vector3& posWorld, float touchRadius, TEAM roleTeam,
                               std::string& guidAttacker);
    // Where a balloon's entry is, kept by its host record from frame to frame so that the update
    // needs no look-up by identifier; it is looked up again once any balloon has left since.
    class BalloonHandle {
        friend class AttackMgr;
        std::pair<const std::string, BalloonAttackInfo>* m_entry = nullptr;
        uint64_t m_epoch = 0;
    };
    static void UpdateBalloonPos(const std::string& guidRole, const Vector3& posWorld, TEAM team,
                                 float touchRadius, BalloonHandle* handle = nullptr);
    static void RemoveBalloonInfo(const std::string& guidRole);
    static void Reset();

private:
    using BalloonEntry = std::pair<const std::string, BalloonAttackInfo>;

    static const std::vector<BombAttackInfo>* CellEntries(const Vector2& posGrid);
    static size_t SquareIndex(int32_t x, int32_t z);
    static bool FitSquares(int32_t x, int32_t z);
    static void Unfile(const BalloonEntry& entry);

    static inline GridDict<std::vector<BombAttackInfo>> s_dictExplodeInfo;
    static inline CellMarks s_explodeCells;  // the cells of s_dictExplodeInfo with entries
    // Balloons filed by the unit ground square under their centre, so that a touch looks only at
    // the squares within reach instead of at every balloon. The squares are a grid that grows to
    // take in every balloon up to a bounded size; one further out is filed at the nearest edge
    // square, where every touch that could reach it also looks.
    static inline std::unordered_map<std::string, BalloonAttackInfo> s_dictBalloonInfo;
    static inline uint64_t s_balloonEpoch = 1;  // counts the removals, which leave handles stale
    static inline std::vector<std::vector<const BalloonEntry*>> s_balloonSquares;
    static inline int32_t s_squaresX = 0, s_squaresZ = 0;  // the grid's first square
    static inline int32_t s_squaresWidth = 0, s_squaresDepth = 0;
    static inline uint64_t s_nextBalloonOrder = 0;
    static inline float s_widestBalloon = 0;  // the largest touch radius registered since the reset
};

}  // namespace bg
