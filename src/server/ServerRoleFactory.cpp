/*
 * Picks the host-side role for a client role by its exact dynamic class, then fills it in two
 * steps: attributes from the map's record first, the target second. New has a result for every
 * role, because a class without a line of its own becomes a plain SPlayer or SRole, so Create uses
 * the result unchecked.
 */
#include "server/ServerRoleFactory.h"

#include <typeinfo>

#include "server/SEnemyMaker.h"
#include "server/SMachine.h"
#include "world/Balloon.h"
#include "world/Bomb.h"
#include "world/Bomb_Fly.h"
#include "world/MachineExplode.h"
#include "world/MachineRayExplode.h"
#include "world/MakerBomber.h"

namespace bg {

std::unique_ptr<SRole> ServerRoleFactory::Create(Role* role, const MapData* curtMap) {
    if (!role) return nullptr;
    std::unique_ptr<SRole> sRole = New(*role);
    // Without a map this step is skipped and the attributes stay as the constructor left them.
    if (curtMap) sRole->InitAttribute(curtMap->GetRoleData(role->guid()));
    sRole->SetTarget(role);
    return sRole;
}

std::unique_ptr<SRole> ServerRoleFactory::New(Role& role) {
    // The exact class decides: the machines and the thrown bomb derive from the bomb.
    const std::type_info& type = typeid(role);
    // Exact typeid tests match one class each, so their order does not matter. A new class derived
    // from Bomb needs its own line here: it does not match its base's line and would fall through
    // to the isPlayer test.
    if (type == typeid(Bomb_BMB)) return std::make_unique<SBombBMB>();
    if (type == typeid(Bomb)) return std::make_unique<SBomb>();
    if (type == typeid(Bomb_Fly)) return std::make_unique<SBombFly>();
    if (type == typeid(MakerBomber)) {
        if (role.roleType() == ROLE_TYPE::Maker_Random) return std::make_unique<SRandomMaker>();
        return std::make_unique<SMakerBomber>();
    }
    if (type == typeid(MachineTurnFire)) return std::make_unique<SMachineTurnFire>();
    if (type == typeid(MachineExtendFire)) return std::make_unique<SMachineExtendFire>();
    if (type == typeid(MachineRayExplodeRot)) return std::make_unique<SMachineRayExplodeRot>();
    if (type == typeid(MachineReboundFire)) return std::make_unique<SMachineReboundFire>();
    if (type == typeid(MachineRayExplode)) return std::make_unique<SMachineRayExplode>();
    if (type == typeid(MachineExplode)) return std::make_unique<SMachineExplode>();
    if (type == typeid(Balloon)) {
        if (role.isPlayer()) return std::make_unique<SBalloonPlayer>();
        return std::make_unique<SBalloon>();
    }
    if (role.isPlayer()) return std::make_unique<SPlayer>();
    return std::make_unique<SRole>();
}

}  // namespace bg
