/*
 * Sets a toast's text and sizes its panel around it.
 */
#include "ui/Toast.h"

namespace bg {

void Toast::SetText(const std::string& strText, int fontSize) {
    Text* text = m_text.get();
    if (!text) return;
    text->setText(strText);
    text->setFontSize(fontSize);
    // Text and font size come first, as the fit depends on both; a text of 200 by 40 gives a panel
    // of 320 by 90.
    text->FitToContent();
    if (auto* rect = GetComponent<RectTransform>()) {
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, text->preferredWidth() + 120);
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, text->preferredHeight() + 50);
    }
}

BG_REGISTER_COMPONENT(Toast, Component, BG_FIELD(m_text))

}  // namespace bg
