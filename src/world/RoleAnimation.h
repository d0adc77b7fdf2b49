#pragma once
// The procedural animation of a role's model, on the model's object under the role: idle bob,
// breathing or spin, a hop while the role walks, a shimmer for barely visible kinds and a colour
// cycle for rainbow parts. It follows the role's Animator: once "IsAlive" turns false, or "Dead"
// true for a role that can die, the model squashes, pops up out of the fire on its cell with a spin,
// and shrinks and fades away within m_deathTime. Game time, so it rests while the game is paused.
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshRenderer.h"
#include "move/AbstractMove.h"
#include "world/Role3D.h"

namespace bg {

class RoleAnimation : public Component {
    BG_COMPONENT(RoleAnimation)
public:
    bool isDying() const { return m_tmDeath >= 0; }
    // A short cheer: hops and a turn, for the win of a match.
    void Celebrate();
    bool isCelebrating() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnAnimatorBool(const std::string& name, bool value);
    // Scale factor, rise above the rest position, turn (degrees) and tint alpha factor of the death
    // animation at `t` seconds into it.
    void DeathPose(float t, Vector3& scale, float& lift, float& turn, float& alpha) const;
    // glint: how far the colours go towards the shade that stands out from the ground (0 to 1).
    void ApplyTint(float alphaFactor, float hue, float glint = 0);

    // What every frame reads, in the two cache lines after the engine's part.
    float m_bobHeight = 0;     // world units above and below the rest height
    float m_breathe = 0;       // relative growth and shrink of the model's height
    float m_period = 1.6f;     // seconds per bob or breath
    float m_spinSpeed = 0;     // degrees per second about the vertical
    float m_walkBounce = 0;    // height of the hops while the role moves, two per cell
    float m_shimmer = 0;       // relative change of the tint's alpha, for barely visible kinds
    float m_hueCycle = 0;      // seconds per turn through the colour circle; 0 keeps the colours
    float m_deathTime = 1.5f;  // seconds of the death animation
    float m_phase = 0;
    float m_walkDistance = 0;  // cells walked since the role last stood still
    double m_tmDeath = -1;
    double m_tmCelebrate = -1;
    Vector3 m_restPosition;
    Vector3 m_restScale{1, 1, 1};
    Quaternion m_restRotation;
    Ref<AbstractMove> m_move;

    Ref<Animator> m_animator;
    Ref<Role3D> m_role;
    std::vector<Ref<MeshRenderer>> m_renderers;
    std::vector<Color> m_baseColors;
};

}  // namespace bg
