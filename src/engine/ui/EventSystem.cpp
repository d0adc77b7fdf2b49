/*
 * Turns mouse and touch state into calls on handler interfaces. Update runs on the first enabled
 * system and feeds the pointers through ProcessPointer, which finds the object underneath and then
 * handles press, hover, movement and release in that order. What must last between frames is kept
 * per pointer id in m_pointers, while the focused object is shared by all pointers. Events are
 * routed by climbing from the object hit to the nearest one with an enabled handler, and targets
 * are held as Ref because handlers may destroy objects.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PhysicsRaycaster.h"

namespace bg {
namespace {

// The front entry is the one in charge; when it is disabled, the next in order of enabling takes
// over.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> list;
    return list;
}

template <typename I>
bool Handles(const SceneObject& go) {
    for (const auto& c : go.components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The first object at or above `from` with an enabled component handling I.
template <typename I>
SceneObject* GetEventHandler(SceneObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        if (Handles<I>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Calls fn on every enabled component of `target` handling I; a handler may destroy the others.
template <typename I, typename Fn>
bool Execute(SceneObject* target, Fn fn) {
    // Accepts null, so callers can pass a target that was never set or has since been cleared.
    if (!target || !target->IsAlive()) return false;
    // Handlers are gathered before the first call, because a handler that adds or removes
    // components would disturb a loop over the object's own list.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components())
        if (dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
    bool handled = false;
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        // Tested just before the call, since an earlier handler may have destroyed or disabled
        // this one.
        if (!c || !c->isActiveAndEnabled()) continue;
        fn(*dynamic_cast<I*>(c));
        handled = true;
    }
    return handled;
}

// Returns the object whose handler ran, which Press records as the one that took the press.
template <typename I, typename Fn>
SceneObject* ExecuteHierarchy(SceneObject* from, Fn fn) {
    SceneObject* target = GetEventHandler<I>(from);
    return Execute<I>(target, fn) ? target : nullptr;
}

Graphic* RaycastIn(const std::vector<GraphicEntry>& entries, Vector2 screen) {
    // Entries are in draw order, so going backwards meets the topmost graphic first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget()) continue;
        // The clip is in screen pixels and is tested against the raw point; the hit test below
        // needs the point in the graphic's own coordinates.
        if (it->clip && !RectTransformUtility::Contains(*it->clip, screen)) continue;
        Vector2 local;
        if (it->toScreen.Invert(screen, local) && g->HitTest(local, it->rect)) return g;
    }
    return nullptr;
}

// False if either side is null, so Hover climbs all the way to the root when the pointer comes
// from nothing or leaves to nothing.
bool IsAncestorOrSelf(const SceneObject* ancestor, const SceneObject* node) {
    return ancestor && node && node->transform().IsChildOf(ancestor->transform());
}

}  // namespace

EventSystem* EventSystem::current() {
    return Enabled().empty() ? nullptr : Enabled().front();
}

void EventSystem::OnEnable() {
    Enabled().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(Enabled(), this);
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) {
    // Uses a list of its own, leaving the one that ProcessPointer fills untouched.
    std::vector<GraphicEntry> entries;
    Canvas::CollectGraphics(entries);
    return RaycastIn(entries, screenPoint);
}

void EventSystem::SetSelectedGameObject(SceneObject* go) {
    // While handlers run, m_selecting makes a nested call return without effect, so a handler
    // cannot change the focus halfway through the switch.
    if (m_selecting || m_selected.get() == go) return;
    m_selecting = true;
    SceneObject* old = m_selected.get();
    // Changed before the handlers are called, so OnDeselect already sees the new focus.
    m_selected = go;
    Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
    m_selecting = false;
}

void EventSystem::Update() {
    // With several enabled systems just the first works, or each input would be delivered more
    // than once.
    if (current() != this) return;
    ProcessPointer(Input::kMouseFingerId, Input::mousePosition(), Input::GetMouseButtonDown(0),
                   Input::GetMouseButtonUp(0), true);
    for (const Touch& t : Input::touches()) {
        // The mouse was handled above and must not be processed twice.
        if (t.fingerId == Input::kMouseFingerId) continue;
        ProcessPointer(t.fingerId, t.position, t.phase == TouchPhase::Began,
                       t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled, false);
    }
    const Vector2 wheel = Input::mouseScrollDelta();
    if (wheel.x != 0 || wheel.y != 0) {
        // The mouse's entry exists by now: the call above created it, and entries of hovering
        // pointers are not erased. The wheel goes to what the mouse is over, pressed or not.
        PointerEventData& e = m_pointers[Input::kMouseFingerId];
        e.scrollDelta = wheel;
        Execute<IScrollHandler>(GetEventHandler<IScrollHandler>(e.pointerEnter.get()),
                                [&](IScrollHandler& h) { h.OnScroll(e); });
    }
}

RaycastResult EventSystem::RaycastPointer(const std::vector<GraphicEntry>& entries, Vector2 screenPoint) {
    RaycastResult result;
    // The interface comes first: a graphic that takes the hit hides the world behind it. With no
    // hit in either, the result holds no object.
    if (Graphic* hit = RaycastIn(entries, screenPoint)) {
        result.gameObject = &hit->gameObject();
        return result;
    }
    RaycastHit hit;
    if (PhysicsRaycaster::RaycastAll(screenPoint, hit)) {
        result.gameObject = hit.gameObject;
        result.worldPosition = hit.point;
        result.isWorld = true;
    }
    return result;
}

void EventSystem::ProcessPointer(int id, Vector2 position, bool pressed, bool released, bool hovers) {
    auto [it, fresh] = m_pointers.try_emplace(id);
    PointerEventData& e = it->second;
    e.pointerId = id;
    // A new pointer has no earlier position to measure from, so its first delta is zero.
    e.delta = fresh ? Vector2::zero : position - e.position;
    e.position = position;
    // A pointer that neither moved nor changed needs no new hit test (the mouse resting, most frames).
    if (!fresh && !pressed && !released && e.delta.x == 0 && e.delta.y == 0) return;
    Canvas::CollectGraphics(m_entries);
    e.pointerCurrentRaycast = RaycastPointer(m_entries, position);
    SceneObject* over = e.pointerCurrentRaycast.gameObject.get();
    // Press comes before Release, so a press and release within one frame can still make a click.
    // Move is skipped in the frame of the press.
    if (pressed) Press(e, over);
    if (hovers || e.pressed) Hover(e, over);
    if (e.pressed && !pressed) Move(e);
    if (released && e.pressed) Release(e, over);
    // A lifted finger is over nothing, so what it was over hears an exit and its entry goes. The
    // erase has to stay last because e refers into that entry.
    if (!hovers && !e.pressed) {
        Hover(e, nullptr);
        m_pointers.erase(id);
    }
}

void EventSystem::Press(PointerEventData& e, SceneObject* over) {
    // Set up before the down handlers run, since they receive e and may read it.
    e.pressed = true;
    e.pressPosition = e.position;
    e.delta = Vector2::zero;
    e.eligibleForClick = true;
    e.dragging = false;
    e.rawPointerPress = over;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    // Pressing anywhere but the focused control takes the focus away; the control pressed may take it.
    if (GetEventHandler<ISelectHandler>(over) != m_selected.get()) SetSelectedGameObject(nullptr);
    SceneObject* press =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // An object that handles clicks but not presses still becomes the press target; otherwise
    // Release would have nothing to click.
    e.pointerPress = press ? press : GetEventHandler<IPointerClickHandler>(over);
    // Searched separately, so a press can belong to a button and the drag to a container around
    // it.
    e.pointerDrag = GetEventHandler<IDragHandler>(over);
}

void EventSystem::Move(PointerEventData& e) {
    SceneObject* drag = e.pointerDrag.get();
    if (!drag) return;
    // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 and
    // starts the drag, (6, 7) gives 85 and does not.
    const bool begins =
        !e.dragging && (e.position - e.pressPosition).sqrMagnitude() >= kDragThreshold * kDragThreshold;
    if (begins) {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
        // A drag is not a click: the pressed control lets go.
        if (SceneObject* press = e.pointerPress.get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.pointerPress.reset();
        }
        // This also covers an object that is both press and drag target: it keeps the press and
        // hears the release later, but gets no click.
        e.eligibleForClick = false;
    }
    // OnDrag follows OnBeginDrag in the same frame, and after that comes just in frames where the
    // pointer moved.
    if (e.dragging && (begins || e.delta.x != 0 || e.delta.y != 0))
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(PointerEventData& e, SceneObject* over) {
    SceneObject* press = e.pointerPress.get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // The pointer may have left the pressed object: sliding off a button by less than the drag
    // threshold still sends it the release, but no click, because the handler found at the release
    // point is another one.
    if (press && e.eligibleForClick && GetEventHandler<IPointerClickHandler>(over) == press)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging)
        Execute<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // Cleared after the handlers, which may still read these fields. pointerEnter stays, as Hover
    // needs it to send the exit.
    e.pressed = false;
    e.dragging = false;
    e.eligibleForClick = false;
    e.pointerPress.reset();
    e.pointerDrag.reset();
    e.rawPointerPress.reset();
}

void EventSystem::Hover(PointerEventData& e, SceneObject* over) {
    SceneObject* old = e.pointerEnter.get();
    if (old == over) return;
    // Updated before the calls, so handlers see the new object. Moving from A to B within one
    // panel sends exit to A and enter to B, and the panel hears neither.
    e.pointerEnter = over;
    // Exit from what is left, below the part both share; enter what is new, the same way.
    for (Transform* t = old ? &old->transform() : nullptr; t && !IsAncestorOrSelf(&t->gameObject(), over);
         t = t->parent())
        Execute<IPointerExitHandler>(&t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    // Runs from the innermost object outwards and stops at the first one that already contained
    // the old object.
    for (Transform* t = over ? &over->transform() : nullptr; t && !IsAncestorOrSelf(&t->gameObject(), old);
         t = t->parent())
        Execute<IPointerEnterHandler>(&t->gameObject(),
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

BG_REGISTER_COMPONENT(EventSystem, Component)

}  // namespace bg
