/*
 * Collects a size and a ground type and turns them into a new map when OK is pressed. Slider and
 * toggle handlers write straight into the dialog's members, which OnBnOK passes to the map editor.
 * The members outlast closing, so the dialog opens again with the size last set.
 */
#include "editor/DlgSetMapSize.h"

#include <cmath>

#include "editor/DlgEditorSelectMap.h"
#include "editor/MapEditor.h"
#include "ui/DlgStartMenu.h"
#include "ui/UIManager.h"
#include "world/Game.h"

namespace bg {

void DlgSetMapSize::Awake() {
    if (Slider* s = m_sliderWidth.get())
        s->onValueChanged += Delegate<void(float)>(this, &DlgSetMapSize::OnWidthChanged);
    if (Slider* s = m_sliderHeight.get())
        s->onValueChanged += Delegate<void(float)>(this, &DlgSetMapSize::OnHeightChanged);
    const std::pair<WidgetRef<Toggle>*, void (DlgSetMapSize::*)(bool)> grounds[] = {
        {&m_toggleGround1, &DlgSetMapSize::OnGround1},
        {&m_toggleGround2, &DlgSetMapSize::OnGround2},
        {&m_toggleGround3, &DlgSetMapSize::OnGround3},
        {&m_toggleGround4, &DlgSetMapSize::OnGround4},
        {&m_toggleGround5, &DlgSetMapSize::OnGround5}};
    for (const auto& [toggle, handler] : grounds)
        if (Toggle* t = toggle->get()) t->onValueChanged += Delegate<void(bool)>(this, handler);
    if (Button* b = m_btnOK.get()) b->onClick += Delegate<void()>(this, &DlgSetMapSize::OnBnOK);
    if (Button* b = m_btnCancel.get()) b->onClick += Delegate<void()>(this, &DlgSetMapSize::OnBnCancel);
}

void DlgSetMapSize::OnEnable() {
    // The sliders show the size the dialog keeps.
    if (Slider* s = m_sliderWidth.get()) s->setValue(m_mapSize.x);
    if (Slider* s = m_sliderHeight.get()) s->setValue(m_mapSize.y);
    // The labels are written here as well, because a slider set to the value it already has may
    // raise no change event.
    if (Text* t = m_textWidth.get()) t->setText(std::to_string(static_cast<int>(m_mapSize.x)));
    if (Text* t = m_textHeight.get()) t->setText(std::to_string(static_cast<int>(m_mapSize.y)));
}

void DlgSetMapSize::OnWidthChanged(float value) {
    // The fraction is dropped, not rounded: a slider at 14.9 gives a width of 14. The label and
    // the new map therefore use the same whole number.
    m_mapSize.x = std::trunc(value);
    if (Text* t = m_textWidth.get()) t->setText(std::to_string(static_cast<int>(m_mapSize.x)));
}

void DlgSetMapSize::OnHeightChanged(float value) {
    m_mapSize.y = std::trunc(value);
    if (Text* t = m_textHeight.get()) t->setText(std::to_string(static_cast<int>(m_mapSize.y)));
}

void DlgSetMapSize::OnGround(bool isOn, GROUND_TYPE groundType) {
    // A toggle going off is ignored, so the ground last switched on stays chosen.
    if (isOn) m_groundType = groundType;
}

void DlgSetMapSize::OnBnOK() {
    // The menus are closed and both the running game and the editor's old map are unloaded before
    // the new map is created, so nothing of them remains beside it.
    CloseDialog();
    UIManager& ui = UIManager::Instance();
    ui.CloseDialog<DlgEditorSelectMap>();
    ui.CloseDialog<DlgStartMenu>();
    Game::Instance()->UnloadGame();
    MapEditor* editor = MapEditor::Instance();
    editor->UnloadMap();
    editor->CreateNewMap(m_mapSize, m_groundType, true);
}

// Drops nothing: the slider and toggle handlers have already stored their values, and these stay
// for the next opening.
void DlgSetMapSize::OnBnCancel() {
    CloseDialog();
}

BG_REGISTER_DIALOG(DlgSetMapSize, DlgBase, BG_FIELD(m_textWidth), BG_FIELD(m_textHeight),
                   BG_FIELD(m_sliderWidth), BG_FIELD(m_sliderHeight), BG_FIELD(m_toggleGround1),
                   BG_FIELD(m_toggleGround2), BG_FIELD(m_toggleGround3), BG_FIELD(m_toggleGround4),
                   BG_FIELD(m_toggleGround5), BG_FIELD(m_btnOK), BG_FIELD(m_btnCancel))

}  // namespace bg
