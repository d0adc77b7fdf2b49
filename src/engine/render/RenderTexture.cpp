/*
 * Recycles render targets through a shared pool: GetTemporary takes a matching one out, so it is
 * not offered again until ReleaseTemporary puts it back.
 */
#include "engine/render/RenderTexture.h"

#include <vector>

namespace bg {
namespace {
std::vector<std::shared_ptr<RenderTexture>>& Pool() {
    static std::vector<std::shared_ptr<RenderTexture>> pool;
    return pool;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(width, height, GpuOnly{}), m_depthBits(depthBits) {
    mipmaps = false;
    wrap = Wrap::Clamp;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
    auto& pool = Pool();
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        if ((*it)->width() == width && (*it)->height() == height && (*it)->depthBits() == depthBits) {
            // Moved out first, since the erase destroys the slot and invalidates the iterator.
            auto found = std::move(*it);
            pool.erase(it);
            return found;
        }
    }
    return std::make_shared<RenderTexture>(width, height, depthBits);
}

void RenderTexture::ReleaseTemporary(std::shared_ptr<RenderTexture> texture) {
    // A handful is plenty: previews come and go one at a time.
    constexpr size_t kKept = 4;
    if (!texture) return;
    auto& pool = Pool();
    // The front is the target released longest ago: with four kept, a fifth release drops the
    // first.
    if (pool.size() >= kKept) pool.erase(pool.begin());
    pool.push_back(std::move(texture));
}

}  // namespace bg
