/*
 * Measures, wraps and renders UTF-8 text through SDL_ttf, setting a whole text in a single font.
 * FontFor picks the Latin face if it covers the text and otherwise the CJK one; LineHeight, Width,
 * Wrap and Render take the full text for that reason, so lines are measured in the font they are
 * drawn in. Open fonts, file contents and character advances are cached in one shared State until
 * SetFiles empties it. Without a font, measurements fall back to estimates and Render returns
 * null.
 */
#include "engine/ui/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/platform/Files.h"

namespace bg {
namespace {

enum class Face { Latin, Cjk };

// The fonts read straight from bytes, which SDL does not copy, so they have to be closed before
// bytes is changed or released.
struct State {
    Font::Files files;
    bool ttfReady = false;
    // Indexed by Face like bytes, so that a failing font is logged once and not on every call.
    bool reported[2] = {false, false};
    std::optional<std::string> bytes[2];  // the font files, read once
    // Keyed by face and pixel size. A null entry records a failed attempt.
    std::map<std::pair<Face, int>, TTF_Font*> open;
    std::unordered_map<TTF_Font*, std::unordered_map<char32_t, float>> advances;

    void CloseAll() {
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
        open.clear();
        // Keyed by font pointer, so it has to go together with the fonts: a font opened later
        // could get the address of a closed one and inherit its widths.
        advances.clear();
    }
    ~State() {
        // Fonts must be closed while the library is still running, so this precedes TTF_Quit.
        CloseAll();
        if (ttfReady) TTF_Quit();
    }
};

State& S() {
    static State state;
    return state;
}

bool IsWide(char32_t c) {
    // CJK symbols, kana, ideographs, compatibility forms and full-width forms break anywhere.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

TTF_Font* Open(Face face, int px) {
    State& s = S();
    // Clamped before the lookup, so sizes outside the range share the entry of the nearest limit.
    px = std::clamp(px, 1, 1024);
    if (auto it = s.open.find({face, px}); it != s.open.end()) return it->second;
    if (!s.ttfReady) {
        if (TTF_Init() != 0) {
            if (!s.reported[0]) Log::Error("Font error: SDL_ttf does not start: {}", TTF_GetError());
            // Neither face can open without the library, so one message serves for both. Nothing
            // is cached here, and the next call tries to start it again.
            s.reported[0] = s.reported[1] = true;
            return nullptr;
        }
        s.ttfReady = true;
    }
    const std::string& path = face == Face::Latin ? s.files.latin : s.files.cjk;
    // From memory: FreeType would otherwise seek and read the file for every glyph and kerning pair.
    std::optional<std::string>& bytes = s.bytes[static_cast<int>(face)];
    // An unreadable file is stored as an empty string, which counts as read, so the disk is not
    // tried again for the next size.
    if (!bytes) bytes = Files::ReadAllText(path).value_or("");
    TTF_Font* font = nullptr;
    // The 1 lets SDL_ttf free the stream along with the font; the memory behind it still belongs
    // to bytes.
    if (!bytes->empty())
        font =
            TTF_OpenFontIndexRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, px, 0);
    if (!font) {
        bool& reported = s.reported[static_cast<int>(face)];
        if (!reported)
            Log::Error("Font error: {} does not open from \"{}\" ({}); text falls back to the other font.",
                       face == Face::Latin ? "DejaVu Sans" : "WenQuanYi Micro Hei", path,
                       bytes->empty() ? "the file cannot be read" : TTF_GetError());
        reported = true;
    }
    // Failures are stored too, so the same size is not tried again until SetFiles.
    s.open[{face, px}] = font;
    return font;
}

bool Covers(TTF_Font* font, std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const char32_t c = Font::NextCodePoint(text, pos);
        // Spaces and control characters such as line breaks are not looked up, so a missing glyph
        // for them does not reject the font.
        if (c > 0x20 && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return false;
    }
    return true;
}

// The font a whole text is set in, or none.
TTF_Font* FontFor(std::string_view text, int px) {
    TTF_Font* latin = Open(Face::Latin, px);
    if (latin && Covers(latin, text)) return latin;
    TTF_Font* cjk = Open(Face::Cjk, px);
    // If the CJK face does not open, the Latin one is used even though it lacks some of the
    // characters.
    return cjk ? cjk : latin;
}

// A character's advance: the font's, else an estimate (Chinese square, Latin narrower).
float Advance(TTF_Font* font, char32_t c, int px) {
    // At 20 pixels a wide character counts as 20 and others as 11.
    if (!font) return (IsWide(c) ? 1.0f : 0.55f) * static_cast<float>(px);
    auto& cache = S().advances[font];
    if (auto it = cache.find(c); it != cache.end()) return it->second;
    // Starts at zero, so a character whose metrics cannot be read has no width.
    int minx, maxx, miny, maxy, advance = 0;
    TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance);
    return cache[c] = static_cast<float>(advance);
}

// Widths from advances and kerning rather than from shaping whole lines: shaping costs far more, and
// lines are measured many times while they are broken.
struct Measure {
    std::vector<size_t> bounds;  // byte offsets of the characters, and the end
    std::vector<float> x;        // the pen position before each character, and at the end
    std::vector<bool> wide;

