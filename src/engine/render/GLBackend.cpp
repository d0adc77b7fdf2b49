/*
 * Draws through OpenGL 3.3 core or ES 3.0, with one shader program for each pair of texture mode
 * and clip shape, built in Init. A frame runs as BeginPass, which binds and clears the target,
 * then SetInstances, which uploads a batch, then Draw calls that pick ranges of that batch. Meshes
 * and textures are uploaded on first use and kept by id until RenderResources reports them
 * released. Pass-wide uniforms reach a program only when it is first used in that pass. The OpenGL
 * context must be current for these calls, the destructor included.
 */
#include "engine/render/GLBackend.h"

#include <cstddef>
#include <string>

#include "engine/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderResources.h"
#include "engine/render/RenderTexture.h"

namespace bg {
namespace {

// GLSL that reads the same as 330 core and 300 es; only the first lines differ.
// Lighting per vertex: the shapes are low-poly with flat faces, where it looks the same as per
// pixel, and a software renderer spends its time per pixel.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvRect;
#if CLIP
layout(location = 9) in vec4 aClip0;
layout(location = 10) in vec4 aClip1;
layout(location = 11) in vec4 aClip2;
out vec3 vClip;
#endif
#if CLIP >= 2
uniform vec3 uEye;
out vec3 vClipEye;
#endif
uniform mat4 uViewProj;
uniform vec2 uTiling;
uniform int uLit;
uniform float uEmission;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec4 uColor;
#if CLIP == 1
uniform int uClipFaces;
#endif
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 m3 = mat3(model);
    vec3 shade = vec3(1.0);
    if (uLit != 0) {
        // The inverse transpose of rotation * scale, without a matrix inverse per vertex.
        vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
        vec3 n = normalize(m3 * (aNormal / max(s2, vec3(1e-8))));
        shade = mix(uGround, uSky, n.y * 0.5 + 0.5) + uLightColor * max(dot(n, uToLight), 0.0);
    }
    shade += vec3(uEmission);
    vUv = (aUvRect.xy + aUv * aUvRect.zw) * uTiling;
#if TEX_MODE >= 2
    vColor = aColor * vec4(shade, 1.0);
#else
    vColor = uColor * aColor * vec4(shade, 1.0);
#endif
    vec4 world = model * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
#if CLIP
    vClip = vec3(dot(aClip0, world), dot(aClip1, world), dot(aClip2, world));
#endif
#if CLIP >= 2
    vec4 eye = vec4(uEye, 1.0);
    vClipEye = vec3(dot(aClip0, eye), dot(aClip1, eye), dot(aClip2, eye));
#endif
#if CLIP == 1
    // A box's face whose middle lies inside goes whole (past the far plane): leaving it out pixel
    // by pixel would leave its edges.
    vec4 face = model * vec4(aNormal * 0.5, 1.0);
    vec3 faceClip = vec3(dot(aClip0, face), dot(aClip1, face), dot(aClip2, face));
    if (uClipFaces != 0 && all(lessThan(abs(faceClip), vec3(0.499)))) gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
#endif
}
)";

