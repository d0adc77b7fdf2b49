/*
 * Edits a line of text while the field is selected and mirrors it into its widgets. Selection
 * starts the edit and turns on the platform's text input; each Update then filters what was typed
 * through Accept, applies Backspace and reports a change once. Deselection ends the edit and fires
 * onEndEdit. m_editing links these steps, and text set by code passes the same filter.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace bg {
namespace {

size_t CodePointCount(std::string_view s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); ++n)
        Font::NextCodePoint(s, pos);
    return n;
}

// Walks from the front, since a character may take several bytes: "a" followed by a three-byte
// character is cut at byte 1. An empty string stays empty.
void EraseLastCodePoint(std::string& s) {
    size_t last = 0;
    for (size_t pos = 0; pos < s.size();) {
        last = pos;
        Font::NextCodePoint(s, pos);
    }
    s.erase(last);
}

}  // namespace

// The limit counts code points, not bytes, and includes `current`. A minus is taken only as the
// very first character and a point only once: for a decimal field holding "1.5", typing "2.7-"
// yields "27".
std::string InputField::Accept(const std::string& current, std::string_view typed) const {
    std::string out;
    size_t count = CodePointCount(current);
    bool hasPoint = current.find('.') != std::string::npos;
    for (size_t pos = 0; pos < typed.size();) {
        const size_t start = pos;
        const char32_t c = Font::NextCodePoint(typed, pos);
        if (m_characterLimit > 0 && count >= static_cast<size_t>(m_characterLimit)) break;
        if (c < 0x20 || c == 0x7F) continue;
        const bool atStart = current.empty() && out.empty();
        switch (m_contentType) {
            case ContentType::Standard:
                break;
            case ContentType::IntegerNumber:
                if (!(c >= '0' && c <= '9') && !(c == '-' && atStart)) continue;
                break;
            case ContentType::DecimalNumber:
                if (c == '.' && !hasPoint) {
                    hasPoint = true;
                    break;
                }
                if (!(c >= '0' && c <= '9') && !(c == '-' && atStart)) continue;
                break;
        }
        out.append(typed.substr(start, pos - start));
        ++count;
    }
    return out;
}

void InputField::setText(std::string text) {
    std::string accepted = Accept("", text);
    if (accepted == m_text) return;
    m_text = std::move(accepted);
    Show();
    onValueChanged.Invoke(m_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
    m_text = Accept("", text);
    Show();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    if (m_editing) {
        // Cleared here, so an OnDeselect that follows returns early: disabling the field ends the
        // edit without onEndEdit.
        m_editing = false;
        Input::setTextInputActive(false);
    }
    Selectable::OnDisable();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    if (!IsInteractable()) return;
    m_editing = true;
    Input::setTextInputActive(true);
    Show();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    if (!m_editing) return;
    m_editing = false;
    Input::setTextInputActive(false);
    Show();
    onEndEdit.Invoke(m_text);
}

void InputField::Update() {
    if (!m_editing) return;
    bool changed = false;
    if (const std::string typed = Accept(m_text, Input::inputString()); !typed.empty()) {
        m_text += typed;
        changed = true;
    }
    if (Input::GetKeyDown(KeyCode::Backspace) && !m_text.empty()) {
        EraseLastCodePoint(m_text);
        changed = true;
    }
    // Sent before the end keys are looked at, so listeners get the last change ahead of onEndEdit.
    if (changed) onValueChanged.Invoke(m_text);
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
        Input::GetKeyDown(KeyCode::Escape)) {
        // The edit is closed by giving up the selection; OnDeselect does the rest.
        if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
        return;
    }
    // Needed even without a change, because the caret blinks with time.
    Show();
}

void InputField::Show() {
    // The caret blinks about twice a second, in real time.
    const bool caret = m_editing && std::fmod(Time::unscaledTime(), 1.0) < 0.5;
    if (Text* t = m_textComponent.get()) t->setText(caret ? m_text + "|" : m_text);
    if (Graphic* p = m_placeholder.get()) p->setEnabled(m_text.empty() && !m_editing);
}

BG_REGISTER_COMPONENT(InputField, Selectable, BG_FIELD(m_text), BG_FIELD(m_characterLimit),
                      BG_FIELD(m_contentType), BG_FIELD(m_textComponent), BG_FIELD(m_placeholder))

}  // namespace bg
