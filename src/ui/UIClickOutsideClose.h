#pragma once
// Beside a dialog: a press of the left (or right) button, or a touch, outside the background
// rectangle closes the dialog on the same object, unless the dialog is an IClickTarget that claims the
// point. Template fields: m_uiBackground path; m_bLeftClose, m_bRightClose.
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetRef.h"

namespace bg {

class UIClickOutsideClose : public Component, public WidgetOwner {
    BG_COMPONENT(UIClickOutsideClose)
public:
    void Init(RectTransform* rtBg, bool bLeftClickClose, bool bRightClickClose);

protected:
    void Update() override;

private:
    WidgetRef<RectTransform> m_uiBackground{this, ""};
    bool m_bLeftClose = true;
    bool m_bRightClose = true;
};

}  // namespace bg
