/*
 * Turns a style name into concrete colours, radii, shadows and font sizes and writes them to the
 * widget components of the same object. Awake applies m_style once, while code-built widgets go
 * straight through Apply. Independently of the looks, a Dim style takes one stage hold from the
 * renderer when enabled, and m_holdsStage pairs it with one release.
 */
#include "ui/UIStyle.h"

#include "engine/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace bg {
namespace {

constexpr float kPanelRadius = 24;
constexpr float kButtonRadius = 20;
constexpr float kRound = 1000;  // as round as the rectangle allows

// An object without an Image is left as it is. Omitting the shadow writes 0, so restyling a widget
// also removes an earlier shadow.
void Plate(SceneObject& go, const Color& color, float radius, float shadow = 0) {
    if (auto* image = go.GetComponent<Image>()) {
        image->setColor(color);
        image->setCornerRadius(radius);
        image->setShadow(shadow);
    }
}

// The image stays white; the button's tints carry the colour, so that pressing darkens it and
// disabling greys it whatever the colour.
void ButtonLook(SceneObject& go, const Color& base) {
    Plate(go, Color::white, kButtonRadius, 6);
    // Order is normal, hover, pressed, disabled. A base channel of 0.5 becomes 0.59 on hover (18 %
    // of the way to 1) and 0.39 when pressed; the alpha factor of 1 keeps the opacity.
    if (auto* control = go.GetComponent<Selectable>())
        control->SetColors(base, Color::Lerp(base, Color::white, 0.18f), base * Color(0.78f, 0.78f, 0.78f, 1),
                           UIStyle::kDisabled);
}

void Type(SceneObject& go, int size) {
    if (auto* text = go.GetComponent<Text>()) {
        text->setFontSize(size);
        text->setColor(UIStyle::kText);
    }
}

}  // namespace

void UIStyle::Apply(SceneObject& go, Style style) {
    switch (style) {
        case Style::Panel:
            Plate(go, kPanel, kPanelRadius, 24);
            break;
        case Style::ButtonPrimary:
            ButtonLook(go, kPrimary);
            break;
        case Style::ButtonSecondary:
            ButtonLook(go, kSecondary);
            break;
        case Style::ButtonDestructive:
            ButtonLook(go, kDestructive);
            break;
        case Style::Field:
            Plate(go, kField, 16);
            break;
        case Style::Fill:
            Plate(go, kPrimary, kRound);
            break;
        case Style::Handle:
            Plate(go, Color::white, kRound, 4);
            break;
        case Style::Checkmark:
            Plate(go, kSecondary, 10);
            break;
        case Style::Toast:
            Plate(go, Color(0.06f, 0.08f, 0.13f, 0.88f), kPanelRadius);
            break;
        case Style::Dim:
            Plate(go, Color(0, 0, 0, 0.45f), 0);
            break;
        case Style::Title:
            Type(go, 64);
            break;
        case Style::Body:
            Type(go, 36);
            break;
        case Style::Small:
            Type(go, 28);
            break;
    }
}

void UIStyle::Awake() {
    Apply(gameObject(), m_style);
}

void UIStyle::OnEnable() {
    // The flag keeps a repeated enable from taking a second hold.
    if (m_style != Style::Dim || m_holdsStage) return;
    m_holdsStage = true;
    Renderer::AddStageHold();
}

void UIStyle::OnDisable() {
    // Asks the flag, not m_style, so a hold that was taken is given back even if the style has
    // changed since.
    if (!m_holdsStage) return;
    m_holdsStage = false;
    Renderer::RemoveStageHold();
}

BG_REGISTER_COMPONENT(UIStyle, Component, BG_FIELD(m_style))

}  // namespace bg
