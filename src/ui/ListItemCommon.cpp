/*
 * Turns a toggle into a list entry that carries its own data. Create places the entry, SetData
 * gives it its value and caption, and Refuse bars it where needed. From then on a switch-on leads
 * to onSelectEvent, or a click on a barred entry to the message with the stored reason.
 */
#include "ui/ListItemCommon.h"

#include "core/GoFunc.h"
#include "ui/DlgConfirm.h"
#include "ui/NonInteractableClickListener.h"

namespace bg {

ListItemCommon* ListItemCommon::Create(const std::string& templatePath, RectTransform& content) {
    auto* item = GoFunc::LoadSceneObject<ListItemCommon>(templatePath, &content.transform(), true);
    if (item) item->gameObject().SetActive(true);
    return item;
}

void ListItemCommon::Awake() {
    if (Toggle* t = toggle()) t->onValueChanged += Delegate<void(bool)>(this, &ListItemCommon::OnToggle);
}

void ListItemCommon::SetData(ListItemData data, const std::string& text) {
    m_data = std::move(data);
    if (Text* t = m_text.get()) t->setText(text);
}

std::string ListItemCommon::text() const {
    const Text* t = m_text.get();
    return t ? t->text() : std::string();
}

// The reason must not be empty, because isRefused() goes by that text alone. A repeated call
// replaces the reason and still leaves one click handler.
void ListItemCommon::Refuse(Badge badge, std::string why) {
    m_refusal = std::move(why);
    if (SceneObject* go = (badge == Badge::Lock ? m_lock : m_mark).get()) go->SetActive(true);
    if (Toggle* t = toggle()) t->setInteractable(false);
    auto* listener = gameObject().GetOrAddComponent<NonInteractableClickListener>();
    const Delegate<void(Selectable*)> onClick(this, &ListItemCommon::OnRefusedClick);
    listener->cbPointerClick -= onClick;
    listener->cbPointerClick += onClick;
}

void ListItemCommon::OnToggle(bool isOn) {
    // Code can switch on a toggle that is not interactable, so the refusal is checked here as
    // well.
    if (isOn && !isRefused()) onSelectEvent.Invoke(m_data);
}

void ListItemCommon::OnRefusedClick(Selectable*) {
    DlgConfirm::ShowMessage("MapRefused", m_refusal);
}

BG_REGISTER_COMPONENT(ListItemCommon, Component, BG_FIELD(m_text), BG_FIELD(m_lock), BG_FIELD(m_mark))

}  // namespace bg
