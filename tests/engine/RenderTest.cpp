// The renderer's decisions (what is drawn, in which batches and order), cameras, meshes and
// textures, without a GPU: a backend that records what it is asked to draw.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace bg {
namespace {

// Stands in for the graphics device. It keeps the passes, the instances last handed over and the
// draws, so tests can examine the renderer's decisions as plain data.
class RecordingBackend final : public RenderBackend {
public:
    struct Recorded {
        DrawState state;
        std::vector<InstanceData> instances;
    };
    bool drawsAnything() const override { return true; }
    bool screenHasDepth() const override { return depth; }
    // Passes pile up until a test clears them, but draws start afresh with each pass. After a
    // frame with several passes, draws therefore holds those of the last one alone.
    void BeginPass(const PassInfo& pass) override {
        passes.push_back(pass);
        draws.clear();
    }
    // A span only borrows its data, so the instances are copied here to outlast the call.
    void SetInstances(std::span<const InstanceData> in) override { instances.assign(in.begin(), in.end()); }
    // Copies out the range first .. first + count at once, because the next SetInstances replaces
    // the array. With first = 40 and count = 40 the draw keeps instances 40 to 79.
    void Draw(const DrawState& state, uint32_t first, uint32_t count) override {
        draws.push_back({state, {instances.begin() + first, instances.begin() + first + count}});
    }
    // There are no pixels behind this backend, so both reads report failure.
    bool ReadScreen(int, int, std::span<uint8_t>) override { return false; }
    bool ReadTarget(const RenderTexture&, std::span<uint8_t>) override { return false; }

    std::vector<PassInfo> passes;
    std::vector<InstanceData> instances;
    std::vector<Recorded> draws;
    // Answers screenHasDepth. Clearing it makes the renderer paint far to near instead of relying
    // on a depth buffer.
    bool depth = true;
};

// Text that does not parse gives a default material, so a mistake in it shows up later as a wrong
// colour or batch and not here.
Material MakeMaterial(const std::string& json) {
    auto m = Material::Parse(json, "test");
    return m ? *m : Material{};
}

class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        // A fixed screen size comes first, because the aspect ratio and the size of things in
        // pixels depend on it.
        Screen::SetSize(320, 180);
        auto backend = std::make_unique<RecordingBackend>();
        // The pointer is taken before ownership moves to the renderer. It is valid for as long as
        // the renderer lives, and nothing here deletes it.
        rec = backend.get();
        renderer = std::make_unique<Renderer>(std::move(backend));
    }

    // A camera at the origin looking along +z.
    Camera* AddCamera(const std::string& name = "Main Camera") {
        auto* go = SceneObject::Create(name);
        go->setTag("MainCamera");
        return go->AddComponent<Camera>();
    }
    MeshRenderer* AddBox(const Vector3& pos, const std::string& mesh = "Box") {
        auto* go = SceneObject::Create("Box");
        go->transform().setPosition(pos);
        auto* r = go->AddComponent<MeshRenderer>();
        r->setMesh(mesh);
        return r;
    }
    // An interface-like pass of one draw in `tint`, read every frame.
    void AddTintedOverlay(const Color& tint, const Mesh* mesh, const Texture* texture = nullptr) {
        // The lambda holds a reference to the caller's colour, so a test can change its variable
        // between frames and the overlay shows the new value. That variable must therefore outlive
        // the last render. The mesh and texture are held as bare pointers under the same
        // condition.
        renderer->AddOverlay([&tint, mesh, texture](RenderBackend& backend, int width, int height) {
            PassInfo pass;
            pass.width = width;
            pass.height = height;
            // Clearing nothing leaves the stage already drawn in place beneath the overlay.
            pass.clearColor = pass.clearDepth = false;
            backend.BeginPass(pass);
            InstanceData quad;
            quad.color = tint;
            backend.SetInstances(std::span(&quad, 1));
            DrawState state;
            state.mesh = mesh;
            state.texture = texture;
            backend.Draw(state, 0, 1);
        });
    }
    // Adds up the recorded draws, which means those of the latest pass.
    size_t InstanceCount() const {
        size_t n = 0;
        for (const auto& d : rec->draws)
            n += d.instances.size();
        return n;
    }

    test::TestWorld world;
    RecordingBackend* rec = nullptr;
    // Declared after the world, so it is destroyed before it.
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RenderTest, EqualMeshAndMaterialDrawInOneInstancedBatch) {
    AddCamera();
    Material stone = MakeMaterial(R"({"color": "#7B8794"})");
    Material brick = MakeMaterial(R"({"color": "#C8753A"})");
    for (int i = 0; i < 40; ++i) {
        // Eight columns and five rows in depth: i = 13 stands at x = 13 % 8 - 4 = 1 and z = 10 +
        // 13 / 8 = 11. Each round adds one stone box, one brick box and one sphere, so the three
        // kinds are interleaved and batching has to bring them together.
        AddBox({static_cast<float>(i % 8) - 4, 0, 10.0f + static_cast<float>(i / 8)})->material() = stone;
        AddBox({static_cast<float>(i % 8) - 4, 1, 10.0f + static_cast<float>(i / 8)})->material() = brick;
        AddBox({static_cast<float>(i % 8) - 4, 2, 10.0f + static_cast<float>(i / 8)}, "Sphere");
    }
    renderer->Render();
    // Own copies of equal materials still batch: state, not identity, decides.
    ASSERT_EQ(rec->draws.size(), 3u);
    for (const auto& d : rec->draws)
        EXPECT_EQ(d.instances.size(), 40u);
    EXPECT_EQ(renderer->stats().drawCalls, 3u);
    EXPECT_EQ(renderer->stats().instances, 120u);
}

TEST_F(RenderTest, OnlyActiveEnabledVisibleRenderersOfTheCameraLayersAreDrawn) {
    Camera* camera = AddCamera();
    // The mask has one bit per layer. Clearing bit 8 hides the object put on layer 8 below and
    // leaves the other layers visible.
    camera->setCullingMask(~(1u << 8));
    AddBox({0, 0, 5});     // drawn
    AddBox({0, 0, -5});    // behind the camera
    AddBox({0, 0, 5000});  // beyond the far plane
    AddBox({0, 0, 6})->gameObject().SetActive(false);
    AddBox({0, 0, 7})->setEnabled(false);
    AddBox({0, 0, 8})->gameObject().setLayer(8);  // not in the mask
    AddBox({0, 0, 9}, "NoSuchMesh");              // unknown mesh: nothing, with an error line
    renderer->Render();
    EXPECT_EQ(InstanceCount(), 1u);
    // The count covers the box behind the camera and the one beyond the far plane. Those that are
    // inactive, disabled, masked out or without a mesh are dropped without being counted.
    EXPECT_EQ(renderer->stats().culled, 2u);
}

TEST_F(RenderTest, RoundShapesSmallOnTheScreenDrawACoarserLevel) {
    AddCamera();
    const auto sphere = Mesh::Primitive("Sphere");
    AddBox({0, 0, 1.5f}, "Sphere");  // some 50 pixels of radius: the finest level
    AddBox({0, 0, 200}, "Sphere");   // under a pixel: the coarsest
    renderer->Render();
    std::vector<const Mesh*> drawn;
    for (const auto& d : rec->draws)
        drawn.push_back(d.state.mesh);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], sphere.get());
    const Mesh* coarsest = sphere.get();
    // Levels form a chain through coarser, which ends with a null pointer at the coarsest.
    while (coarsest->coarser)
        coarsest = coarsest->coarser.get();
    EXPECT_EQ(drawn[1], coarsest);
    // The last level must have less than an eighth of the indices of the finest, or the chain
    // would hardly pay.
    EXPECT_LT(coarsest->indices.size() * 8, sphere->indices.size());
    // Levels grow coarser below ever smaller sizes.
    for (const Mesh* m = sphere.get(); m->coarser; m = m->coarser.get())
        EXPECT_LT(m->coarser->coarserBelow, m->coarserBelow);
    // A box has no rounding to save on, so it has a single level.
    EXPECT_EQ(Mesh::Primitive("Box")->coarser, nullptr);
}

