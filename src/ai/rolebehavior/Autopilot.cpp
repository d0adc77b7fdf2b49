#include "ai/rolebehavior/Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ai/findpath/AStarFindPath.h"
#include "ai/rolebehavior/Twister32.h"
#include "engine/Time.h"
#include "move/Direction.h"
#include "move/MapUtility.h"
#include "world/Balloon.h"
#include "world/Bomb.h"
#include "world/Bomb_Fly.h"
#include "world/BomberMan.h"
#include "world/Game.h"
#include "world/MachineRayExplode.h"
#include "world/MakerBomber.h"
#include "world/MapItem.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {

namespace {

constexpr float kArrive = 0.08f;   // close enough to a cell's centre to count as on it
constexpr float kOffAxis = 0.12f;  // further off the line of travel than this: re-centre first
constexpr double kFuse = Bomb::COUNT_DOWN_TIME;
const double kFireLasts = Bomb::BurnTime();
constexpr double kSlack = 0.35;      // seconds kept clear on either side of a blast
constexpr double kNever = 1e18;      // a cell no blast reaches
constexpr double kReplanIdle = 0.1;  // seconds between plans while standing
constexpr double kStuckSeconds = 1.5;
constexpr int kDigWallCost = 6;      // a wall on the way to an enemy weighs this many steps
constexpr int kStickiness = 30;      // steps the enemy already dug towards is ahead of the others
constexpr size_t kEscapeChecks = 8;  // bomb spots whose way out is checked per plan
// What a plan is worth: breaking a wall on the way to an enemy (any other wall is worth 1 only
// while no enemy can be dug to: else it is time lost), picking up an item, catching an enemy for
// sure.
constexpr double kDigWall = 6;
constexpr double kItemValue = 3;
constexpr double kCatchValue = 20;
// The imagined walks of enemies near a bomb spot.
constexpr int kHuntRange = 6;  // cells beyond the blast's reach still worth a look
constexpr int kCatchSamples = 12;
constexpr unsigned kEnemyTurnPercent = 20;  // chance to turn at a cell
// Setting off a maker puts a fresh enemy on the map: a blast that reaches one costs this much.
constexpr double kMakerHit = 8;
// A creature kills by touch within both touch radii; a margin of the ground it covers in this
// many seconds is kept besides, and the same again ahead of it on its way.
constexpr double kTouchReact = 0.2;
constexpr double kTouchAhead = 0.45;
constexpr int kSightInvisible = 4;   // cells within which a barely visible enemy is spotted
constexpr float kHurrySeconds = 40;  // play time left when side walls and items stop counting

struct Cell {
    int x = 0;
    int y = 0;
    friend bool operator==(Cell, Cell) = default;
    Cell operator+(Cell o) const { return {x + o.x, y + o.y}; }
};
constexpr std::array<Cell, 4> kSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
// The imagined walks' headings: an index into kSteps, or standing.
constexpr size_t kStanding = 4;
constexpr unsigned kSelfOpen = 1u << kStanding;
// For each set of ways (a bit per kSteps entry): how many, and the one a draw r picks (the
// (r % count)-th) by r % 12, which settles r % n for every n from 1 to 4: no branch on the count.
struct Ways {
    unsigned count = 0;
    std::array<uint8_t, 12> pick{};
};
constexpr auto kWays = [] {
    std::array<Ways, 16> table{};
    for (unsigned ways = 0; ways < 16; ++ways) {
        std::array<size_t, 4> nth{};
        unsigned n = 0;
        for (size_t k = 0; k < 4; ++k)
            if (ways & (1u << k)) nth[n++] = k;
        table[ways].count = n;
        for (unsigned r = 0; r < 12 && n > 0; ++r)
            table[ways].pick[r] = static_cast<uint8_t>(nth[r % n]);
    }
    return table;
}();

Vector2 ToVec(Cell c) {
    return {static_cast<float>(c.x), static_cast<float>(c.y)};
}
Cell ToCell(const Vector2& v) {
    return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))};
}
int Manhattan(Cell a, Cell b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

bool IsInvisibleKind(ROLE_TYPE type) {
    const auto v = static_cast<int>(type);
    return v >= static_cast<int>(ROLE_TYPE::Invisible_Balloon) &&
           v <= static_cast<int>(ROLE_TYPE::Invisible_BomberThrow3);
}

// The roles of those teams that fire can kill, team by team in registry order, then the rivals.
std::vector<Role*> Enemies(const std::vector<TEAM>& teams, const std::vector<std::string>& rivals) {
    std::vector<Role*> enemies;
    const auto killable = [](const Role* role) { return role && role->isAlive() && !role->isDeathless(); };
    for (TEAM team : teams)
        for (Role* role : RoleMgr::Instance().GetTeamRoleEnumrator(team))
            if (killable(role)) enemies.push_back(role);
    for (const std::string& guid : rivals) {
        Role* role = RoleMgr::Instance().GetRole(guid);
        if (killable(role) && std::find(enemies.begin(), enemies.end(), role) == enemies.end())
            enemies.push_back(role);
    }
    return enemies;
}

// A downcast answered once per class: whether a role is a T depends on its class alone, and the
// autopilot asks it of every role in every frame, where a dynamic_cast down the role classes costs.
template <typename T>
class CastByClass {
public:
    template <typename From>
    T* operator()(From* from) {
        const std::type_info* type = &typeid(*from);
        for (const auto& [known, is] : m_classes)
            if (known == type) return is ? static_cast<T*>(from) : nullptr;
        T* cast = dynamic_cast<T*>(from);
        m_classes.emplace_back(type, cast != nullptr);
        return cast;
    }

private:
    std::vector<std::pair<const std::type_info*, bool>> m_classes;
};

// Role identifier -> what was noted of it, for the roles of the last frame and, beside, of this
// one: a few entries, searched in a row, their buffers kept from frame to frame.
template <typename V>
class FrameNotes {
public:
    const V* Last(const std::string& id) const {
        const auto it =
            std::find_if(m_last.begin(), m_last.end(), [&](const auto& e) { return e.first == id; });
        return it != m_last.end() ? &it->second : nullptr;
    }
    void Note(const std::string& id, const V& value) {
        const auto it =
            std::find_if(m_now.begin(), m_now.end(), [&](const auto& e) { return e.first == id; });
        if (it != m_now.end())
            it->second = value;
        else
            m_now.emplace_back(id, value);
    }
    // This frame's notes become the last ones; the next frame starts with none.
    void EndFrame() {
        std::swap(m_last, m_now);
        m_now.clear();
    }

private:
    std::vector<std::pair<std::string, V>> m_last, m_now;
};

// An imagined walk: the cells it stands on, step by step (indices into the padded board), and the
// heading it leaves each one with.
struct Walked {
    std::vector<ptrdiff_t> cells;
    std::vector<uint8_t> headings;
};

struct PlannedBomb {
    Cell cell;
    int len = 0;
    double explodeAt = 0;
};

// A machine as a watcher knows it: its fire (a cross, or a ray where it faces), when it fires by
// itself, or how soon it answers fire that reaches it.
struct MachineView {
    Cell cell;
    int len = 0;
    DIR dir = DIR::NONE;  // NONE: a cross
    double period = 0;    // 0: it only answers fire
    double answerDelay = 0;
    double nextShot = 0;  // of a machine that fires by itself; kNever while not yet seen firing
};

// What the autopilot knows of the map at one moment, one entry per cell.
struct Board {
    int width = 0;
    int height = 0;
    std::vector<char> blocked, stone, wall, bomb, item, nearEnemy, maker;
    std::vector<char> touch;  // where an enemy's touch reaches now or on its next step
    std::vector<Cell> enemies;
    std::vector<std::string> ids;   // per enemy: its role identifier
    std::vector<Cell> headings;     // per enemy: the step it is making, (0, 0) when standing
    std::vector<double> stepTimes;  // per enemy: seconds per cell

    bool Inside(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
    size_t At(Cell c) const { return static_cast<size_t>(c.y * width + c.x); }

    // The enemies are the ones the role knows of; selfReach is the role's own touch radius; roles
    // are all of them, bombs left out. Into b, whose buffers are kept from plan to plan.
    static void Read(Board& b, const MapLayer& map, const std::vector<Role*>& known, float selfReach,
                     const std::vector<Role*>& roles) {
        const Vector2 size = map.GetMapSize();
        b.width = static_cast<int>(size.x);
        b.height = static_cast<int>(size.y);
        const size_t n = static_cast<size_t>(b.width * b.height);
        for (auto* layer :
             {&b.blocked, &b.stone, &b.wall, &b.bomb, &b.item, &b.nearEnemy, &b.maker, &b.touch})
            layer->assign(n, 0);
        // The layers with few entries are walked once, marking the cells a look-up would find.
        const auto mark = [&b](std::vector<char>& layer) {
            return [&b, &layer](const Vector2& posGrid) {
                const Cell c{static_cast<int>(posGrid.x), static_cast<int>(posGrid.y)};
                if (b.Inside(c) && ToVec(c).x == posGrid.x && ToVec(c).y == posGrid.y) layer[b.At(c)] = 1;
            };
        };
        map.ForEachBlockObjectCell(mark(b.bomb));
        map.ForEachBombCell(mark(b.bomb));
        map.ForEachHideItemCell(mark(b.item));
        // What IsGridBlocked and the Has* queries make of the layers, from their entries alone.
        map.ForEachBlockItem([&b](const Vector2& posGrid, const MapItem& block) {
            const Cell c{static_cast<int>(posGrid.x), static_cast<int>(posGrid.y)};
            if (!b.Inside(c) || ToVec(c).x != posGrid.x || ToVec(c).y != posGrid.y) return;
            const size_t i = b.At(c);
            b.wall[i] = MapItem::IsWall(block.ItemType());
            b.stone[i] = !b.wall[i];
            b.blocked[i] = b.wall[i] || MapItem::IsStone(block.ItemType());
            b.item[i] = 0;
        });
        for (size_t i = 0; i < n; ++i)
            b.blocked[i] = b.blocked[i] || b.bomb[i];
        b.enemies.clear();
        b.ids.clear();
        b.headings.clear();
        b.stepTimes.clear();
        for (Role* role : roles)
            if (role->isAlive() && dynamic_cast<MakerBomber*>(role)) {
                const Cell m = ToCell(role->posGrid());
                if (b.Inside(m)) b.maker[b.At(m)] = 1;
            }
        for (Role* role : known) {
            const Cell e = ToCell(role->posGrid());
            const Vector2 v = Direction::GetDIRVector(role->isMoving() ? role->dir4() : DIR::NONE);
            const Cell heading{static_cast<int>(v.x), static_cast<int>(v.y)};
            b.enemies.push_back(e);
            b.ids.push_back(role->guid());
            b.headings.push_back(heading);
            b.stepTimes.push_back(1.0 / std::max(role->moveSpeed(), 0.5f));
            // A rival player's bomber harms only with its bombs: it may be walked up to.
            if (role->isPlayer()) continue;
            // An enemy's cell, its neighbours and the cell after next on its way are kept off;
            // a creature's touch reaches further the bigger and faster it is.
            for (Cell c :
                 {e, e + kSteps[0], e + kSteps[1], e + kSteps[2], e + kSteps[3], e + heading + heading})
                if (b.Inside(c)) b.nearEnemy[b.At(c)] = 1;
            for (Cell c : {e, e + heading})
                if (b.Inside(c)) b.touch[b.At(c)] = 1;
            if (dynamic_cast<Balloon*>(role)) b.MarkTouch(*role, heading, selfReach);
        }
    }

    void MarkTouch(const Role& creature, Cell heading, float selfReach) {
        const Vector3 w = creature.transform().position();
        const double px = w.x - 0.5;
        const double py = w.z - 0.5;
        const double reach = creature.touchRadius() + selfReach;
        const double speed = creature.moveSpeed();
        const double around = reach + speed * kTouchReact;
        const double ahead = around + speed * kTouchAhead;
        const int span = static_cast<int>(std::ceil(ahead));
        const Cell centre = ToCell({static_cast<float>(px), static_cast<float>(py)});
        for (int dy = -span; dy <= span; ++dy)
            for (int dx = -span; dx <= span; ++dx) {
                const Cell c{centre.x + dx, centre.y + dy};
                if (!Inside(c)) continue;
                const double ox = c.x - px;
                const double oy = c.y - py;
                double d = std::sqrt(ox * ox + oy * oy);
                // Ahead on its way the margin grows; the lead is measured along the heading.
                const double lead = ox * heading.x + oy * heading.y;
                const double side = std::fabs(ox * heading.y - oy * heading.x);
                const bool onWay = (heading.x != 0 || heading.y != 0) && lead > 0 && side < 0.5;
                if (d < around || (onWay && lead < ahead)) nearEnemy[At(c)] = 1;
                if (d < reach + kTouchReact * speed) touch[At(c)] = 1;
            }
    }
};

// When each cell burns: the earliest blast of the bombs down (set-offs along the way included),
// and the walls those blasts already take.
struct FireMap {
    std::vector<double> at, until;        // the first blast on the cell and the end of the last
    std::vector<double> cycleAt, period;  // the shots of machines that fire by themselves
    std::vector<char> doomedWall;

    bool Threatened(const Board& b, Cell c) const {
        return at[b.At(c)] < kNever || cycleAt[b.At(c)] < kNever;
    }
    // No fire on the cell between t0 and t1.
    bool Clear(const Board& b, Cell c, double t0, double t1) const {
        const size_t i = b.At(c);
        if (at[i] < kNever && t1 >= at[i] - kSlack && t0 <= until[i] + kSlack) return false;
        if (cycleAt[i] >= kNever) return true;
        const double p = period[i];
        if (p <= kFireLasts + 2 * kSlack) return false;
        const double first = std::max(0.0, std::floor((t0 - cycleAt[i]) / p) - 1);
        for (double k = first; k < first + 4; ++k) {
            const double shot = cycleAt[i] + k * p;
            if (t1 >= shot - kSlack && t0 <= shot + kFireLasts + kSlack) return false;
        }
        return true;
    }
    void Burn(size_t i, double from, double to) {
        at[i] = std::min(at[i], from);
        until[i] = std::max(until[i], to);
    }
};

// One line of a flame as Bomb::WalkFlame walks it, on the board's cells: up to len cells from at
// along step, stopping before a stone or the border, at a wall (heard of by onWall only) and after a
// bomb.
template <typename OnCell, typename OnWall>
void WalkLine(const Board& b, Cell at, Cell step, int len, OnCell& onCell, OnWall& onWall) {
    Cell c = at;
    for (int n = 1; n <= len; ++n) {
        c = c + step;
        if (!b.Inside(c)) return;
        const size_t i = b.At(c);
        if (b.stone[i]) return;
        if (b.wall[i]) return onWall(c);
        onCell(c);
        if (b.bomb[i]) return;
    }
}

// The flame's four ways, in the order a blast takes them.
const std::array<std::pair<DIR, Cell>, 4> kFlameWays = [] {
    std::array<std::pair<DIR, Cell>, 4> ways{};
    const std::array<DIR, 4> dirs{DIR::UP, DIR::RIGHT, DIR::DOWN, DIR::LEFT};
    for (size_t k = 0; k < 4; ++k)
        ways[k] = {dirs[k], ToCell(Direction::GetDIRVector(dirs[k]))};
    return ways;
}();

// The cells a bomb's flame reaches (its own included) and the wall it stops at in each direction,
// walked as the blast itself walks them.
template <typename OnCell, typename OnWall>
void WalkBlast(const Board& b, Cell at, int len, OnCell onCell, OnWall onWall) {
    onCell(at);
    for (const auto& [dir, step] : kFlameWays)
        WalkLine(b, at, step, len, onCell, onWall);
}

// The line a machine's fire takes: its cross, or its ray; every way out for one that answers fire
// (which way it sends it on depends on where the fire came from).
template <typename OnCell>
void WalkMachine(const Board& b, const MachineView& m, bool answer, OnCell onCell) {
    const auto noWall = [](Cell) {};
    for (const auto& [dir, step] : kFlameWays)
        if (answer || m.dir == DIR::NONE || m.dir == dir) WalkLine(b, m.cell, step, m.len, onCell, noWall);
}

FireMap Burn(const Board& b, std::vector<PlannedBomb> bombs, double now, const std::set<size_t>& burning,
             const std::vector<MachineView>& machines) {
    // A bomb in another's blast goes off with it.
    for (bool changed = true; changed;) {
        changed = false;
        for (const PlannedBomb& from : bombs)
            WalkBlast(
                b, from.cell, from.len,
                [&](Cell c) {
                    for (PlannedBomb& to : bombs)
                        if (to.cell == c && to.explodeAt > from.explodeAt) {
                            to.explodeAt = from.explodeAt;
                            changed = true;
                        }
                },
                [](Cell) {});
    }
    FireMap fire;
    for (auto* layer : {&fire.at, &fire.cycleAt})
        layer->assign(b.blocked.size(), kNever);
    fire.until.assign(b.blocked.size(), 0);
    fire.period.assign(b.blocked.size(), 0);
    fire.doomedWall.assign(b.blocked.size(), 0);
    for (size_t i : burning)
        fire.Burn(i, now, now + kFireLasts);
    for (const PlannedBomb& bomb : bombs)
        WalkBlast(
            b, bomb.cell, bomb.len,
            [&](Cell c) { fire.Burn(b.At(c), bomb.explodeAt, bomb.explodeAt + kFireLasts); },
            [&](Cell c) { fire.doomedWall[b.At(c)] = 1; });
    for (const MachineView& m : machines) {
        if (m.period <= 0) continue;
        // Not yet seen firing: it may fire at any moment.
        const bool unknown = m.nextShot >= kNever;
        WalkMachine(b, m, false, [&](Cell c) {
            const size_t i = b.At(c);
            if (unknown || fire.cycleAt[i] < kNever)
                fire.Burn(i, now, kNever);
            else {
                fire.cycleAt[i] = m.nextShot;
                fire.period[i] = m.period;
            }
        });
    }
    // Machines that answer fire pass it on: a blast that reaches one burns its lines a little
    // later, and those may reach the next machine.
    std::vector<char> answered(machines.size(), 0);
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t k = 0; k < machines.size(); ++k) {
            const MachineView& m = machines[k];
            const double hit = fire.at[b.At(m.cell)];
            if (m.period > 0 || answered[k] || hit >= kNever) continue;
            answered[k] = 1;
            changed = true;
            const double end = hit + m.answerDelay + kFireLasts;
            WalkMachine(b, m, true, [&](Cell c) { fire.Burn(b.At(c), hit, end); });
        }
    }
    return fire;
}

