#pragma once
// The editor's panel: the operation (select, create, delete), the kind list of everything the create
// operation places, play time and show/hide walls under "other settings", save, save as, undo, redo.
#include <string>
#include <vector>

#include "editor/ListItemEditorObject.h"
#include "editor/MapEditor.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgMapEditor : public DlgBase {
    BG_COMPONENT(DlgMapEditor)
public:
    // Stays up while editing: the arrow keys move the cursor, not a focus in it.
    bool TakesKeyFocus() const override { return false; }
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgMapEditor"}); }

    void OnSelectCreateType(CREATE_TYPE objectType);
    void OnToggleSelect(bool isOn);
    void OnToggleCreate(bool isOn);
    void OnToggleDelete(bool isOn);
    void OnBnOtherSettings();
    void OnMapTimeEndEdit(const std::string& text);
    void OnToggleShowWalls(bool isOn);
    void OnBnSave();
    void OnBnSaveAs();
    void OnBnUndo();
    void OnBnRedo();
    // Saves under the name typed; an empty name does nothing.
    void OnInputMapNameFinish(const std::string& mapName);

    // A play time typed into the field: a positive whole number, else 120.
    static int ParsePlayTime(const std::string& text);
    const std::vector<Ref<ListItemEditorObject>>& listItems() const { return m_listItems; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildObjectList();
    void FillPlayTime();
    void RefreshButtons();
    void ShowCreateImage();
    void ShowListPanel(bool bShow);
    // Asks for a name, then saves under it.
    void AskMapName(const std::string& title);
    void ReportSave(const MapSaveResult& result);

    WidgetRef<RectTransform> m_objectList{this, "KindPanel/Content"};
    std::string m_templateItem = ListItemEditorObject::TemplatePath;
    WidgetRef<SceneObject> m_objectListPanel{this, "KindPanel"};
    WidgetRef<Image> m_imgCreateObject{this, "Tools/Create/Icon"};
    WidgetRef<RectTransform> m_rtOtherSettings{this, "OtherSettings"};
    WidgetRef<InputField> m_inputMapTime{this, "OtherSettings/PlayTime"};
    WidgetRef<Toggle> m_toggleShowWalls{this, "OtherSettings/ShowWalls"};
    WidgetRef<Toggle> m_toggleSelect{this, "Tools/Select"};
    WidgetRef<Toggle> m_toggleCreate{this, "Tools/Create"};
    WidgetRef<Toggle> m_toggleDelete{this, "Tools/Delete"};
    WidgetRef<Button> m_btnOtherSettings{this, "Tools/BtnOtherSettings"};
    WidgetRef<Button> m_btnSave{this, "Tools/BtnSave"};
    WidgetRef<Button> m_btnSaveAs{this, "Tools/BtnSaveAs"};
    WidgetRef<Button> m_btnUndo{this, "Tools/BtnUndo"};
    WidgetRef<Button> m_btnRedo{this, "Tools/BtnRedo"};
    std::vector<Ref<ListItemEditorObject>> m_listItems;
    // Set while the dialog fills its widgets, so that their change handlers change nothing.
    bool m_bData2UI = false;
};

}  // namespace bg
