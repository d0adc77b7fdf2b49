/*
 * Records where blasts burn and where balloons are, and answers whether a position is hit and by
 * whom. Blasts are listed per grid cell, with a quick cell test in front of the dictionary;
 * ProcessTimeoutAttackInfo has to run regularly, since the queries do not look at an entry's age.
 * Balloons are kept by role and also filed by pointer in a grid of one-unit world squares, so a
 * touch test visits just the squares near the position. The balloon dictionary, the squares and
 * the square number in each entry must change together.
 */
#include "server/AttackMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace bg {

void AttackMgr::AddExplodePos(const Vector2& posGrid, TEAM team, const std::string& guidRole, DIR dir) {
    s_dictExplodeInfo[posGrid].push_back(BombAttackInfo{guidRole, team, dir, Time::time()});
    s_explodeCells.Set(posGrid, true);
}

void AttackMgr::ProcessTimeoutAttackInfo() {
    const double now = Time::time();
    // A cell's mark is cleared only when this pass removed its last entry. The emptied list stays
    // in the dictionary, so readers must cope with a cell that has no entries.
    for (auto it = s_dictExplodeInfo.begin(); it != s_dictExplodeInfo.end(); ++it)
        if (std::erase_if(it.value(),
                          [now](const BombAttackInfo& info) { return now - info.time > EXPLODE_TIME; }) &&
            it->second.empty())
            s_explodeCells.Set(it->first, false);
}

const std::vector<BombAttackInfo>* AttackMgr::CellEntries(const Vector2& posGrid) {
    if (!s_explodeCells.MayHold(posGrid)) return nullptr;  // the usual case: no fire there
    auto it = s_dictExplodeInfo.find(posGrid);
    return it == s_dictExplodeInfo.end() ? nullptr : &it->second;
}

// The earliest added entry of another team names the attacker; guidAttacker is left untouched when
// the answer is false.
bool AttackMgr::IsEnemyExplodePos(const Vector2& posGrid, TEAM roleTeam, std::string& guidAttacker) {
    const auto* entries = CellEntries(posGrid);
    if (!entries) return false;
    for (const BombAttackInfo& info : *entries) {
        if (info.team != roleTeam) {
            guidAttacker = info.guidOwner;
            return true;
        }
    }
    return false;
}

bool AttackMgr::IsExplodePos(const Vector2& posGrid, std::string& guidAttacker) {
    // Asking as TEAM::NONE makes a blast of any other team count, while entries of TEAM::NONE
    // itself are passed over.
    return IsEnemyExplodePos(posGrid, TEAM::NONE, guidAttacker);
}

std::vector<Vector2> AttackMgr::ExplodeCells() {
    std::vector<Vector2> cells;
    for (const auto& [posGrid, entries] : s_dictExplodeInfo)
        if (std::any_of(entries.begin(), entries.end(),
                        [](const BombAttackInfo& info) { return info.team != TEAM::NONE; }))
            cells.push_back(posGrid);
    return cells;
}

std::optional<BombAttackInfo> AttackMgr::GetOthersExplodeInfo(const Vector2& posGrid,
                                                              const std::string& guidSelf) {
    const auto* entries = CellEntries(posGrid);
    if (!entries) return std::nullopt;
    auto it = std::find_if(entries->begin(), entries->end(),
                           [&guidSelf](const BombAttackInfo& info) { return info.guidOwner != guidSelf; });
    if (it == entries->end()) return std::nullopt;
    return *it;
}

bool AttackMgr::IsExistExplode(const Vector2& posGrid, const std::string& guidExplodeOwner) {
    const auto* entries = CellEntries(posGrid);
    return entries && std::any_of(entries->begin(), entries->end(), [&](const BombAttackInfo& info) {
               return info.guidOwner == guidExplodeOwner;
           });
}

