/*
 * Shows one creatable kind as an icon or a name and reports it through cbSelectType when its
 * toggle goes on or is chosen again while on. Awake connects both signals, and SetObjectType sets
 * the kind they report.
 */
#include "editor/ListItemEditorObject.h"

#include "editor/ToggleReclick.h"
#include "engine/SceneObject.h"
#include "world/RoleSprite.h"

namespace bg {

void ListItemEditorObject::Awake() {
    if (Toggle* t = toggle())
        t->onValueChanged += Delegate<void(bool)>(this, &ListItemEditorObject::OnToggle);
    // The kind chosen already, chosen again, closes the list too.
    gameObject().GetOrAddComponent<ToggleReclick>()->onReclick +=
        Delegate<void()>::Bound(this, [this] { cbSelectType.Invoke(m_createType); });
}

void ListItemEditorObject::SetObjectType(CREATE_TYPE objectType) {
    m_createType = objectType;
    const RoleSprite& sprites = RoleSprite::Instance();
    // The kind's value is cast to the role or item enum that the sprite lookup takes.
    auto sprite = IsRoleCreateType(objectType) ? sprites.GetRoleSprite(static_cast<ROLE_TYPE>(objectType))
                                               : sprites.GetMapItemSprite(static_cast<MAP_ITEM>(objectType));
    Image* image = m_image.get();
    if (image) {
        image->setSprite(sprite);
        image->gameObject().SetActive(sprite != nullptr);
    }
    if (Text* text = m_text.get())
        text->setText(sprite && image ? std::string() : std::string(EnumName(objectType)));
}

void ListItemEditorObject::OnToggle(bool isOn) {
    // Switching off is ignored, since it chooses nothing.
    if (isOn) cbSelectType.Invoke(m_createType);
}

BG_REGISTER_COMPONENT(ListItemEditorObject, Component, BG_FIELD(m_text), BG_FIELD(m_image))

}  // namespace bg
