#pragma once
// The quads of one interface pass, batched by texture in draw order, clipped on the processor to the
// masks they stand in (so the backend needs no scissor state).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/FrameRecord.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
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
    // `uv` in texture coordinates (lower-left origin); a none texture draws plain colour. An opaque
    // quad replaces the pixels under it instead of blending with them.
    void AddQuad(const Texture* texture, const Rect& local, const Rect& uv, const Color& color,
                 bool opaque = false);
    // Nine slices: the borders keep their size, the middle stretches. `border` in local units,
    // `uvBorder` in texture coordinates.
    // Borders that do not fit shrink together, so that round corners stay round (a pill, a disc).
    static Padding FitBorder(const Padding& border, float width, float height);
    // The middle slice: as the texture has it, plain white in the texture (drawn as plain colour,
    // opaque when the colour is), or hidden under something opaque (not drawn).
    enum class Middle { Textured, Solid, Hidden };
    void AddSliced(const Texture* texture, const Rect& local, const Rect& uv, const Padding& border,
                   const Padding& uvBorder, const Color& color, Middle middle = Middle::Textured);
    // The middle slice's rectangle of AddSliced(local, border).
    static Rect MiddleSlice(const Rect& local, const Padding& border);

    const std::vector<InstanceData>& instances() const { return m_instances; }
    const std::vector<Batch>& batches() const { return m_batches; }
    // One pass over the screen without clearing it, or into `target` cleared to transparent black
    // (which then holds the interface premultiplied by its coverage).
    void Submit(RenderBackend& backend, int width, int height, const RenderTexture* target = nullptr) const;

private:
    GraphicEntry m_where;
    std::vector<InstanceData> m_instances;
    std::vector<Batch> m_batches;
};

// An interface that stays the same from one frame to the next is drawn once into a picture of its
// own, and each frame then only lays that picture over the parts of the screen it covers: one read
// per pixel instead of every panel, shadow and label blended in turn over the moving stage. While
// it changes from frame to frame it is drawn straight onto the screen as before.
class UiPicture {
public:
    void Submit(const UiMesh& mesh, RenderBackend& backend, int width, int height);

    // The screen rectangles the picture is laid over (its quads' bounds, overlapping ones merged).
    const std::vector<InstanceData>& cover() const { return m_cover; }

private:
    void Cover(const UiMesh& mesh, int width, int height);

    FrameRecord m_last, m_fresh;  // the interface of the last frame and of this one
    bool m_drawn = false;         // the picture shows m_last
    std::shared_ptr<RenderTexture> m_picture;
    std::vector<InstanceData> m_cover;
};

}  // namespace bg
