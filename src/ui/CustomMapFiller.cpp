/*
 * Rebuilds a map list from a new search of the map store: the old entries go first, then each map
 * name gives one item.
 */
#include "ui/CustomMapFiller.h"

#include "core/GoFunc.h"
#include "map/MapDataMgr.h"
#include "progress/StringDataMgr.h"

namespace bg {

std::vector<ListItemCommon*> CustomMapFiller::Fill(
    RectTransform& rtContent, const Delegate<void(const ListItemData&)>& onSelectCustomMap) const {
    GoFunc::DestroyChild(&rtContent.transform(), false);
    MapDataMgr& maps = MapDataMgr::Instance();
    maps.SearchAllCustomMap();
    std::vector<ListItemCommon*> items;
    for (const std::string& name : maps.GetAllCustomMap()) {
        ListItemCommon* item = ListItemCommon::Create(m_templateItem, rtContent);
        // The same template serves every name, so a failure ends the loop and the items made so
        // far are returned.
        if (!item) break;
        item->SetData(name, name);
        item->onSelectEvent += onSelectCustomMap;
        // An empty text means that the map has no problem.
        if (const std::string problem = maps.CustomMapProblem(name); !problem.empty())
            item->Refuse(ListItemCommon::Badge::Mark,
                         StringDataMgr::GetString(StringDataMgr::MsgCustomMapBroken, name, problem));
        items.push_back(item);
    }
    return items;
}

}  // namespace bg
