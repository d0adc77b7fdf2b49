/*
 * Fills the table of OpenGL entry points by name through SDL, giving up at the first name the
 * lookup cannot find.
 */
#include "engine/render/GLFunctions.h"

#include <SDL2/SDL.h>

#include "engine/Log.h"

namespace bg {

bool GLFunctions::Load() {
// For Clear, this looks up "glClear" and stores it in the member Clear.
#define BG_GL_LOAD(name)                                                        \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                                \
        Log::Error("GLBackend error: the OpenGL context has no gl" #name ".");  \
        return false;                                                           \
    }
    BG_GL_FUNCTIONS(BG_GL_LOAD)
#undef BG_GL_LOAD
    return true;
}

}  // namespace bg
