#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#include "engine/Log.h"

namespace bg {
namespace {

Window* s_current = nullptr;
int s_screenWidth = 1280;
int s_screenHeight = 720;

void* CreateContext(SDL_Window* window, bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    return SDL_GL_CreateContext(window);
}

#if defined(__SANITIZE_ADDRESS__)
// Mesa's driver unloads itself when the context goes and takes the owners of its allocations with
// it, so a leak check at exit would blame them on nobody. Sanitizer builds keep it loaded.
void PinGraphicsDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name &&
                (std::strstr(info->dlpi_name, "_dri.so") || std::strstr(info->dlpi_name, "EGL_mesa")))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void PinGraphicsDriver() {}
#endif

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("Window.Create error: no video: {}", SDL_GetError());
        return nullptr;
    }
    // No depth buffer: the renderer paints the view far to near, and a software renderer fills a
    // framebuffer without one several times faster.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                             SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!sdlWindow) {
        Log::Error("Window.Create error: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    window->m_window = sdlWindow;
    window->m_fullscreen = options.fullscreen;
    window->m_context = CreateContext(sdlWindow, false);
    if (!window->m_context) {
        Log::Warning("Window.Create: no OpenGL 3.3 core context ({}); trying OpenGL ES 3.0.", SDL_GetError());
        window->m_context = CreateContext(sdlWindow, true);
        window->m_gles = true;
    }
    if (!window->m_context) {
        Log::Error("Window.Create error: no OpenGL context: {}", SDL_GetError());
        return nullptr;  // the destructor closes the window
    }
    PinGraphicsDriver();
    // Adaptive vsync where offered; the engine caps the frame rate itself where vsync does not.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    window->RefreshSize();
    s_current = window.get();
    return window;
}

Window* Window::current() {
    return s_current;
}

Window::~Window() {
    if (s_current == this) s_current = nullptr;
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(m_window);
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error("Window.SetFullscreen error: {}", SDL_GetError());
        return;
    }
    m_fullscreen = fullscreen;
    RefreshSize();
}

void Window::RefreshSize() {
    int w = 0, h = 0, pw = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    SDL_GetWindowSize(m_window, &pw, nullptr);
    m_pointsWidth = pw;
    Screen::SetSize(w, h);
}

float Window::pixelScale() const {
    return m_pointsWidth > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(m_pointsWidth) : 1.0f;
}

int Screen::width() {
    return s_screenWidth;
}

int Screen::height() {
    return s_screenHeight;
}

void Screen::SetSize(int width, int height) {
    s_screenWidth = width > 0 ? width : 1;
    s_screenHeight = height > 0 ? height : 1;
}

}  // namespace bg
