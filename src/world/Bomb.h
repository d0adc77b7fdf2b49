#pragma once
// A bomb lying on the map, and the blast every bomb-like role plays: the flame walks out along the
// four directions, stops at the map's edge, walls, stones, bombs and machines, writes its cells
// into the attack registry, asks for the walls it reaches to be destroyed, and is shown with pooled
// flame pieces. When a bomb goes off is the host's decision; the bomb only plays it.
#include <functional>
#include <string>
#include <string_view>

#include "world/Role.h"

namespace bg {

class Bomb : public Role {
    BG_COMPONENT(Bomb)
public:
    // Asks for the wall at a cell to be destroyed.
    using DestroyMapItem = std::function<void(const Vector2& posGrid, MAP_ITEM mapItem)>;

    static constexpr std::string_view m_explodeEffectPath = "EnergyBall/Prefabs/SimpleEnergyBall";
    static constexpr std::string_view S_StartUp = "StartUp";
    static constexpr std::string_view S_Dead = "Dead";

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

    // The blast with a length per direction; team NONE takes the owner's team (else the bomb's),
    // and the attacker credited is the owner (else the bomb itself) except for the machines that
    // pass fire on, which credit guidAttacker.
    void Explode(int nUpLen, int nDownLen, int nLeftLen, int nRightLen, bool bIncludeCenter, TEAM team,
                 const std::string& guidAttacker);

protected:
    // Armed when its object starts.
    void Start() override;

    std::string m_idOwner;
    int m_nExplodeLength = 1;
    DestroyMapItem m_onDestroyMapItem;

private:
    void SetAnimBool(std::string_view name, bool value);
    Routine RemoveNextFrame();
    void ShowExplodeEffect(int nUpLen, int nDownLen, int nLeftLen, int nRightLen, bool bIncludeCenter);
};

// A bomb the host sets off at once; it plays like any other.
class Bomb_BMB : public Bomb {
    BG_COMPONENT(Bomb_BMB)
};

}  // namespace bg