TEST_F(RenderTest, WhatAnOpaqueBoxWhollyEnclosesIsNotDrawn) {
    AddCamera();
    auto addInside = [&](const Vector3& pos, const Vector3& size, const std::string& mesh = "Cylinder") {
        MeshRenderer* r = AddBox(pos, mesh);
        r->setSize(size);
        return r;
    };
    // A unit box around z = 10 reaches 0.5 in each direction, which is what the sizes below are
    // measured against.
    MeshRenderer* wall = AddBox({0, 0, 10});
    addInside({0, 0, 10}, {0.8f, 0.1f, 0.8f});     // the prize under it
    // Its top is at 0.5 + 0.1 = 0.6, above the wall's 0.5, so the box does not enclose it wholly.
    addInside({0, 0.5f, 10}, {0.5f, 0.2f, 0.5f});  // half out of its top: seen
    MeshRenderer* glass = AddBox({3, 0, 10});
    glass->material() = MakeMaterial(R"({"color": "#FFFFFF80", "transparent": true})");
    addInside({3, 0, 10}, {0.5f, 0.5f, 0.5f}, "Sphere");  // behind glass: seen
    renderer->Render();
    // Of five objects one is hidden. The wall, the cylinder sticking out, the glass and the sphere
    // within the glass remain.
    EXPECT_EQ(InstanceCount(), 4u);
    EXPECT_EQ(renderer->stats().culled, 1u);

    // From inside a box its faces are culled, so it hides nothing.
    wall->setSize({4, 4, 4});
    // Enlarged to 4, the wall reaches from z = 8 to z = 12, so a camera at 8.5 is inside it.
    Camera::main()->transform().setPosition({0, 0, 8.5f});
    renderer->Render();
    EXPECT_EQ(InstanceCount(), 3u) << "the wall and both prizes (the glass is out of view)";
}

TEST_F(RenderTest, EnabledRenderersKeepTheirOrderWhateverLeavesAndComesBack) {
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 5; ++i)
        boxes.push_back(AddBox({0, 0, 5.0f + static_cast<float>(i)}));
    // Spells the list of enabled renderers as letters, a for boxes[0] and so on, so that its order
    // can be compared as one string.
    auto names = [&] {
        std::string out;
        for (const MeshRenderer* r : MeshRenderer::enabledRenderers())
            for (size_t i = 0; i < boxes.size(); ++i)
                if (r == boxes[i]) out += static_cast<char>('a' + i);
        return out;
    };
    boxes[1]->setEnabled(false);
    boxes[3]->gameObject().SetActive(false);
    // A second disable must not remove another entry or disturb the order.
    boxes[1]->setEnabled(false);  // twice: no effect
    EXPECT_EQ(names(), "ace");
    boxes[1]->setEnabled(true);  // comes back last
    boxes[0]->setEnabled(false);
    // With b appended the list reads a, c, e, b. Taking a out leaves the rest in their order.
    EXPECT_EQ(names(), "ceb");
    boxes[3]->gameObject().SetActive(true);
    Engine::Instance().DestroyImmediate(&boxes[4]->gameObject());
    // Reactivating d puts it at the end, giving c, e, b, d, and destroying e closes the gap. A
    // destroyed renderer must leave the list, or it would hold a dangling pointer.
    EXPECT_EQ(names(), "cbd");
}

