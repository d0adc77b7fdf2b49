/*
 * Ties up to three fire buttons to the fire events inherited from the common pad for as long as
 * the dialog is enabled, and lets callers show or scale them. One method with a flag both adds and
 * removes the handlers, so the two sides stay matched.
 */
#include "input/DlgGamePad.h"

#include "engine/SceneObject.h"

namespace bg {

void DlgGamePad::OnEnable() {
    DlgGamePadBase::OnEnable();
    RegisterFireButtons(true);
}

void DlgGamePad::OnDisable() {
    RegisterFireButtons(false);
    DlgGamePadBase::OnDisable();
}

void DlgGamePad::RegisterFireButtons(bool bRegister) {
    RegisterFire1Event(m_rtFireButton.get(), bRegister);
    RegisterFire2Event(m_rtFireButton2.get(), bRegister);
    RegisterFire3Event(m_rtFireButton3.get(), bRegister);
}

void DlgGamePad::ShowFireKey(bool bShowFire1, bool bShowFire2, bool bShowFire3) {
    const std::pair<RectTransform*, bool> buttons[] = {{m_rtFireButton.get(), bShowFire1},
                                                       {m_rtFireButton2.get(), bShowFire2},
                                                       {m_rtFireButton3.get(), bShowFire3}};
    for (const auto& [button, show] : buttons)
        if (button) button->gameObject().SetActive(show);
}

void DlgGamePad::SetGamePadScale(float fScale) {
    // The scale is set, not multiplied: calling this twice with 1.5 leaves 1.5. Z stays at 1.
    for (RectTransform* rect : {m_rtDirectionPad.get(), m_rtFireArea.get()})
        if (rect) rect->transform().setLocalScale({fScale, fScale, 1});
}

BG_REGISTER_DIALOG(DlgGamePad, DlgGamePadBase, BG_FIELD(m_rtFireArea), BG_FIELD(m_rtFireButton),
                   BG_FIELD(m_rtFireButton2), BG_FIELD(m_rtFireButton3))

}  // namespace bg
