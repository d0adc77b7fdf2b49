#pragma once
// A headless match world for behaviour tests: the map view and roles of the role tests, and a host
// that relays every movement intent straight back to the role, as the real host does.
#include <memory>
#include <string>
#include <vector>

#include "../world/RoleWorld.h"
#include "ai/findpath/AutoFindPath.h"
#include "ai/findpath/MapLayerAStarMap.h"
#include "ai/rolebehavior/ActionBase.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"

namespace bg::test {

class AiWorld : public RoleWorld {
public:
    explicit AiWorld(Vector2 size = {9, 7}) : RoleWorld(size) {
        NetworkMgr::Instance().server().RegisterHandler(MsgDefine::RoleMove, [this](NetMessage& netMsg) {
            const auto msg = netMsg.ReadMessage<MsgRoleMove>();
            moves.push_back(msg);
            Role* role = RoleMgr::Instance().GetRole(msg.guid);
            if (!role) return;
            if (msg.dierction == DIR::NONE)
                role->OnStopMove();
            else
                role->OnMove(msg.dierction);
        });
    }

    // A plain role carrying a path follower set up over the map view.
    Role* SpawnFollower(const Vector2& cell, const std::string& guid = "walker") {
        Role* role = Spawn(R"({"name": "Walker", "components": [{"type": "Rigidbody"},
            {"type": "NormalMove", "m_moveSpeed": 2}, {"type": "BoxCollider", "m_size": [0.8, 0.8, 0.8]},
            {"type": "Animator"}, {"type": "Role"}, {"type": "AutoFindPath"}]})",
                           cell, guid);
        if (role) role->GetComponent<AutoFindPath>()->Init(role, std::make_shared<MapLayerAStarMap>(map));
        return role;
    }

    // A role of roleClass whose behaviour slot adds the follower and the variant, switched on as the
    // host does at the start of a match.
    template <typename T = Role>
    T* SpawnBehaving(const std::string& roleClass, const std::string& variant, const std::string& fieldsJson,
                     const Vector2& cell, const std::string& guid = "enemy", TEAM team = TEAM::NEUTRAL) {
        T* role = Spawn<T>(R"({"name": "Enemy", "components": [{"type": "BehaviourSlot",
            "m_pathFollower": "AutoFindPath", "m_behaviour": ")" +
                               variant + R"(", "m_behaviourFields": )" + fieldsJson + R"(},
            {"type": "Rigidbody"}, {"type": "NormalMove", "m_moveSpeed": 2},
            {"type": "BoxCollider", "m_size": [0.8, 0.8, 0.8]}, {"type": "Animator"}, {"type": ")" +
                               roleClass + R"("}]})",
                           cell, guid, team);
        if (!role) return nullptr;
        if (auto* behaviour = role->template GetComponent<ActionBase>()) behaviour->setEnabled(true);
        return role;
    }
    // Stones on every cell of the map except the listed ones.
    void CarveCorridor(const std::vector<Vector2>& open) {
        const Vector2 size = map->GetMapSize();
        for (int y = 0; y < static_cast<int>(size.y); ++y)
            for (int x = 0; x < static_cast<int>(size.x); ++x) {
                const Vector2 cell(static_cast<float>(x), static_cast<float>(y));
                bool keep = false;
                for (const Vector2& o : open)
                    keep = keep || o == cell;
                if (!keep) map->CreateMapItem(cell, MAP_ITEM::STONE);
            }
    }

    HostInbox inbox;
    std::vector<MsgRoleMove> moves;
};

}  // namespace bg::test
