#pragma once
// A short message on a small panel that fits its text.
#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/WidgetRef.h"

namespace bg {

class Toast : public Component, public WidgetOwner {
    BG_COMPONENT(Toast)
public:
    // The text at that size; the panel grows to the text plus 120 across and 50 high.
    void SetText(const std::string& strText, int fontSize);
    Text* text() const { return m_text.get(); }

private:
    WidgetRef<Text> m_text{this, "Text"};
};

}  // namespace bg
