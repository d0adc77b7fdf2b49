/*
 * Swaps the wording once, in Awake, so a string set after that does not reach the Text.
 */
#include "ui/ChineseLanguage.h"

#include "engine/ui/Text.h"
#include "progress/StringDataMgr.h"

namespace bg {

void ChineseLanguage::Awake() {
    if (m_chineseString.empty() || StringDataBase::DeviceLanguage() != TextLanguage::Chinese) return;
    if (Text* text = GetComponent<Text>()) text->setText(m_chineseString);
}

BG_REGISTER_COMPONENT(ChineseLanguage, Component, BG_FIELD(m_chineseString))

}  // namespace bg
