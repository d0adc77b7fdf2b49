/*
 * Stores a frame's backend calls as a list of small commands, with their passes, draws and
 * instances in separate arrays that the commands index. Replay walks the list in order and sends
 * each call on; SamePicture compares two such records. Clear has to come before a new frame is
 * recorded, as the recording calls only append.
 */
#include "engine/render/FrameRecord.h"

#include <cstring>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace bg {
namespace {

// Exact comparison: a NaN never equals itself, so it leads to a redraw, not to a skipped frame.
bool SameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SamePass(const PassInfo& a, const PassInfo& b) {
    return a.target == b.target && a.width == b.width && a.height == b.height &&
           a.clearColor == b.clearColor && a.clearDepth == b.clearDepth &&
           SameColor(a.background, b.background) && a.viewProjection.m == b.viewProjection.m &&
           a.toLight.x == b.toLight.x && a.toLight.y == b.toLight.y && a.toLight.z == b.toLight.z &&
           SameColor(a.lightColor, b.lightColor) && SameColor(a.ambientSky, b.ambientSky) &&
           SameColor(a.ambientGround, b.ambientGround);
}

}  // namespace

void FrameRecord::Clear() {
    m_commands.clear();
    m_passes.clear();
    m_draws.clear();
    m_instances.clear();
}

void FrameRecord::BeginPass(const PassInfo& pass) {
    m_commands.push_back({Op::Pass, static_cast<uint32_t>(m_passes.size())});
    m_passes.push_back(pass);
}

// The sets share one array, so the command keeps where its own begins: 5 instances set after a
// first set of 3 get first = 3, count = 5.
void FrameRecord::SetInstances(std::span<const InstanceData> instances) {
    const auto first = static_cast<uint32_t>(m_instances.size());
    m_instances.insert(m_instances.end(), instances.begin(), instances.end());
    m_commands.push_back({Op::Instances, 0, first, static_cast<uint32_t>(instances.size())});
}

// Here firstInstance counts from the start of the current set, not of m_instances. The ids and the
// version are taken now, since the objects may have changed by the time records are compared.
void FrameRecord::Draw(const DrawState& state, uint32_t firstInstance, uint32_t instanceCount) {
    m_commands.push_back({Op::Draw, static_cast<uint32_t>(m_draws.size()), firstInstance, instanceCount});
    m_draws.push_back({state, state.mesh ? state.mesh->id() : 0, state.texture ? state.texture->id() : 0,
                       state.texture ? state.texture->version() : 0});
}

// The recorded states hold plain pointers, so their meshes and textures must still exist at this
// point.
void FrameRecord::Replay(RenderBackend& backend) const {
    for (const Command& c : m_commands) {
        switch (c.op) {
            case Op::Pass:
                backend.BeginPass(m_passes[c.index]);
                break;
            case Op::Instances:
                backend.SetInstances(std::span(m_instances).subspan(c.first, c.count));
                break;
            case Op::Draw:
                backend.Draw(m_draws[c.index].state, c.first, c.count);
                break;
        }
    }
}

// Each Pass or Draw command adds one entry to its array, so equal command lists also mean equally
// long m_passes and m_draws, and the loops below cannot run past the other record.
bool FrameRecord::SamePicture(const FrameRecord& other) const {
    if (m_commands.size() != other.m_commands.size() || m_instances.size() != other.m_instances.size())
        return false;
    for (size_t i = 0; i < m_commands.size(); ++i) {
        const Command& a = m_commands[i];
        const Command& b = other.m_commands[i];
        if (a.op != b.op || a.index != b.index || a.first != b.first || a.count != b.count) return false;
    }
    for (size_t i = 0; i < m_passes.size(); ++i)
        if (!SamePass(m_passes[i], other.m_passes[i])) return false;
    for (size_t i = 0; i < m_draws.size(); ++i) {
        const RecordedDraw& a = m_draws[i];
        const RecordedDraw& b = other.m_draws[i];
        if (CompareDrawStates(a.state, b.state) != 0 || a.meshId != b.meshId || a.textureId != b.textureId ||
            a.textureVersion != b.textureVersion)
            return false;
    }
    // Instances are floats only, without padding: equal bytes, equal picture.
    return m_instances.empty() || std::memcmp(m_instances.data(), other.m_instances.data(),
                                              m_instances.size() * sizeof(InstanceData)) == 0;
}

}  // namespace bg

