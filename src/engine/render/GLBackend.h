#pragma once
// The OpenGL 3.3 core (or OpenGL ES 3.0) backend. Needs the window's context to be current.
#include <memory>

#include <unordered_map>
#include "engine/render/Texture.h"

#include "engine/render/GLFunctions.h"
#include "engine/render/RenderBackend.h"

namespace bg {

class GLBackend final : public RenderBackend {
public:
    // None, with an error line, when functions are missing or the shaders do not build.
    static std::unique_ptr<GLBackend> Create(bool gles);
    ~GLBackend() override;

    bool drawsAnything() const override { return true; }
    bool screenHasDepth() const override { return m_screenDepth; }
    void BeginPass(const PassInfo& pass) override;
    void SetInstances(std::span<const InstanceData> instances) override;
    void Draw(const DrawState& state, uint32_t firstInstance, uint32_t instanceCount) override;
    bool ReadScreen(int width, int height, std::span<uint8_t> out) override;
    bool ReadTarget(const RenderTexture& target, std::span<uint8_t> out) override;

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    struct GpuTexture {
        GLuint texture = 0;
        uint64_t version = 0;
        GLuint framebuffer = 0, depth = 0;  // render targets only
    };
    struct Uniforms {
        GLint viewProj, tiling, tex, color, alt, lit, emission, toLight, lightColor, sky, ground, clipFaces,
            eye;
    };
    struct Program {
        GLuint id = 0;
        Uniforms u{};
        uint64_t passSerial = 0;  // the pass whose uniforms it holds
    };
    static constexpr int kTexModes = 4;
    static constexpr int kPrograms = kTexModes * 5;  // without a clip and with each ClipShape

    GLBackend() = default;
    bool Init(bool gles);
    GpuMesh& MeshFor(const Mesh& mesh);
    GpuTexture& TextureFor(const Texture& texture);
    void Release(bool isMesh, uint64_t id);
    void ApplyState(const DrawState& state);
    void UseProgram(int texMode);
    void FreeMesh(GpuMesh& m);

    GLFunctions gl;
    Program m_programs[kPrograms];
    Program* m_current = nullptr;
    PassInfo m_pass;
    uint64_t m_passSerial = 0;
    GLuint m_instanceBuffer = 0;
    bool m_screenDepth = true;
    std::shared_ptr<const Texture> m_whiteTexture;
    const Texture* m_white = nullptr;
    std::shared_ptr<const Mesh> m_boxMesh;  // whose faces a clip box leaves out whole
    const Mesh* m_box = nullptr;
    std::unordered_map<uint64_t, GpuMesh> m_meshes;
    std::unordered_map<uint64_t, GpuTexture> m_textures;
};

}  // namespace bg
