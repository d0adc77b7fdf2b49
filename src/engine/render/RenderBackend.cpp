/*
 * Compares two draw states as tuples, so the first differing field decides.
 */
#include "engine/render/RenderBackend.h"

#include <tuple>

namespace bg {

int CompareDrawStates(const DrawState& a, const DrawState& b) {
    auto key = [](const DrawState& s) {
        // A field left out here would let the Renderer merge draws that differ in it.
        return std::make_tuple(s.texture, s.mesh, s.color.r, s.color.g, s.color.b, s.color.a, s.alt.r,
                               s.alt.g, s.alt.b, s.alt.a, s.tiling.x, s.tiling.y, s.emission, s.lit, s.blend,
                               s.depthTest, s.depthWrite, s.cullBackFaces, s.clip);
    };
    const auto ka = key(a), kb = key(b);
    return ka < kb ? -1 : kb < ka ? 1 : 0;
}

}  // namespace bg
