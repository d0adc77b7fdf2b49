#pragma once
// Turns SDL's events into Input events: keyboard, mouse, touch, game controllers (connected and
// disconnected at run time), focus, resize and quit. F11 and Alt+Return toggle full screen. SDL's
// instance ids tell controllers apart: each of up to four takes the lowest free number from 0, and
// one plugged in beyond those waits for a number to come free.
#include <cstdint>
#include <map>

namespace bg {

class Window;

class SdlInput {
public:
    static constexpr int kMaxControllers = 4;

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
    // The lowest free number for an open controller; false when all are taken.
    bool GiveSlot(int32_t instanceId);

    Window& m_window;
    std::map<int64_t, int> m_fingers;   // SDL finger -> small touch number
    std::map<int32_t, void*> m_pads;    // SDL instance -> controller handle
    std::map<int32_t, int> m_padSlots;  // SDL instance -> controller number, for those that play
};

}  // namespace bg
