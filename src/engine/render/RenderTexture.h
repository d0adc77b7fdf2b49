#pragma once
// A texture that cameras draw into (a camera's target). Its pixels live only on the GPU; an image
// widget can show it like any texture.
#include <memory>

#include "engine/render/Texture.h"

namespace bg {

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits);

    int depthBits() const { return m_depthBits; }

    // A target from a shared pool: one released earlier of the same size and depth, or a new one.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 24);
    static void ReleaseTemporary(std::shared_ptr<RenderTexture> texture);

private:
    int m_depthBits;
};

}  // namespace bg
