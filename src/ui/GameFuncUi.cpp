#include "ui/GameFuncUi.h"

#include "engine/SceneObject.h"
#include "progress/StringDataMgr.h"
#include "ui/DlgConfirm.h"
#include "ui/NonInteractableClickListener.h"

namespace bg {
namespace {

// A plain function, so that the listener compares equal each time it is given.
void OnVideoButtonBlocked(Selectable*) {
    GameFunc::OnVideoNotReadyClick();
}

}  // namespace

void GameFunc::OnVideoNotReadyClick() {
    DlgConfirm::ShowMessage("RewardVideoLoadingTip",
                            StringDataMgr::GetString(StringDataMgr::HintVideoNotReady));
}

void GameFunc::AddVideoButtonNonInteractableHint(Transform* button) {
    if (!button) return;
    auto* listener = button->gameObject().GetOrAddComponent<NonInteractableClickListener>();
    const Delegate<void(Selectable*)> hint(&OnVideoButtonBlocked);
    listener->cbPointerClick -= hint;
    listener->cbPointerClick += hint;
}

}  // namespace bg