// Cells the role can walk to without meeting fire on the way, by steps from the start.
struct Reach {
    std::vector<int> dist;
    std::vector<Cell> parent;
    std::vector<Cell> order;

    bool Has(const Board& b, Cell c) const { return dist[b.At(c)] >= 0; }
    std::vector<Cell> PathTo(const Board& b, Cell goal) const {
        std::vector<Cell> path;
        for (Cell c = goal; dist[b.At(c)] > 0; c = parent[b.At(c)])
            path.insert(path.begin(), c);
        return path;
    }
};

// Leaving start at time t, stepTime seconds a cell.
// keepOff: the cells near enemies not to be entered, if any.
Reach Walkable(const Board& b, const FireMap& fire, Cell start, double t, double stepTime,
               const std::vector<char>* keepOff) {
    Reach r;
    r.dist.assign(b.blocked.size(), -1);
    r.parent.assign(b.blocked.size(), start);
    r.dist[b.At(start)] = 0;
    // Cells are taken in the order they were found: the order list is the queue.
    r.order.push_back(start);
    for (size_t next = 0; next < r.order.size(); ++next) {
        const Cell c = r.order[next];
        const int k = r.dist[b.At(c)];
        for (Cell s : kSteps) {
            const Cell n = c + s;
            if (!b.Inside(n)) continue;
            const size_t i = b.At(n);
            if (r.dist[i] >= 0 || b.blocked[i] || (keepOff && (*keepOff)[i])) continue;
            if (!fire.Clear(b, n, t + (k + 0.5) * stepTime, t + (k + 1.5) * stepTime)) continue;
            r.dist[i] = k + 1;
            r.parent[i] = c;
            r.order.push_back(n);
        }
    }
    return r;
}

