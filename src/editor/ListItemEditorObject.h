#pragma once
// One entry of the editor's kind list: the kind's icon (its name where there is no icon) on a toggle
// of the list's group; switching the toggle on chooses the kind (cbSelectType). Template widgets: the
// toggle on its own object, "Icon", "Label".
#include "editor/MapEditor.h"
#include "engine/Delegate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace bg {

class ListItemEditorObject : public Component, public WidgetOwner {
    BG_COMPONENT(ListItemEditorObject)
public:
    static constexpr const char* TemplatePath = "UIPrefabs/ListItemEditorObject";

    Event<CREATE_TYPE> cbSelectType;

    void SetObjectType(CREATE_TYPE objectType);
    CREATE_TYPE objectType() const { return m_createType; }
    Toggle* toggle() const { return GetComponent<Toggle>(); }

protected:
    void Awake() override;

private:
    void OnToggle(bool isOn);

    CREATE_TYPE m_createType = CREATE_TYPE::STONE;
    WidgetRef<Text> m_text{this, "Label"};
    WidgetRef<Image> m_image{this, "Icon"};
};

}  // namespace bg
