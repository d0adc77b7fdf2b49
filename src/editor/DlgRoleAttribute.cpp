/*
 * Shows the selected role's stored values on up to three sliders and writes slider moves back
 * through the map editor. A selection event brings the attribute descriptions, while the values
 * are read from the editor's record of the selected role. Filling the sliders and moving them by
 * hand raise the same event, and m_bUpdateUI tells the two apart.
 */
#include "editor/DlgRoleAttribute.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/SceneObject.h"

namespace bg {

void DlgRoleAttribute::Awake() {
    if (StepSlider* s = m_slider1.get())
        s->onValueChanged += Delegate<void(float)>(this, &DlgRoleAttribute::OnSlider1);
    if (StepSlider* s = m_slider2.get())
        s->onValueChanged += Delegate<void(float)>(this, &DlgRoleAttribute::OnSlider2);
    if (StepSlider* s = m_slider3.get())
        s->onValueChanged += Delegate<void(float)>(this, &DlgRoleAttribute::OnSlider3);
}

void DlgRoleAttribute::OnEnable() {
    MapEditor* editor = MapEditor::Instance();
    editor->onSelectRoleEvent +=
        Delegate<void(std::optional<RoleAttributeConfig>)>(this, &DlgRoleAttribute::OnSelectRole);
    // A role may have been selected before this dialog subscribed, so the current selection is fed
    // through the handler once. Without a role the config is empty.
    const Role* role = editor->selectedRole();
    OnSelectRole(role ? RoleAttributeMgr::GetRoleAttributeConfig(role->roleType()) : std::nullopt);
}

void DlgRoleAttribute::OnDisable() {
    if (MapEditor::HasInstance())
        MapEditor::Instance()->onSelectRoleEvent -=
            Delegate<void(std::optional<RoleAttributeConfig>)>(this, &DlgRoleAttribute::OnSelectRole);
}

void DlgRoleAttribute::ShowPanel(bool bShow) {
    if (SceneObject* panel = m_roleAttributeBG.get()) panel->SetActive(bShow);
}

void DlgRoleAttribute::OnSelectRole(std::optional<RoleAttributeConfig> config) {
    const RoleData* data = MapEditor::Instance()->GetSelectRoleData();
    // No record means no selected role, whatever config was passed.
    if (!data) {
        ShowPanel(false);
        return;
    }
    SceneObject* rows[] = {m_attribute1.get(), m_attribute2.get(), m_attribute3.get()};
    if (!m_roleAttributeBG.get() || !rows[0] || !rows[1] || !rows[2]) return;
    const RoleAttributeInfo* infos[] = {config ? config->first : nullptr, config ? config->second : nullptr,
                                        config ? config->third : nullptr};
    // A kind that describes none of the three attributes hides the whole panel; one that describes
    // some hides only the unused rows.
    if (!infos[0] && !infos[1] && !infos[2]) {
        ShowPanel(false);
        return;
    }
    // Raised after the early returns, since leaving with the flag set would make the sliders
    // ignore the user from then on.
    m_bUpdateUI = true;
    ShowPanel(true);
    Text* titles[] = {m_title1.get(), m_title2.get(), m_title3.get()};
    Text* values[] = {m_value1.get(), m_value2.get(), m_value3.get()};
    StepSlider* sliders[] = {m_slider1.get(), m_slider2.get(), m_slider3.get()};
    const float stored[] = {data->data1, data->data2, data->data3};
    for (int i = 0; i < 3; ++i) {
        rows[i]->SetActive(infos[i] != nullptr);
        const RoleAttributeInfo* info = infos[i];
        if (!info) continue;
        // With a range of 1 to 10, a stored 12 is shown as 10; the record still says 12, because
        // the slider change is ignored while the flag is up.
        const float value = std::clamp(stored[i], info->minValue, info->maxValue);
        if (titles[i]) titles[i]->setText(info->attributeName);
        if (StepSlider* slider = sliders[i]) {
            slider->setStepSize(info->stepValue);
            // The range is set before the value, so that the value meets this role's limits and
            // not those of the role shown before.
            slider->setMinValue(info->minValue);
            slider->setMaxValue(info->maxValue);
            slider->setValue(value);
        }
        if (values[i]) values[i]->setText(fmt::format("{0}", value));
    }
    m_bUpdateUI = false;
}

// The index is 0 to 2, fixed by the three slider handlers, and is used on the label array without
// a check.
void DlgRoleAttribute::OnSliderChanged(int index, float value) {
    if (m_bUpdateUI) return;
    MapEditor::Instance()->UpdateSelectRoleAttribute(index, value);
    Text* values[] = {m_value1.get(), m_value2.get(), m_value3.get()};
    if (values[index]) values[index]->setText(fmt::format("{0}", value));
}

BG_REGISTER_DIALOG(DlgRoleAttribute, DlgBase, BG_FIELD(m_roleAttributeBG), BG_FIELD(m_attribute1),
                   BG_FIELD(m_attribute2), BG_FIELD(m_attribute3), BG_FIELD(m_title1), BG_FIELD(m_title2),
                   BG_FIELD(m_title3), BG_FIELD(m_value1), BG_FIELD(m_value2), BG_FIELD(m_value3),
                   BG_FIELD(m_slider1), BG_FIELD(m_slider2), BG_FIELD(m_slider3))

}  // namespace bg
