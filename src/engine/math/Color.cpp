/*
 * Converts colours between float channels and their 8-bit, hex, text and JSON forms. Hex output
 * passes through ToColor32 and so is clamped and rounded, while JSON output keeps the raw floats.
 * JSON input takes the FromHex path for strings and ReadFloatArray for everything else.
 */
#include "engine/math/Color.h"

#include <ostream>

#include "engine/math/JsonArray.h"

namespace bg {

namespace {

std::uint8_t ToByte(float channel) {
    // Clamping first keeps the cast within a byte; 0.5 scales to 127.5 and rounds to the even 128,
    // and NaN ends as 0.
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color32 Color::ToColor32() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    std::uint8_t channels[4] = {0, 0, 0, 255};
    // The length check guarantees a second digit for each pair; i = 1, 3, 5, 7 fills channels 0 to
    // 3, and alpha stays 255 when only three pairs exist.
    for (std::size_t i = 1; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return FromRGBA8(channels[0], channels[1], channels[2], channels[3]);
}

std::string Color::ToHex() const {
    const Color32 c = ToColor32();
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

std::string Color::ToString() const {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", r, g, b, a);
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << c.ToString();
}

std::ostream& operator<<(std::ostream& os, const Color32& c) {
    return os << fmt::format("RGBA32({}, {}, {}, {})", c.r, c.g, c.b, c.a);
}

void to_json(nlohmann::json& j, const Color& c) {
    j = nlohmann::json::array({c.r, c.g, c.b, c.a});
}

void from_json(const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        const auto parsed = Color::FromHex(j.get_ref<const std::string&>());
        if (!parsed) {
            throw nlohmann::json::type_error::create(
                302, "Color must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got " + j.dump(), &j);
        }
        c = *parsed;
        return;
    }
    // Array values are not clamped, so channels outside 0..1 survive loading. A throw here leaves
    // c unchanged.
    const auto a = detail::ReadFloatArray<4>(j, "Color");
    c = {a[0], a[1], a[2], a[3]};
}

}  // namespace bg
