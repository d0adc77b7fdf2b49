/*
 * Keeps the undo and redo steps of the editor and turns a step into the edits to apply. Record
 * adds to the undo list, while TakeUndo and TakeRedo move the top step across to the other list
 * and hand its edits to the caller, who must apply them. An open group makes later edits join the
 * step it began, and blocks undo and redo until it closes.
 */
#include "editor/EditHistory.h"

#include <algorithm>

namespace bg {

MapEdit MapEdit::Inverse() const {
    MapEdit inverse = *this;
    switch (kind) {
        case Kind::AddBlock:
            inverse.kind = Kind::DelBlock;
            break;
        case Kind::DelBlock:
            inverse.kind = Kind::AddBlock;
            break;
        case Kind::AddItem:
            inverse.kind = Kind::DelItem;
            break;
        case Kind::DelItem:
            inverse.kind = Kind::AddItem;
            break;
        case Kind::AddRole:
            inverse.kind = Kind::DelRole;
            break;
        case Kind::DelRole:
            inverse.kind = Kind::AddRole;
            break;
        case Kind::SetAttribute:
        case Kind::SetPlayTime:
            std::swap(inverse.before, inverse.after);
            break;
    }
    return inverse;
}

void EditHistory::Clear() {
    m_undo.clear();
    m_redo.clear();
    m_groupHasStep = false;
    // An empty undo list has the top id 0, so this reads as unchanged.
    m_savedId = 0;
}

void EditHistory::Record(const MapEdit& edit) {
    m_redo.clear();
    if (isGroupOpen() && m_groupHasStep && !m_undo.empty()) {
        std::vector<MapEdit>& edits = m_undo.back().edits;
        MapEdit& last = edits.back();
        const bool sameValue = last.kind == edit.kind && ((edit.kind == MapEdit::Kind::SetAttribute &&
                                                           last.role.guidRole == edit.role.guidRole &&
                                                           last.attrIndex == edit.attrIndex) ||
                                                          edit.kind == MapEdit::Kind::SetPlayTime);
        // Moving a value from 1 to 2 and then to 5 leaves one edit with before 1 and after 5, so
        // undo returns straight to 1.
        if (sameValue)
            last.after = edit.after;
        else
            edits.push_back(edit);
        return;
    }
    m_undo.push_back({m_nextId++, {edit}});
    m_groupHasStep = isGroupOpen();
    if (m_undo.size() > m_maxSteps) m_undo.pop_front();
}

void EditHistory::EndGroup() {
    if (m_groupDepth == 0) return;
    // Groups nest: only the outermost end closes the step.
    if (--m_groupDepth == 0) m_groupHasStep = false;
}

std::optional<std::vector<MapEdit>> EditHistory::TakeUndo() {
    if (!CanUndo()) return std::nullopt;
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    std::vector<MapEdit> inverse;
    inverse.reserve(step.edits.size());
    // Later edits may rest on earlier ones, so the last is undone first.
    for (auto it = step.edits.rbegin(); it != step.edits.rend(); ++it)
        inverse.push_back(it->Inverse());
    m_redo.push_back(std::move(step));
    return inverse;
}

std::optional<std::vector<MapEdit>> EditHistory::TakeRedo() {
    if (!CanRedo()) return std::nullopt;
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    std::vector<MapEdit> edits = step.edits;
    m_undo.push_back(std::move(step));
    return edits;
}

}  // namespace bg
