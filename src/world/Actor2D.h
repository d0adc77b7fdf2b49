#pragma once
// Flat sprite animation: a sprite renderer shows named pictures of the folder m_animPath one after
// another. An animation "walk" of two frames shows the sprites "walk_0" and "walk_1", unless it
// lists its own sprite names.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Enum.h"
#include "engine/Object.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace bg {

#define BG_PLAY_MODE(X) X(LOOP, 0) X(STAY_LAST_FRAME, 1) X(REVERT_STATIC, 2)
BG_DEFINE_ENUM(PLAY_MODE, BG_PLAY_MODE)

struct AnimFrame {
    std::string animName;
    int frameAmount = 2;
    float tmFrameInterval = 0.2f;
    PLAY_MODE playMode = PLAY_MODE::LOOP;
    std::vector<std::string> overrideAnims;  // sprite names by frame, in place of animName_index
};
// Members missing from the JSON object keep their defaults.
void from_json(const nlohmann::json& j, AnimFrame& frame);

class Actor2D : public Component {
    BG_COMPONENT(Actor2D)
public:
    using Notice = std::function<void()>;

    // None stops animating. Otherwise frame 0 shows at once (onUpdateSprite); an animation without a
    // name, or without a renderer to show it, finishes at once (onFinish).
    void PlayAnim(const std::optional<AnimFrame>& animFrame, Notice onFinish = {},
                  Notice onUpdateSprite = {});
    // Stops animating and shows that sprite.
    void SetStaticAnim(const std::string& animName);

    bool isPlaying() const { return m_curtAnim.has_value(); }
    int curtFrameIndex() const { return m_curtFrameIndex; }
    const Vector2& size() const { return m_size; }
    // The sprite shown, or none.
    std::shared_ptr<const Sprite> curtSprite() const;

protected:
    void Awake() override;
    void FixedUpdate() override;

    // False, with an error line naming the object, when the folder has no sprite of that name.
    bool ShowSprite(const std::string& spriteName);
    std::string FrameSpriteName(const AnimFrame& frame, int index) const;

    std::string m_animPath;
    std::string m_defaultAnim = "down";
    Ref<SpriteRenderer> m_renderer;
    std::optional<AnimFrame> m_curtAnim;
    Vector2 m_size{1, 1};
    double m_tmUpdateSprite = 0;
    int m_curtFrameIndex = 0;
    Notice m_onPlayAnimFinish;
    Notice m_onUpdateSprite;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> m_dictSprite;

private:
    void Finish();
};

}  // namespace bg