// One program per texture mode (TEX_MODE 0 plain colour, 1 colour times texture, 2 and 3 the two
// tones of the checker and the brick mask): a software renderer runs both sides of a branch on a
// uniform, so a plain colour would pay for two texture samples per pixel. Colours and light are
// multiplied per vertex, where they can be (everything but the two-tone mix), so that a pixel
// interpolates one colour and reads no uniform. The two-tone masks are worked out per pixel instead
// of read: a few arithmetic operations cost a software renderer far less than a filtered texture
// read, and their bands are filtered over the pixel's footprint as the texture read filters them.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
#if CLIP
in vec3 vClip;
#endif
#if CLIP >= 2
in vec3 vClipEye;
// Whether the way from the eye e to e + d passes through a shape of radius 0.5 (a hair less, so
// that what lies on its surface stays): a ball around c, or a rod along y up to |y| = h.
bool Ball(vec3 e, vec3 d, vec3 c) {
    vec3 q = e - c + clamp(dot(c - e, d) / max(dot(d, d), 1e-12), 0.0, 1.0) * d;
    return dot(q, q) < 0.249;
}
bool Rod(vec3 e, vec3 d, float h) {
    float t0 = 0.0, t1 = 1.0;
    if (abs(d.y) > 1e-6) {
        float a = (-h - e.y) / d.y, b = (h - e.y) / d.y;
        t0 = max(min(a, b), 0.0);
        t1 = min(max(a, b), 1.0);
    } else if (abs(e.y) > h) {
        return false;
    }
    vec2 q = e.xz + clamp(-dot(e.xz, d.xz) / max(dot(d.xz, d.xz), 1e-12), t0, t1) * d.xz;
    return t0 <= t1 && dot(q, q) < 0.249;
}
#endif
#if TEX_MODE == 1
uniform sampler2D uTex;
#endif
#if TEX_MODE >= 2
uniform vec4 uColor;
uniform vec4 uAlt;
// The share of [t - h, t + h] that falls on bands [0, width) repeated every `period` (texels).
float Band(float t, float h, float period, float width) {
    float a = t - h, b = t + h;
    float below = floor(a / period) * width + min(mod(a, period), width);
    float upTo = floor(b / period) * width + min(mod(b, period), width);
    return (upTo - below) / (b - a);
}
#endif
layout(location = 0) out vec4 fragColor;
void main() {
#if CLIP == 1
    // A hair inside, so that a face lying on the box's own face stays.
    if (all(lessThan(abs(vClip), vec3(0.499)))) discard;
#elif CLIP == 2
    if (Ball(vClipEye, vClip - vClipEye, vec3(0.0))) discard;
#elif CLIP == 3
    if (Rod(vClipEye, vClip - vClipEye, 0.5)) discard;
#elif CLIP == 4
    // A capsule of size (1, 2, 1): a rod between two balls.
    vec3 e = vClipEye * vec3(1.0, 2.0, 1.0), d = (vClip - vClipEye) * vec3(1.0, 2.0, 1.0);
    if (Rod(e, d, 0.5) || Ball(e, d, vec3(0.0, 0.5, 0.0)) || Ball(e, d, vec3(0.0, -0.5, 0.0))) discard;
#endif
#if TEX_MODE == 0
    fragColor = vColor;
#elif TEX_MODE == 1
    fragColor = vColor * texture(uTex, vUv);
#else
    vec2 t = vUv * PATTERN_SIZE;
    // A texel's width at least, as linear filtering blends neighbouring texels.
    vec2 h = max(fwidth(t), vec2(1.0)) * 0.5;
#if TEX_MODE == 2
    float x = Band(t.x - CHECKER_TILE, h.x, 2.0 * CHECKER_TILE, CHECKER_TILE);
    float y = Band(t.y - CHECKER_TILE, h.y, 2.0 * CHECKER_TILE, CHECKER_TILE);
    float alt = x + y - 2.0 * x * y;
#else
    // Every other course is shifted by half a brick; the shift changes within a mortar line.
    float shift = mod(floor(t.y / BRICK_COURSE), 2.0) * (0.5 * BRICK_LENGTH);
    float rows = Band(t.y, h.y, BRICK_COURSE, BRICK_MORTAR);
    float joints = Band(t.x + shift, h.x, BRICK_LENGTH, BRICK_MORTAR);
    float alt = rows + joints - rows * joints;
#endif
    fragColor = mix(uColor, uAlt, alt) * vColor;
#endif
}
)";

constexpr GLuint kInstanceAttrib = 3;  // 3..6 model columns, 7 colour, 8 uv rect, 9..11 clip rows
// Four model columns, a colour, a uv rect and three clip rows make 4 + 1 + 1 + 3 = 9, so locations
// 3 to 11. These must agree with the layout lines of the vertex shader and with the pointers set
// in Draw.
constexpr GLuint kInstanceAttribs = 9;

}  // namespace

// When Init fails halfway, the unique_ptr destroys the backend, and the destructor frees whatever
// had been made by then.
std::unique_ptr<GLBackend> GLBackend::Create(bool gles) {
    std::unique_ptr<GLBackend> backend(new GLBackend());
    if (!backend->Init(gles)) return nullptr;
    return backend;
}