TEST_F(RenderTest, TransparentThingsDrawAfterOpaqueBySortingOrderThenBackToFront) {
    AddCamera();
    Material glass = MakeMaterial(R"({"transparent": true, "color": "#FFFFFF80"})");
    auto addGlass = [&](float z, int order) {
        MeshRenderer* r = AddBox({0, 0, z});
        r->material() = glass;
        r->setSortingOrder(order);
        // The green channel carries the sorting order and comes back in the instance colour, so
        // each draw can be traced to its box.
        r->setColor(Color(z / 100, static_cast<float>(order), 0, 1));  // identifies it below
    };
    // Added out of order on purpose: the nearest box comes first but has the higher order, and the
    // opaque one comes last though it must be drawn first.
    addGlass(5, 1);
    addGlass(20, 0);
    addGlass(10, 0);
    AddBox({0, 0, 30});  // opaque, behind everything
    renderer->Render();
    std::vector<std::pair<float, float>> seen;  // (z, order) in draw order
    for (const auto& d : rec->draws)
        for (const auto& i : d.instances)
            seen.emplace_back(i.model(2, 3), i.color.g);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].first, 30);  // opaque first
    EXPECT_EQ(seen[1], std::make_pair(20.0f, 0.0f));
    EXPECT_EQ(seen[2], std::make_pair(10.0f, 0.0f));
    // Order is compared before distance. Order 0 goes from 20 to 10, then the box of order 1
    // follows.
    EXPECT_EQ(seen[3], std::make_pair(5.0f, 1.0f));
    EXPECT_EQ(rec->draws.back().state.blend, BlendMode::Alpha);
    // A transparent surface leaves the depth buffer alone, so that it does not block what is drawn
    // after it.
    EXPECT_FALSE(rec->draws.back().state.depthWrite);
}

TEST_F(RenderTest, ShadowCastersGetABlobOnTheGroundThatFadesWithHeight) {
    AddCamera()->transform().setPosition({0, 5, -5});
    // Half a unit up, a unit box stands exactly on the ground. The next floats 1.25 above it and
    // the last 10, so height is the difference that decides their shadows.
    MeshRenderer* low = AddBox({0, 0.5f, 5});
    low->setCastShadow(true);
    MeshRenderer* high = AddBox({2, 0.5f + 1.25f, 5});
    high->setCastShadow(true);
    AddBox({-2, 0.5f + 10, 5})->setCastShadow(true);  // too high: no shadow
    renderer->Render();
    const auto blob = Texture::Load("Blob");
    std::vector<InstanceData> shadows;
    // Shadows are recognised by their texture, compared by address: loading Blob here has to
    // return the same object the renderer uses.
    for (const auto& d : rec->draws)
        if (d.state.texture == blob.get())
            shadows.insert(shadows.end(), d.instances.begin(), d.instances.end());
    ASSERT_EQ(shadows.size(), 2u);
    // The blob lies a hundredth above the shadow plane, which keeps the two surfaces from fighting
    // over the same depth.
    EXPECT_NEAR(shadows[0].model(1, 3), Renderer::kShadowPlaneY + 0.01f, 1e-5);
    EXPECT_NEAR(shadows[0].model(0, 3), 0, 1e-5);
    // The box on the ground must have a shadow more than one and a half times as strong as the
    // floating one.
    EXPECT_GT(shadows[0].color.a, shadows[1].color.a * 1.5f);
}

