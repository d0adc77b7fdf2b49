#pragma once
// The dialogs, the game pads and the pointer listener stand above the game logic that uses them (ui/,
// input/): the logic asks through these calls, which the start-up installs (app/GameSetup).
// Uninstalled, nothing opens and nothing listens.
#include <functional>
#include <string>

#include "engine/Delegate.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"

namespace bg {

enum class GameDialog {
    StartMenu,
    OfflineReward,
    StatusBar,
    ShortcutKeys,
    GameOver,
    Waiting,
    Continue,
    HostRoom
};

// The game controller's handlers of the pad's directions and fire buttons 1 and 2.
struct GamePadHandlers {
    Delegate<void(Vector2)> directionDown;
    Delegate<void(Vector2)> directionUp;
    Delegate<void()> fire1Down;
    Delegate<void()> fire1Up;
    Delegate<void()> fire2Down;
    Delegate<void()> fire2Up;
};

// What a scene object's pointer listener reports: a click, and the start of a drag.
struct PointerHandlers {
    Delegate<void(const PointerEventData&)> click;
    Delegate<void(const PointerEventData&)> beginDrag;
};

struct DialogHooks {
    // Opens (open) or closes one of the dialogs.
    static inline std::function<void(GameDialog dialog, bool open)> show;
    // Every open dialog but the debug information.
    static inline std::function<void()> closeAll;
    // The confirmation box under the id: an OK button and, when withCancel, a cancel button.
    static inline std::function<void(const std::string& idMsg, const std::string& text, bool withCancel,
                                     std::function<void()> onOk, std::function<void()> onCancel)>
        confirm;
    // A box under the id with one button of that text, which calls onButton; closed by closeConfirm.
    static inline std::function<void(const std::string& idMsg, const std::string& text,
                                     const std::string& buttonText, std::function<void()> onButton)>
        notice;
    static inline std::function<void(const std::string& idMsg)> closeConfirm;
    // Opens the pad and subscribes the handlers (subscribe), or unsubscribes them from the open pad.
    static inline std::function<void(const GamePadHandlers& handlers, bool subscribe)> bindGamePad;
    // The map editor's arrow pad, its fire buttons hidden: opened with the handlers subscribed
    // (subscribe), or closed.
    static inline std::function<void(const GamePadHandlers& handlers, bool subscribe)> bindEditorPad;
    // Makes the object tappable: gives it a pointer listener and subscribes the handlers (listen), or
    // unsubscribes them and removes the listener once nothing listens.
    static inline std::function<void(SceneObject& go, const PointerHandlers& handlers, bool listen)>
        listenPointer;
    // Shows the pad's one-button layout when enablePad1, its two-button layout when enablePad2; on the
    // pad opened first when open, else only on an open pad.
    static inline std::function<void(bool open, bool enablePad1, bool enablePad2)> enablePadKey;

    // Whether Escape belongs to an open dialog this frame (it closes that one rather than asking to quit).
    static inline std::function<bool()> escapeTaken;

    static void Open(GameDialog dialog) {
        if (show) show(dialog, true);
    }
    static void Close(GameDialog dialog) {
        if (show) show(dialog, false);
    }
};

}  // namespace bg
