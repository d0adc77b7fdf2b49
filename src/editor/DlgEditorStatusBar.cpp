/*
 * Keeps the map name label in step with the map editor by listening to its change event while
 * enabled. The label is rebuilt in full each time, so a refresh can run at any moment.
 */
#include "editor/DlgEditorStatusBar.h"

#include "editor/MapEditor.h"
#include "ui/DlgMenu.h"
#include "ui/UIManager.h"

namespace bg {

void DlgEditorStatusBar::Awake() {
    if (Button* b = m_btnMenu.get()) b->onClick += Delegate<void()>(this, &DlgEditorStatusBar::OnBnMenu);
}

void DlgEditorStatusBar::OnEnable() {
    MapEditor::Instance()->onMapChanged += Delegate<void()>(this, &DlgEditorStatusBar::Refresh);
    Refresh();
}

void DlgEditorStatusBar::OnDisable() {
    // The editor may already be gone when the bar is disabled, so its existence is checked before
    // the handler is removed.
    if (MapEditor::HasInstance())
        MapEditor::Instance()->onMapChanged -= Delegate<void()>(this, &DlgEditorStatusBar::Refresh);
}

void DlgEditorStatusBar::Refresh() {
    Text* text = m_textMapName.get();
    if (!text) return;
    const MapEditor& editor = *MapEditor::Instance();
    std::string name = editor.mapName().empty() ? std::string("(unnamed)") : editor.mapName();
    if (editor.isMapChanged()) name += " *";
    text->setText(std::move(name));
}

void DlgEditorStatusBar::OnBnMenu() {
    UIManager::Instance().OpenDialog<DlgMenu>();
}

BG_REGISTER_DIALOG(DlgEditorStatusBar, DlgBase, BG_FIELD(m_btnMenu), BG_FIELD(m_textMapName))

}  // namespace bg
