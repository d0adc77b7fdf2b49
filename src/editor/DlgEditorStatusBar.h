#pragma once
// The editor's status bar: the name of the map being edited (marked while it has unsaved changes) and
// the menu button, which opens the settings menu; its main-menu button leaves the editor.
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgEditorStatusBar : public DlgBase {
    BG_COMPONENT(DlgEditorStatusBar)
public:
    // Stays up while editing: the arrow keys move the cursor, not a focus in it.
    bool TakesKeyFocus() const override { return false; }
    static auto Attributes() {
        return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgEditorStatusBar"});
    }

    void OnBnMenu();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    WidgetRef<Button> m_btnMenu{this, "BtnMenu"};
    WidgetRef<Text> m_textMapName{this, "MapName"};
};

}  // namespace bg
