#pragma once
// The selected role's three attributes on step sliders, each within its kind's range; hidden while no
// role with attributes is selected. A stored value outside the range shows clamped, and the record
// keeps it until its slider moves.
#include <array>
#include <optional>

#include "editor/MapEditor.h"
#include "engine/ui/Text.h"
#include "progress/RoleAttributeMgr.h"
#include "ui/DlgBase.h"
#include "ui/StepSlider.h"

namespace bg {

class DlgRoleAttribute : public DlgBase {
    BG_COMPONENT(DlgRoleAttribute)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgRoleAttribute"}); }

    void OnSelectRole(std::optional<RoleAttributeConfig> config);
    void OnSlider1(float value) { OnSliderChanged(0, value); }
    void OnSlider2(float value) { OnSliderChanged(1, value); }
    void OnSlider3(float value) { OnSliderChanged(2, value); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSliderChanged(int index, float value);
    void ShowPanel(bool bShow);

    WidgetRef<SceneObject> m_roleAttributeBG{this, "Panel"};
    WidgetRef<SceneObject> m_attribute1{this, "Panel/Attr1"};
    WidgetRef<SceneObject> m_attribute2{this, "Panel/Attr2"};
    WidgetRef<SceneObject> m_attribute3{this, "Panel/Attr3"};
    WidgetRef<Text> m_title1{this, "Panel/Attr1/Title"};
    WidgetRef<Text> m_title2{this, "Panel/Attr2/Title"};
    WidgetRef<Text> m_title3{this, "Panel/Attr3/Title"};
    WidgetRef<Text> m_value1{this, "Panel/Attr1/Value"};
    WidgetRef<Text> m_value2{this, "Panel/Attr2/Value"};
    WidgetRef<Text> m_value3{this, "Panel/Attr3/Value"};
    WidgetRef<StepSlider> m_slider1{this, "Panel/Attr1/Slider"};
    WidgetRef<StepSlider> m_slider2{this, "Panel/Attr2/Slider"};
    WidgetRef<StepSlider> m_slider3{this, "Panel/Attr3/Slider"};
    // Set while the dialog fills its widgets, so that the sliders' changes reach no record.
    bool m_bUpdateUI = false;
};

}  // namespace bg
