#pragma once
// Plays one clip at a volume, once or looping. The playing state follows unscaled time and the clip's
// length, so a stepped clock sees a sound end exactly when it would be heard to end; a paused game
// does not hold its sounds. Disabling or destroying the source stops it. Fields: m_clip (resource
// path), m_volume (0 to 1), m_loop, m_playOnAwake.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace bg {

class AudioClip;

class AudioSource : public Component {
    BG_COMPONENT(AudioSource)
public:
    const std::shared_ptr<AudioClip>& clip() const { return m_clipData; }
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return m_volume; }
    // Clamped to 0..1; applies to a playing sound at once.
    void setVolume(float volume);
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }

    // From the start of the clip; nothing without a clip or on a disabled source.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip while playing (wrapping when looping), else 0.
    double time() const;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool OwnsChannel() const;

    std::string m_clip;
    std::shared_ptr<AudioClip> m_clipData;
    float m_volume = 1;
    bool m_loop = false;
    bool m_playOnAwake = false;
    bool m_playing = false;
    double m_startTime = 0;
    int m_channel = -1;
    uint64_t m_playSerial = 0;
};

}  // namespace bg
