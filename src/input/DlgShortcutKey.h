#pragma once
// The item shortcut bar of a match: buys one more shoe, bomb or blast length for gold. Each button
// shows what the next one costs, and how many the hero holds (a "+" when none). The three shortcut
// actions (keys 1, 2, 3 unless rebound) press its buttons during play.
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "map/MapEnums.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgShortcutKey : public DlgBase {
    BG_COMPONENT(DlgShortcutKey)
public:
    // Stays up during play: the keys steer the game, not a focus in it.
    bool TakesKeyFocus() const override { return false; }
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgShortcutKey"}); }

    void OnBtnItemShoe();
    void OnBtnItemBomb();
    void OnBtnItemBombLen();
    // Shows the hero's count and next price of each kind; nothing without a hero.
    void OnUpdateItemAmount();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct ItemWidgets {
        MAP_ITEM item;
        SceneObject* iconAdd;
        Text* textNum;
        Text* textPrice;
    };
    void BuyItem(MAP_ITEM item);

    WidgetRef<Button> m_btnShoe{this, "Items/Shoe"};
    WidgetRef<Button> m_btnBomb{this, "Items/Bomb"};
    WidgetRef<Button> m_btnBombLen{this, "Items/BombLen"};
    WidgetRef<SceneObject> m_iconShoeAdd{this, "Items/Shoe/Add"};
    WidgetRef<SceneObject> m_iconBombAdd{this, "Items/Bomb/Add"};
    WidgetRef<SceneObject> m_iconBombLenAdd{this, "Items/BombLen/Add"};
    WidgetRef<Text> m_textShoeNum{this, "Items/Shoe/Num"};
    WidgetRef<Text> m_textBombNum{this, "Items/Bomb/Num"};
    WidgetRef<Text> m_textBombLenNum{this, "Items/BombLen/Num"};
    WidgetRef<Text> m_textShoePrice{this, "Items/Shoe/Price/Text"};
    WidgetRef<Text> m_textBombPrice{this, "Items/Bomb/Price/Text"};
    WidgetRef<Text> m_textBombLenPrice{this, "Items/BombLen/Price/Text"};
};

}  // namespace bg
