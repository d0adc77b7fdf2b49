/*
 * Keeps the open dialogs in two maps, m_dictBaseDlg by class and m_dictMultiInstDlg by id, and
 * takes each through its life. Opening looks for a live entry to Resume; otherwise InstanceDialog
 * builds the object, and Enter or EnterMulti records, scales and enters it. Closing removes the
 * entry first and then hands the dialog to Finish. The maps may still hold entries of dialogs
 * already destroyed, so lookups and loops pass them through Live before using them.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>

#include "core/RectLayoutData.h"
#include "engine/DeviceScope.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/platform/Window.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgAnimate.h"

namespace bg {
namespace {

// A dialog waiting for its destruction counts as gone, so opening its class again makes a new one.
DlgBase* Live(const Ref<DlgBase>& ref) {
    DlgBase* dlg = ref.get();
    return dlg && !dlg->gameObject().pendingDestroy() ? dlg : nullptr;
}

// Screen pixels a scaled panel keeps clear of the screen's edges.
constexpr float kScreenMargin = 4;

float UIScale() {
    const float scale = UserDataMgr::Instance().GetUIScale();
    // A NaN would spoil the comparisons and the scale that follow.
    return std::isfinite(scale) ? scale : UserDataMgr::DEFAULT_UI_SCALE;
}

}  // namespace

UIManager& UIManager::Instance() {
    return DeviceScope::Instance<UIManager>([] { return new UIManager(); });
}

Canvas* UIManager::GetMainCanvas() {
    if (Canvas* c = m_mainCanvas.get()) return c;
    SceneObject* go = Engine::Instance().Find("MainCanvas");
    m_mainCanvas = go ? go->GetComponent<Canvas>() : nullptr;
    return m_mainCanvas.get();
}

DlgBase* UIManager::InstanceDialog(const std::string& className,
                                   const std::optional<TemplatePathAttribute>& path,
                                   DlgBase* (*addComponent)(SceneObject&)) {
    Canvas* canvas = GetMainCanvas();
    if (!canvas) return nullptr;
    if (!path) {
        Log::Error("UIManager.InstanceDialog error: the dialog class {0} has no TemplatePathAttribute.",
                   className);
        return nullptr;
    }
    auto tmpl = Resources::LoadTemplate(path->TemplatePath);
    if (!tmpl) {
        Log::Error("UIManager.InstanceDialog error: loading the template \"{0}\" of {1} failed.",
                   path->TemplatePath, className);
        return nullptr;
    }
    SceneObject* go = Instantiate(*tmpl, &canvas->transform());
    go->transform().SetAsLastSibling();
    if (auto* rect = go->GetComponent<RectTransform>()) {
        const RectLayoutData layout = RectLayoutData::Save(*rect);
        go->transform().setLocalPosition(Vector3::zero);
        go->transform().setLocalRotation(Quaternion::identity);
        go->transform().setLocalScale(Vector3::one);
        // Put back last, so the template's own layout wins over the resets above.
        layout.Restore(*rect);
    }
    DlgBase* dlg = go->GetComponent<DlgBase>();
    // A template without a dialog component gets one of the class asked for.
    return dlg ? dlg : addComponent(*go);
}

void UIManager::ApplyUIScale() {
    const float scale = UIScale();
    for (const auto& [type, ref] : m_dictBaseDlg)
        if (DlgBase* dlg = Live(ref)) ApplyUIScale(*dlg, scale);
    for (const auto& [id, ref] : m_dictMultiInstDlg)
        if (DlgBase* dlg = Live(ref)) ApplyUIScale(*dlg, scale);
}

void UIManager::ApplyUIScale(DlgBase& dlg) {
    ApplyUIScale(dlg, UIScale());
}

void UIManager::ApplyUIScale(DlgBase& dlg, float scale) {
    Transform* panelTransform = dlg.transform().Find("Panel");
    auto* panel = panelTransform ? panelTransform->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!panel) return;
    // Measured at scale one, otherwise the scale set by an earlier call would count in the
    // corners.
    panel->transform().setLocalScale(Vector3::one);
    const auto corners = RectTransformUtility::ScreenCorners(*panel);
    const Vector2 lo = corners[0], hi = corners[2];
    const Vector2 pivot = lo + Vector2::Scale(hi - lo, panel->pivot());
    const auto width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
    float fit = scale;
    // Each edge of the panel moves away from the pivot in proportion to the scale. Only growing is
    // held back: a panel placed off the screen for an animation still shrinks as asked.
    auto limit = [&fit](float room, float extent) {
        // For a screen 1080 high and a panel 900 high with its pivot at the centre of both, room
        // is 540 - 4 = 536 and extent 450, so a scale of 1.5 is cut to about 1.19. An extent near
        // zero means the pivot lies on that edge, which then hardly moves, and the division would
        // have no useful result.
        if (extent > 0.5f) fit = std::min(fit, std::max(room / extent, 1.0f));
    };
    if (scale > 1 && width > 0 && height > 0) {
        limit(pivot.x - kScreenMargin, pivot.x - lo.x);
        limit(width - kScreenMargin - pivot.x, hi.x - pivot.x);
        limit(pivot.y - kScreenMargin, pivot.y - lo.y);
        limit(height - kScreenMargin - pivot.y, hi.y - pivot.y);
    }
    panel->transform().setLocalScale({fit, fit, 1});
}

void UIManager::Resume(DlgBase& dlg) {
    // Scaled again, since the preference may have changed since the dialog was last scaled.
    ApplyUIScale(dlg);
    dlg.Show(true);
    dlg.transform().SetAsLastSibling();
    dlg.OnResume();
}

void UIManager::Enter(std::type_index type, DlgBase& dlg) {
    dlg.m_dialogType = type;
    // Recorded before OnEnter, so the hook can already find or close its dialog by class; the
    // entry of a dead dialog is overwritten.
    m_dictBaseDlg[type] = &dlg;
    ApplyUIScale(dlg);
    dlg.OnEnter();
}

void UIManager::EnterMulti(std::type_index type, const std::string& idDialog, DlgBase& dlg) {
    dlg.m_dialogType = type;
    dlg.m_idDialog = idDialog;
    m_dictMultiInstDlg[idDialog] = &dlg;
    ApplyUIScale(dlg);
    dlg.OnEnter();
}

void UIManager::Finish(DlgBase& dlg) {
    // OnExit may destroy the dialog, so after it only this Ref is consulted and not the parameter.
    const Ref<DlgBase> ref(&dlg);
    dlg.m_closed = true;
    dlg.OnExit();
    // An animated dialog destroys itself when its exit animation ends. Others go at the end of the
    // frame: the close may come from a handler of the dialog itself.
    if (DlgBase* still = ref.get(); still && !dynamic_cast<DlgAnimate*>(still))
        Engine::Instance().Destroy(&still->gameObject());
}

DlgBase* UIManager::GetDialog(std::type_index type) {
    auto it = m_dictBaseDlg.find(type);
    return it == m_dictBaseDlg.end() ? nullptr : Live(it->second);
}

DlgBase* UIManager::GetMultiDialog(const std::string& idDialog) {
    if (idDialog.empty()) return nullptr;
    auto it = m_dictMultiInstDlg.find(idDialog);
    return it == m_dictMultiInstDlg.end() ? nullptr : Live(it->second);
}

void UIManager::CloseDialog(std::type_index type) {
    auto it = m_dictBaseDlg.find(type);
    if (it == m_dictBaseDlg.end()) return;
    DlgBase* dlg = Live(it->second);
    // Taken out before OnExit runs: the hook sees the class as closed, and a new dialog it opens
    // is not erased here.
    m_dictBaseDlg.erase(it);
    if (dlg) Finish(*dlg);
}

void UIManager::CloseMultiDialog(const std::string& idDialog) {
    if (idDialog.empty()) return;
    auto it = m_dictMultiInstDlg.find(idDialog);
    if (it == m_dictMultiInstDlg.end()) return;
    DlgBase* dlg = Live(it->second);
    m_dictMultiInstDlg.erase(it);
    if (dlg) Finish(*dlg);
}

void UIManager::CloseAllDialog(const std::vector<std::type_index>& excludeDlgTypes) {
    if (!GetMainCanvas()) return;
    // Gathered first, since CloseDialog erases from the map walked here. Entries of dead dialogs
    // are gathered too and so cleared away, unless their class is excluded.
    std::vector<std::type_index> close;
    for (const auto& [type, ref] : m_dictBaseDlg) {
        const DlgBase* dlg = Live(ref);
        if (dlg && dlg->isIgnoreCloseAll()) continue;
        if (std::ranges::find(excludeDlgTypes, type) != excludeDlgTypes.end()) continue;
        close.push_back(type);
    }
    for (std::type_index type : close)
        CloseDialog(type);
}

void UIManager::CloseAllMultiInstDlg() {
    std::vector<Ref<DlgBase>> open;
    for (const auto& [id, ref] : m_dictMultiInstDlg)
        open.push_back(ref);
    // Emptied before the exits, so a dialog opened by an OnExit hook is recorded afresh and stays
    // open.
    m_dictMultiInstDlg.clear();
    for (const Ref<DlgBase>& ref : open)
        if (DlgBase* dlg = Live(ref)) Finish(*dlg);
}

void UIManager::ShowDialog(std::type_index type, bool bShow) {
    DlgBase* dlg = GetDialog(type);
    if (!dlg) return;
    // Switches the object alone: unlike Resume, this neither scales nor raises the dialog, nor
    // calls OnResume.
    dlg->gameObject().SetActive(bShow);
    if (bShow)
        m_dictHideDlg.erase(type);
    else
        m_dictHideDlg[type] = dlg;
}

void UIManager::ShowMultiDialog(const std::string& idDialog, bool bShow) {
    if (DlgBase* dlg = GetMultiDialog(idDialog)) dlg->gameObject().SetActive(bShow);
}

void UIManager::HideAllDialog() {
    if (!GetMainCanvas()) return;
    m_dictHideDlg.clear();
    // Walks a copy, so a dialog opened or closed during Show cannot upset the iteration; Live
    // still leaves out those gone meanwhile.
    for (const auto& [type, ref] :
         std::vector<std::pair<std::type_index, Ref<DlgBase>>>(m_dictBaseDlg.begin(), m_dictBaseDlg.end()))
        if (DlgBase* dlg = Live(ref)) dlg->Show(false);
}

void UIManager::ResumeHideDialog() {
    if (!GetMainCanvas()) return;
    for (const auto& [type, ref] :
         std::vector<std::pair<std::type_index, Ref<DlgBase>>>(m_dictBaseDlg.begin(), m_dictBaseDlg.end()))
        if (DlgBase* dlg = Live(ref)) dlg->Show(true);
}

bool UIManager::IsPointerOverDlg(Vector2 screenPos) {
    // Asks the single-instance dialogs only; the first that claims the point settles it.
    for (const auto& [type, ref] : m_dictBaseDlg)
        if (DlgBase* dlg = Live(ref); dlg && dlg->IsPointerOverDlg(screenPos)) return true;
    return false;
}

}  // namespace bg
