/*
 * Keeps the listener in a function-local static, built on first use, so Released does nothing
 * until one is set.
 */
#include "engine/render/RenderResources.h"

namespace bg {
namespace {
RenderResources::Listener& CurrentListener() {
    static RenderResources::Listener listener;
    return listener;
}
}  // namespace

void RenderResources::SetListener(Listener listener) {
    CurrentListener() = std::move(listener);
}

void RenderResources::Released(Kind kind, uint64_t id) {
    if (const auto& l = CurrentListener()) l(kind, id);
}

}  // namespace bg
