#include "audio/UIClickSound.h"

#include "audio/SoundEffectMgr.h"
#include "engine/ui/Selectable.h"

namespace bg {

void UIClickSound::Awake() {
    // A button's click event also carries clicks that do not come from the pointer (keys, pads).
    if (Button* button = GetComponent<Button>()) {
        button->onClick += Delegate<void()>(this, &UIClickSound::OnClick);
        m_hearsButton = true;
    }
}

void UIClickSound::OnPointerClick(PointerEventData&) {
    if (m_hearsButton) return;
    if (Selectable* control = GetComponent<Selectable>(); control && control->IsInteractable()) OnClick();
}

void UIClickSound::OnClick() {
    if (SoundEffectMgr::HasInstance()) SoundEffectMgr::Instance()->PlaySound("Click");
}

BG_REGISTER_COMPONENT(UIClickSound, Component)

}  // namespace bg
