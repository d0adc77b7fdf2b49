#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiMesh.h"

namespace bg {

float Text::LineHeight() const {
    lines();
    return m_fontLineHeight * m_lineSpacing;
}

const std::vector<std::string>& Text::lines() const {
    const RectTransform* rt = rectTransform();
    LayoutKey key{m_text, m_fontSize, m_wrap && rt ? rt->size().x : 0.0f};
    if (!(key == m_layoutKey)) {
        m_lines = Font::Wrap(m_text, m_fontSize, key.width);
        m_fontLineHeight = Font::LineHeight(m_text, m_fontSize);
        m_layoutKey = std::move(key);
    }
    return m_lines;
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
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferredWidth());
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferredHeight());
}

void Text::Populate(UiMesh& mesh, const GraphicEntry& where) {
    if (m_text.empty()) return;
    const Rect& r = where.rect;
    const float lineHeight = LineHeight();
    std::vector<std::string> shown = lines();
    const size_t fit = std::max<size_t>(1, static_cast<size_t>(std::floor(r.height / lineHeight + 0.01f)));
    if (shown.size() > fit) {
        const bool keepLast = AnchorFraction(m_alignment).y == 0;
        shown.erase(keepLast ? shown.begin() : shown.begin() + static_cast<long>(fit),
                    keepLast ? shown.end() - static_cast<long>(fit) : shown.end());
    }
    const float scale = where.scale > 0 ? where.scale : 1;
    const Vector2 align = AnchorFraction(m_alignment);
    TextureKey key{std::move(shown),
                   std::max(1, static_cast<int>(std::lround(static_cast<float>(m_fontSize) * scale))),
                   align.x, m_lineSpacing};
    if (!(key == m_textureKey)) {
        const float pxLineHeight = Font::LineHeight(m_text, key.px) * m_lineSpacing;
        m_texture = Font::Render(m_text, key.lines, key.px, key.alignX, pxLineHeight);
        m_textureKey = std::move(key);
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
