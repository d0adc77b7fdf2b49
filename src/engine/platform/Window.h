#pragma once
// The game's window with its OpenGL context (SDL2), and the size of the screen the game draws to.
#include <memory>
#include <string>

struct SDL_Window;

namespace bg {

struct WindowOptions {
    std::string title = "Blastgrid";
    int width = 1280;  // in screen points; a high-DPI display gives more pixels
    int height = 720;
    bool fullscreen = false;
};

class Window {
public:
    // Opens a resizable window with an OpenGL 3.3 core context, or an OpenGL ES 3.0 one where core
    // is not offered. None, with an error line, when no window or context can be had.
    static std::unique_ptr<Window> Create(const WindowOptions& options);
    // The open window, or none.
    static Window* current();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void SwapBuffers();
    bool fullscreen() const { return m_fullscreen; }
    // Desktop-sized borderless full screen, so that switching is quick and keeps the desktop mode.
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!m_fullscreen); }
    // Reads the sizes again after the window changed; updates Screen.
    void RefreshSize();

    // The context is OpenGL ES (shaders then start with "#version 300 es").
    bool isGles() const { return m_gles; }
    // Window points to drawable pixels.
    float pixelScale() const;
    SDL_Window* handle() const { return m_window; }

private:
    Window() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_fullscreen = false;
    bool m_gles = false;
    int m_pointsWidth = 0;
};

// What the game draws to, in pixels: the window's drawable, or the size asked for when headless.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace bg
