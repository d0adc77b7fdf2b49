/*
 * Sends a throw as a MsgSetBomb under the ThrowBomb identifier and, once it is relayed, checks
 * CanSetBomb again before launching the bomb.
 */
#include "world/BomberThrowTarget.h"

#include "engine/Guid.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"

namespace bg {

void BomberThrowTarget::ThrowBomb(const Vector2& posGrid) {
    if (!CanSetBomb()) return;
    MsgSetBomb msg;
    msg.guidOwner = m_strGuid;
    // This is the target cell, whereas a lay sends the bomber's own.
    msg.posGrid = posGrid;
    msg.guidBomb = NewGuid();
    SendIntent(MsgDefine::ThrowBomb, msg);
}

void BomberThrowTarget::OnThrowBomb(const std::string& guidBomb, const Vector2& posGrid) {
    const auto tmpl = LoadTemplate(m_templateFlyBomb);
    if (!tmpl || !CanSetBomb()) return;
    CreateFlyBomb(*tmpl, guidBomb, posGrid, m_bombFlyTime);
}

BG_REGISTER_COMPONENT(BomberThrowTarget, BomberMan, BG_FIELD(m_bombFlyTime), BG_FIELD(m_templateFlyBomb))
BG_REGISTER_COMPONENT(BomberThrow1, BomberThrowTarget)

}  // namespace bg
