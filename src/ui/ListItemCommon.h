#pragma once
// One entry of a map list: a toggle of the list's group with a caption. m_data is what it stands
// for (a stage number or a custom map's name); switching it on raises onSelectEvent with it. A
// refused entry (a stage not reached yet, a custom map that cannot be played) shows its badge, is
// not interactable, and a click on it says why. Template widgets: the toggle on its own object,
// "Text", "Lock" and "Mark" (the two badges, hidden in the template).
#include <string>
#include <variant>

#include "engine/Delegate.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace bg {

class Selectable;

// Nothing, a stage number, or a custom map's name.
using ListItemData = std::variant<std::monostate, int, std::string>;

class ListItemCommon : public Component, public WidgetOwner {
    BG_COMPONENT(ListItemCommon)
public:
    enum class Badge { Lock, Mark };

    Event<const ListItemData&> onSelectEvent;

    // An entry from the template under `content`, placed afresh and shown; none without the template.
    static ListItemCommon* Create(const std::string& templatePath, RectTransform& content);

    void SetData(ListItemData data, const std::string& text);
    const ListItemData& data() const { return m_data; }
    std::string text() const;
    Toggle* toggle() const { return GetComponent<Toggle>(); }
    // Not selectable; a click on it shows `why` in a message box.
    void Refuse(Badge badge, std::string why);
    bool isRefused() const { return !m_refusal.empty(); }

protected:
    void Awake() override;

private:
    void OnToggle(bool isOn);
    void OnRefusedClick(Selectable* control);

    WidgetRef<Text> m_text{this, "Text"};
    WidgetRef<SceneObject> m_lock{this, "Lock"};
    WidgetRef<SceneObject> m_mark{this, "Mark"};
    ListItemData m_data;
    std::string m_refusal;
};

}  // namespace bg
