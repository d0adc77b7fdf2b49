#pragma once
// A headless world with the main canvas at the reference size and the shipped pad templates, and a
// recorder that writes every event a pad raises as text, in the order raised.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "TestWorld.h"
#include "UiInput.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "input/DlgGamePadCommon.h"
#include "ui/UIManager.h"

namespace bg::test {

class PadEvents {
public:
    void Listen(DlgGamePadCommon& pad) {
        Direction(pad.onDirectionDown, "down");
        Direction(pad.onDirectionPress, "press");
        Direction(pad.onDirectionUp, "up");
        Fire(pad.onFire1Down, "fire1 down");
        Fire(pad.onFire1Up, "fire1 up");
        Fire(pad.onFire2Down, "fire2 down");
        Fire(pad.onFire2Up, "fire2 up");
        Fire(pad.onFire3Down, "fire3 down");
        Fire(pad.onFire3Up, "fire3 up");
        Fire(pad.onFire4Down, "fire4 down");
        Fire(pad.onFire4Up, "fire4 up");
    }
    // What was raised since the last call.
    std::vector<std::string> Take() { return std::exchange(m_log, {}); }

    static std::string Dir(const std::string& what, Vector2 v) {
        return fmt::format("{}({},{})", what, v.x, v.y);
    }

private:
    void Direction(Event<Vector2>& e, std::string what) {
        e += Delegate<void(Vector2)>::Lambda([this, what](Vector2 v) { m_log.push_back(Dir(what, v)); });
    }
    void Fire(Event<>& e, std::string what) {
        e += Delegate<void()>::Lambda([this, what] { m_log.push_back(what); });
    }
    std::vector<std::string> m_log;
};

using Raised = std::vector<std::string>;

class PadFixture : public ::testing::Test {
protected:
    PadFixture() { Screen::SetSize(1920, 1080); }

    template <typename T>
    T* Open() {
        T* dlg = UIManager::Instance().OpenDialog<T>();
        EXPECT_NE(dlg, nullptr);
        if constexpr (std::is_base_of_v<DlgGamePadCommon, T>)
            if (dlg) events.Listen(*dlg);
        world.StepFrames(1);
        events.Take();
        return dlg;
    }
    // The screen point at the centre of a rectangle.
    static Vector2 CentreOf(const RectTransform& rect) {
        const auto corners = RectTransformUtility::ScreenCorners(rect);
        return (corners[0] + corners[2]) * 0.5f;
    }
    static Vector2 CentreOf(const SceneObject& go) { return CentreOf(*go.GetComponent<RectTransform>()); }

    // Outlives the world: a pad let go of as the world ends still reports it.
    PadEvents events;
    TestWorld world;
    UiInput input{world};
    Canvas* canvas = Canvas::Create("MainCanvas");
};

}  // namespace bg::test
