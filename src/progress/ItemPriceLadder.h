#pragma once
// What an item costs in the store and on the shortcut buttons: a first price plus a step per piece
// the player's role already holds.
#include <cstdint>

#include <tsl/ordered_map.h>

#include "map/MapEnums.h"

namespace bg {

struct PriceInfo {
    int32_t firstPrice = 0;
    int32_t priceDelta = 0;
};

class ItemPriceLadder {
public:
    // The price of items without an entry.
    static constexpr int32_t DEFAULT_PRICE = 50;

    static int32_t GetItemPrice(MAP_ITEM item, int32_t nItemAmount);
    static const tsl::ordered_map<MAP_ITEM, PriceInfo>& priceDelta();
};

}  // namespace bg