bool GLBackend::Init(bool gles) {
    if (!gl.Load()) return false;
    // The #version line has to be the first thing in a shader. ES fragment shaders have no default
    // precision for floats, so that header sets one.
    const std::string header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    // Returns 0 on failure, after logging the driver's message; 0 is never the name of a real
    // shader.
    auto compile = [&](GLenum type, const std::string& defines, const char* body) -> GLuint {
        const std::string source = header + defines + body;
        // Points into source, which lives until the lambda returns; OpenGL copies the text during
        // ShaderSource.
        const char* text = source.c_str();
        GLuint shader = gl.CreateShader(type);
        gl.ShaderSource(shader, 1, &text, nullptr);
        gl.CompileShader(shader);
        GLint ok = 0;
        gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char info[1024] = {};
            gl.GetShaderInfoLog(shader, sizeof info, nullptr, info);
            Log::Error("GLBackend error: a shader does not compile: {}", info);
            gl.DeleteShader(shader);
            return 0;
        }
        return shader;
    };
    // The ".0" makes the constants floats, as GLSL ES 3.00 does not convert integers by itself: a
    // value of 8 becomes "8.0".
    auto number = [](const char* name, int value) {
        return std::string("#define ") + name + " " + std::to_string(value) + ".0\n";
    };
    // The masks in the fragment shader are computed in texels from these sizes. Band then gives a
    // pixel its share of a line: with a period of 8 and a width of 1, a pixel from 7.5 to 8.5 gets
    // (1.5 - 1) / 1 = 0.5.
    const std::string patterns =
        number("PATTERN_SIZE", Texture::kPatternSize) + number("CHECKER_TILE", Texture::kCheckerTile) +
        number("BRICK_COURSE", Texture::kBrickCourse) + number("BRICK_LENGTH", Texture::kBrickLength) +
        number("BRICK_MORTAR", Texture::kBrickMortar);
    // The index is mode + clip * kTexModes, the same sum as in ApplyState. With four texture
    // modes, index 9 is mode 1 with CLIP 2.
    for (int index = 0; index < kPrograms; ++index) {
        const int mode = index % kTexModes;
        const std::string define = "#define TEX_MODE " + std::to_string(mode) + "\n#define CLIP " +
                                   std::to_string(index / kTexModes) + "\n" + patterns;
        const GLuint vs = compile(GL_VERTEX_SHADER, define, kVertexShader);
        if (!vs) return false;
        const GLuint fs = compile(GL_FRAGMENT_SHADER, define, kFragmentShader);
        if (!fs) {
            // No program holds the vertex shader yet, so it has to be deleted here.
            gl.DeleteShader(vs);
            return false;
        }
        Program& p = m_programs[index];
        // The id is stored before linking, so that the destructor also deletes a program that
        // fails to link.
        p.id = gl.CreateProgram();
        gl.AttachShader(p.id, vs);
        gl.AttachShader(p.id, fs);
        gl.LinkProgram(p.id);
        // An attached shader is only marked for deletion here; it goes when its program does.
        gl.DeleteShader(vs);
        gl.DeleteShader(fs);
        GLint linked = 0;
        gl.GetProgramiv(p.id, GL_LINK_STATUS, &linked);
        if (!linked) {
            char info[1024] = {};
            gl.GetProgramInfoLog(p.id, sizeof info, nullptr, info);
            Log::Error("GLBackend error: the shaders do not link: {}", info);
            return false;
        }
        // A uniform that this variant does not declare or use gives -1, and OpenGL ignores a
        // Uniform call on -1. That lets ApplyState and UseProgram set the same uniforms for
        // programs that differ, for example uAlt in a plain-colour one.
        auto loc = [&](const char* name) { return gl.GetUniformLocation(p.id, name); };
        // The values are given by position, so their order must stay that of the members of
        // Uniforms.
        p.u = {loc("uViewProj"), loc("uTiling"),    loc("uTex"),     loc("uColor"),      loc("uAlt"),
               loc("uLit"),      loc("uEmission"),  loc("uToLight"), loc("uLightColor"), loc("uSky"),
               loc("uGround"),   loc("uClipFaces"), loc("uEye")};
        // Uniform calls act on the program in use. The sampler is set once, to unit 0, the unit
        // ApplyState binds textures to.
        gl.UseProgram(p.id);
        if (p.u.tex >= 0) gl.Uniform1i(p.u.tex, 0);
    }
    gl.GenBuffers(1, &m_instanceBuffer);
    GLint depthType = GL_NONE;
    // The query below asks about the bound framebuffer, so the screen's must be bound. For the
    // screen the attachment is named GL_DEPTH; GL_DEPTH_ATTACHMENT is for framebuffer objects.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                           &depthType);
    // Unanswered, it stays none: the order that needs no depth buffer is right with one too.
    m_screenDepth = depthType != GL_NONE;
    // ApplyState compares textures with m_white by address. Holding m_whiteTexture keeps the
    // object, and so the address, for as long as the backend lives.
    m_whiteTexture = Texture::Load("White");
    m_white = m_whiteTexture.get();
    // Held for the same reason: ApplyState recognises the box mesh by its address.
    m_boxMesh = Mesh::Primitive("Box");
    m_box = m_boxMesh.get();
    gl.Enable(GL_DEPTH_TEST);
    // Less or equal, so that a surface drawn again at the same depth still shows.
    gl.DepthFunc(GL_LEQUAL);
    gl.CullFace(GL_BACK);
    // Meshes wind clockwise seen from outside: the engine's frame is left-handed.
    gl.FrontFace(GL_CW);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The lambda holds this, so the destructor has to remove the listener before the backend goes.
    RenderResources::SetListener([this](RenderResources::Kind kind, uint64_t id) {
        Release(kind == RenderResources::Kind::Mesh, id);
    });
    // GetString may return null, for example after an error, hence the "?" below.
    const char* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    Log::Info("GLBackend: {} on {}, {} depth buffer on the screen", version ? version : "?",
              renderer ? renderer : "?", m_screenDepth ? "a" : "no");
    return true;
}

