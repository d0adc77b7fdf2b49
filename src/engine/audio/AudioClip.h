#pragma once
// A decoded sound, loaded by resource path without extension ("SoundEffect/Click" is
// assets/SoundEffect/Click.ogg or .wav) and shared by every source that plays it.
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace bg {

class AudioClip {
public:
    // Cached after the first load, a missing clip too. None when missing (no log line) or unreadable
    // (an error line, once).
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    static void ClearCache();
    // Frees every decoded chunk, also of clips still held by sources, and empties the cache; the mixer
    // calls it before it closes, since a chunk cannot be freed after.
    static void FreeAllChunks();

    AudioClip(std::string name, Mix_Chunk* chunk, double length);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return m_name; }
    double length() const { return m_length; }  // seconds
    Mix_Chunk* chunk() const { return m_chunk; }

private:
    std::string m_name;
    Mix_Chunk* m_chunk;
    double m_length;
};

}  // namespace bg
