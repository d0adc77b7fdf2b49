#pragma once
// The root of an interface: its rectangle covers the screen in reference units, scaled so that the
// whole reference area (1920 x 1080 unless a template says otherwise) fits on the screen. Interface
// elements are drawn after the scene, canvases by sorting order, and within one canvas depth-first
// in sibling order: a later sibling is drawn over an earlier one. Template fields:
//   m_referenceResolution [w, h]; m_sortingOrder, higher on top.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace bg {

class Graphic;
class Renderer;

// A graphic to draw or hit, with where it stands on the screen.
struct GraphicEntry {
    Graphic* graphic = nullptr;
    Affine2D toScreen;         // its rectangle's own coordinates to screen pixels
    Rect rect;                 // its rectangle in those coordinates
    std::optional<Rect> clip;  // screen pixels it is confined to (inside a mask)
    float scale = 1;           // screen pixels per reference unit of its canvas
};

class Canvas : public Component {
    BG_COMPONENT(Canvas)
public:
    // A root object with a rectangle and a canvas, and the event system when the scene has none.
    static Canvas* Create(std::string name);
    // Enabled canvases on active objects.
    static const std::vector<Canvas*>& allCanvases();

    // No canvas above it: it covers the screen.
    bool isRootCanvas() const;
    // Screen pixels per reference unit (of the root canvas).
    float scaleFactor() const;
    // The root's size in reference units.
    Vector2 size() const;
    Affine2D canvasToScreen() const;
    const Vector2& referenceResolution() const { return m_referenceResolution; }
    void setReferenceResolution(const Vector2& r) { m_referenceResolution = r; }
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) { m_sortingOrder = order; }

    // Every root canvas's graphics in draw order. Layout groups arrange their children on the way.
    static void CollectGraphics(std::vector<GraphicEntry>& out);

    // Draws the canvases after the scene in every frame the renderer draws.
    static uint64_t InstallOverlay(Renderer& renderer);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    const Canvas* root() const;

    Vector2 m_referenceResolution{1920, 1080};
    int m_sortingOrder = 0;
};

}  // namespace bg
