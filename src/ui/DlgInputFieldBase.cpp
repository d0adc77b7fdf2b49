/*
 * Runs a one-line question: the buttons and the Return keys lead to OnBnOK or OnBnCancel, which
 * close the box and then call the stored action. A missing widget is skipped, and without an input
 * field the text reads as empty.
 */
#include "ui/DlgInputFieldBase.h"

#include "engine/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace bg {

void DlgInputFieldBase::Awake() {
    if (Button* b = m_bnOK.get()) b->onClick += Delegate<void()>(this, &DlgInputFieldBase::OnBnOK);
    if (Button* b = m_bnCancel.get()) b->onClick += Delegate<void()>(this, &DlgInputFieldBase::OnBnCancel);
    if (Button* b = m_bnClose.get()) b->onClick += Delegate<void()>(this, &DlgInputFieldBase::OnBnCancel);
}

void DlgInputFieldBase::FocusInput() {
    if (InputField* input = m_input.get(); input && EventSystem::current())
        EventSystem::current()->SetSelectedGameObject(&input->gameObject());
}

void DlgInputFieldBase::Update() {
    DlgBase::Update();
    // Both Return keys go through OnBnOK, so an empty text is refused here just as it is for a
    // click.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) OnBnOK();
}

void DlgInputFieldBase::SetTitle(const std::string& strDlgTitle, const std::string& strHint) {
    if (Text* t = m_title.get()) t->setText(strDlgTitle);
    if (Text* t = m_textHint.get()) t->setText(strHint);
}

void DlgInputFieldBase::SetButtonCallback(std::function<void(const std::string&)> onOk,
                                          std::function<void()> onCancel) {
    m_okCallback = std::move(onOk);
    m_cancelCallback = std::move(onCancel);
}

void DlgInputFieldBase::SetText(const std::string& strText) {
    if (InputField* input = m_input.get()) input->SetTextWithoutNotify(strText);
}

std::string DlgInputFieldBase::text() const {
    const InputField* input = m_input.get();
    return input ? input->text() : std::string();
}

void DlgInputFieldBase::OnBnOK() {
    std::string value = text();
    if (value.empty()) return;
    // The action is taken out before closing because it may ask the next question on this same
    // box. That stores new actions in the members, while this one runs on from its local copy.
    auto action = std::move(m_okCallback);
    CloseDialog();
    if (action) action(value);
}

void DlgInputFieldBase::OnBnCancel() {
    auto action = std::move(m_cancelCallback);
    CloseDialog();
    if (action) action();
}

BG_REGISTER_ABSTRACT_COMPONENT(DlgInputFieldBase, DlgBase, BG_FIELD(m_input), BG_FIELD(m_title),
                               BG_FIELD(m_textHint), BG_FIELD(m_bnOK), BG_FIELD(m_bnCancel),
                               BG_FIELD(m_bnClose))

}  // namespace bg
