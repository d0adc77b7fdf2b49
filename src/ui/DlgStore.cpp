/*
 * Keeps the price, description and button states in step with one selected item, the hero and the
 * gold in the purse. Each showing rebuilds the list and switches on the entry of the remembered
 * item; a selected entry reports to OnSelectItem, which stores the item and redraws what depends
 * on it. A purchase takes the gold and then calls GainItem, while a video only records the
 * promised gold and starts playing. Later changes come in through listeners that are held between
 * OnEnable and OnDisable, so the two must stay exact mirrors.
 */
#include "ui/DlgStore.h"

#include "ads/ADManager.h"
#include "ads/CustomAnalytics.h"
#include "core/GoFunc.h"
#include "core/MessageHelper.h"
#include "engine/DeviceScope.h"
#include "net/GameFunc.h"
#include "progress/GameFuncEconomy.h"
#include "progress/ItemPriceLadder.h"
#include "progress/StringDataMgr.h"
#include "progress/UserDataMgr.h"
#include "ui/GameFuncUi.h"
#include "world/GlobalData.h"
#include "world/RoleMgr.h"
#include "world/RoleSprite.h"

namespace bg {
namespace {

// The remembered item is static and outlives each dialog, so a DeviceScope reset has to put it
// back to the value of its declaration.
const DeviceScope::OnReset kForgetSelection([] { DlgStore::s_lastSelectItem = MAP_ITEM::ITEM_BOMB; });

// Asked afresh at each use, since the hero can die or be reborn while the store is open.
bool HasHero() {
    return RoleMgr::Instance().GetHero() != nullptr;
}

// What one more costs the hero; without a hero (between a death and the rebirth) the plain price,
// so that the store never shows an item as free.
int StorePrice(MAP_ITEM item) {
    return HasHero() ? GameFunc::GetItemPrice(item) : ItemPriceLadder::GetItemPrice(item, 0);
}

}  // namespace

// Built on the first call and shared afterwards, so the returned reference stays valid.
const std::vector<MAP_ITEM>& DlgStore::StoreItems() {
    static const std::vector<MAP_ITEM> items = {MAP_ITEM::ITEM_BOMB,
                                                MAP_ITEM::ITEM_BOMB_LEN,
                                                MAP_ITEM::ITEM_SHOE,
                                                MAP_ITEM::ITEM_PASS_WALL,
                                                MAP_ITEM::ITEM_PASS_BOMB,
                                                MAP_ITEM::ITEM_PASS_STONE,
                                                MAP_ITEM::ITEM_INVINCIBLE_SHORT_TIME,
                                                MAP_ITEM::ITEM_ADD_TIME};
    return items;
}

// Clicks are hooked here and not in OnEnable, which runs again at each showing and would add the
// same handlers once more. A widget the template lacks is passed over.
void DlgStore::Awake() {
    if (Button* b = m_btnBuy.get()) b->onClick += Delegate<void()>(this, &DlgStore::OnBnBuy);
    if (Button* b = m_btnVideo.get()) b->onClick += Delegate<void()>(this, &DlgStore::OnBnVideo);
    if (Button* b = m_btnClose.get()) b->onClick += Delegate<void()>(this, &DlgStore::OnBnClose);
    for (const WidgetRef<Image>* coin : {&m_imageGold, &m_imagePriceGold})
        if (Image* image = coin->get())
            image->setSprite(RoleSprite::Instance().GetMapItemSprite(MAP_ITEM::ITEM_GOLD));
}

// The calls after BuildList fill in the price and buttons even if no toggle raised a selection
// event while the list was built.
void DlgStore::OnEnable() {
    BuildList();
    UpdatePriceAndDesc();
    UpdateButtons();
    UpdateGold();
    if (Text* text = m_textGetCoins.get())
        text->setText(StringDataMgr::GetString(StringDataMgr::GetNumOfCoins, COINS_WATCH_VIDEO));
    MessageHelper::AddListener(MessageName::UPDATE_STORE_ITEM_PRICE,
                               MessageHandler<>(this, &DlgStore::UpdatePriceAndDesc));
    MessageHelper::AddListener(MessageName::UPDATE_STORE_BUTTON,
                               MessageHandler<>(this, &DlgStore::UpdateButtons));
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, MessageHandler<>(this, &DlgStore::OnGoldChanged));
    ADManager::Instance()->cbRewardVideoLoaded += Delegate<void()>(this, &DlgStore::UpdateButtons);
}

// Each removal builds a new handler from the same object and method as in OnEnable, and that pair
// is what identifies it. A listener added there needs its counterpart here, or it would go on
// calling a hidden dialog.
void DlgStore::OnDisable() {
    MessageHelper::RemoveListener(MessageName::UPDATE_STORE_ITEM_PRICE,
                                  MessageHandler<>(this, &DlgStore::UpdatePriceAndDesc));
    MessageHelper::RemoveListener(MessageName::UPDATE_STORE_BUTTON,
                                  MessageHandler<>(this, &DlgStore::UpdateButtons));
    MessageHelper::RemoveListener(MessageName::UPDATE_GOLD, MessageHandler<>(this, &DlgStore::OnGoldChanged));
    // The manager may not exist when the dialog is disabled, so its presence is checked before
    // Instance() is used.
    if (ADManager::HasInstance())
        ADManager::Instance()->cbRewardVideoLoaded -= Delegate<void()>(this, &DlgStore::UpdateButtons);
}