TEST_F(RenderTest, CheckerMaterialDrawsTwoTonesWithOneTilePerUnitOfTiling) {
    AddCamera();
    MeshRenderer* ground = AddBox({0, -1, 10}, "Quad");
    ground->material() = MakeMaterial(
        R"({"color": "#6DBE45", "texture": "Checker", "tiling": [31, 19], "colors": {"_Alt": "#7CCB52"}})");
    renderer->Render();
    ASSERT_EQ(rec->draws.size(), 1u);
    // One object makes one draw, and the two tones travel in the draw state: the material's colour
    // as the base and its _Alt colour as the other.
    const DrawState& s = rec->draws[0].state;
    EXPECT_EQ(s.color, *Color::FromHex("#6DBE45"));
    EXPECT_EQ(s.alt, *Color::FromHex("#7CCB52"));
    ASSERT_TRUE(s.texture->twoTone());
    // The texture holds 2 x 2 tiles, so a unit of tiling covers one tile.
    EXPECT_FLOAT_EQ(s.tiling.x, 31 * 0.5f);
    // Tiling 31 by 19 thus becomes 15.5 by 9.5 repeats of the texture.
    EXPECT_FLOAT_EQ(s.tiling.y, 19 * 0.5f);
}

TEST_F(RenderTest, SpritesBlendWithTheirSortingOrderAndFlipByTheirUvRect) {
    AddCamera();
    auto texture = std::make_shared<Texture>(4, 4);
    auto* go = SceneObject::Create("Sprite");
    go->transform().setPosition({0, 0, 5});
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->setSprite(std::make_shared<Sprite>(texture, Rect{0.25f, 0, 0.5f, 1}, "s"));
    sprite->setFlipX(true);
    sprite->setSize({2, 3});
    renderer->Render();
    ASSERT_EQ(rec->draws.size(), 1u);
    EXPECT_EQ(rec->draws[0].state.texture, texture.get());
    EXPECT_EQ(rec->draws[0].state.blend, BlendMode::Alpha);
    const InstanceData& i = rec->draws[0].instances[0];
    // The sprite takes u from 0.25 to 0.75. Flipped, it starts at the far end, 0.25 + 0.5 = 0.75,
    // and runs back by a width of -0.5, so no second mesh is needed.
    EXPECT_FLOAT_EQ(i.uvRect[0], 0.75f);
    EXPECT_FLOAT_EQ(i.uvRect[2], -0.5f);
    // The diagonal of the model matrix carries the scale, since the sprite is not rotated.
    EXPECT_FLOAT_EQ(i.model(0, 0), 2);
    EXPECT_FLOAT_EQ(i.model(1, 1), 3);
}

TEST_F(RenderTest, CamerasDrawInDepthOrderAndTargetsGetTheirOwnSize) {
    Camera* main = AddCamera();
    auto* previewGo = SceneObject::Create("PreivewCamera");
    Camera* preview = previewGo->AddComponent<Camera>();
    // A lower depth draws earlier, so the preview camera goes before the main one although it was
    // created after it.
    preview->setDepth(-2);
    auto target = RenderTexture::GetTemporary(960, 540, 24);
    preview->setTargetTexture(target);
    // Clears depth but keeps the colours, so this camera draws over what is already on the screen.
    main->setClearFlags(Camera::ClearFlags::Depth);
    renderer->Render();
    ASSERT_EQ(rec->passes.size(), 2u);
    // The target's own size, 960 wide, is used for its pass, while the main camera, having no
    // target, takes the 320 of the screen.
    EXPECT_EQ(rec->passes[0].target, target.get());
    EXPECT_EQ(rec->passes[0].width, 960);
    EXPECT_EQ(rec->passes[1].target, nullptr);
    EXPECT_EQ(rec->passes[1].width, 320);
    EXPECT_FALSE(rec->passes[1].clearColor);
    EXPECT_TRUE(rec->passes[1].clearDepth);
    RenderTexture::ReleaseTemporary(target);
    // Equal pointers show that a released target is reused for a request of the same size and
    // depth.
    EXPECT_EQ(RenderTexture::GetTemporary(960, 540, 24), target);  // the pool hands it out again
}

TEST_F(RenderTest, HeadlessBackendDrawsNothingWhileComponentsKeepWorking) {
    // A renderer without a backend is the headless case: it accepts Render but makes no passes.
    Renderer headless(nullptr);
    AddCamera();
    MeshRenderer* box = AddBox({0, 0, 5});
    box->material().SetColor("_To", Color::red);
    headless.Render();
    EXPECT_EQ(headless.stats().passes, 0u);
    // Game code goes on setting and reading material colours with no device present.
    EXPECT_EQ(box->drawMaterial()->GetColor("_To"), Color::red);
    // The capture must exist before the failing call, as it can only see what is logged during its
    // life.
    test::LogCapture log;
    EXPECT_FALSE(headless.SaveScreenshot(world.dataDir() + "/shot.png"));
    EXPECT_TRUE(log.Contains(LogType::Error, "headless"));
}

TEST(CameraMath, ScreenPointsAndRaysAgree) {
    test::TestWorld world;
    Screen::SetSize(1280, 720);
    auto* go = SceneObject::Create("Main Camera");
    go->transform().setPosition({3, 8.66f, -5});
    go->transform().setRotation(Quaternion::Euler(60, 0, 0));
    Camera* camera = go->AddComponent<Camera>();
    // The camera looks down at 60 degrees: the point 10 ahead along its view is the screen centre.
    const Vector3 focus = go->transform().position() + go->transform().forward() * 10;
    const Vector3 centre = camera->WorldToScreenPoint(focus);
    EXPECT_NEAR(centre.x, 640, 0.01);
    EXPECT_NEAR(centre.y, 360, 0.01);
    // The third component of a screen point is the distance along the view direction, not a value
    // between 0 and 1.
    EXPECT_NEAR(centre.z, 10, 1e-4);
    for (const Vector3 p : {Vector3(0, 0, 0), Vector3(5, 1, 4), Vector3(-2, 0, 9)}) {
        const Vector3 s = camera->WorldToScreenPoint(p);
        const Ray ray = camera->ScreenPointToRay(Vector2(s.x, s.y));
        // The foot of the perpendicular from p to the ray, which works for a direction of unit
        // length. If the ray passes through p, the foot is p itself and the distance below is nil.
        const Vector3 along = ray.origin + ray.direction * Vector3::Dot(p - ray.origin, ray.direction);
        EXPECT_LT(Vector3::Distance(along, p), 1e-3) << p;
    }
    // Up on the world is up on the screen, right is right.
    EXPECT_GT(camera->WorldToScreenPoint(focus + Vector3(0, 0, 1)).y, centre.y);
    EXPECT_GT(camera->WorldToScreenPoint(focus + Vector3(1, 0, 0)).x, centre.x);
}

TEST(Matrix, InverseUndoesTransformsAndPerspectiveMapsTheClipPlanes) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 70, -30), {2, 0.5f, 3});
    // Rotation about three axes with uneven scale makes this harder than a plain move, so an
    // inverse that merely transposes the rotation would fail.
    const Matrix4x4 id = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(id(r, c), r == c ? 1 : 0, 1e-5);
    const Vector3 v(0.3f, -2, 5);
    // Fixes the order within TRS: scale first, then rotate, then translate.
    EXPECT_LT(
        Vector3::Distance(m.MultiplyPoint3x4(v), Vector3(1, 2, 3) + Quaternion::Euler(10, 70, -30) *
                                                                        Vector3::Scale({2, 0.5f, 3}, v)),
        1e-4);
    const Matrix4x4 p = Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 1000);
    // After the perspective division the near plane at 0.3 maps to -1 and the far plane at 1000 to
    // 1, with z growing away from the camera.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.3f}).z, -1, 1e-5);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 1000}).z, 1, 1e-4);
}

