#pragma once
// Colours: Color holds linear 0..1 floats for blending, Color32 the 8-bit channels of textures
// and hex strings.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/math/Mathf.h"

namespace bg {

struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color clear;

    // Channels divided by 255.
    static constexpr Color FromRGBA8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static Color FromColor32(const Color32& c);
    // Channels clamped to 0..1, scaled to 0..255 and rounded.
    Color32 ToColor32() const;

    // "#RRGGBB" (opaque) or "#RRGGBBAA", either case; nullopt for anything else.
    static std::optional<Color> FromHex(std::string_view text);
    // "#RRGGBBAA" in upper case, as read back by FromHex.
    std::string ToHex() const;

    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

    std::string ToString() const;

    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Channel-wise product: tinting.
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator*(float s, const Color& x) { return x * s; }

    // Equal within 1e-6 per channel, so a colour that went through arithmetic matches its constant.
    friend constexpr bool operator==(const Color& x, const Color& y) {
        return Mathf::Abs(x.r - y.r) <= 1e-6f && Mathf::Abs(x.g - y.g) <= 1e-6f &&
               Mathf::Abs(x.b - y.b) <= 1e-6f && Mathf::Abs(x.a - y.a) <= 1e-6f;
    }
};

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    Color ToColor() const { return Color::FromRGBA8(r, g, b, a); }

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

inline Color Color::FromColor32(const Color32& c) {
    return FromRGBA8(c.r, c.g, c.b, c.a);
}

// As ToString, so test failures and logs show the value.
std::ostream& operator<<(std::ostream& os, const Color& c);
// As "RGBA32(r, g, b, a)".
std::ostream& operator<<(std::ostream& os, const Color32& c);

// JSON form: [r, g, b, a] written; also read from a "#RRGGBB" or "#RRGGBBAA" string. Anything else
// throws nlohmann::json::type_error.
void to_json(nlohmann::json& j, const Color& c);
void from_json(const nlohmann::json& j, Color& c);

}  // namespace bg

template <>
struct fmt::formatter<bg::Color> : fmt::formatter<std::string_view> {
    template <typename FormatContext>
    auto format(const bg::Color& c, FormatContext& ctx) const {
        return fmt::formatter<std::string_view>::format(c.ToString(), ctx);
    }
};
