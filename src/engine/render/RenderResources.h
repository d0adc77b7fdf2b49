#pragma once
// Tells the backend in use when a mesh or texture goes away, so that its GPU copy is freed too.
#include <cstdint>
#include <functional>

namespace bg {

class RenderResources {
public:
    enum class Kind { Mesh, Texture };
    using Listener = std::function<void(Kind kind, uint64_t id)>;

    // One listener at a time; an empty one detaches.
    static void SetListener(Listener listener);
    static void Released(Kind kind, uint64_t id);
};

}  // namespace bg