TEST(Mesh, PrimitivesFitTheUnitCubeAndFaceOutwards) {
    for (const char* name :
         {"Box", "BevelBox", "Sphere", "Cylinder", "Cone", "Capsule", "Quad", "SpriteQuad"}) {
        SCOPED_TRACE(name);
        auto shared = Mesh::Primitive(name);
        ASSERT_TRUE(shared);
        // Asking twice must return the same object. Batches and the checks on draw states compare
        // meshes by address.
        EXPECT_EQ(shared, Mesh::Primitive(name));
        // Runs down the coarser levels too, so that a mesh swapped at a distance keeps its size
        // and facing.
        for (const Mesh* mesh = shared.get(); mesh; mesh = mesh->coarser.get()) {
            ASSERT_FALSE(mesh->indices.empty());
            ASSERT_EQ(mesh->indices.size() % 3, 0u);
            // Both start beyond the half-unit bounds on the wrong side, so the first vertex
            // already replaces them.
            Vector3 lo(1, 1, 1), hi(-1, -1, -1);
            for (const Vertex& v : mesh->vertices) {
                lo = Vector3::Min(lo, v.position);
                hi = Vector3::Max(hi, v.position);
                EXPECT_NEAR(v.normal.magnitude(), 1, 1e-4);
            }
            EXPECT_LE(hi.x, 0.5f + 1e-5f);
            EXPECT_GE(lo.x, -0.5f - 1e-5f);
            EXPECT_NEAR(hi.x - lo.x, 1, 1e-4);
            // A solid is one unit in both height and depth, which adds up to 2. A flat quad lacks
            // one of the two, and the sum is 1 whichever it is.
            EXPECT_NEAR(hi.z - lo.z + hi.y - lo.y, std::string(name).ends_with("Quad") ? 1 : 2, 1e-4);
            // Every non-degenerate triangle winds the same way about its outward normal.
            for (size_t i = 0; i < mesh->indices.size(); i += 3) {
                const Vertex& a = mesh->vertices[mesh->indices[i]];
                const Vertex& b = mesh->vertices[mesh->indices[i + 1]];
                const Vertex& c = mesh->vertices[mesh->indices[i + 2]];
                const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
                // Some triangles may collapse to a line or point, as at a pole. Their cross
                // product is close to zero and has no usable direction.
                if (face.sqrMagnitude() < 1e-12f) continue;
                // The cross product of two edges points to the side given by the winding. A
                // positive product with the summed vertex normals means both agree, which culling
                // of back faces depends on.
                ASSERT_GT(Vector3::Dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
            }
        }
    }
    EXPECT_EQ(Mesh::Primitive("Teapot"), nullptr);
}

TEST(Textures, ProceduralTexturesAndImageErrors) {
    test::TestWorld world;
    auto checker = Texture::Load("Checker");
    ASSERT_TRUE(checker);
    const int w = checker->width();
    // Reads the alpha byte of a texel, which carries the tone. The texture is taken as square, so
    // w serves as the last row index as well.
    auto alpha = [&](int x, int y) { return checker->pixels()[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
    // With 2 x 2 tiles the four corners lie in different tiles, so neighbours along an edge differ
    // and the diagonal ones match.
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(w - 1, 0), 255);
    EXPECT_EQ(alpha(0, w - 1), 255);
    EXPECT_EQ(alpha(w - 1, w - 1), 0);
    auto blob = Texture::Load("Blob");
    const int b = blob->width();
    // The blob is nearly opaque in the middle and fully clear in the corner, so the edge of its
    // quad does not show on the ground.
    EXPECT_GT(blob->pixels()[(static_cast<size_t>(b / 2) * b + b / 2) * 4 + 3], 240);
    EXPECT_EQ(blob->pixels()[3], 0);
    test::LogCapture log;
    EXPECT_EQ(Texture::Load("Textures/NoSuchImage"), nullptr);
    EXPECT_EQ(Texture::Decode("not a png", "bytes"), nullptr);
    // One error for each failed call: a missing file and bytes that are not an image both return
    // null and say so once.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

// A still picture is not drawn again; any change on screen is, and so is a picture the window lost.
TEST_F(RenderTest, RedrawsOnlyWhenThePictureChanges) {
    AddCamera();
    MeshRenderer* box = AddBox({0, 0, 5});
    auto texture = std::make_shared<Texture>(2, 2);
    Color tint = Color::white;
    // The overlay gets its mesh as a pointer that stays in use after the box is hidden further
    // down.
    AddTintedOverlay(tint, box->resolvedMesh(), texture.get());
    // The first call has no earlier picture to compare with, so it draws.
    EXPECT_TRUE(renderer->RenderIfChanged());
    const size_t passesPerFrame = rec->passes.size();
    EXPECT_FALSE(renderer->RenderIfChanged());
    EXPECT_FALSE(renderer->RenderIfChanged());
    EXPECT_EQ(rec->passes.size(), passesPerFrame) << "an unchanged frame reached the backend";

    // The order counts: the box is moved and recoloured before it is hidden, since changes to a
    // hidden box would not alter the picture. The later entries do not touch it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a moved box",
         [&] {
             box->transform().setPosition({0.5f, 0, 5});
         }},
        {"a recoloured box", [&] { box->setColor(Color(1, 0, 0, 1)); }},
        {"a hidden box", [&] { box->setEnabled(false); }},
        {"an overlay's tint", [&] { tint = Color(0, 1, 0, 1); }},
        {"new pixels in a texture", [&] { texture->Apply(); }},
        {"a resized screen", [&] { Screen::SetSize(400, 200); }},
        {"a lost picture", [&] { renderer->Invalidate(); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        const size_t before = rec->passes.size();
        // Each change must cause exactly one new frame: the first call draws, and the second finds
        // nothing new.
        EXPECT_TRUE(renderer->RenderIfChanged()) << what;
        EXPECT_GT(rec->passes.size(), before) << what;
        EXPECT_FALSE(renderer->RenderIfChanged()) << what << ", drawn twice";
    }
    // A screenshot always draws afresh.
    const size_t before = rec->passes.size();
    // Render does not compare with the last picture, so it draws even though nothing has changed.
    renderer->Render();
    EXPECT_GT(rec->passes.size(), before);
}

// Behind a modal menu the stage stands still: its motion is not drawn, yet the picture is drawn again
// when a view changes or the stage gains or loses a renderer, and the menu itself stays live.
TEST_F(RenderTest, AHeldStageStandsStillBehindTheMenuYetFollowsItsChanges) {
    Camera* camera = AddCamera();
    MeshRenderer* box = AddBox({0, 0, 5});
    Color tint = Color::white;
    AddTintedOverlay(tint, box->resolvedMesh());
    // Recognises the stage by its camera: passes whose view and projection equal the camera's
    // current ones are counted, which leaves out the overlay's. It also empties the list, so each
    // call reports on the time since the one before.
    auto stagePasses = [&] {  // passes that draw the stage's box since the last look
        size_t n = 0;
        for (const PassInfo& p : rec->passes)
            n += p.viewProjection.m == (camera->projectionMatrix() * camera->worldToCameraMatrix()).m;
        rec->passes.clear();
        return n;
    };
    renderer->RenderIfChanged();
    // A static call, so the hold does not belong to this renderer. It is taken back further down,
    // and the checks between are EXPECTs, which do not leave the test early.
    Renderer::AddStageHold();
    // Drops the passes of the first, unheld frame so that they are not counted below.
    rec->passes.clear();
    EXPECT_TRUE(renderer->RenderIfChanged());
    EXPECT_EQ(stagePasses(), 1u) << "the held picture is drawn once";
    box->transform().setPosition({0.5f, 0, 5});
    EXPECT_FALSE(renderer->RenderIfChanged()) << "the stage's motion is not drawn while held";
    tint = Color(0, 1, 0, 1);
    EXPECT_TRUE(renderer->RenderIfChanged()) << "the menu is";
    // The menu changed but the stage did not, so the held picture is used again and only the
    // overlay is drawn.
    EXPECT_EQ(stagePasses(), 0u);

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a turned camera",
         [&] {
             camera->transform().setPosition({0, 1, 0});
         }},
        {"a renderer that comes",
         [&] {
             AddBox({1, 0, 6});
         }},
        {"a renderer that goes", [&] { box->setEnabled(false); }},
        {"a resized screen", [&] { Screen::SetSize(400, 200); }},
    };
    // Each of these changes the held picture itself, so the stage is drawn once more and then
    // stands still again.
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_TRUE(renderer->RenderIfChanged()) << what;
        EXPECT_EQ(stagePasses(), 1u) << what;
        EXPECT_FALSE(renderer->RenderIfChanged()) << what;
    }
    Renderer::RemoveStageHold();
    // The box was disabled above. Showing it again after the release gives the next frame
    // something new to draw.
    box->setEnabled(true);
    EXPECT_TRUE(renderer->RenderIfChanged());
    EXPECT_EQ(stagePasses(), 1u);
    // The same kind of move that was ignored under the hold now leads to a new frame.
    box->transform().setPosition({0, 0, 5});
    EXPECT_TRUE(renderer->RenderIfChanged()) << "released, the stage moves again";
    EXPECT_EQ(stagePasses(), 1u);
}

