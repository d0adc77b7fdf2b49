#include "world/RoleAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "world/GlobalData.h"
#include "world/MapLayer.h"

namespace bg {
namespace {

constexpr float kTwoPi = 2.0f * Mathf::PI;
// How far the shimmer at its height takes a barely visible role towards the shade against the ground.
constexpr float kGlint = 0.6f;
constexpr float kSquashShare = 0.2f;  // of the death animation spent squashing before the shrink
// A dying model pops this high, above the flames of the blast that usually killed it, within this
// share of its death, turning as it goes.
constexpr float kDeathLift = 1.1f;
constexpr float kLiftShare = 0.45f;
constexpr float kDeathTurn = 540.0f;
// The cheer fits inside the pause between a win and the game-over dialog.
constexpr float kCelebrateTime = 1.8f;
constexpr float kCelebrateHops = 3;
constexpr float kCelebrateHeight = 0.6f;
constexpr float kCelebrateTurn = 720.0f;

// A fully saturated, bright colour at `hue` (0..1 around the colour circle).
Color Rainbow(float hue, float alpha) {
    const float h = (hue - std::floor(hue)) * 6.0f;
    const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    const int sector = static_cast<int>(h);
    const float rgb[6][3] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
    const float* c = rgb[std::clamp(sector, 0, 5)];
    return {c[0], c[1], c[2], alpha};
}

}  // namespace

void RoleAnimation::Awake() {
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        m_renderers.emplace_back(r);
        m_baseColors.push_back(r->color());
    }
    m_animator = gameObject().GetComponentInParent<Animator>();
    m_role = gameObject().GetComponentInParent<Role3D>();
    if (Animator* animator = m_animator.get())
        animator->onBoolChanged +=
            Delegate<void(const std::string&, bool)>(this, &RoleAnimation::OnAnimatorBool);
}

void RoleAnimation::Start() {
    Transform& t = transform();
    m_restPosition = t.localPosition();
    m_restScale = t.localScale();
    m_restRotation = t.localRotation();
    // Roles on different cells move out of step.
    const Vector3 world = t.position();
    m_phase = (world.x + world.z) * 0.7f;
}

void RoleAnimation::OnDestroy() {
    if (Animator* animator = m_animator.get())
        animator->onBoolChanged -=
            Delegate<void(const std::string&, bool)>(this, &RoleAnimation::OnAnimatorBool);
}

void RoleAnimation::OnAnimatorBool(const std::string& name, bool value) {
    // Machines go "Dead" each time they fire, and live on.
    const Role3D* role = m_role.get();
    const bool dies =
        (name == "IsAlive" && !value) || (name == "Dead" && value && !(role && role->isDeathless()));
    if (!dies || isDying()) return;
    m_tmDeath = Time::time();
    // Fading needs blending, whatever the model was drawn with.
    for (const auto& r : m_renderers)
        if (MeshRenderer* renderer = r.get()) renderer->material().transparent = true;
}

void RoleAnimation::DeathPose(float t, Vector3& scale, float& lift, float& turn, float& alpha) const {
    const float squashEnd = m_deathTime * kSquashShare;
    const float rise = Mathf::Clamp01((t - squashEnd) / (m_deathTime * kLiftShare));
    lift = kDeathLift * (1 - (1 - rise) * (1 - rise));
    turn = kDeathTurn * rise;
    if (t >= m_deathTime) {
        scale = Vector3::zero;
        alpha = 0;
        return;
    }
    if (t < squashEnd) {
        const float s = t / squashEnd;
        scale = Vector3(1 + 0.3f * s, 1 - 0.4f * s, 1 + 0.3f * s);
        alpha = 1;
        return;
    }
    const float k = 1 - Mathf::Clamp01((t - squashEnd) / (m_deathTime - squashEnd));
    scale = Vector3(1.3f, 0.6f, 1.3f) * k;
    alpha = k;
}

void RoleAnimation::Celebrate() {
    if (!isDying()) m_tmCelebrate = Time::time();
}

bool RoleAnimation::isCelebrating() const {
    return m_tmCelebrate >= 0 && Time::time() - m_tmCelebrate < kCelebrateTime;
}

