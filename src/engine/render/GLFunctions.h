#pragma once
// The OpenGL entry points the backend uses, loaded through SDL_GL_GetProcAddress (which works the
// same with desktop GL, EGL and phones). Only the GL backend includes this.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengl.h>

// clang-format off
#define BG_GL_FUNCTIONS(X) \
    X(GetString) X(GetError) X(Viewport) X(ClearColor) X(Clear) X(Enable) X(Disable) X(DepthMask) \
    X(DepthFunc) X(BlendFunc) X(BlendFuncSeparate) X(CullFace) X(FrontFace) X(PixelStorei) X(ReadPixels) X(CreateShader) \
    X(ShaderSource) X(CompileShader) X(GetShaderiv) X(GetShaderInfoLog) X(DeleteShader) \
    X(CreateProgram) X(AttachShader) X(LinkProgram) X(GetProgramiv) X(GetProgramInfoLog) \
    X(DeleteProgram) X(UseProgram) X(GetUniformLocation) X(Uniform1i) X(Uniform1f) X(Uniform2f) \
    X(Uniform3f) X(Uniform4f) X(UniformMatrix4fv) X(GenVertexArrays) X(BindVertexArray) \
    X(DeleteVertexArrays) X(GenBuffers) X(BindBuffer) X(BufferData) X(DeleteBuffers) \
    X(VertexAttribPointer) X(EnableVertexAttribArray) X(VertexAttribDivisor) \
    X(DrawElementsInstanced) X(GenTextures) X(BindTexture) X(TexImage2D) X(TexParameteri) \
    X(GenerateMipmap) X(DeleteTextures) X(ActiveTexture) X(GenFramebuffers) X(BindFramebuffer) \
    X(FramebufferTexture2D) X(CheckFramebufferStatus) X(DeleteFramebuffers) X(GenRenderbuffers) \
    X(BindRenderbuffer) X(RenderbufferStorage) X(FramebufferRenderbuffer) X(DeleteRenderbuffers) \
    X(GetFramebufferAttachmentParameteriv)
// clang-format on

namespace bg {

struct GLFunctions {
#define BG_GL_DECLARE(name) decltype(&::gl##name) name = nullptr;
    BG_GL_FUNCTIONS(BG_GL_DECLARE)
#undef BG_GL_DECLARE

    // False, with an error line naming the first missing function, when the context lacks one.
    bool Load();
};

}  // namespace bg
