#pragma once
// Turns SDL's events into Input events: keyboard, mouse, touch, game controllers (connected and
// disconnected at run time), focus, resize and quit. F11 and Alt+Return toggle full screen.
#include <cstdint>
#include <map>

namespace bg {

class Window;

class SdlInput {
public:
    explicit SdlInput(Window& window);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Handles every pending event; call after Input::BeginFrame.
    void Pump();

private:
    int FingerSlot(int64_t fingerId, bool create);
    void OpenController(int deviceIndex);
    void CloseController(int32_t instanceId);

    Window& m_window;
    std::map<int64_t, int> m_fingers;   // SDL finger -> small touch number
    std::map<int32_t, void*> m_pads;    // SDL instance -> controller handle
    std::map<int32_t, int> m_padSlots;  // SDL instance -> controller number
};

}  // namespace bg
