#pragma once
// Put beside a Text whose layout text is English: on a Chinese device the text becomes
// m_chineseString when the component is created. Field: m_chineseString.
#include <string>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace bg {

class ChineseLanguage : public Component {
    BG_COMPONENT(ChineseLanguage)
public:
    const std::string& chineseString() const { return m_chineseString; }
    void setChineseString(std::string text) { m_chineseString = std::move(text); }

protected:
    void Awake() override;

private:
    std::string m_chineseString;
};

}  // namespace bg
