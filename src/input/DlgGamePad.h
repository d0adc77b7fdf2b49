#pragma once
// The editor's arrow pad with up to three fire buttons on the right.
#include "input/DlgGamePadBase.h"

namespace bg {

class DlgGamePad : public DlgGamePadBase {
    BG_COMPONENT(DlgGamePad)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgGamePad"}); }

    void ShowFireKey(bool bShowFire1, bool bShowFire2, bool bShowFire3);
    // Scales the arrow pad and the fire area alike.
    void SetGamePadScale(float fScale);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RegisterFireButtons(bool bRegister);

    WidgetRef<RectTransform> m_rtFireArea{this, "FireArea"};
    WidgetRef<RectTransform> m_rtFireButton{this, "FireArea/Fire1"};
    WidgetRef<RectTransform> m_rtFireButton2{this, "FireArea/Fire2"};
    WidgetRef<RectTransform> m_rtFireButton3{this, "FireArea/Fire3"};
};

}  // namespace bg
