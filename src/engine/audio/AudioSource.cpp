/*
 * Plays a clip on a mixer channel while keeping the playing state apart from the mixer. Play
 * records the start time and a fresh serial number before it looks for a channel, so a silent or
 * full mixer leaves the same state as an audible one. Channels are reused, so each call that
 * touches one first checks that its serial still holds it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL_mixer.h>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"

namespace bg {
namespace {

// Which play of which source holds each mixer channel (main thread only): a channel that finished
// may have been taken by another source since, which must not be stopped or turned down.
std::vector<uint64_t>& ChannelOwners() {
    static std::vector<uint64_t> owners;
    return owners;
}
// Starts at 1 because 0 marks a channel without an owner.
uint64_t g_nextSerial = 1;

// Rounds to the nearest mixer step: 0.7 * 128 + 0.5 = 90.1 gives 90.
int MixVolume(float volume) {
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

int FreeChannel() {
    // An argument of -1 asks for the channel count without changing it.
    const int count = Mix_AllocateChannels(-1);
    for (int ch = 0; ch < count; ++ch)
        if (!Mix_Playing(ch)) return ch;
    return -1;
}

}  // namespace

void AudioSource::Awake() {
    // A clip already set from code takes precedence over the path field.
    if (!m_clip.empty() && !m_clipData) m_clipData = AudioClip::Load(m_clip);
    if (m_playOnAwake) Play();
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Stopping comes first, since releasing the old clip may free the samples its channel is
    // playing.
    Stop();
    m_clipData = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (OwnsChannel()) Mix_Volume(m_channel, MixVolume(m_volume));
}

void AudioSource::Play() {
    // Restarts rather than overlaps: a source has at most one channel.
    Stop();
    if (!m_clipData || !isActiveAndEnabled()) return;
    m_playing = true;
    m_startTime = Time::unscaledTime();
    m_playSerial = g_nextSerial++;
    if (!Audio::IsAudible() || !m_clipData->chunk()) return;
    // Out of channels the sound goes unheard; its state runs on all the same.
    const int ch = FreeChannel();
    if (ch < 0) return;
    Mix_Volume(ch, MixVolume(m_volume));
    // The mixer's loop argument counts repeats: -1 is endless, 0 plays once.
    if (Mix_PlayChannel(ch, m_clipData->chunk(), m_loop ? -1 : 0) < 0) return;
    auto& owners = ChannelOwners();
    if (owners.size() <= static_cast<size_t>(ch)) owners.resize(static_cast<size_t>(ch) + 1, 0);
    owners[static_cast<size_t>(ch)] = m_playSerial;
    m_channel = ch;
    if (Log::IsVerbose())
        Log::Info("Audio: \"{0}\" starts at output frame {1}.", m_clipData->name(), Audio::FramesMixed());
}

void AudioSource::Stop() {
    if (OwnsChannel()) {
        Mix_HaltChannel(m_channel);
        ChannelOwners()[static_cast<size_t>(m_channel)] = 0;
    }
    m_channel = -1;
    m_playing = false;
}

bool AudioSource::isPlaying() const {
    if (!m_playing || !m_clipData) return false;
    // Worked out from the clock, so m_playing can stay true after a one-shot clip has run out.
    return m_loop || Time::unscaledTime() - m_startTime < m_clipData->length();
}

double AudioSource::time() const {
    if (!isPlaying()) return 0;
    const double elapsed = Time::unscaledTime() - m_startTime;
    const double length = m_clipData->length();
    // At 7.5 s a looping 3 s clip is at 1.5. The length test avoids a remainder by zero, which is
    // not a number.
    return length > 0 ? std::fmod(elapsed, length) : 0;
}

// Example: this source played as serial 7 on channel 3, the sound ended, and another source took
// the channel as serial 9. The numbers differ, so Stop and setVolume leave the channel alone.
bool AudioSource::OwnsChannel() const {
    const auto& owners = ChannelOwners();
    return m_channel >= 0 && static_cast<size_t>(m_channel) < owners.size() &&
           owners[static_cast<size_t>(m_channel)] == m_playSerial && Audio::IsOpen();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

BG_REGISTER_COMPONENT(AudioSource, Component, BG_FIELD(m_clip), BG_FIELD(m_volume), BG_FIELD(m_loop),
                      BG_FIELD(m_playOnAwake))

}  // namespace bg
