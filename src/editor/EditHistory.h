#pragma once
// The editor's undo and redo: every change of a map record is an edit that knows its inverse, and
// the edits of one player action (a tap, a drag, a slider held) form one step.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

#include "engine/math/Vector2.h"
#include "map/MapEnums.h"
#include "map/RoleData.h"

namespace bg {

struct MapEdit {
    enum class Kind { AddBlock, DelBlock, AddItem, DelItem, AddRole, DelRole, SetAttribute, SetPlayTime };
    Kind kind = Kind::AddBlock;
    Vector2 posGrid{0, 0};
    MAP_ITEM item = MAP_ITEM::STONE;
    // The whole record for AddRole and DelRole; the identifier for SetAttribute.
    RoleData role;
    int attrIndex = 0;
    // The attribute or the play time before and after.
    float before = 0;
    float after = 0;
    // Where a deleted entry stood in its dictionary, so that undoing puts it back in its place (and
    // the record reads as before); an added one goes last.
    size_t order = std::numeric_limits<size_t>::max();

    MapEdit Inverse() const;
};

class EditHistory {
public:
    explicit EditHistory(size_t maxSteps) : m_maxSteps(maxSteps) {}

    // Forgets every step; the record as it is counts as saved.
    void Clear();
    // A new step, or part of the open group's step; the steps undone so far are dropped. A change of
    // the same attribute or of the play time in a row within a group keeps one edit.
    void Record(const MapEdit& edit);
    void BeginGroup() { ++m_groupDepth; }
    void EndGroup();
    bool isGroupOpen() const { return m_groupDepth > 0; }

    bool CanUndo() const { return !m_undo.empty() && !isGroupOpen(); }
    bool CanRedo() const { return !m_redo.empty() && !isGroupOpen(); }
    // The edits that undo the last step, in the order to apply them; none when there is nothing to
    // undo or a group is open.
    std::optional<std::vector<MapEdit>> TakeUndo();
    // The edits of the last undone step, in their order.
    std::optional<std::vector<MapEdit>> TakeRedo();

    void MarkSaved() { m_savedId = TopId(); }
    // Changed since the last Clear or MarkSaved, undoing and redoing included.
    bool IsChanged() const { return TopId() != m_savedId; }
    size_t undoCount() const { return m_undo.size(); }

private:
    struct Step {
        uint64_t id = 0;
        std::vector<MapEdit> edits;
    };
    uint64_t TopId() const { return m_undo.empty() ? 0 : m_undo.back().id; }

    size_t m_maxSteps;
    std::deque<Step> m_undo;
    std::vector<Step> m_redo;
    int m_groupDepth = 0;
    bool m_groupHasStep = false;
    uint64_t m_nextId = 1;
    uint64_t m_savedId = 0;
};

}  // namespace bg