// The way to an enemy as if walls could be walked through at a price: the walls on it are the
// ones worth breaking first.
class DigMap : public GridAStarMap {
public:
    explicit DigMap(const Board& b) : m_board(b) {}
    bool IsGridBlocked(int32_t x, int32_t y) const override {
        const Cell c{x, y};
        return !m_board.Inside(c) || m_board.stone[m_board.At(c)] || m_board.bomb[m_board.At(c)];
    }
    int32_t CaclPosCostG(int32_t lastPosG, const Point&, const Point& newPos) const override {
        return lastPosG + (m_board.wall[m_board.At({newPos.X, newPos.Y})] ? kDigWallCost : 1);
    }

private:
    const Board& m_board;
};

}  // namespace

class Autopilot::Pilot {
public:
    // What it steers, against whom and how well: the component's own.
    Pilot(const std::string& guidRole, const std::vector<TEAM>& enemyTeams,
          const std::vector<std::string>& rivals, const AutopilotSkill& skill)
        : m_guidRole(guidRole), m_enemyTeams(enemyTeams), m_rivals(rivals), m_skill(skill) {}

    void Frame(MapLayer& map, double now) {
        Role* self = RoleMgr::Instance().GetRole(m_guidRole);
        if (!self || !self->isAlive()) {
            m_path.clear();
            m_moving = false;
            m_nextPlan = 0;
            return;
        }
        SortRoles();
        TrackBombs(now);
        TrackMachines(now);
        SpotEnemies(*self);
        if (m_path.empty()) {
            if (now >= m_nextPlan) Plan(map, *self, now);
            return;
        }
        Walk(map, *self, now);
    }

private:
    // This frame's roles, in registry order: the bombs (machines among them) and the others.
    void SortRoles() {
        m_bombRoles.clear();
        m_otherRoles.clear();
        for (Role* role : RoleMgr::Instance().AllRole())
            if (auto* bomb = m_asBomb(role))
                m_bombRoles.push_back(bomb);
            else
                m_otherRoles.push_back(role);
    }

