#pragma once
// Beside a Text: shows the key hints of the device the player used last (the keyboard until any
// other), with the keys bound now. The start menu carries it.
#include "engine/ComponentRegistry.h"
#include "engine/input/Input.h"

namespace bg {

class KeyHints : public Component {
    BG_COMPONENT(KeyHints)
public:
    InputDevice shownDevice() const { return m_device; }

protected:
    void Update() override;

private:
    InputDevice m_device = InputDevice::None;
    int m_revision = -1;
};

}  // namespace bg
