#pragma once
// Controls. A selectable shows its state by tinting its target graphic (normal, highlighted under the
// mouse, pressed, not interactable) and takes the focus when pressed while interactable. Fields:
//   m_interactable; m_targetGraphic path of the graphic to tint ("": the one on its own object);
//   m_normalColor, m_highlightedColor, m_pressedColor, m_disabledColor: the tints.
#include "engine/Delegate.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetRef.h"

namespace bg {

class Selectable : public Component,
                   public WidgetOwner,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    BG_COMPONENT(Selectable)
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable() const { return m_interactable; }
    void setInteractable(bool on);
    // Interactable, enabled and on an active object.
    bool IsInteractable() const;
    State currentState() const;
    Graphic* targetGraphic() const;
    void SetColors(const Color& normal, const Color& highlighted, const Color& pressed,
                   const Color& disabled);
    // Takes the focus.
    void Select();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateLook();
    bool isFocused() const { return m_hasSelection; }

private:
    bool m_interactable = true;
    WidgetRef<Graphic> m_targetGraphic{this, ""};
    Color m_normalColor = Color::white;
    Color m_highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color m_pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color m_disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_hasSelection = false;
};

// Calls onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
    BG_COMPONENT(Button)
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace bg
