/*
 * PlaySound gives each effect an object and source of its own and keeps a Ref in m_listSource;
 * FixedUpdate later walks that list and destroys the objects whose source has stopped. Effects can
 * therefore overlap, and a finished one lingers until the next tidy-up.
 */
#include "audio/SoundEffectMgr.h"

#include "engine/Time.h"
#include "engine/audio/AudioClip.h"

namespace bg {

void SoundEffectMgr::Awake() {
    if (!AwakeSingleton()) return;
    if (!m_audioParent) m_audioParent = &gameObject();
}

bool SoundEffectMgr::Preload(std::string_view strSound) const {
    return AudioClip::Load(m_soundPath + "/" + std::string(strSound)) != nullptr;
}

bool SoundEffectMgr::PlaySound(std::string_view strSound) {
    if (!m_bEnable) return true;
    const auto clip = AudioClip::Load(m_soundPath + "/" + std::string(strSound));
    if (!clip) return false;
    SceneObject* parent = m_audioParent.get();
    SceneObject* go = SceneObject::Create(std::string(strSound), parent ? &parent->transform() : nullptr);
    AudioSource* source = go->AddComponent<AudioSource>();
    if (!source) {
        // Without a source the object never enters m_listSource, so the tidy-up would not find it.
        Engine::Instance().Destroy(go);
        return false;
    }
    source->setClip(clip);
    source->setVolume(m_fVolume);
    source->setLoop(false);
    source->Play();
    m_listSource.emplace_back(source);
    return true;
}

void SoundEffectMgr::FixedUpdate() {
    const double now = Time::time();
    if (now - m_fLastTime < m_fInterval) return;
    m_fLastTime = now;
    std::erase_if(m_listSource, [](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.get();
        if (source && source->isPlaying()) return false;
        // The whole object goes, not just its source; an entry whose Ref is already empty is
        // merely dropped.
        if (source) Engine::Instance().Destroy(&source->gameObject());
        return true;
    });
}

BG_REGISTER_COMPONENT(SoundEffectMgr, Component, BG_FIELD(m_soundPath), BG_FIELD(m_bEnable),
                      BG_FIELD(m_fVolume), BG_FIELD(m_fInterval))

}  // namespace bg
