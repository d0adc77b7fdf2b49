#include "engine/ui/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Log.h"

namespace bg {
namespace {

enum class Face { Latin, Cjk };

struct State {
    Font::Files files;
    bool ttfReady = false;
    bool reported[2] = {false, false};
    std::map<std::pair<Face, int>, TTF_Font*> open;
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
    px = std::clamp(px, 1, 1024);
    if (auto it = s.open.find({face, px}); it != s.open.end()) return it->second;
    if (!s.ttfReady) {
        if (TTF_Init() != 0) {
            if (!s.reported[0]) Log::Error("Font error: SDL_ttf does not start: {}", TTF_GetError());
            s.reported[0] = s.reported[1] = true;
            return nullptr;
        }
        s.ttfReady = true;
    }
    const std::string& path = face == Face::Latin ? s.files.latin : s.files.cjk;
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), px, 0);
    if (!font) {
        bool& reported = s.reported[static_cast<int>(face)];
        if (!reported)
            Log::Error("Font error: {} does not open from \"{}\" ({}); text falls back to the other font.",
                       face == Face::Latin ? "DejaVu Sans" : "WenQuanYi Micro Hei", path, TTF_GetError());
        reported = true;
    }
    s.open[{face, px}] = font;
    return font;
}

bool Covers(TTF_Font* font, std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const char32_t c = Font::NextCodePoint(text, pos);
        if (c > 0x20 && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return false;
    }
    return true;
}

// The font a whole text is set in, or none.
TTF_Font* FontFor(std::string_view text, int px) {
    TTF_Font* latin = Open(Face::Latin, px);
    if (latin && Covers(latin, text)) return latin;
    TTF_Font* cjk = Open(Face::Cjk, px);
    return cjk ? cjk : latin;
}

float EstimateWidth(std::string_view line, int px) {
    float w = 0;
    for (size_t pos = 0; pos < line.size();)
        w += IsWide(Font::NextCodePoint(line, pos)) ? 1.0f : 0.55f;
    return w * static_cast<float>(px);
}

float MeasureWith(TTF_Font* font, std::string_view line, int px) {
    if (line.empty()) return 0;
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, std::string(line).c_str(), &w, &h) != 0) return EstimateWidth(line, px);
    return static_cast<float>(w);
}

// Greedy line breaking of one paragraph.
void WrapParagraph(TTF_Font* font, std::string_view para, int px, float maxWidth, std::vector<std::string>& out) {
    std::string line;
    size_t pos = 0;
    while (pos < para.size()) {
        // The next piece: spaces and one word, or spaces and one wide character.
        size_t end = pos;
        while (end < para.size() && para[end] == ' ')
            ++end;
        size_t probe = end;
        const char32_t first = end < para.size() ? Font::NextCodePoint(para, probe) : U' ';
        if (!IsWide(first)) {
            while (probe < para.size() && para[probe] != ' ') {
                size_t next = probe;
                if (IsWide(Font::NextCodePoint(para, next))) break;
                probe = next;
            }
        }
        end = probe;
        const std::string_view piece = para.substr(pos, end - pos);
        if (line.empty() || MeasureWith(font, line + std::string(piece), px) <= maxWidth) {
            line += piece;
        } else {
            out.push_back(line);
            line = std::string(piece.substr(std::min(piece.find_first_not_of(' '), piece.size())));
        }
        // A word longer than the line is split between characters.
        while (MeasureWith(font, line, px) > maxWidth) {
            size_t cut = 0, next = 0;
            while (next < line.size()) {
                size_t after = next;
                Font::NextCodePoint(line, after);
                if (next > 0 && MeasureWith(font, std::string_view(line).substr(0, after), px) > maxWidth) break;
                cut = next = after;
            }
            if (cut == 0 || cut >= line.size()) break;
            out.push_back(line.substr(0, cut));
            line.erase(0, cut);
        }
        pos = end;
    }
    out.push_back(line);
}

}  // namespace

char32_t Font::NextCodePoint(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    const int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (len == 0 || pos + static_cast<size_t>(len) > s.size()) {
        ++pos;
        return U'\uFFFD';
    }
    char32_t c = len == 1 ? b0 : b0 & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        const unsigned char b = byte(pos + static_cast<size_t>(i));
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
    for (auto& [key, font] : s.open)
        if (font) TTF_CloseFont(font);
    s.open.clear();
    s.files = files;
    s.reported[0] = s.reported[1] = false;
}

float Font::LineHeight(std::string_view text, int px) {
    TTF_Font* font = FontFor(text, px);
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : 1.2f * static_cast<float>(px);
}

float Font::Width(std::string_view text, std::string_view line, int px) {
    return MeasureWith(FontFor(text, px), line, px);
}

std::vector<std::string> Font::Wrap(std::string_view text, int px, float maxWidth) {
    std::vector<std::string> lines;
    TTF_Font* font = FontFor(text, px);
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        const std::string_view para = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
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
        SDL_Surface* surface = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), {255, 255, 255, 255});
        rows.push_back(surface);
        if (surface) width = std::max(width, surface->w);
    }
    const int ascentBox = TTF_FontHeight(font);
    const int height = static_cast<int>(std::ceil(lineHeight * static_cast<float>(lines.size() - 1))) + ascentBox;
    std::shared_ptr<Texture> texture;
    if (width > 0 && height > 0) {
        texture = std::make_shared<Texture>(width, height);
        texture->wrap = Texture::Wrap::Clamp;
        texture->mipmaps = false;
        auto& px8 = texture->pixels();
        for (size_t i = 0; i < px8.size(); i += 4)
            px8[i] = px8[i + 1] = px8[i + 2] = 255;
        for (size_t i = 0; i < rows.size(); ++i) {
            SDL_Surface* s = rows[i];
            if (!s) continue;
            SDL_LockSurface(s);
            const int top = static_cast<int>(std::lround(lineHeight * static_cast<float>(i)));
            const int left = static_cast<int>(std::lround(static_cast<float>(width - s->w) * alignX));
            for (int y = 0; y < s->h; ++y) {
                const int ty = height - 1 - (top + y);
                if (ty < 0 || ty >= height) continue;
                const auto* src = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < s->w; ++x) {
                    Uint8 r, g, b, a;
                    SDL_GetRGBA(src[x], s->format, &r, &g, &b, &a);
                    px8[static_cast<size_t>((ty * width + left + x) * 4 + 3)] = a;
                }
            }
            SDL_UnlockSurface(s);
        }
    }
    for (SDL_Surface* s : rows)
        if (s) SDL_FreeSurface(s);
    return texture;
}

}  // namespace bg
