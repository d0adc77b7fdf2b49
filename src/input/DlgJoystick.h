#pragma once
// The match's game pad: the floating joystick on the left and, on the right, either one fire button
// or two (for bombers that also throw). It opens at the player's pad size. The pause action (P or a
// controller's Start unless rebound) opens the match's menu, as the status bar's menu button does.
#include "input/DlgJoystickBase.h"

namespace bg {

class DlgJoystick : public DlgJoystickBase {
    BG_COMPONENT(DlgJoystick)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgJoystick"}); }

    // Shows the one-button layout's button when enablePad1, the two-button layout's when enablePad2.
    void EnablePadKey(bool enablePad1, bool enablePad2);
    // 1: the one-button layout; anything else: the two-button layout.
    void SetJoystickType(int nKeyType);
    // Shows or hides the one-button layout's button.
    void ShowFireKey(bool bShow);
    // Scales the ring and the fire buttons' groups alike (the pad size setting, 1 to 2).
    void SetGamePadScale(float fScale);

    void OnEnter() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // A dialog over a match that does not pause (a LAN match's menu) moves its focus, not the bomber.
    bool DialogTakesKeys() const override;

private:
    void RegisterFireButtons(bool bRegister);

    // The two layouts' groups, which the pad size scales from the screen's corner.
    WidgetRef<RectTransform> m_rtPad1{this, "Pad1"};
    WidgetRef<RectTransform> m_rtPad2{this, "Pad2"};
    WidgetRef<RectTransform> m_pad1Fire1{this, "Pad1/Fire1"};
    WidgetRef<RectTransform> m_pad2Fire1{this, "Pad2/Fire1"};
    WidgetRef<RectTransform> m_pad2Fire2{this, "Pad2/Fire2"};
};

}  // namespace bg
