#pragma once
// The store, opened from the status bar while the match is paused: items bought for gold, or gold
// earned by watching a reward video. The item chosen last is chosen again when the store reopens.
// Buy asks the host for the item once its price has left the purse; the host's grant refreshes
// prices and buttons (UPDATE_STORE_ITEM_PRICE, UPDATE_STORE_BUTTON).
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "map/MapEnums.h"
#include "progress/GameFuncEconomy.h"
#include "ui/DlgBase.h"
#include "ui/ListStoreItem.h"

namespace bg {

class DlgStore : public DlgBase {
    BG_COMPONENT(DlgStore)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgStore"}); }

    // Gold a reward video pays in the store.
    static constexpr int COINS_WATCH_VIDEO = GameFunc::COINS_WATCH_VIDEO;
    // The item selected last, kept while the process lives.
    static inline MAP_ITEM s_lastSelectItem = MAP_ITEM::ITEM_BOMB;
    // The items for sale, in list order.
    static const std::vector<MAP_ITEM>& StoreItems();

    MAP_ITEM selectItem() const { return m_selectItem; }
    // The list entry of an item, or none.
    ListStoreItem* GetListItem(MAP_ITEM item) const;

    void OnSelectItem(MAP_ITEM item);
    void OnBnBuy();
    void OnBnVideo();
    void OnBnClose();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildList();
    void UpdatePriceAndDesc();
    void UpdateButtons();
    void UpdateGold();
    void OnGoldChanged();

    WidgetRef<RectTransform> m_rtContent{this, "Content"};
    std::string m_templateItem = "UIPrefabs/ListStoreItem";
    WidgetRef<Text> m_textPrice{this, "Price"};
    WidgetRef<Text> m_textDesc{this, "Desc"};
    WidgetRef<Text> m_textGold{this, "Gold"};
    WidgetRef<Image> m_imageGold{this, "GoldIcon"};
    WidgetRef<Image> m_imagePriceGold{this, "PriceIcon"};
    WidgetRef<Button> m_btnBuy{this, "BtnBuy"};
    WidgetRef<Button> m_btnVideo{this, "BtnVideo"};
    WidgetRef<Text> m_textGetCoins{this, "Panel/BtnVideo/Label"};
    WidgetRef<Button> m_btnClose{this, "BtnClose"};
    MAP_ITEM m_selectItem = MAP_ITEM::ITEM_BOMB;
    std::vector<Ref<ListStoreItem>> m_listItems;
};

}  // namespace bg