void RoleAnimation::ApplyTint(float alphaFactor, float hue, float glint) {
    // The shimmer's glint goes against the ground: dark over sand, snow and paving, light over meadow
    // and volcanic rock, so that a barely visible role stays findable on every ground whatever its
    // own colour.
    const MapLayer* map = glint > 0 ? MapLayer::Instance() : nullptr;
    const GROUND_TYPE ground = map ? map->groundType() : GROUND_TYPE::TYPE1;
    const bool lightGround =
        ground == GROUND_TYPE::TYPE2 || ground == GROUND_TYPE::TYPE3 || ground == GROUND_TYPE::TYPE4;
    const Color towards = lightGround ? Color(0.1f, 0.1f, 0.15f, 1) : Color(1, 1, 1, 1);
    for (size_t i = 0; i < m_renderers.size(); ++i) {
        MeshRenderer* r = m_renderers[i].get();
        if (!r) continue;
        const Color base = m_baseColors[i];
        Color c = hue >= 0 ? Rainbow(hue, base.a) : base;
        if (glint > 0) {
            c.r += (towards.r - c.r) * glint;
            c.g += (towards.g - c.g) * glint;
            c.b += (towards.b - c.b) * glint;
        }
        c.a *= alphaFactor;
        r->setColor(c);
    }
}

void RoleAnimation::Update() {
    if (!GlobalData::drawn) return;
    const double now = Time::time();
    Transform& tr = transform();
    if (isDying()) {
        Vector3 scale;
        float lift = 0, turn = 0, alpha = 0;
        DeathPose(static_cast<float>(now - m_tmDeath), scale, lift, turn, alpha);
        tr.setLocalScale(Vector3::Scale(m_restScale, scale));
        tr.setLocalPosition(m_restPosition + Vector3(0, lift, 0));
        tr.setLocalRotation(m_restRotation * Quaternion::Euler(0, turn, 0));
        ApplyTint(alpha, -1);
        return;
    }

    const auto t = static_cast<float>(now);
    const float wave = m_period > 0 ? std::sin(t * kTwoPi / m_period + m_phase) : 0.0f;
    Vector3 position = m_restPosition + Vector3(0, m_bobHeight * wave, 0);
    Vector3 scale(1 + m_breathe * -0.5f * wave, 1 + m_breathe * wave, 1 + m_breathe * -0.5f * wave);

    if (m_walkBounce > 0) {
        if (!m_move) m_move = gameObject().GetComponentInParent<AbstractMove>();
        if (AbstractMove* move = m_move.get(); move && move->isMoving()) {
            m_walkDistance += move->moveSpeed() * Time::deltaTime();
            position.y += m_walkBounce * std::fabs(std::sin(m_walkDistance * kTwoPi));
        } else {
            m_walkDistance = 0;
        }
    }
    Quaternion rotation = m_restRotation;
    if (isCelebrating()) {
        const auto share = static_cast<float>((now - m_tmCelebrate) / kCelebrateTime);
        position.y += kCelebrateHeight * std::fabs(std::sin(share * kCelebrateHops * Mathf::PI));
        rotation = rotation * Quaternion::Euler(0, kCelebrateTurn * share, 0);
    }
    tr.setLocalPosition(position);
    tr.setLocalScale(Vector3::Scale(m_restScale, scale));
    if (m_spinSpeed != 0) rotation = rotation * Quaternion::Euler(0, std::fmod(t * m_spinSpeed, 360.0f), 0);
    tr.setLocalRotation(rotation);
    if (m_shimmer > 0 || m_hueCycle > 0) {
        const float shimmer = std::sin(t * kTwoPi / 1.3f + m_phase);
        ApplyTint(1 + m_shimmer * shimmer, m_hueCycle > 0 ? t / m_hueCycle : -1,
                  m_shimmer > 0 ? kGlint * std::max(shimmer, 0.0f) : 0);
    }
}

BG_REGISTER_COMPONENT(RoleAnimation, Component, BG_FIELD(m_bobHeight), BG_FIELD(m_breathe),
                      BG_FIELD(m_period), BG_FIELD(m_spinSpeed), BG_FIELD(m_walkBounce), BG_FIELD(m_shimmer),
                      BG_FIELD(m_hueCycle), BG_FIELD(m_deathTime))

}  // namespace bg
