#pragma once
// Opens dialogs by their class: the first time, an instance of the class's template is made under the
// main canvas (the canvas of the scene object "MainCanvas"); one instance is kept per class, or per
// text id for classes with a MultiInstanceAttribute. It shows, hides, raises and closes them and calls
// their enter, resume and exit hooks. The later a dialog stands among the canvas's children, the more
// on top it is drawn; raising moves it to the last place.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "ui/DialogFocus.h"
#include "ui/DlgBase.h"

namespace bg {

class UIManager {
public:
    static UIManager& Instance();

    // The open dialog of class T, shown, raised and resumed; else a new one, entered. None without a
    // main canvas or a template.
    template <typename T>
    T* OpenDialog() {
        if (!GetMainCanvas()) return nullptr;
        if (DlgBase* open = GetDialog(typeid(T))) {
            Resume(*open);
            return dynamic_cast<T*>(open);
        }
        DlgBase* made = InstanceDialog<T>();
        if (!made) return nullptr;
        Enter(typeid(T), *made);
        return dynamic_cast<T*>(made);
    }
    // As OpenDialog, one per id, for classes with a MultiInstanceAttribute; none for an empty id.
    template <typename T>
    T* OpenMultiDialog(const std::string& idDialog) {
        if (!GetMainCanvas() || idDialog.empty() || !ReflectFunc::GetAttribute<MultiInstanceAttribute, T>())
            return nullptr;
        if (DlgBase* open = GetMultiDialog(idDialog)) {
            Resume(*open);
            return dynamic_cast<T*>(open);
        }
        DlgBase* made = InstanceDialog<T>();
        if (!made) return nullptr;
        EnterMulti(typeid(T), idDialog, *made);
        return dynamic_cast<T*>(made);
    }

    template <typename T>
    T* GetDialog() {
        return dynamic_cast<T*>(GetDialog(typeid(T)));
    }
    DlgBase* GetDialog(std::type_index type);
    template <typename T>
    T* GetMultiDialog(const std::string& idDialog) {
        return dynamic_cast<T*>(GetMultiDialog(idDialog));
    }
    DlgBase* GetMultiDialog(const std::string& idDialog);

    template <typename T>
    void CloseDialog() {
        CloseDialog(typeid(T));
    }
    void CloseDialog(std::type_index type);
    void CloseMultiDialog(const std::string& idDialog);
    // Every open single-instance dialog but those that ignore it and those of the excluded classes.
    void CloseAllDialog(const std::vector<std::type_index>& excludeDlgTypes = {});
    void CloseAllMultiInstDlg();

    template <typename T>
    void ShowDialog(bool bShow) {
        ShowDialog(typeid(T), bShow);
    }
    void ShowDialog(std::type_index type, bool bShow);
    void ShowMultiDialog(const std::string& idDialog, bool bShow);
    void HideAllDialog();
    void ResumeHideDialog();

    // The player's UI scale (the preferences'): a dialog's "Panel" grows or shrinks by it about its
    // pivot, as far as the panel stays on the screen. Applied as a dialog opens or comes back; this
    // applies it again to every open dialog.
    void ApplyUIScale();
    static void ApplyUIScale(DlgBase& dlg);
    static void ApplyUIScale(DlgBase& dlg, float scale);

    bool IsPointerOverDlg(Vector2 screenPos);
    DialogFocus& keyFocus() { return m_keyFocus; }
    // Looked up again while there is none, so a canvas made after the first use is found.
    Canvas* GetMainCanvas();

private:
    UIManager() = default;

    template <typename T>
    DlgBase* InstanceDialog() {
        return InstanceDialog(TypeName<T>(), ReflectFunc::GetAttribute<TemplatePathAttribute, T>(),
                              [](SceneObject& go) -> DlgBase* { return go.AddComponent<T>(); });
    }
    DlgBase* InstanceDialog(const std::string& className, const std::optional<TemplatePathAttribute>& path,
                            DlgBase* (*addComponent)(SceneObject&));
    void Resume(DlgBase& dlg);
    void Enter(std::type_index type, DlgBase& dlg);
    void EnterMulti(std::type_index type, const std::string& idDialog, DlgBase& dlg);
    // Exits it and destroys it, or lets an animated dialog destroy itself.
    static void Finish(DlgBase& dlg);

    tsl::ordered_map<std::type_index, Ref<DlgBase>> m_dictBaseDlg;
    tsl::ordered_map<std::type_index, Ref<DlgBase>> m_dictHideDlg;
    tsl::ordered_map<std::string, Ref<DlgBase>> m_dictMultiInstDlg;
    Ref<Canvas> m_mainCanvas;
    DialogFocus m_keyFocus;
};

}  // namespace bg
