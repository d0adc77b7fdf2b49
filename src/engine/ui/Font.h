#pragma once
// Fonts of interface text, through SDL_ttf: DejaVu Sans for Latin text, WenQuanYi Micro Hei for text
// with Chinese (it covers Latin too, so a mixed text uses it throughout; SDL_ttf has no per-glyph
// fallback). Sizes are in pixels. A font file that does not open is reported once as an error and the
// text uses the other font; with neither, text is measured by estimate and drawn as nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace bg {

class Font {
public:
    struct Files {
        std::string latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::string cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    };
    // Other files (another platform, or a test of a missing font); fonts open again on next use.
    static void SetFiles(const Files& files);

    // The distance between two lines of `text`.
    static float LineHeight(std::string_view text, int px);
    // The width of one line.
    static float Width(std::string_view text, std::string_view line, int px);
    // The lines of `text`: broken at '\n' and, when `maxWidth` > 0, before a word (or a Chinese
    // character) that would pass it; a word wider than a line is broken between characters.
    static std::vector<std::string> Wrap(std::string_view text, int px, float maxWidth);
    // White glyphs, coverage in alpha; each line placed by `alignX` (0 left, 0.5 centred, 1 right) and
    // `lineHeight` pixels below the last. None when no font opens or there is nothing to draw.
    static std::shared_ptr<Texture> Render(std::string_view text, const std::vector<std::string>& lines,
                                           int px, float alignX, float lineHeight);

    // Decodes the code point at `pos` and moves past it; U+FFFD for bytes that are not UTF-8.
    static char32_t NextCodePoint(std::string_view s, size_t& pos);
};

}  // namespace bg
