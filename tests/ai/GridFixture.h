#pragma once
// A map for the path search drawn as text: row 0 is the top line, so that the picture reads like
// the game's view where UP is +y. '#' blocks, '.' is free; anything outside blocks.
#include <cstdint>
#include <string>
#include <vector>

#include "ai/findpath/IAStarMap.h"

namespace bg::test {

class TextMap : public GridAStarMap {
public:
    explicit TextMap(std::vector<std::string> rows) : m_rows(std::move(rows)) {}
    static TextMap Open(int width, int height) {
        return TextMap(std::vector<std::string>(height, std::string(width, '.')));
    }
    int width() const { return static_cast<int>(m_rows.front().size()); }
    int height() const { return static_cast<int>(m_rows.size()); }
    char& At(int x, int y) { return m_rows[height() - 1 - y][x]; }
    bool IsGridBlocked(int32_t x, int32_t y) const override {
        if (x < 0 || y < 0 || x >= width() || y >= height()) return true;
        return m_rows[height() - 1 - y][x] == '#';
    }

private:
    std::vector<std::string> m_rows;
};

}  // namespace bg::test
