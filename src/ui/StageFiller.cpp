/*
 * Rebuilds the stage list from scratch: each stage number with a map gets an entry from the
 * template m_templateItem, and those above maxStageReached are refused.
 */
#include "ui/StageFiller.h"

#include "core/AppConst.h"
#include "core/GoFunc.h"
#include "map/MapDataMgr.h"
#include "progress/StringDataMgr.h"
#include "progress/UserDataMgr.h"

namespace bg {

std::vector<ListItemCommon*> StageFiller::Fill(
    RectTransform& rtContent, const Delegate<void(const ListItemData&)>& onSelectStage) const {
    GoFunc::DestroyChild(&rtContent.transform(), false);
    std::vector<ListItemCommon*> items;
    const int maxReached = UserDataMgr::Instance().maxStageReached();
    for (int nStage = 1; nStage <= AppConst::MAX_STAGE; ++nStage) {
        const std::shared_ptr<MapData> map = MapDataMgr::Instance().GetStageMapData(nStage);
        if (!map) continue;
        ListItemCommon* item = ListItemCommon::Create(m_templateItem, rtContent);
        // A missing map skips only its own stage, but a failed entry ends the loop, as the others
        // use the same template.
        if (!item) break;
        item->SetData(map->stageIndex, std::to_string(map->stageIndex));
        item->onSelectEvent += onSelectStage;
        // With 5 reached, stage 5 is open and stage 6 is locked, its hint given the number 5.
        if (map->stageIndex > maxReached)
            item->Refuse(ListItemCommon::Badge::Lock,
                         StringDataMgr::GetString(StringDataMgr::HintStageLocked, map->stageIndex - 1));
        items.push_back(item);
    }
    return items;
}

}  // namespace bg