    void TrackBombs(double now) {
        m_bombs.clear();
        for (Bomb* bomb : m_bombRoles) {
            if (!bomb->isAlive() || bomb->isBlockObject()) continue;
            // A thrown bomb counts from the throw and burns where it comes down.
            auto* thrown = m_asThrown(bomb);
            const Cell cell = ToCell(thrown ? thrown->landingGrid() : bomb->posGrid());
            const double fuse = thrown ? Bomb_Fly::COUNT_DOWN_TIME : kFuse;
            const double* seen = m_seen.Last(bomb->guid());
            double laid = seen ? *seen : now;
            if (m_pending && m_pending->cell == cell) {
                laid = std::min(laid, m_pending->explodeAt - kFuse);
                m_pending.reset();
            }
            m_seen.Note(bomb->guid(), laid);
            // Its own bombs it always minds; another's once noticed, and once near enough to going off.
            if (bomb->guidOwner() != m_guidRole &&
                (now - laid < m_skill.reactionSeconds || laid + fuse - now > m_skill.dangerAheadSeconds))
                continue;
            m_bombs.push_back({cell, bomb->explodeLength(), laid + fuse});
        }
        m_seen.EndFrame();
        // A lay the host has not relayed yet counts already, for a moment.
        if (m_pending && now - (m_pending->explodeAt - kFuse) > 0.5) m_pending.reset();
        if (m_pending) m_bombs.push_back(*m_pending);
    }

