/*
 * Joins the floating joystick to the fire buttons of two layouts and to the pause action. Fire
 * subscriptions are made after the base class has enabled itself and dropped before it disables.
 * Switching layouts just activates or deactivates the button objects, so both layouts stay
 * subscribed throughout.
 */
#include "input/DlgJoystick.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "input/InputBindings.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgStatusBar.h"
#include "ui/UIManager.h"

namespace bg {
namespace {

void SetShown(RectTransform* rect, bool bShow) {
    if (rect) rect->gameObject().SetActive(bShow);
}

void SetScale(RectTransform* rect, float fScale) {
    if (rect) rect->transform().setLocalScale({fScale, fScale, 1});
}

}  // namespace

void DlgJoystick::OnEnter() {
    DlgJoystickBase::OnEnter();
    // The ring is looked up in the base's OnEnable, so that must have run before this can scale
    // it; SetScale skips a null rectangle.
    SetGamePadScale(UserDataMgr::Instance().GetGamePadScale());
}

void DlgJoystick::OnEnable() {
    DlgJoystickBase::OnEnable();
    RegisterFireButtons(true);
}

void DlgJoystick::OnDisable() {
    RegisterFireButtons(false);
    DlgJoystickBase::OnDisable();
}

void DlgJoystick::Update() {
    DlgJoystickBase::Update();
    // The base has already polled the steering by now. With time stopped or a dialog focused, the
    // pause action is ignored here, so the same key cannot press the menu button underneath.
    if (Time::timeScale() < 0.001f || DialogTakesKeys()) return;
    if (!InputBindings::Instance().Down(InputAction::Pause)) return;
    if (DlgStatusBar* bar = UIManager::Instance().GetDialog<DlgStatusBar>()) bar->OnBnMenu();
}

bool DlgJoystick::DialogTakesKeys() const {
    return UIManager::Instance().keyFocus().focusedDialog() != nullptr;
}

void DlgJoystick::RegisterFireButtons(bool bRegister) {
    // Both layouts' first buttons raise fire 1; only the shown layout's can be pressed.
    RegisterFire1Event(m_pad1Fire1.get(), bRegister);
    RegisterFire1Event(m_pad2Fire1.get(), bRegister);
    RegisterFire2Event(m_pad2Fire2.get(), bRegister);
}

void DlgJoystick::EnablePadKey(bool enablePad1, bool enablePad2) {
    SetShown(m_pad1Fire1.get(), enablePad1);
    SetShown(m_pad2Fire1.get(), enablePad2);
    SetShown(m_pad2Fire2.get(), enablePad2);
}

void DlgJoystick::SetJoystickType(int nKeyType) {
    EnablePadKey(nKeyType == 1, nKeyType != 1);
}

void DlgJoystick::ShowFireKey(bool bShow) {
    // Leaves the two-button layout as it is; SetJoystickType switches both together.
    SetShown(m_pad1Fire1.get(), bShow);
}

void DlgJoystick::SetGamePadScale(float fScale) {
    SetScale(ring(), fScale);
    SetScale(m_rtPad1.get(), fScale);
    SetScale(m_rtPad2.get(), fScale);
}

BG_REGISTER_DIALOG(DlgJoystick, DlgJoystickBase, BG_FIELD(m_rtPad1), BG_FIELD(m_rtPad2),
                   BG_FIELD(m_pad1Fire1), BG_FIELD(m_pad2Fire1), BG_FIELD(m_pad2Fire2))

}  // namespace bg
