#pragma once
// A bomb lying on the map, and the blast every bomb-like role plays: the flame walks out along the
// four directions, stops at the map's edge, walls, stones, bombs and machines, writes its cells
// into the attack registry, asks for the walls it reaches to be destroyed, and is shown with pooled
// flame pieces. When a bomb goes off is the host's decision; the bomb only plays it.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Enum.h"
#include "move/Direction.h"
#include "world/Role.h"

namespace bg {

// What a flame finds on a cell: room to go on; something it covers and stops at (a bomb, a
// machine); a wall it breaks and stops at without covering it; or no way on (the map's edge, a
// stone).
#define BG_FLAME_CELL(X) X(OPEN, 0) X(STOPPER, 1) X(WALL, 2) X(BLOCKED, 3)
BG_DEFINE_ENUM(FLAME_CELL, BG_FLAME_CELL)
#undef BG_FLAME_CELL

class Bomb : public Role {
    BG_COMPONENT(Bomb)
public:
    // Asks for the wall at a cell to be destroyed.
    using DestroyMapItem = std::function<void(const Vector2& posGrid, MAP_ITEM mapItem)>;

    static constexpr std::string_view m_explodeEffectPath = "EnergyBall/Prefabs/SimpleEnergyBall";
    static constexpr std::string_view S_StartUp = "StartUp";
    static constexpr std::string_view S_Dead = "Dead";
    // Seconds from a laid bomb's arrival on the host until it goes off by itself.
    static constexpr float COUNT_DOWN_TIME = 3.0f;

    // The flame's walk along dir for up to length cells, for the blast itself and for anyone who
    // foresees one: lookAt(cell) tells what is there, onFlame(cell) hears of every cell covered and
    // onWall(cell) of the wall it stops at. Answers the flame's length in that direction.
    template <typename LookAt, typename OnFlame, typename OnWall>
    static int WalkFlame(const Vector2& center, DIR dir, int length, LookAt&& lookAt, OnFlame&& onFlame,
                         OnWall&& onWall) {
        for (int n = 1; n <= length; ++n) {
            const Vector2 cell = Direction::GetNearbyPos(center, dir, n);
            switch (lookAt(cell)) {
                case FLAME_CELL::BLOCKED:
                    return n - 1;
                case FLAME_CELL::WALL:
                    onWall(cell);
                    return n;
                case FLAME_CELL::STOPPER:
                    onFlame(cell);
                    return n;
                case FLAME_CELL::OPEN:
                    onFlame(cell);
                    break;
            }
        }
        return std::max(length, 0);
    }
    // Whether fire of any side burns on the cell now, and how long a blast's fire burns.
    static bool IsBurning(const Vector2& posGrid);
    static std::vector<Vector2> BurningCells();  // every cell IsBurning holds for
    static float BurnTime();

    int explodeLength() const { return m_nExplodeLength; }
    const std::string& guidOwner() const { return m_idOwner; }
    void setGuidOwner(std::string idOwner) { m_idOwner = std::move(idOwner); }

    // For bombs placed on the map.
    void Init(std::string idOwner, int nLen, DestroyMapItem onDestroyMapItem);
    // Role data sets the length only.
    void OnRoleData(float nData1, float nData2, float nData3) override;
    // Explodes once, centre included, and leaves the registry one frame later.
    void OnDead() override;
    // Plays the armed animation.
    void Active();
    // A bomb that was laid or thrown, with a fuse; machines fire instead.
    virtual bool isFusedBomb() const { return true; }

    // The blast with a length per direction; team NONE takes the owner's team (else the bomb's),
    // and the attacker credited is the owner (else the bomb itself) except for the machines that
    // pass fire on, which credit guidAttacker.
    void Explode(int nUpLen, int nDownLen, int nLeftLen, int nRightLen, bool bIncludeCenter, TEAM team,
                 const std::string& guidAttacker);

protected:
    // Armed when its object starts.
    void Start() override;
    // The fuse ticks ever faster as the end nears.
    void Update() override;

    std::string m_idOwner;
    int m_nExplodeLength = 1;
    DestroyMapItem m_onDestroyMapItem;

private:
    float m_fFuseTime = 0;
    size_t m_nFuseTicks = 0;

    void SetAnimBool(std::string_view name, bool value);
    Routine RemoveNextFrame();
    void ShowExplodeEffect(int nUpLen, int nDownLen, int nLeftLen, int nRightLen, bool bIncludeCenter);
};

// A bomb the host sets off at once; it plays like any other.
class Bomb_BMB : public Bomb {
    BG_COMPONENT(Bomb_BMB)
};

}  // namespace bg