    // The machines, and for those that fire by themselves when the next shot is due, from the
    // shots seen so far.
    void TrackMachines(double now) {
        m_machines.clear();
        for (Bomb* bomb : m_bombRoles) {
            auto* machine = m_asMachine(bomb);
            if (!machine || !machine->isAlive()) continue;
            const Shots* last = m_shots.Last(machine->guid());
            Shots seen = last ? *last : Shots{};
            if (machine->shots() != seen.count) seen = {machine->shots(), now};
            m_shots.Note(machine->guid(), seen);
            MachineView m;
            m.cell = ToCell(machine->posGrid());
            m.len = machine->explodeLen();
            if (auto* ray = m_asRay(machine)) m.dir = ray->dir();
            m.period = machine->period();
            m.answerDelay = machine->answerDelay();
            m.nextShot = kNever;
            if (m.period > 0 && seen.count > 0)
                m.nextShot = seen.at + m.period * std::max(1.0, std::ceil((now - seen.at) / m.period));
            m_machines.push_back(m);
        }
        m_shots.EndFrame();
    }

    // The enemies a player sees: barely visible kinds only once they came near.
    void SpotEnemies(const Role& self) {
        m_known.clear();
        const Cell here = ToCell(self.posGrid());
        for (Role* role : Enemies(m_enemyTeams, m_rivals)) {
            if (IsInvisibleKind(role->roleType()) && !m_spotted.contains(role->guid())) {
                if (Manhattan(ToCell(role->posGrid()), here) > kSightInvisible) continue;
                m_spotted.insert(role->guid());
            }
            m_known.push_back(role);
        }
    }

    bool NearEnemy(Cell c) const {
        for (Role* role : m_known)
            if (!role->isPlayer() && Manhattan(ToCell(role->posGrid()), c) <= 1) return true;
        return false;
    }

    static std::set<size_t> Burning(const Board& b) {
        std::set<size_t> cells;
        for (const Vector2& v : Bomb::BurningCells()) {
            const Cell c = ToCell(v);
            if (b.Inside(c) && ToVec(c).x == v.x && ToVec(c).y == v.y) cells.insert(b.At(c));
        }
        return cells;
    }

    // The walls between the role and the enemy cheapest to dig to, and the way itself. The enemy
    // already dug towards keeps its place unless another is far cheaper: switching targets wastes
    // the walls broken so far and the walk between them.
    std::set<size_t> WallsToDig(const Board& b, Cell here, std::vector<Cell>& way) {
        DigMap dig(b);
        AStarFindPath search(&dig);
        // A way costs at least a step per cell: enemies are searched from the cheapest that bound
        // allows, and one whose bound cannot beat the best so far (the first in order on a tie)
        // is not searched at all.
        const auto bound = [&](size_t k) {
            return Manhattan(here, b.enemies[k]) + 1 - (b.ids[k] == m_target ? kStickiness : 0);
        };
        std::vector<size_t> order;
        for (size_t k = 0; k < b.enemies.size(); ++k)
            if (b.Inside(b.enemies[k])) order.push_back(k);
        std::stable_sort(order.begin(), order.end(), [&](size_t l, size_t r) { return bound(l) < bound(r); });
        int bestCost = std::numeric_limits<int>::max();
        size_t bestK = 0;
        std::set<size_t> best;
        std::string target;
        for (size_t k : order) {
            if (bound(k) > bestCost) break;
            if (bound(k) == bestCost && k > bestK) continue;
            const Cell e = b.enemies[k];
            const auto path = search.FindPath({here.x, here.y}, {e.x, e.y});
            if (!path) continue;
            int cost = b.ids[k] == m_target ? -kStickiness : 0;
            std::set<size_t> walls;
            for (const Point& p : *path) {
                const size_t i = b.At({p.X, p.Y});
                cost += b.wall[i] ? kDigWallCost : 1;
                if (b.wall[i]) walls.insert(i);
            }
            if (cost > bestCost || (cost == bestCost && k > bestK)) continue;
            bestCost = cost;
            bestK = k;
            best = std::move(walls);
            target = b.ids[k];
            way.clear();
            for (const Point& p : *path)
                way.push_back({p.X, p.Y});
        }
        m_target = target;
        return best;
    }

    // What a bomb at c, set off fuse seconds from now, is worth: walls no other bomb takes (those
    // on the way to an enemy, or any while no enemy can be reached) and the chance of catching each
    // enemy near it.
    double BombValue(const Board& b, const FireMap& fire, Cell c, int len, double fuse,
                     const std::set<size_t>& dig, double otherWall) {
        double value = 0;
        // The blast's cells and the bomb's own with its neighbours (where the walks go their own way:
        // the bomb is closed for them) carry this call's mark: the imagined walks read it at every
        // step.
        m_spotMark.resize(m_ways.size(), 0);
        if (++m_spotStamp >= kStampEnd) {
            std::fill(m_spotMark.begin(), m_spotMark.end(), 0);
            m_spotStamp = 1;
        }
        const unsigned mark = m_spotStamp << 2;
        const auto note = [&](ptrdiff_t at, unsigned flag) {
            unsigned& cell = m_spotMark[static_cast<size_t>(at)];
            cell = ((cell & ~kSpotFlags) == mark ? cell : mark) | flag;
        };
        WalkBlast(
            b, c, len,
            [&](Cell f) {
                note(Padded(f), kInBlast);
                if (b.maker[b.At(f)]) value -= kMakerHit;
            },
            [&](Cell w) {
                if (!fire.doomedWall[b.At(w)]) value += dig.contains(b.At(w)) ? kDigWall : otherWall;
            });
        const ptrdiff_t bombAt = Padded(c);
        for (ptrdiff_t offset : m_stepOffsets)
            note(bombAt + offset, kNearBomb);
        for (size_t i = 0; i < b.enemies.size(); ++i)
            if (b.Inside(b.enemies[i]) && Manhattan(b.enemies[i], c) <= len + kHuntRange)
                value += kCatchValue * m_skill.huntWeight * CatchChance(b, i, mark, bombAt, fuse);
        return value;
    }

