#pragma once
// Pointer events for interface elements, from the mouse and from every touch: the topmost graphic that
// takes hits under a pointer decides the object, and each event goes to the first object at or above
// it with a component that handles that event (every such component on that object gets it).
//   down: pressed over it; up: released, to the object that took the press; click: released over
//   the object that took the press, without a drag in between; enter and exit: the mouse hovering;
//   begin drag, drag, end drag: moved past a few pixels while pressed; scroll: the mouse wheel.
// A pointer over no graphic tries the world: the ray casters beside cameras (PhysicsRaycaster) hit
// colliders, and the events go to the collider's object or its nearest ancestor that handles them.
// The event system also keeps the focused (selected) object: an interactable control pressed by a
// pointer, none after a press elsewhere. One exists per scene; a canvas makes it when it is missing.
#include <map>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"

namespace bg {

class Graphic;

// What a pointer is over: an interface graphic's object (no world position) or a collider's.
struct RaycastResult {
    Ref<SceneObject> gameObject;
    Vector3 worldPosition;
    bool isWorld = false;
};

struct PointerEventData {
    int pointerId = 0;  // a touch's finger number, or Input::kMouseFingerId
    Vector2 position;
    Vector2 delta;  // since the last frame
    Vector2 pressPosition;
    Vector2 scrollDelta;
    Ref<SceneObject> pointerEnter;        // what the pointer is over
    Ref<SceneObject> rawPointerPress;     // what it was over when pressed
    Ref<SceneObject> pointerPress;        // the object that took the press
    Ref<SceneObject> pointerDrag;         // the object that takes drags
    RaycastResult pointerCurrentRaycast;  // the hit of this frame
    RaycastResult pointerPressRaycast;    // the hit when pressed
    bool dragging = false;
    bool eligibleForClick = false;
    bool pressed = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

class EventSystem : public Component {
    BG_COMPONENT(EventSystem)
public:
    // Pixels a pressed pointer moves before it drags.
    static constexpr float kDragThreshold = 10;

    // The first enabled one, or none.
    static EventSystem* current();
    // The focused object, or none.
    SceneObject* currentSelectedGameObject() const { return m_selected.get(); }
    // Deselects the old focus (its handlers hear it) and selects the new one.
    void SetSelectedGameObject(SceneObject* go);

    // The topmost graphic that takes pointer hits at a screen point, or none.
    static Graphic* Raycast(Vector2 screenPoint);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The topmost graphic under the point, else the nearest collider of the world.
    static RaycastResult RaycastPointer(const std::vector<GraphicEntry>& entries, Vector2 screenPoint);
    void ProcessPointer(int id, Vector2 position, bool pressed, bool released, bool hovers);
    void Press(PointerEventData& e, SceneObject* over);
    void Release(PointerEventData& e, SceneObject* over);
    void Move(PointerEventData& e);
    void Hover(PointerEventData& e, SceneObject* over);

    std::map<int, PointerEventData> m_pointers;
    Ref<SceneObject> m_selected;
    bool m_selecting = false;
    std::vector<GraphicEntry> m_entries;
};

}  // namespace bg
