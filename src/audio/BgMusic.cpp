/*
 * Starts the music with the object and then steers one audio source by two flags, m_bEnable and
 * m_bFadeoutProcess. Play does nothing while disabled, and otherwise drops a running fade. Beyond
 * very short times FadeOut merely notes the start and length; Update lowers the volume and stops
 * the source once the time has passed.
 */
#include "audio/BgMusic.h"

#include <algorithm>

#include "engine/Time.h"

namespace bg {

void BgMusic::Awake() {
    if (!AwakeSingleton()) return;
    m_audio = GetComponent<AudioSource>();
}

void BgMusic::Start() {
    Play();
}

void BgMusic::Enable(bool bEnable, bool bAutoPlay) {
    AudioSource* audio = m_audio.get();
    if (!audio || bEnable == m_bEnable) return;
    m_bEnable = bEnable;
    audio->setEnabled(bEnable);
    // m_bEnable has to be set before this call, or Play would return at once.
    if (bEnable && bAutoPlay) Play();
}

void BgMusic::Play() {
    AudioSource* audio = m_audio.get();
    if (!audio || !m_bEnable) return;
    m_bFadeoutProcess = false;
    audio->setVolume(m_fVolume);
    audio->setLoop(true);
    audio->Play();
}

void BgMusic::SetVolume(float fVolume) {
    m_fVolume = m_fVolumeScale * fVolume;
    if (AudioSource* audio = m_audio.get()) audio->setVolume(m_fVolume);
}

void BgMusic::FadeOut(float fadeoutTime) {
    AudioSource* audio = m_audio.get();
    if (!audio || !audio->isPlaying()) return;
    if (fadeoutTime < 0.01f) {
        audio->Stop();
        m_bFadeoutProcess = false;
        return;
    }
    m_bFadeoutProcess = true;
    m_fFadeoutTime = fadeoutTime;
    m_fFadeoutBegin = Time::time();
    m_fFadeTemp = 0;
}

void BgMusic::Stop() {
    if (AudioSource* audio = m_audio.get()) audio->Stop();
}

void BgMusic::Update() {
    AudioSource* audio = m_audio.get();
    if (!m_bFadeoutProcess || !audio) return;
    const double now = Time::time();
    const double t = now - m_fFadeoutBegin;
    if (t > m_fFadeoutTime) {
        audio->setVolume(m_fVolume);
        audio->Stop();
        m_bFadeoutProcess = false;
        return;
    }
    if (now - m_fFadeTemp >= 0.2) {
        m_fFadeTemp = now;
        // Falls in a straight line: 0.5 s into a 2 s fade gives 75% of m_fVolume. m_fVolume itself
        // is left alone, so the full level can be restored afterwards.
        audio->setVolume(std::max(m_fVolume * static_cast<float>(1 - t / m_fFadeoutTime), 0.0f));
    }
}

BG_REGISTER_COMPONENT(BgMusic, Component, BG_FIELD(m_bEnable), BG_FIELD(m_fVolume), BG_FIELD(m_fVolumeScale))

}  // namespace bg