// Without a depth buffer the view is painted far to near: the ground first, then its shadows, then
// blocks and roles by their distance from the eye, a role between two rows between them, and the
// parts of one block after its body, nearer ones last, with what lies inside the body left out.
class PaintedViewTest : public RenderTest {
protected:
    PaintedViewTest() {
        // Set before the first render, so that no frame is drawn with depth in mind.
        rec->depth = false;
        Camera* camera = AddCamera();
        // The eye is above and in front of the scene, looking down and forward. A greater z
        // therefore means farther away, as does a greater distance from x = 3.5 to either side.
        camera->transform().setPosition({3.5f, 8, -4});
        camera->transform().LookAt({3.5f, 0, 4});
    }
    // Draw order of instances, each named by the x, y and z of its middle.
    std::vector<Vector3> Painted() {
        // Draws one frame and flattens its batches into a single list, since the order across
        // batches is what decides which surface covers which.
        renderer->Render();
        std::vector<Vector3> seen;
        for (const auto& d : rec->draws) {
            // Checked on every draw, as one that still relied on depth would go wrong where there
            // is no buffer.
            EXPECT_FALSE(d.state.depthTest);
            EXPECT_FALSE(d.state.depthWrite);
            for (const auto& i : d.instances)
                seen.push_back(i.model.GetColumn3(3));
        }
        return seen;
    }
    // Finds the first instance within a thousandth of a unit of a place. A miss records a failure
    // and returns the size of the list, so the calling test carries on with an index past the end,
    // which it compares but does not use for access.
    static size_t IndexOf(const std::vector<Vector3>& seen, const Vector3& at) {
        for (size_t i = 0; i < seen.size(); ++i)
            if ((seen[i] - at).sqrMagnitude() < 1e-6f) return i;
        ADD_FAILURE() << "nothing drawn at " << at.x << " " << at.y << " " << at.z;
        return seen.size();
    }
};

TEST_F(PaintedViewTest, BlocksAndRolesArePaintedFarToNearAfterTheGroundAndShadows) {
    // The slab is 0.01 thick and centred at -0.005, so its top lies exactly at height 0.
    MeshRenderer* ground = AddBox({3.5f, -0.005f, 4});
    ground->setSize({9, 0.01f, 9});
    const Vector3 blocks[] = {{3.5f, 0.4f, 1.5f}, {3.5f, 0.4f, 2.5f}, {2.5f, 0.4f, 2.5f},
                              {0.5f, 0.4f, 2.5f}, {3.5f, 0.4f, 6.5f}, {6.5f, 0.4f, 1.5f}};
    for (const Vector3& at : blocks)
        AddBox(at)->setSize({0.94f, 0.8f, 0.94f});
    MeshRenderer* role = AddBox({3.5f, 0.5f, 2.0f}, "Sphere");  // between the first two rows
    role->setSize({0.6f, 0.6f, 0.6f});
    role->setCastShadow(true);
    const auto seen = Painted();
    // The ground, one shadow for the role, six blocks and the role itself.
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(IndexOf(seen, {3.5f, -0.005f, 4}), 0u) << "the ground first";
    EXPECT_EQ(rec->draws[1].state.texture, Texture::Load("Blob").get()) << "its shadows next";
    auto at = [&](const Vector3& p) { return IndexOf(seen, p); };
    // Each block before every block or role nearer to the eye along both ground axes.
    EXPECT_LT(at(blocks[4]), at(blocks[1]));
    EXPECT_LT(at(blocks[1]), at(blocks[0]));
    // These share a row, so the sideways distance decides: x = 0.5 is 3 away from the eye's 3.5
    // and x = 2.5 is 1 away, so the outer block is painted first.
    EXPECT_LT(at(blocks[3]), at(blocks[2]));
    EXPECT_LT(at(blocks[2]), at(blocks[1]));
    EXPECT_LT(at(blocks[1]), at({3.5f, 0.5f, 2.0f})) << "the role after the row behind it";
    EXPECT_LT(at({3.5f, 0.5f, 2.0f}), at(blocks[0])) << "and before the row in front of it";
}

