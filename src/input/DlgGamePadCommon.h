#pragma once
// What every game pad reports: a direction went down, is held, or went up (with its vector), and fire
// buttons 1 to 4 went down or up. Touches, the keyboard and game controllers all end in these events,
// so whoever steers subscribes once. While a key or a controller holds a direction it wins over the
// touch; letting go of it hands the steering back to a touch still held.
//
// The pads fit the device: they fade out after a few seconds of keyboard or controller play and
// come back when a finger touches the screen or a pointer presses one of the pad's own controls
// (which keep taking presses while faded out).
#include <optional>
#include <vector>

#include "engine/Delegate.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "input/GamePadListener.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgGamePadCommon : public DlgBase {
    BG_COMPONENT(DlgGamePadCommon)
public:
    // Stays up during play: the keys steer the game, not a focus in it.
    bool TakesKeyFocus() const override { return false; }
    bool SteersWithKeys() const override { return true; }
    Event<Vector2> onDirectionDown;
    Event<Vector2> onDirectionPress;
    Event<Vector2> onDirectionUp;
    Event<> onFire1Down;
    Event<> onFire1Up;
    Event<> onFire2Down;
    Event<> onFire2Up;
    Event<> onFire3Down;
    Event<> onFire3Up;
    Event<> onFire4Down;
    Event<> onFire4Up;

    // A changed direction reports the old one's up, then the new one's down and press; the same
    // direction again only its press. Zero means let go.
    virtual void NotifyDirection(Vector2 direction);
    // One polling step of the keyboard (A D W S or the arrows; J K U I, Space as J) and of the game
    // controllers (left stick or d-pad; A as fire 1, B as fire 2). Of direction keys held together the
    // latest pressed steers; of keys pressed in the same frame the first of A, D, W, S.
    void ProcessEditorKeyboard();

    Vector2 lastDirection() const { return m_lastDirection; }

    // How far the pad shows: 1 fully, 0 faded out.
    float visibility() const { return m_visibility; }
    // Seconds of keyboard or controller play before the pad fades out, and the fade's length.
    static constexpr double kHideAfter = 3.0;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kShowSeconds = 0.15f;

    void OnEnter() override;

protected:
    DlgGamePadCommon() = default;
    // Polls the keyboard and controllers while the game runs.
    void Update() override;
    void OnDisable() override;
    // Whether a dialog over the pad takes the keys now; the pad then lets go of what they held.
    virtual bool DialogTakesKeys() const { return false; }

    // The direction of the pad's touch; it steers unless a key or controller holds a direction.
    void NotifyTouchDirection(Vector2 direction);
    Vector2 touchDirection() const { return m_touchDirection; }

    // A press on one of the pad's own controls: the pad shows.
    void OnPadTouched();
    // Sets the pad's opacity on every graphic below it, hidden parts included.
    void ApplyVisibility() const;

    // Gives the button a listener when it has none and (un)subscribes its down and up as fire 1..4.
    void RegisterFire1Event(RectTransform* trFireButton, bool bRegister);
    void RegisterFire2Event(RectTransform* trFireButton, bool bRegister);
    void RegisterFire3Event(RectTransform* trFireButton, bool bRegister);
    void RegisterFire4Event(RectTransform* trFireButton, bool bRegister);

    Vector2 m_lastDirection;

private:
    template <Event<> DlgGamePadCommon::*E, bool Press>
    void Raise(const PointerEventData&) {
        if (Press) OnPadTouched();
        (this->*E).Invoke();
    }
    template <Event<> DlgGamePadCommon::*Down, Event<> DlgGamePadCommon::*Up>
    void RegisterFireEvent(RectTransform* trFireButton, bool bRegister);

    // The direction the keyboard holds, then the controllers; zero for none.
    Vector2 PollKeyboardDirection();
    static Vector2 PollPadDirection();
    void PollFireButtons() const;
    void StepVisibility();

    Vector2 m_touchDirection;
    Vector2 m_polledDirection;
    // Direction keys held, in the order they were pressed (indices of the key table).
    std::vector<int> m_heldKeys;
    // When keyboard or controller play began after the pad's last touch; none while touch plays.
    std::optional<double> m_keyPlaySince;
    float m_visibility = 1;
};

}  // namespace bg
