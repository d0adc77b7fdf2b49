#pragma once
// The quads of one interface pass, batched by texture in draw order, clipped on the processor to the
// masks they stand in (so the backend needs no scissor state).
#include <cstdint>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"

namespace bg {

class UiMesh {
public:
    struct Batch {
        DrawState state;
        uint32_t first = 0, count = 0;
    };

    void Clear();
    // Where the following quads stand: their coordinates are those of the entry's rectangle.
    void SetPlacement(const GraphicEntry& where) { m_where = where; }
    // `uv` in texture coordinates (lower-left origin); a none texture draws plain colour.
    void AddQuad(const Texture* texture, const Rect& local, const Rect& uv, const Color& color);
    // Nine slices: the borders keep their size, the middle stretches. `border` in local units,
    // `uvBorder` in texture coordinates.
    // Borders that do not fit shrink together, so that round corners stay round (a pill, a disc).
    static Padding FitBorder(const Padding& border, float width, float height);
    void AddSliced(const Texture* texture, const Rect& local, const Rect& uv, const Padding& border,
                   const Padding& uvBorder, const Color& color);

    const std::vector<InstanceData>& instances() const { return m_instances; }
    const std::vector<Batch>& batches() const { return m_batches; }
    // One pass over the screen without clearing it.
    void Submit(RenderBackend& backend, int width, int height) const;

private:
    GraphicEntry m_where;
    std::vector<InstanceData> m_instances;
    std::vector<Batch> m_batches;
};

}  // namespace bg
