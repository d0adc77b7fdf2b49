/*
 * Breaks a string into lines, renders those that fit into a texture and adds it to the mesh as one
 * quad. Two caches save work: LinesAt keeps the lines for the last text, font size and width, and
 * Populate keeps the texture for the last key. The layout version ties them together, since new
 * lines raise it and so change the key.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiMesh.h"

namespace bg {

float Text::LineHeight() const {
    // Asks for the last width again, so this refreshes the font's line height after a text change
    // without replacing lines wrapped for that width.
    LinesAt(m_layoutVersion ? m_layoutWidth : 0.0f);
    return m_fontLineHeight * m_lineSpacing;
}

// Only one width is remembered, and the returned reference is to that cache: a call with another
// width overwrites the lines a caller still holds.
const std::vector<std::string>& Text::LinesAt(float width) const {
    if (m_layoutVersion == 0 || m_text != m_layoutText || m_fontSize != m_layoutFontSize ||
        width != m_layoutWidth) {
        m_lines = Font::Wrap(m_text, m_fontSize, width);
        m_fontLineHeight = Font::LineHeight(m_text, m_fontSize);
        m_layoutText = m_text;
        m_layoutFontSize = m_fontSize;
        m_layoutWidth = width;
        ++m_layoutVersion;
    }
    return m_lines;
}

const std::vector<std::string>& Text::lines() const {
    const RectTransform* rt = rectTransform();
    return LinesAt(m_wrap && rt ? rt->size().x : 0.0f);
}

float Text::preferredWidth() const {
    float w = 0;
    for (const std::string& line : Font::Wrap(m_text, m_fontSize, 0))
        w = std::max(w, Font::Width(m_text, line, m_fontSize));
    return std::ceil(w);
}

float Text::preferredHeight() const {
    return m_text.empty() ? 0 : std::ceil(LineHeight() * static_cast<float>(lines().size()));
}

void Text::FitToContent() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Width goes first, because with wrapping on the height depends on the lines at the new width.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferredWidth());
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferredHeight());
}

void Text::Populate(UiMesh& mesh, const GraphicEntry& where) {
    if (m_text.empty()) return;
    const Rect& r = where.rect;
    const auto& all = LinesAt(m_wrap ? r.width : 0.0f);
    const float lineHeight = LineHeight();
    // The 0.01 absorbs rounding when the height is meant to hold a whole number of lines. A height
    // of 100 with lines of 24 fits 4, and at least one line is shown however low the rectangle is.
    const size_t fit = std::max<size_t>(1, static_cast<size_t>(std::floor(r.height / lineHeight + 0.01f)));
    const size_t count = std::min(all.size(), fit);
    // Text aligned to the bottom drops its first lines instead of its last: of 10 lines with room
    // for 4, it starts at index 6.
    const bool keepLast = AnchorFraction(m_alignment).y == 0;
    const float scale = where.scale > 0 ? where.scale : 1;
    const Vector2 align = AnchorFraction(m_alignment);
    // Holds what the picture depends on; colour is missing because the quad carries it, so a new
    // tint needs no rendering. Font size 20 at scale 1.5 renders at 30 pixels, and dividing by the
    // scale below returns to local units.
    const TextureKey key{
        m_layoutVersion, keepLast ? all.size() - count : 0,
        count,           std::max(1, static_cast<int>(std::lround(static_cast<float>(m_fontSize) * scale))),
        align.x,         m_lineSpacing};
    if (!(key == m_textureKey)) {
        const std::vector<std::string> shown(all.begin() + static_cast<long>(key.first),
                                             all.begin() + static_cast<long>(key.first + key.count));
        m_texture =
            Font::Render(m_text, shown, key.px, key.alignX, Font::LineHeight(m_text, key.px) * m_lineSpacing);
        m_textureKey = key;
    }
    if (!m_texture) return;
    const float w = static_cast<float>(m_texture->width()) / scale;
    const float h = static_cast<float>(m_texture->height()) / scale;
    Vector2 at(r.x + (r.width - w) * align.x, r.y + (r.height - h) * align.y);
    // Glyphs on whole pixels stay sharp.
    if (where.toScreen.axisAligned()) {
        const Vector2 s = where.toScreen.Apply(at);
        Vector2 snapped;
        if (where.toScreen.Invert({std::round(s.x), std::round(s.y)}, snapped)) at = snapped;
    }
    mesh.AddQuad(m_texture.get(), {at.x, at.y, w, h}, {0, 0, 1, 1}, drawColor());
}

BG_REGISTER_COMPONENT(Text, Graphic, BG_FIELD(m_text), BG_FIELD(m_fontSize), BG_FIELD(m_alignment),
                      BG_FIELD(m_wrap), BG_FIELD(m_lineSpacing))

}  // namespace bg
