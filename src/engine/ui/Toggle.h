#pragma once
// An on/off control: a click flips it (while interactable) and its graphic shows while it is on.
// Toggles of one group are exclusive: turning one on turns the others off, and unless the group allows
// it, the one that is on cannot be turned off by a click. Fields: m_isOn; m_graphic path of the
// check mark ("Checkmark"); m_group path of the group ("" none, ".." the parent's).
#include <vector>

#include "engine/ui/Selectable.h"

namespace bg {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    BG_COMPONENT(Toggle)
public:
    Event<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    void setIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return m_group.get(); }
    void setGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool m_isOn = false;
    WidgetRef<Graphic> m_graphic{this, "Checkmark"};
    WidgetRef<ToggleGroup> m_group{this, ""};
};

class ToggleGroup : public Component {
    BG_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff() const { return m_allowSwitchOff; }
    void setAllowSwitchOff(bool on) { m_allowSwitchOff = on; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify);

    bool m_allowSwitchOff = false;
    std::vector<Toggle*> m_toggles;
};

}  // namespace bg