namespace {

// Clamped, so that a position far off the map (or not a number) still files somewhere defined.
int32_t SquareOf(float world) {
    // Negated so that NaN, which fails the comparison, also gives 0. The bound of 1e9 lies inside
    // int32, and floor sends -0.5 to square -1 where a plain cast would give 0.
    if (!(std::fabs(world) < 1e9f)) return 0;
    return static_cast<int32_t>(std::floor(world));
}

constexpr int32_t kSquaresMargin = 8;      // room around the squares in use, so growing is rare
constexpr int32_t kMaxSquaresSide = 1024;  // squares per side at most

// One side of the squares' grid (its first square and count) grown to take in v, with a margin;
// past the bound it keeps the squares it had and grows towards v as far as it may.
void FitSide(int32_t& first, int32_t& count, int32_t v) {
    // An empty side with v = 5 becomes -3 to 13 (first -3, count 17); taking in 20 then gives -11
    // to 28 (count 40). The 64-bit sums cannot overflow.
    int64_t lo = count ? std::min<int64_t>(v, first) : v;
    int64_t hi = count ? std::max<int64_t>(v, int64_t{first} + count - 1) : v;
    lo -= kSquaresMargin;
    hi += kSquaresMargin;
    if (hi - lo + 1 > kMaxSquaresSide) {
        if (v < first)
            lo = hi - kMaxSquaresSide + 1;
        else
            hi = lo + kMaxSquaresSide - 1;
    }
    first = static_cast<int32_t>(lo);
    count = static_cast<int32_t>(hi - lo + 1);
}

}  // namespace

// A square outside the grid becomes the nearest edge square. Filing and searching clamp alike, so
// balloons beyond the edge are still found. The grid must not be empty, or the clamp's upper bound
// would be -1.
size_t AttackMgr::SquareIndex(int32_t x, int32_t z) {
    const int64_t col = std::clamp<int64_t>(int64_t{x} - s_squaresX, 0, s_squaresWidth - 1);
    const int64_t row = std::clamp<int64_t>(int64_t{z} - s_squaresZ, 0, s_squaresDepth - 1);
    return static_cast<size_t>(row * s_squaresWidth + col);
}

// Grows the grid to take in the square (as far as the bound allows) and files every balloon again;
// false when it already did.
bool AttackMgr::FitSquares(int32_t x, int32_t z) {
    const bool empty = s_squaresWidth == 0;
    const auto inside = [](int64_t v, int32_t first, int32_t count) {
        return v >= first && v < first + count;
    };
    // A side at its full size counts as fitting whatever the position, or a balloon far out would
    // cause a rebuild at each update.
    const bool fitsX = !empty && (inside(x, s_squaresX, s_squaresWidth) || s_squaresWidth == kMaxSquaresSide);
    const bool fitsZ = !empty && (inside(z, s_squaresZ, s_squaresDepth) || s_squaresDepth == kMaxSquaresSide);
    if (fitsX && fitsZ) return false;
    if (!fitsX) FitSide(s_squaresX, s_squaresWidth, x);
    if (!fitsZ) FitSide(s_squaresZ, s_squaresDepth, z);
    // A new origin or width makes the stored square numbers meaningless, so the squares are
    // emptied and refilled from posWorld.
    s_balloonSquares.assign(static_cast<size_t>(s_squaresWidth) * s_squaresDepth, {});
    for (auto& entry : s_dictBalloonInfo) {
        BalloonAttackInfo& info = entry.second;
        info.square = SquareIndex(SquareOf(info.posWorld.x), SquareOf(info.posWorld.z));
        s_balloonSquares[info.square].push_back(&entry);
    }
    return true;
}

