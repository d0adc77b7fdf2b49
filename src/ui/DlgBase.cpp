/*
 * Gives dialogs their shared behaviour: hit tests, widget lookup, and showing or closing through
 * UIManager. Each frame Update may raise the dialog and then steps the key focus that UIManager
 * holds for all dialogs. The catalogue at the end collects the dialog classes as they register.
 */
#include "ui/DlgBase.h"

#include "engine/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "ui/UIManager.h"

namespace bg {

bool DlgBase::IsPointerOverDlg(Vector2 screenPos) {
    Transform& root = transform();
    if (IsPointerOverUINode(&root, screenPos, true, true)) return true;
    // A root that takes no pointer hits does not count, so the first child is tested in its place.
    return root.childCount() > 0 && IsPointerOverUINode(root.GetChild(0), screenPos, true, true);
}

bool DlgBase::IsPointerOverUINode(Transform* uiNode, Vector2 screenPos, bool bCheckGraphic,
                                  bool bCheckRaycast) {
    if (!uiNode) return false;
    SceneObject& go = uiNode->gameObject();
    const RectTransform* rect = go.GetComponent<RectTransform>();
    if (!rect || !go.activeInHierarchy()) return false;
    if (bCheckGraphic) {
        const Graphic* g = go.GetComponent<Graphic>();
        if (!g || !g->enabled()) return false;
        if (bCheckRaycast && !g->raycastTarget()) return false;
    }
    return RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPos);
}

Transform* DlgBase::GetTransformByInfo(std::string_view info) {
    SceneObject* found = FindWidget(gameObject(), info);
    return found ? &found->transform() : nullptr;
}

void DlgBase::Show(bool bShow) {
    // An empty id means that the dialog is open under its class; otherwise the id tells it from
    // others of that class.
    if (m_idDialog.empty())
        UIManager::Instance().ShowDialog(m_dialogType, bShow);
    else
        UIManager::Instance().ShowMultiDialog(m_idDialog, bShow);
}

void DlgBase::CloseDialog() {
    if (m_idDialog.empty())
        UIManager::Instance().CloseDialog(m_dialogType);
    else
        UIManager::Instance().CloseMultiDialog(m_idDialog);
}

void DlgBase::CheckSetTop() {
    const EventSystem* events = EventSystem::current();
    SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    // Acting only on a change keeps a dialog from raising itself every frame while it holds the
    // selection.
    if (!selected || selected == m_objLastSelected.get()) return;
    // Stored even when the object lies outside this dialog, so that selecting the earlier control
    // again counts as a change.
    m_objLastSelected = selected;
    if (selected->transform().IsChildOf(transform())) transform().SetAsLastSibling();
}

void DlgBase::Update() {
    if (m_isSetTopWhenClicked) CheckSetTop();
    UIManager::Instance().keyFocus().Step();
}

const std::vector<DialogClass>& DialogCatalog::All() {
    return Entries();
}

std::vector<DialogClass>& DialogCatalog::Entries() {
    // Local to the function so that it exists at the first call: BG_REGISTER_DIALOG adds entries
    // while statics of other source files are initialised, in no fixed order between files.
    static std::vector<DialogClass> entries;
    return entries;
}

BG_REGISTER_ABSTRACT_COMPONENT(DlgBase, Component, BG_FIELD(m_ignoreCloseAll),
                               BG_FIELD(m_isSetTopWhenClicked), BG_FIELD(m_defaultFocus))

}  // namespace bg
