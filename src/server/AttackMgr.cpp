#include "server/AttackMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace bg {

void AttackMgr::AddExplodePos(const Vector2& posGrid, TEAM team, const std::string& guidRole, DIR dir) {
    s_dictExplodeInfo[posGrid].push_back(BombAttackInfo{guidRole, team, dir, Time::time()});
}

void AttackMgr::ProcessTimeoutAttackInfo() {
    const double now = Time::time();
    for (auto it = s_dictExplodeInfo.begin(); it != s_dictExplodeInfo.end(); ++it)
        std::erase_if(it.value(),
                      [now](const BombAttackInfo& info) { return now - info.time > EXPLODE_TIME; });
}

const std::vector<BombAttackInfo>* AttackMgr::CellEntries(const Vector2& posGrid) {
    auto it = s_dictExplodeInfo.find(posGrid);
    return it == s_dictExplodeInfo.end() ? nullptr : &it->second;
}

bool AttackMgr::IsEnemyExplodePos(const Vector2& posGrid, TEAM roleTeam, std::string& guidAttacker) {
    const auto* entries = CellEntries(posGrid);
    if (!entries) return false;
    for (const BombAttackInfo& info : *entries) {
        if (info.team != roleTeam) {
            guidAttacker = info.guidOwner;
            return true;
        }
    }
    return false;
}

bool AttackMgr::IsExplodePos(const Vector2& posGrid, std::string& guidAttacker) {
    return IsEnemyExplodePos(posGrid, TEAM::NONE, guidAttacker);
}

std::vector<Vector2> AttackMgr::ExplodeCells() {
    std::vector<Vector2> cells;
    for (const auto& [posGrid, entries] : s_dictExplodeInfo)
        if (std::any_of(entries.begin(), entries.end(),
                        [](const BombAttackInfo& info) { return info.team != TEAM::NONE; }))
            cells.push_back(posGrid);
    return cells;
}

std::optional<BombAttackInfo> AttackMgr::GetOthersExplodeInfo(const Vector2& posGrid,
                                                              const std::string& guidSelf) {
    const auto* entries = CellEntries(posGrid);
    if (!entries) return std::nullopt;
    auto it = std::find_if(entries->begin(), entries->end(),
                           [&guidSelf](const BombAttackInfo& info) { return info.guidOwner != guidSelf; });
    if (it == entries->end()) return std::nullopt;
    return *it;
}

bool AttackMgr::IsExistExplode(const Vector2& posGrid, const std::string& guidExplodeOwner) {
    const auto* entries = CellEntries(posGrid);
    return entries && std::any_of(entries->begin(), entries->end(), [&](const BombAttackInfo& info) {
               return info.guidOwner == guidExplodeOwner;
           });
}

namespace {

// Clamped, so that a position far off the map (or not a number) still files somewhere defined.
int32_t SquareOf(float world) {
    if (!(std::fabs(world) < 1e9f)) return 0;
    return static_cast<int32_t>(std::floor(world));
}

int64_t SquareKey(int32_t x, int32_t z) {
    return (static_cast<int64_t>(x) << 32) | static_cast<uint32_t>(z);
}

}  // namespace

bool AttackMgr::IsTouchBalloon(const Vector3& posWorld, float touchRadius, TEAM roleTeam,
                               std::string& guidAttacker) {
    // A little beyond the widest reach, so that rounding never leaves a touching square out.
    const float range = touchRadius + s_widestBalloon + 0.01f;
    const BalloonEntry* first = nullptr;
    for (int32_t x = SquareOf(posWorld.x - range); x <= SquareOf(posWorld.x + range); ++x)
        for (int32_t z = SquareOf(posWorld.z - range); z <= SquareOf(posWorld.z + range); ++z) {
            auto square = s_balloonSquares.find(SquareKey(x, z));
            if (square == s_balloonSquares.end()) continue;
            for (const BalloonEntry* entry : square->second) {
                const BalloonAttackInfo& info = entry->second;
                if (first && first->second.order < info.order) continue;
                const float dx = info.posWorld.x - posWorld.x;
                const float dz = info.posWorld.z - posWorld.z;
                const float reach = info.touchRadius + touchRadius;
                if (info.team != roleTeam && dx * dx + dz * dz <= reach * reach) first = entry;
            }
        }
    if (!first) return false;
    guidAttacker = first->first;
    return true;
}

void AttackMgr::Unfile(const BalloonEntry& entry) {
    auto square = s_balloonSquares.find(entry.second.square);
    if (square == s_balloonSquares.end()) return;
    std::erase(square->second, &entry);
    if (square->second.empty()) s_balloonSquares.erase(square);
}

void AttackMgr::UpdateBalloonPos(const std::string& guidRole, const Vector3& posWorld, TEAM team,
                                 float touchRadius) {
    auto [it, added] = s_dictBalloonInfo.try_emplace(guidRole);
    BalloonAttackInfo& info = it->second;
    const int64_t square = SquareKey(SquareOf(posWorld.x), SquareOf(posWorld.z));
    if (added) {
        info.order = s_nextBalloonOrder++;
    } else if (info.square != square) {
        Unfile(*it);
    }
    if (added || info.square != square) s_balloonSquares[square].push_back(&*it);
    info.team = team;
    info.posWorld = posWorld;
    info.touchRadius = touchRadius;
    info.square = square;
    s_widestBalloon = std::max(s_widestBalloon, touchRadius);
}

void AttackMgr::RemoveBalloonInfo(const std::string& guidRole) {
    auto it = s_dictBalloonInfo.find(guidRole);
    if (it == s_dictBalloonInfo.end()) return;
    Unfile(*it);
    s_dictBalloonInfo.erase(it);
}

void AttackMgr::Reset() {
    s_dictExplodeInfo.clear();
    s_dictBalloonInfo.clear();
    s_balloonSquares.clear();
    s_nextBalloonOrder = 0;
    s_widestBalloon = 0;
}

}  // namespace bg
