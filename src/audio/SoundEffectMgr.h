#pragma once
// One-shot sound effects by name, each on a short-lived audio source of its own under the parent
// object, tidied up once they have finished. Fields: m_soundPath (resource folder of the clips),
// m_bEnable, m_fVolume, m_fInterval (least game time between two tidy-ups).
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneSingleton.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"

namespace bg {

class SoundEffectMgr : public SceneSingleton<SoundEffectMgr> {
    BG_COMPONENT(SoundEffectMgr)
public:
    // True and nothing played while disabled; false for a clip that is not there.
    bool PlaySound(std::string_view strSound);
    // Decodes the clip now rather than at its first play; false when it is not there.
    bool Preload(std::string_view strSound) const;
    void Enable(bool bEnable) { m_bEnable = bEnable; }
    void SetVolume(float fVolume) { m_fVolume = fVolume; }

    bool isEnabled() const { return m_bEnable; }
    const std::vector<Ref<AudioSource>>& sources() const { return m_listSource; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    Ref<SceneObject> m_audioParent;
    std::string m_soundPath = "SoundEffect";
    std::vector<Ref<AudioSource>> m_listSource;
    bool m_bEnable = true;
    float m_fVolume = 1;
    float m_fInterval = 1;
    double m_fLastTime = 0;
};

}  // namespace bg
