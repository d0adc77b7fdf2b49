/*
 * Rewrites the text beside it only when the last used device or the bindings' revision differs
 * from what it last showed, so in an unchanged frame the text is not built again.
 */
#include "input/KeyHints.h"

#include "engine/ui/Text.h"
#include "input/ControlTexts.h"
#include "input/InputBindings.h"

namespace bg {

void KeyHints::Update() {
    const InputDevice device =
        Input::lastDevice() == InputDevice::None ? InputDevice::Keyboard : Input::lastDevice();
    const InputBindings& bindings = InputBindings::Instance();
    // Never returns early on the first call: m_device starts as None, which `device` cannot be.
    if (device == m_device && bindings.revision() == m_revision) return;
    m_device = device;
    m_revision = bindings.revision();
    if (Text* text = GetComponent<Text>()) text->setText(ControlTexts::KeyHints(device, bindings));
}

BG_REGISTER_COMPONENT(KeyHints, Component)

}  // namespace bg