    // One imagined step of a walker on the padded board whose open ways out of its cell are `ways`:
    // straight on, now and then turning, turning away from blocked cells.
    void WalkStep(unsigned ways, ptrdiff_t& pos, size_t& heading) {
        const bool turn = !((ways >> heading) & 1u) || m_rng() % 100 < kEnemyTurnPercent;
        if (turn) {
            // Any open way but straight on, in kSteps' order.
            const Ways& options = kWays[ways & 0xFu & ~(1u << heading)];
            heading = options.count ? options.pick[m_rng() % 12] : kStanding;
        }
        pos += m_stepOffsets[heading];
    }

    // Enemy i's sample walks of this plan as they go where no bomb is, at least `steps` cells long:
    // every bomb spot of the plan reads the same walks, up to where they come next to its bomb.
    const std::vector<Walked>& SharedWalks(const Board& b, size_t i, int steps) {
        if (m_walks.size() <= i) m_walks.resize(i + 1);
        std::vector<Walked>& walks = m_walks[i];
        if (walks.empty() || walks.front().cells.empty()) {
            size_t start = kStanding;
            for (size_t k = 0; k < 4; ++k)
                if (kSteps[k] == b.headings[i]) start = k;
            walks.resize(kCatchSamples);
            for (Walked& w : walks) {
                w.cells.push_back(Padded(b.enemies[i]));
                w.headings.push_back(static_cast<uint8_t>(start));
            }
        }
        for (Walked& w : walks) {
            ptrdiff_t pos = w.cells.back();
            size_t heading = w.headings.back();
            while (w.cells.size() < static_cast<size_t>(steps)) {
                WalkStep(m_ways[static_cast<size_t>(pos)], pos, heading);
                w.cells.push_back(pos);
                w.headings.push_back(static_cast<uint8_t>(heading));
            }
        }
        return walks;
    }

    // How often enemy i, wandering as enemies do (straight on, now and then turning, turning away
    // from blocked cells and from the bomb at bombAt), stands in the blast (the cells m_spotMark marks
    // with mark and kInBlast) while it burns.
    // Cells and steps are indices into the padded grid: no bounds to check on the way.
    double CatchChance(const Board& b, size_t i, unsigned mark, ptrdiff_t bombAt, double fuse) {
        // The clock as the walk keeps it, counted once: how many cells it stands on, and from which
        // one on the blast may already burn where it stands.
        const double step = b.stepTimes[i];
        const double end = fuse + kFireLasts;
        int stepCount = 0;
        int lateFrom = -1;
        for (double t = 0; t < end; t += step) {
            if (lateFrom < 0 && t + step > fuse) lateFrom = stepCount;
            ++stepCount;
        }
        if (lateFrom < 0) lateFrom = stepCount;
        // The bomb's cell is closed: its neighbours lose their way into it, and it its own.
        const auto closedWays = [&](ptrdiff_t pos) {
            unsigned ways = m_ways[static_cast<size_t>(pos)];
            if (pos == bombAt) ways &= ~kSelfOpen;
            for (size_t k = 0; k < 4; ++k)
                if (pos == bombAt + m_stepOffsets[k]) ways &= ~(1u << (k ^ 1));
            return ways;
        };
        const auto inBlast = [&](ptrdiff_t pos) {
            return (m_spotMark[static_cast<size_t>(pos)] & ~kNearBomb) == (mark | kInBlast);
        };
        int caught = 0;
        for (const Walked& w : SharedWalks(b, i, stepCount)) {
            for (int k = 0; k < stepCount; ++k) {
                const unsigned cell = m_spotMark[static_cast<size_t>(w.cells[static_cast<size_t>(k)])];
                if ((cell & ~kSpotFlags) != mark) continue;
                if (k >= lateFrom && (cell & kInBlast)) {
                    ++caught;
                    break;
                }
                if (!(cell & kNearBomb) || k + 1 == stepCount) continue;
                // Next to the bomb: from here on a walk of its own.
                ptrdiff_t pos = w.cells[static_cast<size_t>(k)];
                size_t heading = w.headings[static_cast<size_t>(k)];
                for (int j = k + 1; j < stepCount; ++j) {
                    WalkStep(closedWays(pos), pos, heading);
                    if (j >= lateFrom && inBlast(pos)) {
                        ++caught;
                        break;
                    }
                }
                break;
            }
        }
        return static_cast<double>(caught) / kCatchSamples;
    }

