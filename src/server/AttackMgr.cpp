#include "server/AttackMgr.h"

#include <algorithm>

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

bool AttackMgr::IsTouchBalloon(const Vector3& posWorld, float touchRadius, TEAM roleTeam,
                               std::string& guidAttacker) {
    for (const auto& [guid, info] : s_dictBalloonInfo) {
        const float dx = info.posWorld.x - posWorld.x;
        const float dz = info.posWorld.z - posWorld.z;
        const float reach = info.touchRadius + touchRadius;
        if (info.team != roleTeam && dx * dx + dz * dz <= reach * reach) {
            guidAttacker = guid;
            return true;
        }
    }
    return false;
}

void AttackMgr::UpdateBalloonPos(const std::string& guidRole, const Vector3& posWorld, TEAM team,
                                 float touchRadius) {
    s_dictBalloonInfo.insert_or_assign(guidRole, BalloonAttackInfo{guidRole, team, posWorld, touchRadius});
}

void AttackMgr::RemoveBalloonInfo(const std::string& guidRole) {
    s_dictBalloonInfo.erase(guidRole);
}

void AttackMgr::Reset() {
    s_dictExplodeInfo.clear();
    s_dictBalloonInfo.clear();
}

}  // namespace bg
