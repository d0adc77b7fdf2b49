#pragma once
// UTF-8 text in a rectangle: Latin and Chinese (see Font), a size in reference units, a colour and an
// alignment. Lines break at "\n" and, with wrapping, at the rectangle's width; lines that do not fit
// its height are left out (the last ones kept for lower alignments, so a log shows its newest
// lines). Glyphs are drawn at the screen's pixel size, so text stays sharp at every scale. Fields:
//   m_text; m_fontSize (titles 64, body 36, small print 28); m_color; m_alignment ("UpperLeft" ..
//   "LowerRight"); m_wrap; m_lineSpacing (1: the font's own); m_raycastTarget.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace bg {

class Texture;

class Text : public Graphic {
    BG_COMPONENT(Text)
public:
    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size) { m_fontSize = size; }
    TextAnchor alignment() const { return m_alignment; }
    void setAlignment(TextAnchor a) { m_alignment = a; }
    bool wrap() const { return m_wrap; }
    void setWrap(bool on) { m_wrap = on; }

    // What the text needs, in reference units: its widest line without wrapping, and the height of
    // its lines (wrapped at the rectangle's width when wrapping).
    float preferredWidth() const;
    float preferredHeight() const;
    // Sizes the rectangle to the text (one line per "\n", no wrapping needed).
    void FitToContent();
    // The lines as laid out in the rectangle now.
    const std::vector<std::string>& lines() const;

    void Populate(UiMesh& mesh, const GraphicEntry& where) override;

private:
    float LineHeight() const;
    // The lines broken at `width` (0: only at "\n"), laid out at the reference size so that line
    // breaks do not change with the screen's scale.
    const std::vector<std::string>& LinesAt(float width) const;

    std::string m_text;
    int m_fontSize = 36;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
    float m_lineSpacing = 1;

    mutable std::string m_layoutText;
    mutable int m_layoutFontSize = 0;
    mutable float m_layoutWidth = -1;
    mutable uint64_t m_layoutVersion = 0;  // grows with every new layout
    mutable std::vector<std::string> m_lines;
    mutable float m_fontLineHeight = 0;  // at the reference size
    // What the glyph texture shows: which lines, at which pixel size and placement.
    struct TextureKey {
        uint64_t layout = 0;
        size_t first = 0, count = 0;
        int px = 0;
        float alignX = 0, lineSpacing = 0;
        bool operator==(const TextureKey&) const = default;
    };
    TextureKey m_textureKey;
    std::shared_ptr<Texture> m_texture;
};

}  // namespace bg