GLBackend::~GLBackend() {
    // This comes first: a mesh or texture released from here on, even by this object's own
    // members, must not call Release on a backend being taken apart.
    RenderResources::SetListener(nullptr);
    if (!gl.DeleteProgram) return;  // functions never loaded
    for (auto& [id, m] : m_meshes)
        FreeMesh(m);
    for (auto& [id, t] : m_textures) {
        gl.DeleteTextures(1, &t.texture);
        if (t.framebuffer) gl.DeleteFramebuffers(1, &t.framebuffer);
        if (t.depth) gl.DeleteRenderbuffers(1, &t.depth);
    }
    if (m_instanceBuffer) gl.DeleteBuffers(1, &m_instanceBuffer);
    for (const Program& p : m_programs)
        if (p.id) gl.DeleteProgram(p.id);
}

void GLBackend::FreeMesh(GpuMesh& m) {
    if (m.vao) gl.DeleteVertexArrays(1, &m.vao);
    if (m.vbo) gl.DeleteBuffers(1, &m.vbo);
    if (m.ebo) gl.DeleteBuffers(1, &m.ebo);
    // Zeroes the names, so that freeing the same entry twice does nothing the second time.
    m = {};
}

// Meshes and textures live in separate maps, so the kind chooses where to look up the id. An id
// not found was never uploaded here, and there is nothing to free.
void GLBackend::Release(bool isMesh, uint64_t id) {
    if (isMesh) {
        auto it = m_meshes.find(id);
        if (it == m_meshes.end()) return;
        FreeMesh(it->second);
        m_meshes.erase(it);
        return;
    }
    auto it = m_textures.find(id);
    if (it == m_textures.end()) return;
    gl.DeleteTextures(1, &it->second.texture);
    if (it->second.framebuffer) gl.DeleteFramebuffers(1, &it->second.framebuffer);
    if (it->second.depth) gl.DeleteRenderbuffers(1, &it->second.depth);
    m_textures.erase(it);
}