bool AttackMgr::IsTouchBalloon(const Vector3& posWorld, float touchRadius, TEAM roleTeam,
                               std::string& guidAttacker) {
    if (s_balloonSquares.empty()) return false;
    // A little beyond the widest reach, so that rounding never leaves a touching square out.
    const float range = touchRadius + s_widestBalloon + 0.01f;
    // The two corners of the searched block. With both radii 0.5 and x = 4.2 the range is 1.01, so
    // x runs from 3.19 to 5.21 and squares 3 to 5 are visited.
    const size_t lo = SquareIndex(SquareOf(posWorld.x - range), SquareOf(posWorld.z - range));
    const size_t hi = SquareIndex(SquareOf(posWorld.x + range), SquareOf(posWorld.z + range));
    const size_t width = static_cast<size_t>(s_squaresWidth);
    const BalloonEntry* first = nullptr;
    for (size_t row = lo / width; row <= hi / width; ++row)
        for (size_t col = lo % width; col <= hi % width; ++col)
            for (const BalloonEntry* entry : s_balloonSquares[row * width + col]) {
                const BalloonAttackInfo& info = entry->second;
                // Of several touching balloons the one added first wins, whichever square it is
                // in, so later ones need no distance test.
                if (first && first->second.order < info.order) continue;
                const float dx = info.posWorld.x - posWorld.x;
                const float dz = info.posWorld.z - posWorld.z;
                const float reach = info.touchRadius + touchRadius;
                if (info.team != roleTeam && dx * dx + dz * dz <= reach * reach) first = entry;
            }
    if (!first) return false;
    guidAttacker = first->first;
    return true;
}

// Relies on the entry's square number, so it has to run before that number changes or the entry is
// erased.
void AttackMgr::Unfile(const BalloonEntry& entry) {
    std::erase(s_balloonSquares[entry.second.square], &entry);
}

void AttackMgr::UpdateBalloonPos(const std::string& guidRole, const Vector3& posWorld, TEAM team,
                                 float touchRadius, BalloonHandle* handle) {
    // Entries stay where they are while others are added (the map's nodes never move).
    BalloonEntry* entry = handle && handle->m_epoch == s_balloonEpoch ? handle->m_entry : nullptr;
    // With a handle from the current epoch the lookup by guidRole is skipped; otherwise the handle
    // is renewed below.
    bool added = false;
    if (!entry) {
        auto [it, isNew] = s_dictBalloonInfo.try_emplace(guidRole);
        entry = &*it;
        added = isNew;
        if (handle) {
            handle->m_entry = entry;
            handle->m_epoch = s_balloonEpoch;
        }
    }
    BalloonAttackInfo& info = entry->second;
    // Given once, so a balloon keeps its precedence in IsTouchBalloon while it moves.
    if (added) info.order = s_nextBalloonOrder++;
    info.team = team;
    // Stored before FitSquares runs, because refiling works out the squares from this position.
    info.posWorld = posWorld;
    info.touchRadius = touchRadius;
    // Does not shrink before Reset: after the widest balloon is gone, searches visit more squares
    // than needed but miss none.
    s_widestBalloon = std::max(s_widestBalloon, touchRadius);
    const int32_t x = SquareOf(posWorld.x), z = SquareOf(posWorld.z);
    if (FitSquares(x, z)) return;  // every balloon, this one too, filed again
    const size_t square = SquareIndex(x, z);
    if (!added) {
        if (square == info.square) return;
        Unfile(*entry);
    }
    info.square = square;
    s_balloonSquares[square].push_back(entry);
}

void AttackMgr::RemoveBalloonInfo(const std::string& guidRole) {
    auto it = s_dictBalloonInfo.find(guidRole);
    if (it == s_dictBalloonInfo.end()) return;
    Unfile(*it);
    s_dictBalloonInfo.erase(it);
    // A handle may still point to the erased entry, so the new epoch sends all handles back to the
    // lookup.
    ++s_balloonEpoch;
}

void AttackMgr::Reset() {
    s_dictExplodeInfo.clear();
    s_explodeCells.Clear();
    s_dictBalloonInfo.clear();
    // Raised and not set to zero, so that handles from before the reset do not match again.
    ++s_balloonEpoch;
    s_balloonSquares.clear();
    s_squaresX = s_squaresZ = s_squaresWidth = s_squaresDepth = 0;
    s_nextBalloonOrder = 0;
    s_widestBalloon = 0;
}

}  // namespace bg
