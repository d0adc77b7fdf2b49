/*
 * Looks an item up in a fixed table and adds its step for each piece held to its first price.
 */
#include "progress/ItemPriceLadder.h"

namespace bg {

const tsl::ordered_map<MAP_ITEM, PriceInfo>& ItemPriceLadder::priceDelta() {
    using I = MAP_ITEM;
    // Each step is 0 at present, so the pieces held do not change a price: a fourth ITEM_SHOE
    // costs 50 + 3 * 0 = 50.
    static const tsl::ordered_map<MAP_ITEM, PriceInfo> prices = {
        {I::ITEM_BOMB, {50, 0}},
        {I::ITEM_BOMB_LEN, {50, 0}},
        {I::ITEM_SHOE, {50, 0}},
        {I::ITEM_PASS_WALL, {200, 0}},
        {I::ITEM_PASS_BOMB, {200, 0}},
        {I::ITEM_PASS_STONE, {200, 0}},
        {I::ITEM_IGNORE_FRIEND_DAMAGE, {200, 0}},
        {I::ITEM_INVINCIBLE_SHORT_TIME, {200, 0}},
        {I::ITEM_ADD_TIME, {100, 0}},
    };
    return prices;
}

int32_t ItemPriceLadder::GetItemPrice(MAP_ITEM item, int32_t nItemAmount) {
    auto it = priceDelta().find(item);
    if (it == priceDelta().end()) return DEFAULT_PRICE;
    return it->second.firstPrice + nItemAmount * it->second.priceDelta;
}

}  // namespace bg
