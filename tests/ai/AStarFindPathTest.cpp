#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GridFixture.h"
#include "ai/findpath/AStarFindPath.h"

namespace bg {
namespace {

using test::TextMap;
using Path = std::optional<std::vector<Point>>;

std::string Show(const Path& path) {
    if (!path) return "none";
    std::string s;
    for (const Point& p : *path)
        s += "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
    return s;
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    Point start, end;
    int searchLimit;
    Path expected;
};

// Rows top to bottom; y grows upwards, so the last row is y = 0.
const std::vector<Case> kCases = {
    {"straight",
     {".....", ".....", "....."},
     {1, 1},
     {3, 1},
     99999,
     std::vector<Point>{{1, 1}, {2, 1}, {3, 1}}},
    {"single cell", {".....", ".....", "....."}, {1, 1}, {1, 1}, 99999, std::vector<Point>{{1, 1}}},
    {"blocked target", {".....", "...#.", "....."}, {1, 1}, {3, 1}, 99999, std::nullopt},
    {"target outside", {".....", ".....", "....."}, {1, 1}, {5, 1}, 99999, std::nullopt},
    // The start holds the searcher's own bomb: it is never tested.
    {"start on its own bomb",
     {".....", ".#...", "....."},
     {1, 1},
     {3, 1},
     99999,
     std::vector<Point>{{1, 1}, {2, 1}, {3, 1}}},
    {"enclosed target", {"..#..", ".#.#.", "..#.."}, {0, 0}, {2, 1}, 99999, std::nullopt},
    // DOWN is tried first, so a detour round a stone goes below it.
    {"detour prefers down",
     {".....", ".#...", "....."},
     {0, 1},
     {2, 1},
     99999,
     std::vector<Point>{{0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}}},
    // Every open cell ties on F here: the heap rules alone pick this staircase.
    {"ties settled by the heap",
     {"...", "...", "..."},
     {0, 0},
     {2, 2},
     99999,
     std::vector<Point>{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}}},
    {"limit 0 reaches the first neighbour popped",
     {".....", ".....", "....."},
     {1, 1},
     {2, 1},
     0,
     std::vector<Point>{{1, 1}, {2, 1}}},
    {"limit 0 reaches the start", {".....", ".....", "....."}, {1, 1}, {1, 1}, 0, std::vector<Point>{{1, 1}}},
    {"limit 0 stops short", {".....", ".....", "....."}, {1, 1}, {3, 1}, 0, std::nullopt},
};

TEST(AStarFindPath, Cases) {
    for (const Case& c : kCases) {
        TextMap map(c.rows);
        AStarFindPath search(&map);
        search.setSearchLimit(c.searchLimit);
        const Path path = search.FindPath(c.start, c.end);
        EXPECT_EQ(Show(path), Show(c.expected)) << c.name;
        EXPECT_TRUE(search.IsFinish()) << c.name;
    }
}

TEST(AStarFindPath, NoMapGivesNoPath) {
    AStarFindPath search(nullptr);
    EXPECT_FALSE(search.FindPath({0, 0}, {0, 0}));
}

// A reused searcher forgets the previous search, and finds the shortest way round a wall.
TEST(AStarFindPath, ReuseAndShortestLength) {
    TextMap map({
        ".......",
        ".#####.",
        ".......",
    });
    AStarFindPath search(&map);
    ASSERT_TRUE(search.FindPath({0, 0}, {6, 2}));
    const Path path = search.FindPath({0, 1}, {6, 1});
    ASSERT_TRUE(path);
    EXPECT_EQ(path->size(), 9u);
    EXPECT_EQ(path->front(), (Point{0, 1}));
    EXPECT_EQ(path->back(), (Point{6, 1}));
    for (size_t i = 1; i < path->size(); ++i)
        EXPECT_EQ(std::abs((*path)[i].X - (*path)[i - 1].X) + std::abs((*path)[i].Y - (*path)[i - 1].Y), 1);
}

// A stop requested while a search runs (here from the map's own query) ends it without a path.
TEST(AStarFindPath, StopEndsTheSearch) {
    struct StoppingMap : TextMap {
        StoppingMap() : TextMap(TextMap::Open(9, 9)) {}
        bool IsGridBlocked(int32_t x, int32_t y) const override {
            if (search && ++queries == 6) search->StopFindPath();
            return TextMap::IsGridBlocked(x, y);
        }
        AStarFindPath* search = nullptr;
        mutable int queries = 0;
    } map;
    AStarFindPath search(&map);
    map.search = &search;
    EXPECT_FALSE(search.FindPath({0, 0}, {8, 8}));
    EXPECT_TRUE(search.IsFinish());
}

}  // namespace
}  // namespace bg
