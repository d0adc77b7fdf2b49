#pragma once
// A real window and OpenGL renderer without a display: SDL's offscreen video driver (EGL on Mesa's
// software renderer). Pictures are read back and judged by simple pixel measures.
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/platform/Window.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace bg::test {

class OffscreenDisplay {
public:
    explicit OffscreenDisplay(int width = 320, int height = 180) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("DISPLAY");
        m_window = Window::Create({"test", width, height, false});
        if (!m_window) return;
        auto backend = GLBackend::Create(m_window->isGles());
        if (!backend) return;
        m_renderer = std::make_unique<Renderer>(std::move(backend));
        Canvas::InstallOverlay(*m_renderer);
    }
    ~OffscreenDisplay() {
        m_renderer.reset();
        m_window.reset();
    }

    bool ok() const { return m_renderer != nullptr; }
    Renderer& renderer() { return *m_renderer; }

    // Draws the scene and keeps its pixels for Pixel().
    bool Capture() { return m_renderer->CaptureScreen(m_pixels, m_width, m_height); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // (x, y) in pixels from the lower-left corner, as screen points are; clamped to the picture.
    Color32 Pixel(int x, int y) const {
        x = x < 0 ? 0 : x >= m_width ? m_width - 1 : x;
        y = y < 0 ? 0 : y >= m_height ? m_height - 1 : y;
        const uint8_t* p =
            &m_pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

private:
    std::unique_ptr<Window> m_window;
    std::unique_ptr<Renderer> m_renderer;
    std::vector<uint8_t> m_pixels;
    int m_width = 0, m_height = 0;
};

}  // namespace bg::test
