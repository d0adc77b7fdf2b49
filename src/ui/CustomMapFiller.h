#pragma once
// Fills a map list with the custom maps of the data folder, in the map store's order, looked for
// afresh each time so that a map dropped into the folder shows up. A map that cannot be played is
// listed with a mark and cannot be chosen; a click on it says why.
#include <string>
#include <vector>

#include "engine/Delegate.h"
#include "ui/ListItemCommon.h"

namespace bg {

class CustomMapFiller {
public:
    // Removes the container's entries, then adds one per custom map; each entry's select event
    // calls onSelectCustomMap with the map's name. The entries made, in order.
    std::vector<ListItemCommon*> Fill(RectTransform& rtContent,
                                      const Delegate<void(const ListItemData&)>& onSelectCustomMap) const;

    std::string m_templateItem;
};

}  // namespace bg
