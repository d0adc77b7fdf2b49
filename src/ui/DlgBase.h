#pragma once
// Dialogs: every screen panel of the game is a component derived from DlgBase on the root of its
// template, opened, raised and closed by UIManager by its class. A dialog class names its template
// with a TemplatePathAttribute (and a MultiInstanceAttribute when it may be open once per id):
//
//   class DlgExample : public DlgBase {
//       BG_COMPONENT(DlgExample)
//   public:
//       static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgExample"}); }
//   private:
//       WidgetRef<Text> m_textTitle{this, "Title"};   // a widget of the template, by path
//   };
//   BG_REGISTER_DIALOG(DlgExample, DlgBase)          // in its .cpp, inside namespace bg
//
// Registered dialogs are listed in DialogCatalog, so that one test checks every template.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "core/ReflectFunc.h"
#include "engine/ComponentRegistry.h"
#include "engine/TypeName.h"
#include "engine/math/Vector2.h"
#include "engine/ui/WidgetRef.h"

namespace bg {

struct TemplatePathAttribute {
    std::string TemplatePath;
};
struct MultiInstanceAttribute {};

// A dialog that decides itself whether a click belongs to it (UIClickOutsideClose asks).
class IClickTarget {
public:
    virtual ~IClickTarget() = default;
    virtual bool IsClickTarget(Vector2 mousePosition) = 0;
};

class DlgBase : public Component, public WidgetOwner {
    BG_COMPONENT(DlgBase)
public:
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnResume() {}
    // The screen point is over the dialog's root or its first child, where they take pointer hits.
    virtual bool IsPointerOverDlg(Vector2 screenPos);
    // The child at the relative path `info`, else the first object of that name below (depth-first,
    // the root included), else none.
    virtual Transform* GetTransformByInfo(std::string_view info);

    // Shows or hides it through UIManager (by its id when it has one).
    void Show(bool bShow);
    // Closes it through UIManager (by its id when it has one).
    void CloseDialog();
    // Raises the dialog when the focused object changed to one inside it.
    void CheckSetTop();
    // Whether the keys and controllers steer a focus through its controls when it is on top; panels
    // that stay up during play (status bar, pads) do not.
    virtual bool TakesKeyFocus() const { return true; }
    // Whether the keys steer the game while it stands above every dialog that takes key focus.
    virtual bool SteersWithKeys() const { return false; }
    // While true it reads every key and button itself (a controls page waiting for a new key): the
    // focus neither moves nor presses, and Escape asks nothing else.
    virtual bool HoldsKeys() const { return false; }
    // The path of the control the key focus starts on; empty: the first in reading order.
    const std::string& defaultFocus() const { return m_defaultFocus; }
    static bool IsPointerOverUINode(Transform* uiNode, Vector2 screenPos, bool bCheckGraphic,
                                    bool bCheckRaycast);

    // Closed, and perhaps still playing its exit.
    bool isClosed() const { return m_closed; }
    const std::string& idDialog() const { return m_idDialog; }
    void setIdDialog(std::string id) { m_idDialog = std::move(id); }
    bool isIgnoreCloseAll() const { return m_ignoreCloseAll; }
    // The class it is open under.
    std::type_index dialogType() const { return m_dialogType; }

protected:
    DlgBase() = default;
    // The per-frame step.
    void Update() override;

    bool m_ignoreCloseAll = false;
    bool m_isSetTopWhenClicked = true;
    Ref<SceneObject> m_objLastSelected;
    std::string m_defaultFocus;

private:
    friend class UIManager;
    std::string m_idDialog;
    std::type_index m_dialogType = typeid(DlgBase);
    bool m_closed = false;
};

// The registered dialog classes.
struct DialogClass {
    std::string name;
    std::type_index type;
    std::string templatePath;  // empty when the class has no TemplatePathAttribute
    bool multiInstance = false;
    std::function<bool(const Component&)> isInstance;
};

class DialogCatalog {
public:
    static const std::vector<DialogClass>& All();
    template <typename T>
    static bool Add() {
        const auto path = ReflectFunc::GetAttribute<TemplatePathAttribute, T>();
        Entries().push_back({TypeName<T>(), typeid(T), path ? path->TemplatePath : std::string(),
                             ReflectFunc::GetAttribute<MultiInstanceAttribute, T>().has_value(),
                             [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }});
        return true;
    }

private:
    static std::vector<DialogClass>& Entries();
};

}  // namespace bg

// Registers a dialog class as a component (with its template fields) and in the catalogue.
#define BG_REGISTER_DIALOG(Type, Base, ...)                                         \
    BG_REGISTER_COMPONENT(Type, Base, __VA_ARGS__)                                  \
    namespace {                                                                     \
    [[maybe_unused]] const bool s_dialog_##Type = ::bg::DialogCatalog::Add<Type>(); \
    }
