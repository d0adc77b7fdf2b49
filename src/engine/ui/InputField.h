#pragma once
// A text the player types: focused by a press, it takes the platform's text input (so that input
// methods work), Backspace deletes a character, Return or Escape ends the edit; its text widget
// shows the text with a blinking caret, its placeholder shows while it is empty and not focused.
// Fields: m_text; m_characterLimit (0: none); m_contentType ("Standard", "IntegerNumber",
// "DecimalNumber"); m_textComponent ("Text") and m_placeholder ("Placeholder") paths.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiTypes.h"

namespace bg {

class Text;

class InputField : public Selectable {
    BG_COMPONENT(InputField)
public:
#define BG_INPUT_CONTENT_TYPE(X) X(Standard, 0) X(IntegerNumber, 1) X(DecimalNumber, 2)
    BG_DEFINE_MEMBER_ENUM(ContentType, BG_INPUT_CONTENT_TYPE)
    friend BG_ENUM_FROM_JSON(ContentType);

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const {
        return m_text;
    }
    void setText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int characterLimit() const {
        return m_characterLimit;
    }
    void setCharacterLimit(int limit) {
        m_characterLimit = limit;
    }
    void setContentType(ContentType t) {
        m_contentType = t;
    }
    bool isFocused() const {
        return m_editing;
    }

    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The part of `typed` this field accepts after its current text.
    std::string Accept(const std::string& current, std::string_view typed) const;
    void Show();

    std::string m_text;
    int m_characterLimit = 0;
    ContentType m_contentType = ContentType::Standard;
    WidgetRef<Text> m_textComponent{this, "Text"};
    WidgetRef<Graphic> m_placeholder{this, "Placeholder"};
    bool m_editing = false;
};

}  // namespace bg
