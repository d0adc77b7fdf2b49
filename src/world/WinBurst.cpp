/*
 * Throws a burst of coloured boxes into the air and removes it after kDuration. Play builds a root
 * object with the pieces under it and gives each a starting velocity and spin computed from its
 * index, so every burst looks the same. Update then moves the pieces by simple gravity.
 */
#include "world/WinBurst.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"

namespace bg {
namespace {

constexpr float kGravity = 9.0f;
constexpr float kGoldenAngle = 137.508f;
// The team colours and the fire's, bright on every ground.
const Color kColors[] = {Color::FromRGBA8(76, 162, 235), Color::FromRGBA8(255, 140, 26),
                         Color::FromRGBA8(255, 210, 63), Color::FromRGBA8(191, 114, 167),
                         Color::FromRGBA8(46, 196, 182), Color::FromRGBA8(229, 72, 77)};

}  // namespace

WinBurst* WinBurst::Play(const Vector3& at, Transform* parent) {
    SceneObject* root = SceneObject::Create("WinBurst", parent);
    root->transform().setPosition(at);
    auto* burst = root->AddComponent<WinBurst>();
    burst->m_tmBegin = Time::time();
    for (int i = 0; i < kPieces; ++i) {
        SceneObject* go = SceneObject::Create("Confetti", &root->transform());
        go->transform().setPosition(at + Vector3(0, 0.8f, 0));
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->setMesh("Box");
        renderer->setSize({0.22f, 0.04f, 0.14f});
        renderer->setMaterialPath("Material/Role/White");
        renderer->setColor(kColors[i % std::size(kColors)]);
        // Steps of the golden angle spread the pieces around the circle without lining up
        // neighbours, whatever kPieces is.
        const float angle = static_cast<float>(i) * kGoldenAngle * Mathf::Deg2Rad;
        // Speeds cycle with different periods so that rings do not show. Piece 7 gets 1.2 + 1.4 *
        // 2 / 4 = 1.9 outwards, 4 + 1.5 * 1 / 2 = 4.75 upwards and a spin of 200 degrees per
        // second.
        const float out = 1.2f + 1.4f * static_cast<float>(i % 5) / 4;
        const float up = 4.0f + 1.5f * static_cast<float>(i % 3) / 2;
        burst->m_pieces.push_back(
            {go, Vector3(std::cos(angle) * out, up, std::sin(angle) * out), 200.0f + 40.0f * (i % 7)});
    }
    return burst;
}

void WinBurst::Update() {
    if (Time::time() - m_tmBegin >= kDuration) {
        // The pieces hang under this object, so the burst is ended by destroying the root alone.
        Destroy(&gameObject());
        return;
    }
    const float dt = Time::deltaTime();
    for (Piece& piece : m_pieces) {
        SceneObject* go = piece.go.get();
        if (!go) continue;
        // Velocity changes before position, so the step below already uses this frame's fall.
        piece.velocity.y -= kGravity * dt;
        Transform& t = go->transform();
        t.setPosition(t.position() + piece.velocity * dt);
        // Multiplying on the right turns the piece about its own axes, which makes it tumble.
        t.setRotation(t.rotation() * Quaternion::Euler(piece.spin * dt, piece.spin * 0.6f * dt, 0));
    }
}

BG_REGISTER_COMPONENT(WinBurst, Component)

}  // namespace bg
