/*
 * Plays picture-by-picture animations by swapping the sprite of a renderer. Awake loads the
 * folder's sprites into m_dictSprite, PlayAnim stores the animation and shows frame 0, and
 * FixedUpdate moves on when the interval has passed. Animations that end or cannot start go
 * through Finish, which reports to the caller. Awake has to run before PlayAnim, since without
 * m_renderer an animation finishes at once.
 */
#include "world/Actor2D.h"

#include <utility>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

namespace bg {

void from_json(const nlohmann::json& j, AnimFrame& frame) {
    // The current member value serves as the fallback for a missing key; a value that cannot be
    // converted makes value() throw.
    frame.animName = j.value("animName", frame.animName);
    frame.frameAmount = j.value("frameAmount", frame.frameAmount);
    frame.tmFrameInterval = j.value("tmFrameInterval", frame.tmFrameInterval);
    frame.playMode = j.value("playMode", frame.playMode);
    frame.overrideAnims = j.value("overrideAnims", frame.overrideAnims);
}

void Actor2D::Awake() {
    m_renderer = GetComponent<SpriteRenderer>();
    m_size = m_renderer ? m_renderer->size() : Vector2(1, 1);
    if (m_animPath.empty()) return;
    constexpr std::string_view kPng = ".png";
    for (const std::string& file : Files::ListFiles(Platform::AssetsPath() + "/" + m_animPath, "*.png")) {
        // "walk_0.png" is stored under "walk_0", the form FrameSpriteName builds. The "*.png"
        // filter ensures there are four characters to cut.
        const std::string name = file.substr(0, file.size() - kPng.size());
        if (auto sprite = Sprite::Load(m_animPath + "/" + name)) m_dictSprite[name] = std::move(sprite);
    }
}

std::string Actor2D::FrameSpriteName(const AnimFrame& frame, int index) const {
    // A short override list covers only its own frames: with one entry, frame 1 of "walk" is still
    // "walk_1".
    if (index >= 0 && static_cast<size_t>(index) < frame.overrideAnims.size())
        return frame.overrideAnims[static_cast<size_t>(index)];
    return frame.animName + "_" + std::to_string(index);
}

bool Actor2D::ShowSprite(const std::string& spriteName) {
    auto it = m_dictSprite.find(spriteName);
    if (it == m_dictSprite.end()) {
        Log::Error("Actor2D error: {} has no sprite \"{}\" under \"{}\".", gameObject().name(), spriteName,
                   m_animPath);
        return false;
    }
    if (SpriteRenderer* renderer = m_renderer.get()) renderer->setSprite(it->second);
    return true;
}

std::shared_ptr<const Sprite> Actor2D::curtSprite() const {
    const SpriteRenderer* renderer = m_renderer.get();
    return renderer ? renderer->sprite() : nullptr;
}

void Actor2D::Finish() {
    // Cleared before the notice runs, so that an animation started by the notice is not wiped
    // afterwards.
    m_curtAnim.reset();
    // Taken out first: the notice may start the next animation.
    if (Notice onFinish = std::exchange(m_onPlayAnimFinish, {})) onFinish();
}

void Actor2D::PlayAnim(const std::optional<AnimFrame>& animFrame, Notice onFinish, Notice onUpdateSprite) {
    // Replaces the notices of an animation still running; its onFinish is dropped without being
    // called.
    m_onPlayAnimFinish = std::move(onFinish);
    m_onUpdateSprite = std::move(onUpdateSprite);
    if (!animFrame) {
        m_curtAnim.reset();
        return;
    }
    if (!m_renderer || animFrame->animName.empty()) {
        Finish();
        return;
    }
    m_curtAnim = animFrame;
    m_tmUpdateSprite = Time::time();
    m_curtFrameIndex = 0;
    if (!ShowSprite(FrameSpriteName(*m_curtAnim, 0))) {
        Finish();
        return;
    }
    if (m_onUpdateSprite) m_onUpdateSprite();
}

void Actor2D::SetStaticAnim(const std::string& animName) {
    // Does not go through Finish, so the interrupted animation's onFinish is not called.
    m_curtAnim.reset();
    ShowSprite(animName);
}

void Actor2D::FixedUpdate() {
    if (!m_curtAnim || !m_renderer) return;
    const double now = Time::time();
    if (now - m_tmUpdateSprite < m_curtAnim->tmFrameInterval) return;
    // Counts from now rather than from when the frame was due, so a late step shows one frame and
    // does not catch up on missed ones.
    m_tmUpdateSprite = now;
    // With frameAmount 2, index 1 is shown and the next step reaches 2, which wraps or ends the
    // animation; the last frame thus stays for a full interval.
    if (++m_curtFrameIndex >= m_curtAnim->frameAmount) {
        switch (m_curtAnim->playMode) {
            case PLAY_MODE::LOOP:
                m_curtFrameIndex = 0;
                break;
            case PLAY_MODE::STAY_LAST_FRAME:
                Finish();
                return;
            case PLAY_MODE::REVERT_STATIC:
                m_curtAnim.reset();
                // Shown before Finish, or the default sprite would cover the first frame of an
                // animation the notice starts.
                ShowSprite(m_defaultAnim);
                Finish();
                return;
        }
    }
    // Unlike in PlayAnim, a missing sprite here does not end the animation: the old picture stays
    // and this frame goes unreported.
    if (ShowSprite(FrameSpriteName(*m_curtAnim, m_curtFrameIndex)) && m_onUpdateSprite) m_onUpdateSprite();
}

BG_REGISTER_COMPONENT(Actor2D, Component, BG_FIELD(m_animPath), BG_FIELD(m_defaultAnim))

}  // namespace bg
