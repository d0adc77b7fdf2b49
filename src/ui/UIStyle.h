#pragma once
// The one look of every dialog, named in templates instead of colours and sizes: a component beside a
// widget that sets its image, text and control tints from the game's palette when it wakes.
//   Panel            deep navy, 92 % opaque, rounded 24, soft shadow
//   ButtonPrimary    warm orange; ButtonSecondary teal; ButtonDestructive red (hover lighter,
//                    pressed darker, disabled grey)
//   Field            the well of an input field, drop-down or slider track
//   Fill, Handle, Checkmark   the parts of sliders and toggles
//   Toast            a dark rounded plate
//   Dim              the veil behind a modal dialog; while it shows, the stage behind stands still
//                    (the renderer holds its picture)
//   Title, Body, Small        white text of 64, 36 and 28
// Template field: m_style.
#include "engine/ComponentRegistry.h"
#include "engine/math/Color.h"
#include "engine/ui/UiTypes.h"

namespace bg {

class UIStyle : public Component {
    BG_COMPONENT(UIStyle)
public:
// clang-format off
#define BG_UI_STYLE(X) \
    X(Panel, 0) \
    X(ButtonPrimary, 1) \
    X(ButtonSecondary, 2) \
    X(ButtonDestructive, 3) \
    X(Field, 4) \
    X(Fill, 5) \
    X(Handle, 6) \
    X(Checkmark, 7) \
    X(Toast, 8) \
    X(Dim, 9) \
    X(Title, 10) \
    X(Body, 11) \
    X(Small, 12)
    // clang-format on
    BG_DEFINE_MEMBER_ENUM(Style, BG_UI_STYLE)
    friend BG_ENUM_FROM_JSON(Style);

    static constexpr Color kPanel = Color::FromRGBA8(0x1E, 0x2A, 0x44, 235);
    static constexpr Color kPrimary = Color::FromRGBA8(0xFF, 0x8C, 0x1A);
    static constexpr Color kSecondary = Color::FromRGBA8(0x2E, 0xC4, 0xB6);
    static constexpr Color kDestructive = Color::FromRGBA8(0xE5, 0x48, 0x4D);
    static constexpr Color kDisabled = Color::FromRGBA8(0x88, 0x92, 0xA6);
    static constexpr Color kField = Color::FromRGBA8(0x2B, 0x3A, 0x5C);
    static constexpr Color kText = Color::white;

    // Gives a widget made by code the same look.
    static void Apply(SceneObject& go, Style style);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Style m_style = Style::Panel;
    bool m_holdsStage = false;
};

}  // namespace bg
