/*
 * Flattens the trees of interface objects into one list of graphics with their screen placement,
 * which both drawing and pointer hit tests read. CollectGraphics takes the root canvases from a
 * shared list that OnEnable and OnDisable maintain, sorts them, and lets Walk descend through the
 * children, applying layout, transforms and clipping on the way down. List order is draw order,
 * back to front. The overlay rebuilds the list and its mesh on each call, so a changed element
 * needs no notification to be redrawn.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiMesh.h"

namespace bg {
namespace {

// Holds raw pointers in the order of enabling, so a canvas has to leave it in OnDisable before it
// goes away.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> list;
    return list;
}

Rect Bounds(const std::array<Vector2, 4>& corners) {
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that do not meet give size zero instead of a negative size: spans 0 to 10 and 20 to
// 30 give x 20, width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The comparisons are strict, so rectangles that merely touch along an edge do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect ScreenBounds(const Affine2D& m, const Rect& r) {
    return Bounds({m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
                   m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})});
}

// Appends this object's graphics, then recurses, which puts a parent behind its children. Being
// hidden by a mask does not end the descent, because a child's rectangle may reach outside its
// parent's and still be visible.
void Walk(RectTransform& node, const Affine2D& toScreen, const Rect& rect, std::optional<Rect> clip,
          float scale, std::vector<GraphicEntry>& out) {
    SceneObject& go = node.gameObject();
    LayoutGroup* layout = nullptr;
    bool masks = false;
    for (const auto& c : go.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* l = dynamic_cast<LayoutGroup*>(c.get()))
            layout = l;
        else if (dynamic_cast<RectMask2D*>(c.get()))
            masks = true;
    }
    // Has to run before the children are visited below, as their rectangles are read there.
    if (layout) layout->SetLayout(node);
    // What a mask hides entirely is neither drawn nor hit (the rows of a long list out of view).
    const bool hidden = clip && !Overlaps(*clip, ScreenBounds(toScreen, rect));
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !hidden && g->isActiveAndEnabled())
            out.push_back({g, toScreen, rect, clip, scale});
    // Narrowed after the object's own graphics were added, so a mask confines its descendants but
    // not itself. The clip is an upright box: a rotated mask clips to its bounding box.
    if (masks) clip = clip ? Intersect(*clip, ScreenBounds(toScreen, rect)) : ScreenBounds(toScreen, rect);
    for (Transform* child : go.transform().children()) {
        SceneObject& c = child->gameObject();
        // Skipping a child drops its whole subtree, and so does a missing RectTransform below.
        if (!c.activeSelf() || c.pendingDestroy()) continue;
        RectTransform* rt = c.GetComponent<RectTransform>();
        if (!rt) continue;
        // The product maps the child's coordinates to this node's and from there to the screen.
        Walk(*rt, toScreen * rt->LocalToParent(rect), rt->RectInParent(rect), clip, scale, out);
    }
}

}  // namespace

Canvas* Canvas::Create(std::string name) {
    SceneObject* go = SceneObject::Create(std::move(name));
    go->setLayer(Layers::UI);
    go->AddComponent<RectTransform>();
    return go->AddComponent<Canvas>();
}

const std::vector<Canvas*>& Canvas::allCanvases() {
    return Enabled();
}

// A canvas from Create already has its rectangle; one that arrives without it gets it here,
// because CollectGraphics passes over a canvas that has none.
void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    if (!Engine::Instance().FindObjectOfType<EventSystem>(true)) gameObject().AddComponent<EventSystem>();
}

void Canvas::OnEnable() {
    Enabled().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
}

// The search starts at the parent, so the canvas's own component cannot count.
bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

// Each step moves strictly upwards, and a canvas that is not a root has another above it, so the
// loop ends at a root.
const Canvas* Canvas::root() const {
    const Canvas* c = this;
    while (!c->isRootCanvas())
        c = c->transform().parent()->gameObject().GetComponentInParent<Canvas>();
    return c;
}

float Canvas::scaleFactor() const {
    const Vector2 ref = root()->m_referenceResolution;
    if (ref.x <= 0 || ref.y <= 0) return 1;
    // The smaller ratio makes the whole reference area fit. For 1920 x 1080 on a 1280 x 1024
    // screen the ratios are 0.667 and 0.948; 0.667 wins, and size() becomes 1920 x 1536.
    return std::min(static_cast<float>(Screen::width()) / ref.x,
                    static_cast<float>(Screen::height()) / ref.y);
}

Vector2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

// Puts the canvas origin at the middle of the screen. At scale 0.667 on a 1280 wide screen, x =
// 960 lands on 640 + 640 = 1280, the right edge.
Affine2D Canvas::canvasToScreen() const {
    const float s = scaleFactor();
    Affine2D m;
    m.a = m.d = s;
    m.t = {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
    return m;
}

void Canvas::CollectGraphics(std::vector<GraphicEntry>& out) {
    out.clear();
    std::vector<Canvas*> roots;
    // A nested canvas is reached by Walk through its root as an ordinary node, so its own sorting
    // order has no effect here.
    for (Canvas* c : Enabled())
        if (c->isRootCanvas()) roots.push_back(c);
    // A stable sort keeps canvases of equal order in the order in which they were enabled.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->m_sortingOrder < b->m_sortingOrder; });
    for (Canvas* c : roots) {
        RectTransform* rt = c->GetComponent<RectTransform>();
        if (!rt) continue;
        Walk(*rt, c->canvasToScreen(), rt->RectIn(Rect{}), std::nullopt, c->scaleFactor(), out);
    }
}

uint64_t Canvas::InstallOverlay(Renderer& renderer) {
    // The callback owns its list, mesh and picture, hence mutable; they live on between calls, so
    // their storage can be reused.
    return renderer.AddOverlay(
        [entries = std::vector<GraphicEntry>(), mesh = UiMesh(), picture = UiPicture()](
            RenderBackend& backend, int width, int height) mutable {
            CollectGraphics(entries);
            mesh.Clear();
            for (const GraphicEntry& e : entries) {
                mesh.SetPlacement(e);
                e.graphic->Populate(mesh, e);
            }
            picture.Submit(mesh, backend, width, height);
        });
}

BG_REGISTER_COMPONENT(Canvas, Component, BG_FIELD(m_referenceResolution), BG_FIELD(m_sortingOrder))
BG_REGISTER_COMPONENT(RectMask2D, Component)

}  // namespace bg
