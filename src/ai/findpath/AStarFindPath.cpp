/*
 * Searches a grid by repeatedly expanding the open cell with the lowest F until the end cell
 * itself is popped. FindPath clears what the previous search left, moves cells from the heap to
 * the closed list, and lets BuildPath walk that list backwards along the parents. The map decides
 * what blocks and what a step costs.
 */
#include "ai/findpath/AStarFindPath.h"

#include <algorithm>
#include <cstdlib>

namespace bg {

int32_t GridAStarMap::CaclPosCostG(int32_t lastPosG, const Point& lastPos, const Point& newPos) const {
    // A diagonal step costs 2, as much as the two straight steps it replaces: from (1,1) at G 3 to
    // (2,2) gives 5.
    return lastPosG + std::abs(newPos.X - lastPos.X) + std::abs(newPos.Y - lastPos.Y);
}

int32_t GridAStarMap::EstimatePosCostH(const Point& pos, const Point& endPos) const {
    return std::abs(pos.X - endPos.X) + std::abs(pos.Y - endPos.Y);
}

std::optional<std::vector<Point>> AStarFindPath::FindPath(const Point& start, const Point& end) {
    // Testing the end first spares a search through every reachable cell for a goal that could not
    // be entered.
    if (!m_map || m_map->IsGridBlocked(end.X, end.Y)) return std::nullopt;
    m_bStop = false;
    m_bFinish = false;
    m_listOpen.Clear();
    m_setOpen.Clear();
    m_listClose.clear();

    const int32_t h = m_map->EstimatePosCostH(start, end);
    m_listOpen.Push(Node{start, start, h, 0, h});
    m_setOpen.Insert(start);
    const size_t neighbours = m_bDiagonals ? 8 : 4;
    while (!m_listOpen.Empty() && !m_bStop) {
        const Node node = m_listOpen.Pop();
        m_setOpen.Erase(node.pos);
        if (node.pos == end) {
            m_listClose.push_back(node);
            m_setOpen.Insert(node.pos);
            m_bFinish = true;
            return BuildPath();
        }
        // Checked before the cell is added, so a limit of 1 still expands two cells; the third one
        // popped ends the search unless it is the end.
        if (static_cast<int64_t>(m_listClose.size()) > m_nSearchLimit) break;
        for (size_t i = 0; i < neighbours; ++i) {
            const Point cell{node.pos.X + s_dirArray[i].first, node.pos.Y + s_dirArray[i].second};
            if (m_map->IsGridBlocked(cell.X, cell.Y) || m_setOpen.Contains(cell)) continue;
            const int32_t g = m_map->CaclPosCostG(node.G, node.pos, cell);
            const int32_t hCell = m_map->EstimatePosCostH(cell, end);
            m_listOpen.Push(Node{cell, node.pos, g + hCell, g, hCell});
            m_setOpen.Insert(cell);
        }
        m_listClose.push_back(node);
        // Back in the set, the expanded cell counts as seen; otherwise its neighbours would push
        // it again.
        m_setOpen.Insert(node.pos);
    }
    m_bFinish = true;
    return std::nullopt;
}

std::vector<Point> AStarFindPath::BuildPath() const {
    std::vector<Point> path;
    // The end was pushed last. When start equals end it is the only entry, the loop is skipped and
    // the path is that single cell.
    Node current = m_listClose.back();
    path.push_back(current.pos);
    // Every parent was expanded before its children, so it lies further back in the closed list.
    for (size_t i = m_listClose.size() - 1; i-- > 0;) {
        if (m_listClose[i].pos == current.parent && !(current.pos == current.parent)) {
            current = m_listClose[i];
            path.push_back(current.pos);
        }
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace bg