TEST_F(PaintedViewTest, ALongBorderIsPaintedInPiecesEachInItsPlace) {
    // A border along the near edge, the whole row long, and a block right behind its middle.
    MeshRenderer* border = AddBox({3.5f, 0.35f, 0.5f});
    // The border runs from x = -1 to x = 8. As one piece it would have a single place in the
    // order, though parts of it are much farther from the eye than others, so it is cut into
    // cells.
    border->setSize({9, 0.7f, 1});
    AddBox({3.5f, 0.4f, 1.5f})->setSize({0.94f, 0.8f, 0.94f});
    MeshRenderer* side = AddBox({-0.5f, 0.35f, 4.5f});  // along the left edge
    // Eight long and centred at 4.5, it reaches from z = 0.5 to z = 8.5, so its first piece has
    // its middle at z = 1.
    side->setSize({1, 0.7f, 8});
    const auto seen = Painted();
    ASSERT_EQ(seen.size(), 18u) << "nine pieces, the block, eight pieces";
    const size_t block = IndexOf(seen, {3.5f, 0.4f, 1.5f});
    EXPECT_GT(IndexOf(seen, {3.5f, 0.35f, 0.5f}), block) << "the piece in front of the block after it";
    // Seen along the ground from (3.5, -4), the side piece is about 6.4 away, the square root of 4
    // * 4 + 5 * 5, and the block 5.5. The farther one comes first.
    EXPECT_LT(IndexOf(seen, {-0.5f, 0.35f, 1.0f}), block) << "the side piece beside it before it";
    for (const auto& d : rec->draws)
        for (const auto& i : d.instances)
            if (i.model(1, 3) == 0.35f) {
                // The product of the two horizontal scales is the area covered. An uncut border
                // would give 9 and an uncut side 8.
                EXPECT_FLOAT_EQ(std::abs(i.model(0, 0) * i.model(2, 2)), 1.0f) << "a piece a cell large";
            }
}

TEST_F(PaintedViewTest, PartsFollowTheirBodyAndWhatIsInsideItIsLeftOut) {
    // A crate: a body, a slab on its top as wide as the rims, a lid strip lying on the slab, a band
    // through the body, and a prize wholly inside it.
    auto* crate = SceneObject::Create("Crate");
    crate->transform().setPosition({3.5f, 0, 2.5f});
    // Parts are children of the crate and placed in its space, so the world position is (3.5, 0,
    // 2.5) plus at. Being under one parent is what makes them parts of one block.
    auto part = [&](const char* name, const Vector3& at, const Vector3& size, const char* mesh = "Box") {
        auto* go = SceneObject::Create(name, &crate->transform());
        go->transform().setLocalPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->setMesh(mesh);
        r->setSize(size);
        return r;
    };
    // The body reaches from height 0 to 0.9. The rim, from 0.82 to 0.90, goes into it, the band
    // runs through it and stands out by 0.01 on each side, and the lid lies from 0.90 to 0.92,
    // clear of it.
    part("Body", {0, 0.45f, 0}, {0.9f, 0.9f, 0.9f});
    part("Rim", {0, 0.86f, 0}, {0.96f, 0.08f, 0.96f});
    part("Lid", {0, 0.91f, 0.15f}, {0.84f, 0.02f, 0.03f});
    part("Band", {0, 0.45f, 0}, {0.92f, 0.06f, 0.92f});
    AddBox({3.5f, 0.3f, 2.5f}, "Sphere")->setSize({0.3f, 0.3f, 0.3f});  // a prize of its own, inside
    const auto seen = Painted();
    ASSERT_EQ(seen.size(), 4u) << "the prize inside is not drawn";
    // Body and band share the same middle, and the first match is returned. The height test in the
    // loop below is what tells them apart.
    EXPECT_EQ(IndexOf(seen, {3.5f, 0.45f, 2.5f}), 0u) << "the body first";
    EXPECT_LT(IndexOf(seen, {3.5f, 0.86f, 2.5f}), IndexOf(seen, {3.5f, 0.91f, 2.65f}))
        << "the lid lying on the rim after it, though farther";
    for (const auto& d : rec->draws) {
        const Vector3 middle = d.instances[0].model.GetColumn3(3);
        // The body is 0.9 high and the band 0.06, so a vertical scale above 0.5 singles out the
        // body.
        const bool body =
            (middle - Vector3(3.5f, 0.45f, 2.5f)).sqrMagnitude() < 1e-6f && d.instances[0].model(1, 1) > 0.5f;
        // The rim and the band are clipped by the body's box. The lid, with its middle at 0.91,
        // only touches the top and is not clipped, and neither is the body itself.
        EXPECT_EQ(d.state.clip == ClipShape::Box, !body && middle.y < 0.9f)
            << "what reaches into the body is clipped by it";
    }
}

