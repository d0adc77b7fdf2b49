#pragma once
// Something an interface element shows: an image, a picture of a render target or text. A graphic
// also takes pointer hits on its rectangle unless m_raycastTarget is off. Template fields:
//   m_color tint ("#RRGGBB", "#RRGGBBAA" or [r, g, b, a]); m_raycastTarget.
#include "engine/ComponentRegistry.h"
#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"

namespace bg {

class UiMesh;
struct GraphicEntry;

class Graphic : public Component {
    BG_COMPONENT(Graphic)
public:
    const Color& color() const { return m_color; }
    void setColor(const Color& c) { m_color = c; }
    // The multiplier of the control that shows its state through this graphic (pressed, disabled).
    const Color& tint() const { return m_tint; }
    void setTint(const Color& c) { m_tint = c; }
    // A multiplier of its opacity, for panels that fade in and out as a whole.
    float fade() const { return m_fade; }
    void setFade(float fade) { m_fade = fade; }
    Color drawColor() const {
        Color c = m_color * m_tint;
        c.a *= m_fade;
        return c;
    }
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool on) { m_raycastTarget = on; }
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

    // Adds its quads; coordinates are those of its rectangle.
    virtual void Populate(UiMesh& mesh, const GraphicEntry& where) = 0;
    // Whether a point in its rectangle's coordinates takes a pointer hit.
    virtual bool HitTest(Vector2 local, const Rect& rect) const;

protected:
    Graphic() = default;

    Color m_color = Color::white;
    bool m_raycastTarget = true;

private:
    Color m_tint = Color::white;
    float m_fade = 1;
};

}  // namespace bg
