/*
 * Turns a cell path into turning points and steers a role along them frame by frame. MoveTo
 * searches and passes the result to Move, which stores the nodes, wakes Update and starts the
 * first leg. Update then watches for arrival at the current node, turns the role there, and ends
 * with onFinish at the last node or onFailed through Fail. Init must come first, since without a
 * role and a searcher no path is found.
 */
#include "ai/findpath/AutoFindPath.h"

#include <cmath>

#include "ai/findpath/AStarFindPath.h"
#include "engine/Log.h"

namespace bg {

namespace {

Point ToPoint(const Vector2& cell) {
    // The cast drops the fraction towards zero: 2.9 becomes 2 and -0.5 becomes 0.
    return Point{static_cast<int32_t>(cell.x), static_cast<int32_t>(cell.y)};
}

Vector2 ToCell(const Point& p) {
    return Vector2(static_cast<float>(p.X), static_cast<float>(p.Y));
}

// The main direction of one step; NONE for a repeated cell.
DIR StepDirection(const Point& from, const Point& to) {
    // X is tested before Y, so a diagonal step would count as purely horizontal; Init keeps
    // diagonals off in the searcher.
    if (to.X > from.X) return DIR::RIGHT;
    if (to.X < from.X) return DIR::LEFT;
    if (to.Y > from.Y) return DIR::UP;
    if (to.Y < from.Y) return DIR::DOWN;
    return DIR::NONE;
}

}  // namespace

void AutoFindPath::Init(Role3D* role, std::shared_ptr<const IAStarMap> aStarMap) {
    m_role = role;
    // The searcher keeps only a raw pointer to the map, so this member has to hold it alive.
    m_aStarMap = std::move(aStarMap);
    auto search = std::make_unique<AStarFindPath>(m_aStarMap.get());
    search->setDiagonals(false);
    m_findPath = std::move(search);
}

std::optional<std::vector<Point>> AutoFindPath::GetFindPathResult(const Vector2& posTarget) const {
    const Role3D* role = m_role.get();
    if (!role || !m_findPath) return std::nullopt;
    return m_findPath->FindPath(ToPoint(role->posGrid()), ToPoint(posTarget));
}

bool AutoFindPath::IsCanArrivePos(const Vector2& posTarget) const {
    // This runs a whole search and discards the path, so a MoveTo afterwards searches again.
    const auto path = GetFindPathResult(posTarget);
    return path && !path->empty();
}

bool AutoFindPath::MoveTo(const Vector2& posTarget) {
    const auto path = GetFindPathResult(posTarget);
    // No path becomes an empty list, which Move refuses before it touches a path already being
    // followed.
    return Move(path ? *path : std::vector<Point>{});
}

// Keeps only the cells where the direction changes, plus the last. (0,0), (1,0), (2,0), (2,1)
// becomes (0,0) RIGHT, (2,0) UP, (2,1) NONE.
std::vector<AutoFindPath::Node> AutoFindPath::PosList2NodeList(const std::vector<Point>& listPos) {
    std::vector<Node> nodes;
    if (listPos.empty()) return nodes;
    DIR last = DIR::NONE;
    for (size_t i = 1; i < listPos.size(); ++i) {
        const DIR dir = StepDirection(listPos[i - 1], listPos[i]);
        if (dir == DIR::NONE || dir == last) continue;
        nodes.push_back(Node{ToCell(listPos[i - 1]), dir});
        last = dir;
    }
    nodes.push_back(Node{ToCell(listPos.back()), DIR::NONE});
    return nodes;
}

bool AutoFindPath::Move(const std::vector<Point>& listNode) {
    std::vector<Node> nodes = PosList2NodeList(listNode);
    if (nodes.empty()) {
        Log::Error("AutoFindPath.Move Error: Point list is null.");
        return false;
    }
    m_listNode = std::move(nodes);
    m_posTarget = m_listNode.back().posNode;
    // Node 0 is the cell the path starts from, so the first one to reach is node 1.
    m_nIndexCurtTarget = 1;
    m_bMoving = true;
    // Update puts itself to sleep when idle; without this the new path would never advance.
    Wake(Hook::Update);
    // The qualified name calls Role3D's own Move even where a derived role overrides it.
    if (Role3D* role = m_role.get()) role->Role3D::Move(m_listNode.front().direction);
    return true;
}

void AutoFindPath::Update() {
    // The usual case, nothing to follow: asleep until the next path.
    if (!m_bMoving || m_listNode.empty()) return Sleep(Hook::Update);
    Role3D* role = m_role.get();
    if (!role) return;
    // Tested before arrival, so a role that is blocked on its last cell still fails.
    if (role->isBlocked()) return Fail(ERROR::BLOCKED);
    if (m_nIndexCurtTarget >= m_listNode.size()) return Fail(ERROR::UNKNOW_ERROR);
    const Node& node = m_listNode[m_nIndexCurtTarget];
    if (role->IsArrivePos(node.posNode)) {
        if (m_nIndexCurtTarget + 1 < m_listNode.size()) {
            role->Role3D::Move(node.direction);
            ++m_nIndexCurtTarget;
            return;
        }
        // The state is reset before onFinish, so a handler may start a new path with Move without
        // having it wiped afterwards.
        m_bMoving = false;
        m_nIndexCurtTarget = 0;
        role->StopMove();
        onFinish();
        return;
    }
    // Stopped by something else, such as a relayed stop: resume the leg.
    if (!role->isMoving()) role->Role3D::Move(m_listNode[m_nIndexCurtTarget - 1].direction);
}

void AutoFindPath::Fail(ERROR reason) {
    m_bMoving = false;
    m_nIndexCurtTarget = 0;
    if (Role3D* role = m_role.get()) role->StopMove();
    onFailed(reason);
}

BG_REGISTER_COMPONENT(AutoFindPath, Component)

}  // namespace bg
