#pragma once
// Draws the scene once per frame: every enabled camera in order of depth, then the screen-space
// overlays (interface). Opaque things are drawn in instanced batches of the same mesh and material,
// then blob shadows, then transparent things and sprites by sorting order and distance. One
// directional light from the upper left, plus ambient light from sky and ground. Nothing is
// allocated per frame once the lists have grown to the scene's size.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FrameRecord.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"

namespace bg {

class Camera;

class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer in use, or none.
    static Renderer* Instance();
    RenderBackend& backend() { return *m_backend; }

    // Draws the frame; showing it (swapping buffers) is the window's part.
    void Render();
    // Draws the frame only when it differs from the last one drawn; true when it did (and the
    // window then has a new picture to show).
    bool RenderIfChanged();
    // The last picture is gone (the window was uncovered or lost its contents): draw the next.
    void Invalidate() { m_shownValid = false; }
    // Draws the frame again and writes it as a PNG. False, with an error line, when there is no
    // picture (headless) or the file cannot be written.
    bool SaveScreenshot(const std::string& path);
    // The pixels of the last frame drawn (RGBA8, bottom row first) after drawing it again.
    bool CaptureScreen(std::vector<uint8_t>& rgba, int& width, int& height);

    // Screen-space drawing after the cameras, e.g. the interface; called with the screen's size in
    // pixels. The callback begins its own pass (without clearing).
    using Overlay = std::function<void(RenderBackend& backend, int width, int height)>;
    uint64_t AddOverlay(Overlay overlay);
    void RemoveOverlay(uint64_t id);

    struct Stats {
        uint32_t passes = 0;
        uint32_t drawCalls = 0;
        uint32_t instances = 0;
        uint32_t culled = 0;
    };
    // Counts of the last Render().
    const Stats& stats() const { return m_stats; }

    // While at least one hold is placed (a modal menu over the stage), the screen's cameras are not
    // drawn every frame: the stage is drawn once into a picture that is shown behind the interface,
    // so that a menu over a moving stage is a still screen that costs next to nothing. The picture
    // is drawn again when a screen camera changes (moved, turned, added, removed) or the screen's
    // size does, or a renderer comes or goes (the stage loads behind the menu); cameras that draw into target
    // textures are drawn every frame as usual. Holds are counted for the process, so that a hold placed
    // before a renderer exists counts too.
    static void AddStageHold();
    static void RemoveStageHold();
    static bool stageHeld();

    // Ground height on which blob shadows fall.
    static constexpr float kShadowPlaneY = 0.0f;

private:
    struct Item {
        DrawState state;
        InstanceData instance;
        int sortingOrder = 0;
        float distance = 0;
        Vector3 lo, hi;               // the box around it in the world
        const void* group = nullptr;  // the parts of one thing share it (their parent)
        float paintDistance = 0;      // without a depth buffer: its thing's place, far to near
        bool part = false;            // drawn after its thing's body
        bool hidden = false;          // inside another thing's column
        bool enclosed = false;        // wholly, so not drawn
        int32_t host = -1;            // the larger round part it sits on or in, drawn just before it
        float top = 0;                // of a body: the highest of its thing's parts
    };
    void Record();
    void Show();
    void RenderCamera(const Camera& camera, const RenderTexture* target);
    bool HeldViewsChanged();
    void ShowHeldStage();
    // `pixelScale`: pixels on the target per unit of size at a clip w of 1 (for the level of detail).
    void CollectMeshes(const Camera& camera, const Matrix4x4& viewProjection, const Vector3& eye,
                       float pixelScale);
    void CollectSprites(const Camera& camera, const Matrix4x4& viewProjection, const Vector3& eye);
    void AddShadow(const Matrix4x4& model);
    void DropEnclosed(const Vector3& eye);
    void SortAndSubmit();
    void PaintFarToNear(const PassInfo& pass);
    void BatchPainted(const PassInfo& pass);
    // True (and the pieces added to the painted list) when the item was cut.
    bool CutLongBox(const Item& item);
    static bool PaintedBefore(const Item& a, const Item& b, uint32_t ia, uint32_t ib);
    void PlaceParts();
    void OrderParts();
    void PlaceDecorations();
    void Submit(const std::vector<uint32_t>& order, std::vector<Item>& items);
    void DrawBatches();

    std::unique_ptr<RenderBackend> m_backend;
    std::vector<Camera*> m_cameras;
    std::vector<Item> m_opaque, m_shadows, m_transparent;
    std::vector<uint32_t> m_opaqueOrder, m_transparentOrder, m_shadowOrder;
    std::vector<Item> m_painted;  // everything of a view without a depth buffer
    std::vector<uint32_t> m_paintedOrder;
    std::vector<std::pair<const void*, uint32_t>> m_groups;
    std::vector<std::pair<uint64_t, uint32_t>> m_bodies;       // by the cell of their middle
    std::vector<std::pair<uint32_t, uint32_t>> m_decorations;  // host, decoration
    std::vector<uint32_t> m_order;
    std::vector<int> m_tiles;                                // the last draw that covered each
    std::vector<std::pair<const DrawState*, int>> m_latest;  // per state its latest draw
    std::vector<std::pair<int, uint32_t>> m_placed;          // draw and thing
    Vector3 m_eye;
    std::vector<std::pair<Vector3, Vector3>> m_solids;  // opaque boxes: their lowest and highest corners
    std::vector<InstanceData> m_instances;
    struct Batch {
        const DrawState* state;
        uint32_t first, count;
        float nearest;  // squared distance of its first instance from the camera
    };
    std::vector<Batch> m_batches;
    std::vector<std::pair<uint64_t, Overlay>> m_overlays;
    uint64_t m_nextOverlay = 1;
    Stats m_stats;
    FrameRecord m_record, m_shown;  // the frame being made and the last one drawn
    bool m_shownValid = false;
    std::shared_ptr<RenderTexture> m_heldStage;  // the stage's picture while held
    FrameRecord m_heldRecord;                    // what draws it, when it is to be drawn again
    bool m_heldDirty = false;
    struct HeldView {
        const Camera* camera;
        Matrix4x4 viewProjection;
        Color background;
        int clearFlags;
        bool operator==(const HeldView& o) const {
            return camera == o.camera && viewProjection.m == o.viewProjection.m &&
                   clearFlags == o.clearFlags && background.r == o.background.r &&
                   background.g == o.background.g && background.b == o.background.b &&
                   background.a == o.background.a;
        }
    };
    // The screen's cameras when the picture was drawn, and now.
    std::vector<HeldView> m_heldViews, m_views;
    uint64_t m_heldChanges = 0;  // of the enabled renderers when the picture was drawn
};

}  // namespace bg
