#pragma once
// Pointer and text input for interface tests, fed the way the game's input phase feeds it: each
// frame starts a fresh input frame, feeds its events and steps the world once.
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace bg::test {

// A screen point given from the centre of the 1920 × 1080 test screen.
inline Vector2 ScreenAt(float x, float y) {
    return {960 + x, 540 + y};
}

// An object under `parent` with a rectangle and an image that takes hits.
inline SceneObject* AddUiWidget(Transform& parent, const std::string& name, Vector2 anchored, Vector2 size) {
    SceneObject* go = SceneObject::Create(name, &parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->setAnchoredPosition(anchored);
    rt->setSizeDelta(size);
    go->AddComponent<Image>();
    return go;
}

class UiInput {
public:
    explicit UiInput(TestWorld& world) : m_world(world) {}

    void Frame(const std::vector<InputEvent>& events = {}) {
        Input::BeginFrame();
        for (const InputEvent& e : events)
            Input::Feed(e);
        m_world.StepFrames(1);
    }

    static InputEvent Mouse(InputEvent::Type type, Vector2 at, int button = 0) {
        InputEvent e;
        e.type = type;
        e.index = button;
        e.position = at;
        return e;
    }
    static InputEvent Finger(InputEvent::Type type, int finger, Vector2 at) {
        InputEvent e;
        e.type = type;
        e.index = finger;
        e.position = at;
        return e;
    }
    static InputEvent Key(InputEvent::Type type, KeyCode key) {
        InputEvent e;
        e.type = type;
        e.key = key;
        return e;
    }
    // A button of controller `pad`, and controller `pad` plugged in.
    static InputEvent PadButtonEvent(InputEvent::Type type, PadButton button, int pad = 0) {
        InputEvent e;
        e.type = type;
        e.padButton = button;
        e.index = pad;
        return e;
    }
    static InputEvent PadConnect(int pad = 0) {
        InputEvent e;
        e.type = InputEvent::Type::PadConnected;
        e.index = pad;
        return e;
    }
    static InputEvent Typed(std::string text) {
        InputEvent e;
        e.type = InputEvent::Type::TextInput;
        e.text = std::move(text);
        return e;
    }

    // A key pressed and let go in two frames.
    void TapKey(KeyCode key) {
        Frame({Key(InputEvent::Type::KeyDown, key)});
        Frame({Key(InputEvent::Type::KeyUp, key)});
    }
    void Press(Vector2 at, int button = 0) { Frame({Mouse(InputEvent::Type::MouseDown, at, button)}); }
    void Release(Vector2 at, int button = 0) { Frame({Mouse(InputEvent::Type::MouseUp, at, button)}); }
    void MoveTo(Vector2 at) { Frame({Mouse(InputEvent::Type::MouseMove, at)}); }
    // Press and release in two frames, as a player's click.
    void Click(Vector2 at, int button = 0) {
        Press(at, button);
        Release(at, button);
    }
    // Press, move in steps, release.
    void Drag(Vector2 from, Vector2 to, int steps = 4) {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Release(to);
    }
    void Tap(int finger, Vector2 at) {
        Frame({Finger(InputEvent::Type::TouchDown, finger, at)});
        Frame({Finger(InputEvent::Type::TouchUp, finger, at)});
        Frame();
    }
    void Type(const std::string& text) { Frame({Typed(text)}); }
    void KeyPress(KeyCode key) {
        Frame({Key(InputEvent::Type::KeyDown, key)});
        Frame({Key(InputEvent::Type::KeyUp, key)});
    }

private:
    TestWorld& m_world;
};

}  // namespace bg::test
