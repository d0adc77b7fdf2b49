/*
 * Shows a role kind as selectable or locked, as the bOwn flag given to SetRoleType decides. A
 * change of an owned entry's toggle goes through OnToggle to cbSelectItem with the stored kind. A
 * locked entry's toggle does not answer, so its clicks take another way, through a listener to
 * OnLockedClick.
 */
#include "ui/ItemRolelIcon.h"

#include <string>

#include <fmt/format.h>

#include "progress/OwnRoleInfoMgr.h"
#include "progress/StringDataMgr.h"
#include "ui/DlgConfirm.h"
#include "ui/NonInteractableClickListener.h"
#include "world/RoleSprite.h"

namespace bg {
namespace {

// A locked kind shows as a faded grey silhouette under its lock.
constexpr Color kLockedTint{0.5f, 0.53f, 0.6f, 0.75f};

}  // namespace

void ItemRolelIcon::Awake() {
    if (Toggle* t = toggle()) t->onValueChanged += Delegate<void(bool)>(this, &ItemRolelIcon::OnToggle);
}

void ItemRolelIcon::SetRoleType(ROLE_TYPE roleType, bool bOwn) {
    m_roleType = roleType;
    m_bOwn = bOwn;
    if (Image* icon = m_image.get()) {
        icon->setSprite(RoleSprite::Instance().GetRoleSprite(roleType));
        // Tint, lock, level text and toggle are set for both cases, so a later call can turn a
        // locked entry into an owned one.
        icon->setColor(bOwn ? Color::white : kLockedTint);
    }
    if (SceneObject* lock = m_lock.get()) lock->SetActive(!bOwn);
    if (Text* level = m_textLevel.get())
        level->setText(bOwn ? std::string()
                            : fmt::format("Lv.{0}", OwnRoleInfoMgr::Instance().GetOwnRoleLevel(roleType)));
    if (Toggle* t = toggle()) t->setInteractable(bOwn);
    if (bOwn) return;
    auto* listener = gameObject().GetOrAddComponent<NonInteractableClickListener>();
    const Delegate<void(Selectable*)> onClick(this, &ItemRolelIcon::OnLockedClick);
    // Removing first keeps a single handler however often a locked kind is set; two would show the
    // message twice.
    listener->cbPointerClick -= onClick;
    listener->cbPointerClick += onClick;
}

void ItemRolelIcon::OnToggle(bool isOn) {
    // The entry being switched off reports a change too, and must not count as a selection.
    if (isOn) cbSelectItem.Invoke(m_roleType);
}

void ItemRolelIcon::OnLockedClick(Selectable*) {
    const std::string id(StringDataMgr::HintOwnRoleLevel);
    DlgConfirm::ShowMessage(id,
                            StringDataMgr::GetString(StringDataMgr::HintOwnRoleLevel,
                                                     OwnRoleInfoMgr::Instance().GetOwnRoleLevel(m_roleType)));
}

BG_REGISTER_COMPONENT(ItemRolelIcon, Component, BG_FIELD(m_image), BG_FIELD(m_lock), BG_FIELD(m_textLevel))

}  // namespace bg
