/*
 * Fills a message box and turns its button clicks into the caller's actions. Awake hooks up the
 * buttons and saves the OK button's template layout. SetMessage can then run again on the same
 * box, each call replacing the message, the button layout and both actions. The click handlers end
 * in CloseAndRun.
 */
#include "ui/DlgConfirmBase.h"

#include "engine/SceneObject.h"

namespace bg {

void DlgConfirmBase::Awake() {
    if (Button* ok = m_bnOK.get()) {
        ok->onClick += Delegate<void()>(this, &DlgConfirmBase::OnBnOK);
        // Must be saved before SetMessage moves the button, or a later OK_CANCEL box would get the
        // centred place back.
        if (auto* rect = ok->GetComponent<RectTransform>()) m_okLayout = RectLayoutData::Save(*rect);
    }
    if (Button* cancel = m_bnCancel.get())
        cancel->onClick += Delegate<void()>(this, &DlgConfirmBase::OnBnCancel);
    if (Button* close = m_bnClose.get())
        close->onClick += Delegate<void()>(this, &DlgConfirmBase::OnBnCancel);
}

void DlgConfirmBase::SetMessage(const std::string& strMsg, TYPE type, std::function<void()> onBnOK,
                                std::function<void()> onBnCancel, const std::string& strOkText,
                                const std::string& strCancelText) {
    if (Text* text = m_text.get()) text->setText(strMsg);
    if (Button* cancel = m_bnCancel.get()) cancel->gameObject().SetActive(type == TYPE::OK_CANCEL);
    RectTransform* okRect = m_bnOK ? m_bnOK->GetComponent<RectTransform>() : nullptr;
    // Anchored to the bottom middle with x at 0, keeping its y offset: (-120, 40) becomes (0, 40).
    if (okRect && type == TYPE::OK) {
        okRect->setPivot({0.5f, 0.5f});
        okRect->setAnchorMin({0.5f, 0});
        okRect->setAnchorMax({0.5f, 0});
        okRect->setAnchoredPosition({0, okRect->anchoredPosition().y});
    } else if (okRect) {
        m_okLayout.Restore(*okRect);
    }
    m_onBnOK = std::move(onBnOK);
    m_onBnCancel = std::move(onBnCancel);
    if (Text* caption = m_textOk.get(); caption && !strOkText.empty()) caption->setText(strOkText);
    if (Text* caption = m_textCancel.get(); caption && !strCancelText.empty())
        caption->setText(strCancelText);
}

void DlgConfirmBase::OnBnOK() {
    CloseAndRun(m_onBnOK);
}

void DlgConfirmBase::OnBnCancel() {
    CloseAndRun(m_onBnCancel);
}

void DlgConfirmBase::CloseAndRun(std::function<void()> action) {
    // The parameter is a copy of the member, so the action outlives the box; nothing after this
    // line may touch a member.
    CloseDialog();
    if (action) action();
}

BG_REGISTER_ABSTRACT_COMPONENT(DlgConfirmBase, DlgBase, BG_FIELD(m_text), BG_FIELD(m_bnOK),
                               BG_FIELD(m_bnCancel), BG_FIELD(m_bnClose), BG_FIELD(m_textOk),
                               BG_FIELD(m_textCancel))

}  // namespace bg
