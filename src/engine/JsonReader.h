#pragma once
// Reading JSON from files that may be damaged or hostile, in one pass that stays linear in the text.
// Stricter than the library's own parse: a member named twice in one object is refused (the
// library would keep the last without a word), and so is nesting deeper than the format needs
// (every open level costs the parser memory, so a file of brackets alone could exhaust it).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bg {

class JsonReader {
public:
    // The value of `text`, or none with the reason in `error`. `maxDepth` counts the open objects
    // and arrays around the deepest value: 1 for a flat object of plain values.
    static std::optional<nlohmann::json> Parse(std::string_view text, size_t maxDepth,
                                               std::string* error = nullptr);
};

}  // namespace bg
