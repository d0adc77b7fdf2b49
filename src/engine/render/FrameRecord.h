#pragma once
// Everything one frame asks of a backend, kept so that the next frame can be compared with it and
// not drawn at all when nothing on screen changed (menus, pause, a still view).
#include <cstdint>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace bg {

class FrameRecord final : public RenderBackend {
public:
    bool drawsAnything() const override { return true; }
    void BeginPass(const PassInfo& pass) override;
    void SetInstances(std::span<const InstanceData> instances) override;
    void Draw(const DrawState& state, uint32_t firstInstance, uint32_t instanceCount) override;
    bool ReadScreen(int, int, std::span<uint8_t>) override { return false; }
    bool ReadTarget(const RenderTexture&, std::span<uint8_t>) override { return false; }

    void Clear();
    // Sends the recorded calls, in order, to a backend that draws.
    void Replay(RenderBackend& backend) const;
    // The same calls with the same values, textures at the same version: the same picture.
    bool SamePicture(const FrameRecord& other) const;

private:
    enum class Op : uint8_t { Pass, Instances, Draw };
    struct Command {
        Op op;
        uint32_t index;                 // into the passes, the draws or the instances
        uint32_t first = 0, count = 0;  // instances set, or drawn from the current set
    };
    struct RecordedDraw {
        DrawState state;
        uint64_t meshId, textureId, textureVersion;  // a pointer may be reused by a new object
    };
    std::vector<Command> m_commands;
    std::vector<PassInfo> m_passes;
    std::vector<RecordedDraw> m_draws;
    std::vector<InstanceData> m_instances;  // every set of the frame, one after another
};

}  // namespace bg
