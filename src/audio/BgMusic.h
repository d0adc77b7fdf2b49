#pragma once
// The looping background music on the audio source of its own object, with a fade-out in 0.2 s
// steps of game time. Fields: m_fVolumeScale (the factor SetVolume applies), m_bEnable, m_fVolume.
#include "core/SceneSingleton.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"

namespace bg {

class BgMusic : public SceneSingleton<BgMusic> {
    BG_COMPONENT(BgMusic)
public:
    // Nothing without a music source or when already so; switching on with bAutoPlay plays.
    void Enable(bool bEnable, bool bAutoPlay);
    // From the start, looping, at m_fVolume; cancels a fade-out. Only while enabled.
    void Play();
    void SetVolume(float fVolume);
    // Only while playing; below 0.01 s it stops at once.
    void FadeOut(float fadeoutTime);
    void Stop();

    bool isEnabled() const { return m_bEnable; }
    bool isFadingOut() const { return m_bFadeoutProcess; }
    AudioSource* audio() const { return m_audio.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Ref<AudioSource> m_audio;
    bool m_bEnable = true;
    float m_fVolume = 1;
    float m_fVolumeScale = 1;
    bool m_bFadeoutProcess = false;
    float m_fFadeoutTime = 0;
    double m_fFadeoutBegin = 0;
    double m_fFadeTemp = 0;
};

}  // namespace bg
