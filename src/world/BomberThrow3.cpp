/*
 * Throws several bombs through one message: the sender gives each target a fresh identifier, and
 * the receiver pairs both lists by index.
 */
#include "world/BomberThrow3.h"

#include <algorithm>

#include "engine/Guid.h"
#include "net/MsgDefine.h"

namespace bg {

void BomberThrow3::Throw3Bomb(const std::vector<Vector2>& listPos) {
    if (listPos.empty() || !CanSetBomb()) return;
    // CanSetBomb has just required at least one bomb left, so the cast cannot wrap a negative
    // number into a huge count.
    const size_t count = std::min(listPos.size(), static_cast<size_t>(GetLeftBombNum()));
    MsgThrow3Bomb msg;
    msg.guidRole = m_strGuid;
    for (size_t i = 0; i < count; ++i) {
        msg.guidBombs.push_back(NewGuid());
        msg.posGrids.push_back(listPos[i]);
    }
    SendIntent(MsgDefine::Throw3Bomb, msg);
}

void BomberThrow3::OnThrow3Bomb(const MsgThrow3Bomb& msg) {
    const auto tmpl = LoadTemplate(m_templateFlyBomb);
    if (!tmpl || msg.posGrids.empty() || msg.guidBombs.empty() || !CanSetBomb()) return;
    // No more than it has left, whatever the message claims.
    const size_t count =
        std::min({msg.guidBombs.size(), msg.posGrids.size(), static_cast<size_t>(GetLeftBombNum())});
    // CanSetBomb is not asked again in here: the first bomb restarts the lay timer, which would
    // refuse the second.
    for (size_t i = 0; i < count; ++i)
        CreateFlyBomb(*tmpl, msg.guidBombs[i], msg.posGrids[i], m_bombFlyTime);
}

BG_REGISTER_COMPONENT(BomberThrow3, BomberMan, BG_FIELD(m_bombFlyTime), BG_FIELD(m_templateFlyBomb))

}  // namespace bg
