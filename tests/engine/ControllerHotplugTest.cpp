// Controllers plugged in and out while the game runs, through SDL's own events (virtual
// controllers): each plays at once under the lowest free number, SDL's instance ids keep up to four
// apart, and a fifth waits until one of the four leaves.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "OffscreenDisplay.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

namespace bg {
namespace {

class ControllerHotplug : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.ok()) GTEST_SKIP() << "no offscreen window";
        // The offscreen window never has the focus, without which SDL holds back controller input.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        input = std::make_unique<SdlInput>(*Window::current());
        Pump();
    }
    void TearDown() override {
        for (SDL_Joystick* j : handles)
            SDL_JoystickClose(j);
        input.reset();
    }
    void Pump() {
        Input::BeginFrame();
        input->Pump();
    }
    // Plugs in a virtual controller; its handle sets its buttons.
    SDL_Joystick* Plug() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_TRUE(j) << SDL_GetError();
        handles.push_back(j);
        Pump();
        return j;
    }
    void Unplug(SDL_Joystick* j) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(j);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                ASSERT_EQ(SDL_JoystickDetachVirtual(i), 0);
            }
        Pump();
    }
    void SetButton(SDL_Joystick* j, SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0);
        Pump();
    }

    test::OffscreenDisplay display;
    std::unique_ptr<SdlInput> input;
    std::vector<SDL_Joystick*> handles;
};

TEST_F(ControllerHotplug, APluggedControllerPlaysAtOnceAndLeavesCleanly) {
    ASSERT_TRUE(Input::connectedPads().empty());
    SDL_Joystick* pad = Plug();
    EXPECT_EQ(Input::connectedPads(), std::vector<int>{0});
    SetButton(pad, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(Input::GetPadButtonDown(0, PadButton::A));
    EXPECT_EQ(Input::lastDevice(), InputDevice::Controller);
    Unplug(pad);
    EXPECT_TRUE(Input::connectedPads().empty());
    EXPECT_FALSE(Input::GetPadButton(0, PadButton::A)) << "nothing stays held";
}

TEST_F(ControllerHotplug, FourAreToldApartByInstanceAndAFifthWaitsForAFreeNumber) {
    std::vector<SDL_Joystick*> pads;
    for (int i = 0; i < 5; ++i)
        pads.push_back(Plug());
    EXPECT_EQ(Input::connectedPads(), (std::vector<int>{0, 1, 2, 3})) << "the fifth waits";

    // Each controller's buttons reach its own number only.
    SetButton(pads[2], SDL_CONTROLLER_BUTTON_B, true);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(Input::GetPadButton(n, PadButton::B), n == 2) << n;
    SetButton(pads[2], SDL_CONTROLLER_BUTTON_B, false);

    // The second leaves: the others keep their numbers and the waiting one takes the free one.
    Unplug(pads[1]);
    EXPECT_EQ(Input::connectedPads(), (std::vector<int>{0, 1, 2, 3}));
    SetButton(pads[4], SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_TRUE(Input::GetPadButton(1, PadButton::X)) << "the fifth now plays as number 1";
    SetButton(pads[3], SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_TRUE(Input::GetPadButton(3, PadButton::Y)) << "the fourth kept number 3";
}

}  // namespace
}  // namespace bg
