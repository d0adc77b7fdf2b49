/*
 * Opens an edit group on the map editor at press and closes it at release or disable; m_open makes
 * a repeated press or closing do nothing, so one Begin gets at most one End.
 */
#include "editor/EditGroupListener.h"

#include "editor/MapEditor.h"

namespace bg {

void EditGroupListener::OnPointerDown(PointerEventData&) {
    if (m_open) return;
    m_open = true;
    MapEditor::Instance()->BeginEditGroup();
}

void EditGroupListener::OnPointerUp(PointerEventData&) {
    Close();
}

// A control hidden while held hears no release.
void EditGroupListener::OnDisable() {
    Close();
}

void EditGroupListener::Close() {
    if (!m_open) return;
    m_open = false;
    if (MapEditor::HasInstance()) MapEditor::Instance()->EndEditGroup();
}

BG_REGISTER_COMPONENT(EditGroupListener, Component)

}  // namespace bg