    // bounds and x get one entry more than wide, so the end of the text can be used like a
    // character index.
    Measure(TTF_Font* font, std::string_view s, int px) {
        char32_t prev = 0;
        float pen = 0;
        for (size_t pos = 0; pos < s.size();) {
            bounds.push_back(pos);
            const char32_t c = Font::NextCodePoint(s, pos);
            // Kerning is added before the position is stored, so a line that begins at this
            // character does not include the kerning towards the one before it.
            if (font && prev)
                pen += static_cast<float>(
                    TTF_GetFontKerningSizeGlyphs32(font, static_cast<Uint32>(prev), static_cast<Uint32>(c)));
            x.push_back(pen);
            pen += Advance(font, c, px);
            wide.push_back(IsWide(c));
            prev = c;
        }
        bounds.push_back(s.size());
        x.push_back(pen);
    }
    size_t chars() const { return wide.size(); }
    // Covers the characters from first up to but not including last.
    float Width(size_t first, size_t last) const { return x[last] - x[first]; }
};

float MeasureWith(TTF_Font* font, std::string_view line, int px) {
    const Measure m(font, line, px);
    return m.Width(0, m.chars());
}

// Greedy line breaking of one paragraph: the longest run that fits, cut back to its last break
// opportunity (before a space, beside a Chinese character); a word longer than a line is split.
void WrapParagraph(TTF_Font* font, std::string_view para, int px, float maxWidth,
                   std::vector<std::string>& out) {
    // The paragraph is measured once; after that, the width of a candidate line is a single
    // subtraction.
    const Measure m(font, para, px);
    const size_t chars = m.chars();
    size_t first = 0;
    while (true) {
        size_t last = first + 1;  // a line holds at least one character
        // Stops with last at the first character that no longer fits. It starts one past first, so
        // a character wider than the line still gets placed and the loop moves on.
        while (last < chars && m.Width(first, last + 1) <= maxWidth)
            ++last;
        // An empty paragraph ends here at once and gives one empty line.
        if (last >= chars) {
            out.emplace_back(para.substr(m.bounds[first]));
            return;
        }
        // Stays at last if no break is found, which splits the word. With characters 10 wide and a
        // limit of 40, "ab cd" stops at last = 4, the scan finds the space at 2, and the lines are
        // "ab" and "cd".
        size_t cut = last;
        for (size_t k = last; k > first; --k) {
            if (para[m.bounds[k]] == ' ' || m.wide[k] || m.wide[k - 1]) {
                cut = k;
                break;
            }
        }
        size_t lineEnd = cut;
        // Spaces before the break are left out of the line, down to one remaining character.
        while (lineEnd > first + 1 && para[m.bounds[lineEnd - 1]] == ' ')
            --lineEnd;
        out.emplace_back(para.substr(m.bounds[first], m.bounds[lineEnd] - m.bounds[first]));
        first = cut;
        while (first < chars && para[m.bounds[first]] == ' ')
            ++first;
        // Nothing but spaces was left, so no empty line is added for them.
        if (first == chars) return;
    }
}

}  // namespace

// Expects pos inside the string. It moves on by at least one byte even on invalid input, so loops
// that call it come to an end.
char32_t Font::NextCodePoint(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    const int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (len == 0 || pos + static_cast<size_t>(len) > s.size()) {
        ++pos;
        return U'\uFFFD';
    }
    // The shift leaves the payload bits of the first byte. For E4 B8 AD, the length is 3 and the
    // mask 0x0F, giving 4, then 0x138, then 0x4E2D.
    char32_t c = len == 1 ? b0 : b0 & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        const unsigned char b = byte(pos + static_cast<size_t>(i));
        // Continuation bytes begin with the bits 10. A broken sequence gives up just its first
        // byte, so an intact character right after it is still decoded.
        if ((b >> 6) != 2) {
            ++pos;
            return U'\uFFFD';
        }
        c = (c << 6) | (b & 0x3F);
    }
    pos += static_cast<size_t>(len);
    return c;
}

