#include "audio/GameAudio.h"

#include "audio/BgMusic.h"
#include "audio/SoundEffectMgr.h"
#include "engine/Resources.h"
#include "engine/Template.h"

namespace bg {

void GameAudio::CreateScene(bool bSoundOn) {
    if (!BgMusic::HasInstance() && !SoundEffectMgr::HasInstance()) {
        if (auto tmpl = Resources::LoadTemplate("Prefab/Audio")) Instantiate(*tmpl);
    }
    // Decoded now, so that no effect waits on its file in the middle of play.
    for (std::string_view name : SoundName::All)
        SoundEffectMgr::Instance()->Preload(name);
    BgMusic::Instance()->SetVolume(1);
    BgMusic::Instance()->Enable(bSoundOn, false);
    SoundEffectMgr::Instance()->Enable(bSoundOn);
}

void GameAudio::EnableSound(bool bOn) {
    if (BgMusic::HasInstance()) BgMusic::Instance()->Enable(bOn, true);
    if (SoundEffectMgr::HasInstance()) SoundEffectMgr::Instance()->Enable(bOn);
}

void GameAudio::PlayEffect(std::string_view strSound) {
    if (SoundEffectMgr::HasInstance()) SoundEffectMgr::Instance()->PlaySound(strSound);
}

void GameAudio::FadeOutMusic(float seconds) {
    if (BgMusic::HasInstance()) BgMusic::Instance()->FadeOut(seconds);
}

void GameAudio::RestartMusic() {
    if (!BgMusic::HasInstance()) return;
    BgMusic* music = BgMusic::Instance();
    AudioSource* audio = music->audio();
    // A match that follows one still playing keeps the tune going rather than cutting it.
    if (music->isFadingOut() || !audio || !audio->isPlaying()) music->Play();
}

}  // namespace bg