void DlgStore::BuildList() {
    RectTransform* content = m_rtContent.get();
    if (!content) return;
    auto* group = content->GetComponent<ToggleGroup>();
    // A store shown again lists afresh; the old entries must not linger in the toggle group.
    for (const Ref<ListStoreItem>& old : m_listItems)
        if (ListStoreItem* entry = old.get()) Engine::Instance().DestroyImmediate(&entry->gameObject());
    m_listItems.clear();
    for (MAP_ITEM item : StoreItems()) {
        auto* entry = GoFunc::LoadSceneObject<ListStoreItem>(m_templateItem, &content->transform(), true);
        // The same template serves each item, so after a failed load the loop ends and the list
        // stays short or empty.
        if (!entry) break;
        entry->gameObject().SetActive(true);
        if (Toggle* toggle = entry->toggle()) toggle->setGroup(group);
        entry->SetItem(item);
        // Hooked before the remembered entry is switched on below, so that a selection event
        // raised by that switch can reach OnSelectItem.
        entry->cbSelectItem += Delegate<void(MAP_ITEM)>(this, &DlgStore::OnSelectItem);
        m_listItems.emplace_back(entry);
    }
    if (ListStoreItem* last = GetListItem(s_lastSelectItem))
        if (Toggle* toggle = last->toggle()) toggle->setIsOn(true);
}

// A linear search over the few entries; a reference whose entry is gone yields null and is
// skipped.
ListStoreItem* DlgStore::GetListItem(MAP_ITEM item) const {
    for (const Ref<ListStoreItem>& ref : m_listItems)
        if (ListStoreItem* entry = ref.get(); entry && entry->item() == item) return entry;
    return nullptr;
}

void DlgStore::OnSelectItem(MAP_ITEM item) {
    // Set first, because both updates read m_selectItem.
    m_selectItem = item;
    UpdatePriceAndDesc();
    UpdateButtons();
    s_lastSelectItem = item;
}

// Also the handler for a price change, so the price is worked out anew instead of being kept in a
// field.
void DlgStore::UpdatePriceAndDesc() {
    if (Text* text = m_textPrice.get()) text->setText(std::to_string(StorePrice(m_selectItem)));
    if (Text* text = m_textDesc.get()) text->setText(GameFunc::GetItemDesc(m_selectItem));
}

void DlgStore::UpdateButtons() {
    // The price itself is enough: with a price of 100, 100 gold enables the button and 99 does
    // not.
    if (Button* b = m_btnBuy.get())
        b->setInteractable(HasHero() && UserDataMgr::Instance().goldAmount() >= StorePrice(m_selectItem));
    if (Button* b = m_btnVideo.get()) {
        b->setInteractable(ADManager::Instance()->isRewardVideoReady());
        // This runs on each refresh; the helper removes its listener before adding it, so the hint
        // does not pile up.
        GameFunc::AddVideoButtonNonInteractableHint(&b->transform());
    }
}

void DlgStore::UpdateGold() {
    if (Text* text = m_textGold.get()) text->setText(std::to_string(UserDataMgr::Instance().goldAmount()));
}

void DlgStore::OnGoldChanged() {
    UpdateGold();
    UpdateButtons();
}

// Repeats the conditions of the button, as the hero or the gold may have changed since the last
// refresh. The price is read once, so the amount compared is the amount taken: 120 gold and a
// price of 50 leave 70.
void DlgStore::OnBnBuy() {
    if (!HasHero()) return;
    UserDataMgr& user = UserDataMgr::Instance();
    const int price = StorePrice(m_selectItem);
    if (user.goldAmount() < price) return;
    user.setGoldAmount(user.goldAmount() - price);
    GameFunc::GainItem(m_selectItem);
}

void DlgStore::OnBnVideo() {
    // Without a video the promised gold would wait for a reward that never comes.
    if (!ADManager::Instance()->isRewardVideoReady()) {
        GameFunc::OnVideoNotReadyClick();
        return;
    }
    // Set before the video starts, so that the amount is in place when the reward arrives.
    GlobalData::rewardGold = COINS_WATCH_VIDEO;
    ADManager::Instance()->ShowRewardVideo();
    CustomAnalytics::LogGetStoreCoin();
}

void DlgStore::OnBnClose() {
    CloseDialog();
    // Leaving by this button also ends the PLAY pause, so that the match goes on.
    GameFunc::PauseGame(PAUSE_TYPE::PLAY, false);
}

BG_REGISTER_DIALOG(DlgStore, DlgBase, BG_FIELD(m_rtContent), BG_FIELD(m_templateItem), BG_FIELD(m_textPrice),
                   BG_FIELD(m_textDesc), BG_FIELD(m_textGold), BG_FIELD(m_imageGold),
                   BG_FIELD(m_imagePriceGold), BG_FIELD(m_btnBuy), BG_FIELD(m_btnVideo),
                   BG_FIELD(m_textGetCoins), BG_FIELD(m_btnClose))

}  // namespace bg
