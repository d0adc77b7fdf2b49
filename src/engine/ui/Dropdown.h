#pragma once
// A choice among texts: its caption shows the chosen one; a click opens the list of all below it (above
// it when there is no room), over everything else on its canvas; picking one, or clicking beside the
// list, closes it. Fields: m_options; m_value (index); m_captionText path ("Label");
// m_listColor, m_highlightColor (the chosen entry's background).
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"

namespace bg {

class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
    BG_COMPONENT(Dropdown)
public:
    Event<int> onValueChanged;

    const std::vector<std::string>& options() const { return m_options; }
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();
    int value() const { return m_value; }
    void setValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return static_cast<bool>(m_list); }

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    SceneObject* MakeItem(Transform& list, int index, float width, float height);

    std::vector<std::string> m_options;
    int m_value = 0;
    WidgetRef<Text> m_captionText{this, "Label"};
    Color m_listColor{0.12f, 0.16f, 0.27f, 0.96f};
    Color m_highlightColor{1, 1, 1, 0.15f};
    Ref<SceneObject> m_list, m_blocker;
};

}  // namespace bg