    // The board's open cells with a closed border around: what the imagined walks step on. Per
    // cell a bit per step in kSteps' order whose cell is open, and kSelfOpen for the cell itself
    // (what a standing enemy looks at).
    void ReadOpen(const Board& b) {
        m_openWidth = b.width + 2;
        m_stepOffsets = {1, -1, m_openWidth, -m_openWidth, 0};
        std::vector<char> open(static_cast<size_t>(m_openWidth * (b.height + 2)), 0);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                open[static_cast<size_t>(Padded({x, y}))] = !b.blocked[b.At({x, y})];
        m_ways.assign(open.size(), 0);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const ptrdiff_t n = Padded({x, y});
                // Added up rather than tested: whether a cell is open is as good as random.
                unsigned ways = static_cast<unsigned>(open[static_cast<size_t>(n)]) << kStanding;
                for (size_t k = 0; k < 4; ++k)
                    ways |= static_cast<unsigned>(open[static_cast<size_t>(n + m_stepOffsets[k])]) << k;
                m_ways[static_cast<size_t>(n)] = static_cast<uint8_t>(ways);
            }
    }
    ptrdiff_t Padded(Cell c) const { return (c.y + 1) * m_openWidth + c.x + 1; }

    // A way out of every blast line, the new bomb's too, for the role laying at c at time t.
    // b gets the new bomb for the look and is handed back as it was: no copy of the board per spot.
    bool CanEscape(Board& b, const std::set<size_t>& burning, Cell c, int len, double t, double stepTime,
                   double now, bool cornered = false) const {
        std::vector<PlannedBomb> bombs = m_bombs;
        bombs.push_back({c, len, t + kFuse});
        const size_t at = b.At(c);
        const char hadBomb = b.bomb[at];
        b.bomb[at] = 1;
        const FireMap fire = Burn(b, bombs, now, burning, m_machines);
        const std::vector<char>& keepOff = cornered ? b.touch : b.nearEnemy;
        const Reach reach = Walkable(b, fire, c, t, stepTime, &keepOff);
        b.bomb[at] = hadBomb;
        return std::any_of(reach.order.begin(), reach.order.end(),
                           [&](Cell e) { return !fire.Threatened(b, e) && !keepOff[b.At(e)]; });
    }

    void Plan(const MapLayer& map, Role& self, double now) {
        m_nextPlan = now + kReplanIdle + m_skill.reactionSeconds;
        const Cell here = ToCell(self.posGrid());
        Board& b = m_board;
        Board::Read(b, map, m_known, self.touchRadius(), m_otherRoles);
        if (!b.Inside(here)) return;
        ReadOpen(b);
        for (std::vector<Walked>& walks : m_walks)  // walked on the last plan's board
            for (Walked& w : walks) {
                w.cells.clear();
                w.headings.clear();
            }
        const std::set<size_t> burning = Burning(b);
        const FireMap fire = Burn(b, m_bombs, now, burning, m_machines);
        const double stepTime = 1.0 / std::max(self.moveSpeed(), 0.5f);
        const Reach reach = Walkable(b, fire, here, now, stepTime, &b.nearEnemy);
        auto* bomber = dynamic_cast<BomberMan*>(&self);
        const int len = bomber ? bomber->GetBombLen() : 0;
        const auto safe = [&](Cell c) { return !fire.Threatened(b, c) && !b.nearEnemy[b.At(c)]; };

        if (!safe(here)) {
            // Passing through a blast line on a way that stays clear of the fire: keep going.
            if (!m_path.empty() && safe(m_path.back()) && StaysClear(b, fire, now, stepTime)) return;
            m_path.clear();
            // Out of every blast line and away from enemies, the nearest way; cornered by an
            // enemy, a bomb that stops its chase, or a way past it out of its touch; else at least
            // out of the fire.
            for (Cell c : reach.order)
                if (safe(c)) return Follow(self, reach.PathTo(b, c), now);
            if (bomber && bomber->CanSetBomb() && CanEscape(b, burning, here, len, now, stepTime, now, true))
                return LayBomb(self, *bomber, here, len, now);
            const Reach past = Walkable(b, fire, here, now, stepTime, &b.touch);
            for (Cell c : past.order)
                if (safe(c)) return Follow(self, past.PathTo(b, c), now);
            for (Cell c : past.order)
                if (!fire.Threatened(b, c)) return Follow(self, past.PathTo(b, c), now);
            // Nowhere safe: as far from the enemies as the fire lets it go.
            const auto distance = [&](Cell c) {
                int d = std::numeric_limits<int>::max();
                for (Cell e : b.enemies)
                    d = std::min(d, Manhattan(c, e));
                return d;
            };
            const auto far = std::max_element(past.order.begin(), past.order.end(),
                                              [&](Cell l, Cell r) { return distance(l) < distance(r); });
            if (far != past.order.end() && distance(*far) > distance(here))
                return Follow(self, past.PathTo(b, *far), now);
            return Stop(self);
        }

        m_path.clear();
        std::vector<Cell> way;
        const std::set<size_t> dig = WallsToDig(b, here, way);
        struct Spot {
            Cell cell;
            double score;
            bool bomb;
        };
        // Late in the match only the way to the enemies counts.
        const bool hurry = Game::HasInstance() && Game::Instance()->GetLeftTime() < kHurrySeconds &&
                           Game::Instance()->GetLeftTime() > 0;
        std::vector<Spot> spots;
        for (Cell c : reach.order) {
            if (!safe(c)) continue;
            const double fuse = reach.dist[b.At(c)] * stepTime + kFuse;
            const double otherWall = way.empty() && !hurry ? 1 : 0;
            const double bombValue = bomber ? BombValue(b, fire, c, len, fuse, dig, otherWall) : 0;
            const double value = bombValue + (b.item[b.At(c)] && !hurry ? kItemValue : 0);
            if (value > 0) spots.push_back({c, value / (reach.dist[b.At(c)] + 2), bombValue > 0});
        }
        std::stable_sort(spots.begin(), spots.end(),
                         [](const Spot& l, const Spot& r) { return l.score > r.score; });
        size_t checked = 0;
        for (const Spot& spot : spots) {
            if (!spot.bomb) return Follow(self, reach.PathTo(b, spot.cell), now);
            if (++checked > kEscapeChecks) break;
            const double layAt = now + reach.dist[b.At(spot.cell)] * stepTime;
            if (!CanEscape(b, burning, spot.cell, len, layAt, stepTime, now)) continue;
            if (!(spot.cell == here)) return Follow(self, reach.PathTo(b, spot.cell), now);
            if (!bomber->CanSetBomb()) return Stop(self);  // wait here for a bomb to come back
            return LayBomb(self, *bomber, here, len, now);
        }
        // Nothing worth doing within reach: along the way to the nearest enemy, as far as is safe.
        for (auto it = way.rbegin(); it != way.rend(); ++it)
            if (reach.Has(b, *it) && safe(*it)) return Follow(self, reach.PathTo(b, *it), now);
        Stop(self);
    }

    void LayBomb(Role& self, BomberMan& bomber, Cell here, int len, double now) {
        Stop(self);
        bomber.SetBomb();
        m_pending = PlannedBomb{here, len, now + kFuse};
        m_bombs.push_back(*m_pending);
        m_nextPlan = now;
    }

    bool StaysClear(const Board& b, const FireMap& fire, double now, double stepTime) const {
        for (size_t k = 0; k < m_path.size(); ++k) {
            const Cell c = m_path[k];
            if (!b.Inside(c) || b.blocked[b.At(c)] || b.nearEnemy[b.At(c)]) return false;
            if (!fire.Clear(b, c, now + (k + 0.5) * stepTime, now + (k + 1.5) * stepTime)) return false;
        }
        return true;
    }

    void Follow(Role& self, std::vector<Cell> path, double now) {
        m_path = std::move(path);
        m_progressAt = now;
        if (m_path.empty()) Stop(self);
    }

    void Walk(MapLayer& map, Role& self, double now) {
        const Vector3 pos = self.transform().position();
        const Cell here = ToCell(self.posGrid());
        const Cell ahead = m_path.front();
        const Vector3 centre = MapUtility::Grid2World(ToVec(here));
        const Vector3 next = MapUtility::Grid2World(ToVec(ahead));
        // Off the line of travel (after a turn, or a plan made half-way): back onto it first.
        const bool alongX = ahead.x != here.x;
        const float offAxis = alongX ? pos.z - centre.z : pos.x - centre.x;
        const bool recentre = std::fabs(offAxis) > kOffAxis && !(ahead == here);
        const Vector3 goal = recentre ? centre : next;
        const float dx = goal.x - pos.x;
        const float dz = goal.z - pos.z;
        const float dist = std::sqrt(dx * dx + dz * dz);
        if (dist < kArrive && !recentre) {
            m_path.erase(m_path.begin());
            m_progressAt = now;
            Plan(map, self, now);  // every cell reached is a fresh look at the board
            if (m_path.empty()) Stop(self);
            return;
        }
        if (now - m_progressAt > kStuckSeconds || map.IsGridBlocked(ToVec(ahead)) ||
            (!(ahead == here) && NearEnemy(ahead))) {
            m_path.clear();
            Stop(self);
            Plan(map, self, now);
            return;
        }
        if (dist < 1e-4f) return;
        const Vector2 dir{dx / dist, dz / dist};
        // One intent per change of heading keeps the host's inbox small.
        if (!m_moving || std::fabs(dir.x - m_dir.x) > 0.2f || std::fabs(dir.y - m_dir.y) > 0.2f) {
            self.Move(dir);
            m_dir = dir;
            m_moving = true;
        }
    }

    void Stop(Role& self) {
        if (m_moving) self.StopMove();
        m_moving = false;
    }

    const std::string& m_guidRole;
    const std::vector<TEAM>& m_enemyTeams;
    const std::vector<std::string>& m_rivals;
    const AutopilotSkill& m_skill;
    std::vector<Cell> m_path;
    std::vector<PlannedBomb> m_bombs;
    struct Shots {
        int count = 0;
        double at = 0;  // when the last one was seen
    };
    std::vector<MachineView> m_machines;
    FrameNotes<Shots> m_shots;        // machine identifier -> its shots seen
    std::vector<Role*> m_known;       // this frame's enemies in sight
    std::set<std::string> m_spotted;  // barely visible enemies seen once
    std::string m_target;             // the enemy dug towards
    FrameNotes<double> m_seen;        // bomb identifier -> when it was first seen
    std::vector<Bomb*> m_bombRoles;   // this frame's bombs, machines among them
    CastByClass<Bomb> m_asBomb;
    CastByClass<Bomb_Fly> m_asThrown;
    CastByClass<MachineExplode> m_asMachine;
    CastByClass<MachineRayExplode> m_asRay;
    std::vector<Role*> m_otherRoles;       // and its other roles
    Board m_board;                         // the last plan's look at the board
    std::optional<PlannedBomb> m_pending;  // a lay the host has not relayed yet
    std::vector<uint8_t> m_ways;           // this plan's board, padded: the open ways out of each cell
    ptrdiff_t m_openWidth = 0;
    std::array<ptrdiff_t, 5> m_stepOffsets{};  // kSteps' on the padded board, then standing
    // Per cell: the stamp of the last bomb spot weighed that marked it (above the two low bits) and
    // what it is to that spot's bomb.
    std::vector<unsigned> m_spotMark;
    static constexpr unsigned kInBlast = 1;
    static constexpr unsigned kNearBomb = 2;
    static constexpr unsigned kSpotFlags = kInBlast | kNearBomb;
    static constexpr unsigned kStampEnd = 1u << 30;
    unsigned m_spotStamp = 0;
    std::vector<std::vector<Walked>> m_walks;  // per enemy: this plan's sample walks, made as asked
    // The imagined walks' own draws, leaving the match's alone; from the seed with which the campaign
    // keeps its curve (each seed plays the stages differently).
    Twister32 m_rng{4};
    double m_nextPlan = 0;
    double m_progressAt = 0;
    bool m_moving = false;
    Vector2 m_dir{0, 0};
};

Autopilot::Autopilot() = default;
Autopilot::~Autopilot() = default;

void Autopilot::Steer(std::string guidRole, std::vector<TEAM> enemyTeams) {
    m_guidRole = std::move(guidRole);
    m_enemyTeams = std::move(enemyTeams);
    m_pilot = std::make_unique<Pilot>(m_guidRole, m_enemyTeams, m_rivals, m_skill);
}

void Autopilot::Think(double now) {
    MapLayer* map = MapLayer::Instance();
    if (m_pilot && map) m_pilot->Frame(*map, now);
}

void Autopilot::LateUpdate() {
    if (Time::timeScale() >= 0.001f) Think(Time::time());
}

BG_REGISTER_COMPONENT(Autopilot, Component)

}  // namespace bg
