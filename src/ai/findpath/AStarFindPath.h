#pragma once
// A* over the four main directions (eight with diagonals), integer costs, run to completion in one
// call. A cell is opened at most once and keeps the cost and parent of its first reach; with the
// fixed neighbour order and heap rules, a search always yields the same path.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ai/findpath/IAStarMap.h"
#include "ai/findpath/IFindPath.h"
#include "ai/findpath/PointSet.h"
#include "ai/findpath/PriorityQueueB.h"

namespace bg {

class AStarFindPath : public IFindPath {
public:
    struct Node {
        Point pos;
        Point parent;  // the start's parent is the start itself
        int32_t F = 0;
        int32_t G = 0;
        int32_t H = 0;
    };
    struct CompareNodeByF {
        int operator()(const Node& left, const Node& right) const {
            return left.F > right.F ? 1 : (left.F < right.F ? -1 : 0);
        }
    };
    // DOWN, RIGHT, UP, LEFT, then the diagonals.
    static constexpr std::array<std::pair<int32_t, int32_t>, 8> s_dirArray{
        {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}};

    // The map must outlive the searcher; none gives no paths.
    explicit AStarFindPath(const IAStarMap* map) : m_map(map) {}

    bool IsFinish() const override { return m_bFinish; }
    bool Diagonals() const override { return m_bDiagonals; }
    void setDiagonals(bool diagonals) override { m_bDiagonals = diagonals; }
    int SearchLimit() const override { return m_nSearchLimit; }
    void setSearchLimit(int limit) override { m_nSearchLimit = limit; }
    // The start cell itself is never tested, so a role standing on its own bomb can leave it.
    std::optional<std::vector<Point>> FindPath(const Point& start, const Point& end) override;
    void StopFindPath() override { m_bStop = true; }

private:
    std::vector<Point> BuildPath() const;

    PriorityQueueB<Node, CompareNodeByF> m_listOpen;
    // Cells ever pushed; a cell is out of it only while it is being expanded.
    PointSet m_setOpen;
    std::vector<Node> m_listClose;  // in the order expanded
    bool m_bStop = false;
    bool m_bFinish = true;
    bool m_bDiagonals = false;
    int m_nSearchLimit = 99999;
    const IAStarMap* m_map;
};

}  // namespace bg
