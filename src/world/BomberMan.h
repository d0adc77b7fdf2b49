#pragma once
// Any bomber, players' included. Laying a bomb is an intent to the host; every device creates the
// bomb when the host relays it, if the bomber may lay one there.
#include <memory>
#include <string>

#include <tsl/ordered_map.h>

#include "engine/Template.h"
#include "world/Bomb.h"

namespace bg {

class Bomb_Fly;

class BomberMan : public Role {
    BG_COMPONENT(BomberMan)
public:
    // Handed to every bomb it lays; the factory sets it to the game controller's request.
    Bomb::DestroyMapItem onDestroyMapItem;

    // m_bombNumSelf plus the ITEM_BOMB held; m_bombLenSelf plus the ITEM_BOMB_LEN held.
    int GetBombNum() const;
    int GetBombLen() const;
    // Bombs it may still lay; bombs whose objects are gone are forgotten first.
    int GetLeftBombNum();
    // 0.1 s since the last lay or throw (m_cdTime for computer-steered bombers), none of its own
    // fire on its cell, and a bomb left.
    bool CanSetBomb();

    // Sends the lay intent for its own cell.
    void SetBomb();
    // Relayed lay: a bomb from m_templateBomb at posGrid.
    void OnSetBomb(const std::string& guidBomb, const Vector2& posGrid);
    void OnRoleData(float nData1, float nData2, float nData3) override;

protected:
    void Awake() override;

    // None for an empty path.
    static std::shared_ptr<const Template> LoadTemplate(const std::string& path);
    // The flight of a thrown bomb from this bomber's cell to posGrid, registered and recorded;
    // none when the identifier is empty or taken.
    Bomb_Fly* CreateFlyBomb(const Template& tmpl, const std::string& guidBomb, const Vector2& posGrid,
                            float flyTime);

    std::string m_templateBomb;  // resource path of the bomb it lays
    int m_bombNumSelf = 1;
    int m_bombLenSelf = 2;
    float m_cdTime = 1;
    TimeOut m_timeoutSetBomb;
    tsl::ordered_map<std::string, Ref<Bomb>> m_dictBomb;

private:
    // Identifier, owner, length, callback, registry and record of a bomb just made.
    template <typename T>
    T* MakeBomb(const Template& tmpl, const std::string& guidBomb, const Vector3& posWorld);
};

}  // namespace bg