// An ice block: a see-through body holding a crack, a frost plate standing out of its top, and a prize
// lying in it. The body is laid over what it holds and under what stands out, and clips none of its parts.
TEST_F(PaintedViewTest, ASeeThroughBlockIsLaidOverWhatItHoldsAndUnderWhatStandsOut) {
    auto* block = SceneObject::Create("Ice");
    block->transform().setPosition({3.5f, 0, 2.5f});
    Material ice = MakeMaterial(R"({"transparent": true, "color": "#BFEAF7CC"})");
    auto part = [&](const char* name, const Vector3& at, const Vector3& size) {
        auto* go = SceneObject::Create(name, &block->transform());
        go->transform().setLocalPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->setSize(size);
        return r;
    };
    part("Body", {0, 0.46f, 0}, {0.92f, 0.92f, 0.92f})->material() = ice;
    // The crack reaches 0.57 behind the middle and so pokes out of the body's far side by 0.11. It
    // still counts as held, and is drawn before the body that tints it.
    part("Crack", {0, 0.46f, 0.1f}, {0.04f, 0.6f, 0.94f});
    // The frost reaches from 0.905 to 0.955 while the body ends at 0.92, so it stands out on top
    // and has to be painted over the body.
    part("Frost", {0, 0.93f, 0}, {0.8f, 0.05f, 0.8f});
    AddBox({3.5f, 0.15f, 2.5f}, "Sphere")->setSize({0.3f, 0.3f, 0.3f});  // a prize of its own, wholly in it
    const auto seen = Painted();
    // Body, crack and frost. The enclosed sphere is left out although the body is see-through,
    // unlike the sphere in the glass box when there is a depth buffer.
    ASSERT_EQ(seen.size(), 3u) << "the prize wholly in the block is not drawn";
    const size_t body = IndexOf(seen, {3.5f, 0.46f, 2.5f});
    EXPECT_LT(IndexOf(seen, {3.5f, 0.46f, 2.6f}), body) << "the crack it holds before it";
    EXPECT_GT(IndexOf(seen, {3.5f, 0.93f, 2.5f}), body) << "the frost standing out of it after it";
    for (const auto& d : rec->draws)
        EXPECT_EQ(d.state.clip, ClipShape::None) << "a see-through body hides nothing";
}

// A round creature: a body, a mouth box and an eye with its pupil on the side facing the eye of the
// camera, another eye with its pupil on the far side.
TEST_F(PaintedViewTest, DecorationsFollowTheRoundPartTheySitOnAndLeaveOutWhatItHides) {
    struct Case {
        const char* body;
        ClipShape shape;
    };
    // The same creature with three round bodies of equal size, so the order must not depend on the
    // shape, while the clip shape must follow it.
    for (const Case& c : {Case{"Sphere", ClipShape::Sphere}, Case{"Capsule", ClipShape::Capsule},
                          Case{"Cylinder", ClipShape::Cylinder}}) {
        SCOPED_TRACE(c.body);
        auto* thing = SceneObject::Create("Creature");
        thing->transform().setPosition({3.5f, 0, 2.5f});
        auto part = [&](const Vector3& at, const Vector3& size, const char* mesh) {
            auto* go = SceneObject::Create("Part", &thing->transform());
            go->transform().setLocalPosition(at);
            auto* r = go->AddComponent<MeshRenderer>();
            r->setMesh(mesh);
            r->setSize(size);
        };
        part({0, 0.5f, 0}, {0.6f, 0.6f, 0.6f}, c.body);
        // The mouth sits at the front of the body, whose radius is 0.3. A body chosen by looking
        // for the largest box would pick this part by mistake.
        part({0, 0.4f, -0.29f}, {0.1f, 0.025f, 0.02f}, "Box");  // the mouth, the largest box
        part({-0.1f, 0.6f, -0.26f}, {0.14f, 0.15f, 0.1f}, "Sphere");
        part({-0.1f, 0.6f, -0.3f}, {0.07f, 0.08f, 0.04f}, "Sphere");
        // The back eye sits 0.26 behind the middle and is partly covered. Its pupil, smaller and
        // farther back, disappears wholly behind the body.
        part({0.1f, 0.4f, 0.26f}, {0.14f, 0.15f, 0.1f}, "Sphere");
        part({0.1f, 0.4f, 0.3f}, {0.07f, 0.08f, 0.04f}, "Sphere");
        const auto seen = Painted();
        const Vector3 body(3.5f, 0.5f, 2.5f), eye(3.4f, 0.6f, 2.24f), pupil(3.4f, 0.6f, 2.2f),
            backEye(3.6f, 0.4f, 2.76f);
        // Six parts were made and one is hidden.
        ASSERT_EQ(seen.size(), 5u) << "the pupil of the eye behind the body is left out";
        EXPECT_EQ(IndexOf(seen, body), 0u) << "the body first, though the mouth is the largest box";
        // Directly after, with nothing between: the pupil belongs to the eye it sits on, so the
        // pair keeps together in the order.
        EXPECT_EQ(IndexOf(seen, pupil), IndexOf(seen, eye) + 1) << "the pupil right after its eye";
        EXPECT_LT(IndexOf(seen, backEye), seen.size()) << "the eye behind it still peeks out at its rim";
        for (const auto& d : rec->draws)
            for (const auto& i : d.instances) {
                const Vector3 at = i.model.GetColumn3(3);
                if ((at - body).sqrMagnitude() < 1e-6f) {
                    // The body sits on nothing, so nothing clips it, and the checks on a host
                    // below do not apply to it.
                    EXPECT_EQ(d.state.clip, ClipShape::None);
                    continue;
                }
                // Each clipped by the shape of what it sits on, in that part's own space.
                const bool onEye = (at - pupil).sqrMagnitude() < 1e-6f;
                EXPECT_EQ(d.state.clip, onEye ? ClipShape::Sphere : c.shape);
                const Vector3 host = onEye ? eye : body;
                // Half the height of the host: 0.15 / 2 = 0.075 for the eye and 0.6 / 2 = 0.3 for
                // the body.
                const Vector3 top = host + Vector3(0, onEye ? 0.075f : 0.3f, 0);
                // The twelve numbers are a 3 x 4 matrix stored row by row, the fourth of each row
                // being the offset. It takes a world position into the space of the host, where
                // the host is one unit large.
                auto clip = [&](const Vector3& p) {
                    return Vector3(i.clip[0] * p.x + i.clip[1] * p.y + i.clip[2] * p.z + i.clip[3],
                                   i.clip[4] * p.x + i.clip[5] * p.y + i.clip[6] * p.z + i.clip[7],
                                   i.clip[8] * p.x + i.clip[9] * p.y + i.clip[10] * p.z + i.clip[11]);
                };
                // The middle of the host must land on the origin and its top at 0.5, which
                // together fix the offset and the vertical scale of the matrix.
                EXPECT_LT(clip(host).sqrMagnitude(), 1e-8f);
                EXPECT_NEAR(clip(top).y, 0.5f, 1e-4f);
            }
        // The next body is built at the same place, so this creature has to be gone before its
        // frame is drawn.
        Engine::Instance().DestroyImmediate(thing);
    }
}

}  // namespace
}  // namespace bg
