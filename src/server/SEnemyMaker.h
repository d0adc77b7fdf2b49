#pragma once
// The host's side of the makers: when fire not their own reaches them they put a new enemy (or,
// for the random maker, sometimes an item) on the cell in front of them. Makers never die.
#include <functional>
#include <optional>

#include "map/RoleData.h"
#include "server/SMachine.h"

namespace bg {

class SEnemyMaker : public SMachine {
public:
    void InitAttribute(const RoleData* roleData) override;
    void Process() override;

    // Announces a new enemy on the cell, its behaviour switched on at the host player's client; its
    // host side follows next frame. Nothing while the host player is not registered.
    static void AnnounceEnemy(ROLE_TYPE enemyType, const Vector2& posGrid);

    // The attributes a made enemy of a kind starts with; the role attribute tables stand above the
    // host, so the start-up installs them (app/GameSetup). None: zeros.
    static inline std::function<std::optional<RoleData>(ROLE_TYPE)> defaultRoleData;

protected:
    // Whether the front cell is free of blocks and hidden items; the cell when it is.
    std::optional<Vector2> FrontCell() const;
    bool TakeHit();
    void MakeEnemy(ROLE_TYPE enemyType);

    ROLE_TYPE m_enemyType = ROLE_TYPE::NONE;
    DIR m_enemyDirection = DIR::NONE;
};

class SMakerBomber : public SEnemyMaker {
public:
    void SetTarget(Role* role) override;
};

class SRandomMaker : public SEnemyMaker {
public:
    void InitAttribute(const RoleData* roleData) override;
    void Process() override;

protected:
    int32_t m_nProbabilityItem = 10;
};

}  // namespace bg