void Font::SetFiles(const Files& files) {
    State& s = S();
    // First, because the open fonts still read from the bytes released next.
    s.CloseAll();
    s.bytes[0].reset();
    s.bytes[1].reset();
    s.files = files;
    s.reported[0] = s.reported[1] = false;
}

float Font::LineHeight(std::string_view text, int px) {
    TTF_Font* font = FontFor(text, px);
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : 1.2f * static_cast<float>(px);
}

// text chooses the font; line is what gets measured.
float Font::Width(std::string_view text, std::string_view line, int px) {
    return MeasureWith(FontFor(text, px), line, px);
}

std::vector<std::string> Font::Wrap(std::string_view text, int px, float maxWidth) {
    std::vector<std::string> lines;
    TTF_Font* font = FontFor(text, px);
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        // A break at the very end leaves an empty last paragraph: "a" followed by a newline gives
        // two lines, and empty text gives one.
        const std::string_view para = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        // A limit of zero or less turns wrapping off and splits at line breaks alone.
        if (maxWidth > 0)
            WrapParagraph(font, para, px, maxWidth, lines);
        else
            lines.emplace_back(para);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::shared_ptr<Texture> Font::Render(std::string_view text, const std::vector<std::string>& lines, int px,
                                      float alignX, float lineHeight) {
    TTF_Font* font = FontFor(text, px);
    if (!font || lines.empty()) return nullptr;
    std::vector<SDL_Surface*> rows;
    int width = 0;
    for (const std::string& line : lines) {
        // An empty line gets a null row, which keeps its place in the list, so the lines below it
        // stay at their proper height.
        SDL_Surface* surface =
            line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), {255, 255, 255, 255});
        rows.push_back(surface);
        if (surface) width = std::max(width, surface->w);
    }
    const int ascentBox = TTF_FontHeight(font);
    // One line height per step between lines, plus a full font height for the last: three lines at
    // 24 with a font height of 28 give 48 + 28 = 76.
    const int height =
        static_cast<int>(std::ceil(lineHeight * static_cast<float>(lines.size() - 1))) + ascentBox;
    std::shared_ptr<Texture> texture;
    if (width > 0 && height > 0) {
        texture = std::make_shared<Texture>(width, height);
        texture->wrap = Texture::Wrap::Clamp;
        texture->mipmaps = false;
        auto& px8 = texture->pixels();
        // White throughout, so the shape lies in alpha alone and filtering at glyph edges brings
        // in no darker colour.
        for (size_t i = 0; i < px8.size(); i += 4)
            px8[i] = px8[i + 1] = px8[i + 2] = 255;
        for (size_t i = 0; i < rows.size(); ++i) {
            SDL_Surface* s = rows[i];
            if (!s) continue;
            SDL_LockSurface(s);
            const int top = static_cast<int>(std::lround(lineHeight * static_cast<float>(i)));
            // alignX runs from 0 for left to 1 for right: a row 60 wide in a texture of 100 at 0.5
            // starts at 20.
            const int left = static_cast<int>(std::lround(static_cast<float>(width - s->w) * alignX));
            for (int y = 0; y < s->h; ++y) {
                // The surface counts rows from the top and the texture from the bottom, so rows
                // are flipped; those that fall outside the texture are dropped.
                const int ty = height - 1 - (top + y);
                if (ty < 0 || ty >= height) continue;
                // Rows are found by pitch, which is in bytes and may be larger than the visible
                // width.
                const auto* src =
                    reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < s->w; ++x) {
                    Uint8 r, g, b, a;
                    SDL_GetRGBA(src[x], s->format, &r, &g, &b, &a);
                    px8[static_cast<size_t>((ty * width + left + x) * 4 + 3)] = a;
                }
            }
            SDL_UnlockSurface(s);
        }
    }
    // Runs whether or not a texture was made, since the surfaces belong to this function.
    for (SDL_Surface* s : rows)
        if (s) SDL_FreeSurface(s);
    return texture;
}

}  // namespace bg
