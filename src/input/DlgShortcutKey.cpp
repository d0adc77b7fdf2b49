/*
 * Sells the hero items for gold, from the bar's buttons or the shortcut actions, which share the
 * same handlers and end in BuyItem. That takes the gold and grants the item but redraws nothing
 * itself. Counts and prices are refreshed by OnUpdateItemAmount, which runs on enabling and on
 * each UPDATE_ITEM_AMOUNT message heard while the bar is enabled.
 */
#include "input/DlgShortcutKey.h"

#include <string>

#include "core/MessageHelper.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "input/InputBindings.h"
#include "progress/GameFuncEconomy.h"
#include "progress/StringDataMgr.h"
#include "progress/UserDataMgr.h"
#include "ui/ToastMgr.h"
#include "ui/UIManager.h"
#include "world/Role.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

void ShowNum(Text* text, int count) {
    if (!text) return;
    text->setText(std::to_string(count));
    text->gameObject().SetActive(count > 0);
}

}  // namespace

void DlgShortcutKey::Awake() {
    // Clicks are hooked up here and not in OnEnable because OnDisable does not remove them; adding
    // them at each enabling would make one click buy several times.
    const std::pair<Button*, void (DlgShortcutKey::*)()> buttons[] = {
        {m_btnShoe.get(), &DlgShortcutKey::OnBtnItemShoe},
        {m_btnBomb.get(), &DlgShortcutKey::OnBtnItemBomb},
        {m_btnBombLen.get(), &DlgShortcutKey::OnBtnItemBombLen}};
    for (const auto& [button, handler] : buttons)
        if (button) button->onClick += Delegate<void()>(this, handler);
}

void DlgShortcutKey::OnEnable() {
    MessageHelper::AddListener(MessageName::UPDATE_ITEM_AMOUNT,
                               MessageHandler<>(this, &DlgShortcutKey::OnUpdateItemAmount));
    // Amounts may have changed while the bar was disabled and not listening, so it is brought up
    // to date at once.
    OnUpdateItemAmount();
}

void DlgShortcutKey::OnDisable() {
    MessageHelper::RemoveListener(MessageName::UPDATE_ITEM_AMOUNT,
                                  MessageHandler<>(this, &DlgShortcutKey::OnUpdateItemAmount));
}

void DlgShortcutKey::Update() {
    DlgBase::Update();
    // Not while paused or while a dialog over the match takes the keys.
    if (Time::timeScale() < 0.001f || UIManager::Instance().keyFocus().focusedDialog()) return;
    const InputBindings& bindings = InputBindings::Instance();
    // These are separate checks, so shortcuts pressed in the same frame each buy, in this order.
    // Each purchase reads the gold afresh: with 100 gold and two items at 60, the first is bought
    // and the second gets the hint.
    if (bindings.Down(InputAction::Shortcut1)) OnBtnItemShoe();
    if (bindings.Down(InputAction::Shortcut2)) OnBtnItemBomb();
    if (bindings.Down(InputAction::Shortcut3)) OnBtnItemBombLen();
}

void DlgShortcutKey::OnUpdateItemAmount() {
    const Role* hero = RoleMgr::Instance().GetHero();
    if (!hero) return;
    const ItemWidgets items[] = {
        {MAP_ITEM::ITEM_SHOE, m_iconShoeAdd.get(), m_textShoeNum.get(), m_textShoePrice.get()},
        {MAP_ITEM::ITEM_BOMB, m_iconBombAdd.get(), m_textBombNum.get(), m_textBombPrice.get()},
        {MAP_ITEM::ITEM_BOMB_LEN, m_iconBombLenAdd.get(), m_textBombLenNum.get(), m_textBombLenPrice.get()}};
    for (const ItemWidgets& w : items) {
        const int count = hero->CountItem(w.item);
        // The add icon and the number take turns: a count of 0 shows the icon and hides the
        // number, a count of 3 does the reverse.
        if (w.iconAdd) w.iconAdd->SetActive(count == 0);
        ShowNum(w.textNum, count);
        if (w.textPrice) w.textPrice->setText(std::to_string(GameFunc::GetItemPrice(w.item)));
    }
}

void DlgShortcutKey::OnBtnItemShoe() {
    BuyItem(MAP_ITEM::ITEM_SHOE);
}

void DlgShortcutKey::OnBtnItemBomb() {
    BuyItem(MAP_ITEM::ITEM_BOMB);
}

void DlgShortcutKey::OnBtnItemBombLen() {
    BuyItem(MAP_ITEM::ITEM_BOMB_LEN);
}

void DlgShortcutKey::BuyItem(MAP_ITEM item) {
    const int price = GameFunc::GetItemPrice(item);
    UserDataMgr& user = UserDataMgr::Instance();
    const int gold = user.goldAmount();
    // Exactly enough is enough: 50 gold buys an item at 50 and leaves 0, while 49 shows the hint
    // and spends nothing.
    if (gold < price) {
        if (ToastMgr* toast = ToastMgr::Instance())
            toast->ShowText(StringDataMgr::GetString(StringDataMgr::HintLackOfGold), 2, 40,
                            ToastMgr::POSITION::Lower, 250);
        return;
    }
    // Charges the price read at the top, before the item is granted; asking again afterwards could
    // give the price of the next one.
    user.setGoldAmount(gold - price);
    GameFunc::GainItem(item);
}

BG_REGISTER_DIALOG(DlgShortcutKey, DlgBase, BG_FIELD(m_btnShoe), BG_FIELD(m_btnBomb), BG_FIELD(m_btnBombLen),
                   BG_FIELD(m_iconShoeAdd), BG_FIELD(m_iconBombAdd), BG_FIELD(m_iconBombLenAdd),
                   BG_FIELD(m_textShoeNum), BG_FIELD(m_textBombNum), BG_FIELD(m_textBombLenNum),
                   BG_FIELD(m_textShoePrice), BG_FIELD(m_textBombPrice), BG_FIELD(m_textBombLenPrice))

}  // namespace bg
