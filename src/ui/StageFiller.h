#pragma once
// Fills a map list with the built-in stages, captioned with their numbers. A stage above the
// highest reached is listed with a lock and cannot be chosen.
#include <string>
#include <vector>

#include "engine/Delegate.h"
#include "ui/ListItemCommon.h"

namespace bg {

class StageFiller {
public:
    // Removes the container's entries, then adds one per stage that has a map; each entry's select
    // event calls onSelectStage with the stage number. The entries made, in order.
    std::vector<ListItemCommon*> Fill(RectTransform& rtContent,
                                      const Delegate<void(const ListItemData&)>& onSelectStage) const;

    std::string m_templateItem;
};

}  // namespace bg