// Uploads a mesh the first time its id is seen and returns the stored entry afterwards, so later
// changes to the vertices under the same id do not reach the GPU. An upload leaves its own vertex
// array and vertex buffer bound, which is why Draw binds what it needs after this call.
GLBackend::GpuMesh& GLBackend::MeshFor(const Mesh& mesh) {
    auto [it, fresh] = m_meshes.try_emplace(mesh.id());
    GpuMesh& m = it->second;
    if (!fresh) return m;
    gl.GenVertexArrays(1, &m.vao);
    gl.GenBuffers(1, &m.vbo);
    gl.GenBuffers(1, &m.ebo);
    // Bound before the buffers, because the vertex array records the element buffer bound while it
    // is current, as well as the attribute setup below.
    gl.BindVertexArray(m.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                  mesh.vertices.data(), GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                  mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, here the
    // mesh's own vertices.
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(offsetof(Vertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(offsetof(Vertex, normal)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // A divisor of 1 advances these attributes once per instance instead of once per vertex. Their
    // pointers are left to Draw, since they change with the range of instances drawn.
    for (GLuint a = kInstanceAttrib; a < kInstanceAttrib + kInstanceAttribs; ++a) {
        gl.EnableVertexAttribArray(a);
        gl.VertexAttribDivisor(a, 1);
    }
    m.indexCount = static_cast<GLsizei>(mesh.indices.size());
    return m;
}

// Keeps one GPU texture per id and fills it again when the texture's version differs from the one
// stored. A refill reuses the same names, so framebuffers and renderbuffers are not made twice. It
// binds the texture to the active unit and, for a render target, leaves that target's framebuffer
// bound.
GLBackend::GpuTexture& GLBackend::TextureFor(const Texture& texture) {
    auto [it, fresh] = m_textures.try_emplace(texture.id());
    GpuTexture& t = it->second;
    if (fresh) gl.GenTextures(1, &t.texture);
    if (t.version == texture.version()) return t;
    t.version = texture.version();
    gl.BindTexture(GL_TEXTURE_2D, t.texture);
    // Render targets get no mip levels, as drawing into one fills only its base level. The
    // minifying filter below follows this choice: a mipmap filter on a texture without its levels
    // makes it incomplete, and it cannot be sampled properly.
    const bool mips = texture.mipmaps && !texture.isRenderTarget();
    const GLint mag = texture.filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    // The nearest mip level, filtered: blending two levels costs a software renderer a second
    // sample per pixel for a difference not seen at game distances.
    const GLint min = texture.filter == Texture::Filter::Nearest ? GL_NEAREST
                      : mips                                     ? GL_LINEAR_MIPMAP_NEAREST
                                                                 : GL_LINEAR;
    const GLint wrap = texture.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // With null, TexImage2D only reserves the storage. A render target's contents are undefined
    // until a pass clears it or draws into it.
    const void* pixels = texture.isRenderTarget() ? nullptr : texture.pixels().data();
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  pixels);
    // Has to follow TexImage2D, as the smaller levels are computed from the base level just
    // uploaded.
    if (mips) gl.GenerateMipmap(GL_TEXTURE_2D);
    if (texture.isRenderTarget()) {
        const auto& rt = static_cast<const RenderTexture&>(texture);
        if (!t.framebuffer) gl.GenFramebuffers(1, &t.framebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
        // A target that asks for no depth bits has no depth attachment, and depth tests then pass.
        // The renderbuffer takes the size of the colour texture, because drawing reaches only the
        // area that the attachments share.
        if (rt.depthBits() > 0) {
            if (!t.depth) gl.GenRenderbuffers(1, &t.depth);
            gl.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
            gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.width(), rt.height());
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        // An incomplete target is logged and still returned; the caller gets no other sign of it.
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("GLBackend error: a render target of {}x{} is incomplete.", rt.width(), rt.height());
    }
    return t;
}

void GLBackend::BeginPass(const PassInfo& pass) {
    // TextureFor may bind a framebuffer itself while it builds the target, so the bind for the
    // pass comes after it. Framebuffer 0 is the window.
    const GLuint fb = pass.target ? TextureFor(*pass.target).framebuffer : 0;
    gl.BindFramebuffer(GL_FRAMEBUFFER, fb);
    gl.Viewport(0, 0, pass.width, pass.height);
    // The bits are gathered so that colour and depth go in one Clear call. The viewport does not
    // limit a clear: the whole framebuffer is cleared, even when the pass covers only part of it.
    GLbitfield clear = 0;
    if (pass.clearColor) {
        gl.ClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) {
        gl.DepthMask(GL_TRUE);  // a clear honours the depth mask
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) gl.Clear(clear);
    // Copied, because programs take their uniforms from it later, when a draw first uses them.
    m_pass = pass;
    // Makes the pass uniforms of each program out of date at once, without touching the programs.
    ++m_passSerial;
}

// The argument is the full index into m_programs, clip shape included, not just a texture mode.
// Uniforms belong to a program and keep their values, so the pass's values are sent once per
// program and pass: with m_passSerial at 7, a program last used in pass 6 gets them on its first
// draw, and its next draws return early.
void GLBackend::UseProgram(int texMode) {
    Program& p = m_programs[texMode];
    // Skips a needless switch. This holds only while program changes during drawing go through
    // here, so that m_current matches what OpenGL has in use.
    if (m_current != &p) {
        gl.UseProgram(p.id);
        m_current = &p;
    }
    if (p.passSerial == m_passSerial) return;
    p.passSerial = m_passSerial;
    // GL_FALSE means no transposing: the matrix data must be in column order, as the shader
    // multiplies uViewProj * world.
    gl.UniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, m_pass.viewProjection.m.data());
    gl.Uniform3f(p.u.toLight, m_pass.toLight.x, m_pass.toLight.y, m_pass.toLight.z);
    gl.Uniform3f(p.u.lightColor, m_pass.lightColor.r, m_pass.lightColor.g, m_pass.lightColor.b);
    gl.Uniform3f(p.u.sky, m_pass.ambientSky.r, m_pass.ambientSky.g, m_pass.ambientSky.b);
    gl.Uniform3f(p.u.ground, m_pass.ambientGround.r, m_pass.ambientGround.g, m_pass.ambientGround.b);
    gl.Uniform3f(p.u.eye, m_pass.eye.x, m_pass.eye.y, m_pass.eye.z);
}

// Replaces the previous batch, so the firstInstance of later draws counts from the start of this
// one.
void GLBackend::SetInstances(std::span<const InstanceData> instances) {
    gl.BindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    // Fresh storage each pass, so the driver need not wait for draws still reading the old one.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data(),
                  GL_STREAM_DRAW);
}

// Sets the whole state for each draw, so that nothing carries over from the draw before, then
// picks the program and fills its uniforms. It must follow BeginPass, whose values UseProgram
// sends on.
void GLBackend::ApplyState(const DrawState& s) {
    if (s.depthTest)
        gl.Enable(GL_DEPTH_TEST);
    else
        gl.Disable(GL_DEPTH_TEST);
    // With the depth test off, OpenGL writes no depth either, whatever this mask says.
    gl.DepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (s.cullBackFaces)
        gl.Enable(GL_CULL_FACE);
    else
        gl.Disable(GL_CULL_FACE);
    if (s.blend == BlendMode::Opaque) {
        gl.Disable(GL_BLEND);
    } else {
        gl.Enable(GL_BLEND);
        switch (s.blend) {
            case BlendMode::Additive:
                // Adds the colour weighted by its alpha: 0.5 at alpha 0.5 over 0.2 gives 0.25 +
                // 0.2 = 0.45.
                gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
                break;
            case BlendMode::Premultiplied:
                // The colour already carries its alpha, so it is not multiplied a second time.
                gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            default:
                // Alpha has its own factors so that coverage adds up properly in a target: alpha
                // 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give
                // 0.25 + 0.25 = 0.5.
                gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
        }
    }
    // No texture and the white one look the same, so both take the program that samples nothing.
    // Checker and brick are computed in the shader, which leaves mode 1 as the only one that needs
    // a texture bound.
    const int texMode = !s.texture || s.texture == m_white                ? 0
                        : s.texture->pattern == Texture::Pattern::Checker ? 2
                        : s.texture->pattern == Texture::Pattern::Brick   ? 3
                                                                          : 1;
    // The values of ClipShape have to match the CLIP numbers in the shaders. With four texture
    // modes, mode 3 with CLIP 1 gives 3 + 1 * 4 = 7.
    UseProgram(texMode + static_cast<int>(s.clip) * kTexModes);
    const Uniforms& u = m_current->u;
    gl.Uniform4f(u.color, s.color.r, s.color.g, s.color.b, s.color.a);
    gl.Uniform4f(u.alt, s.alt.r, s.alt.g, s.alt.b, s.alt.a);
    gl.Uniform2f(u.tiling, s.tiling.x, s.tiling.y);
    gl.Uniform1i(u.lit, s.lit ? 1 : 0);
    gl.Uniform1f(u.emission, s.emission);
    // The shader takes aNormal * 0.5 as the middle of a face, which is right for the box mesh
    // alone; other meshes are clipped per pixel only.
    if (s.clip == ClipShape::Box) gl.Uniform1i(u.clipFaces, s.mesh == m_box ? 1 : 0);
    // Unit 0 is chosen first, because TextureFor may bind a texture too, and it does so on the
    // active unit.
    gl.ActiveTexture(GL_TEXTURE0);
    if (texMode == 1) gl.BindTexture(GL_TEXTURE_2D, TextureFor(*s.texture).texture);
}

// Draws a range of the batch last given to SetInstances. A null mesh or a count of zero is skipped
// before any state changes.
void GLBackend::Draw(const DrawState& state, uint32_t firstInstance, uint32_t instanceCount) {
    if (!state.mesh || instanceCount == 0) return;
    ApplyState(state);
    const GpuMesh& m = MeshFor(*state.mesh);
    gl.BindVertexArray(m.vao);
    // Bound after MeshFor, which may leave a mesh's vertex buffer here; the pointer calls below
    // would then read instances from it.
    gl.BindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    // Without base-instance draws in GL 3.3 / ES 3.0, the instance attributes point at the batch.
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // An offset in bytes, so with firstInstance = 3 the attributes begin three whole InstanceData
    // into the buffer, and instance 0 of the draw reads entry 3.
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(InstanceData);
    // A mat4 attribute takes four locations, one for each column of four floats, 16 bytes apart:
    // column 2 goes to location 5, 32 bytes into the model.
    for (GLuint c = 0; c < 4; ++c)
        gl.VertexAttribPointer(kInstanceAttrib + c, 4, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(base + offsetof(InstanceData, model) + c * 16));
    gl.VertexAttribPointer(kInstanceAttrib + 4, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
    gl.VertexAttribPointer(kInstanceAttrib + 5, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(base + offsetof(InstanceData, uvRect)));
    // The clip rows take locations 9 to 11. They are set for programs without clipping too, since
    // the attributes stay enabled in the vertex array.
    for (GLuint r = 0; r < 3; ++r)
        gl.VertexAttribPointer(kInstanceAttrib + 6 + r, 4, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(base + offsetof(InstanceData, clip) + r * 16));
    // The null pointer is an offset of 0 into the element buffer that the mesh's vertex array
    // recorded.
    gl.DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                             static_cast<GLsizei>(instanceCount));
}

// Needs four bytes per pixel, so 1280 x 720 takes 3,686,400 bytes; a smaller span gives false
// before anything is read. Rows come bottom first, as OpenGL counts them.
bool GLBackend::ReadScreen(int width, int height, std::span<uint8_t> out) {
    if (out.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return gl.GetError() == GL_NO_ERROR;
}

bool GLBackend::ReadTarget(const RenderTexture& target, std::span<uint8_t> out) {
    if (out.size() < static_cast<size_t>(target.width()) * static_cast<size_t>(target.height()) * 4)
        return false;
    // A target not used before is created here, and its pixels are then undefined.
    gl.BindFramebuffer(GL_FRAMEBUFFER, TextureFor(target).framebuffer);
    gl.ReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // Leaves the screen bound, not the framebuffer from before the call, so drawing into a target
    // again needs a new BeginPass.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return gl.GetError() == GL_NO_ERROR;
}

}  // namespace bg
