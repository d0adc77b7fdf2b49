/*
 * Loads sounds by resource path, shares them through a cache and tracks every live clip apart from
 * it. A load looks in the cache, decodes outside the lock, then stores the result, null included.
 * The live set lets the closing mixer reach the chunks of clips that the cache no longer holds.
 */
#include "engine/audio/AudioClip.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include <SDL_mixer.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/Audio.h"

namespace bg {
namespace {
// Guards both the cache and the live set. It is not recursive, and the clip's constructor and
// destructor take it.
std::mutex g_cacheMutex;
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}
// Plain pointers, which keep no clip alive; the destructor removes its own entry.
std::unordered_set<AudioClip*>& LiveClips() {
    static std::unordered_set<AudioClip*> live;
    return live;
}

// Chunk bytes are in the mixer's output format, so 176400 bytes at 44100 Hz in 16-bit stereo make
// 1 second. Gives 0 when the mixer is not open.
double ChunkSeconds(const Mix_Chunk& chunk) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
    const double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return chunk.alen / bytesPerSecond;
}
}  // namespace

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk, double length)
    : m_name(std::move(name)), m_chunk(chunk), m_length(length) {
    std::lock_guard lock(g_cacheMutex);
    LiveClips().insert(this);
}

AudioClip::~AudioClip() {
    std::lock_guard lock(g_cacheMutex);
    LiveClips().erase(this);
    if (m_chunk) Mix_FreeChunk(m_chunk);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    const std::string key(path);
    {
        std::lock_guard lock(g_cacheMutex);
        if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    }
    // Declared before the second lock, so a clip that lost the race below is destroyed after that
    // lock is released.
    std::shared_ptr<AudioClip> clip;
    if (auto file = Resources::FindFile(path, {".ogg", ".wav"})) {
        Audio::Open(false);
        if (Mix_Chunk* chunk = Audio::IsOpen() ? Mix_LoadWAV(file->c_str()) : nullptr) {
            const auto slash = key.find_last_of('/');
            clip = std::make_shared<AudioClip>(slash == std::string::npos ? key : key.substr(slash + 1),
                                               chunk, ChunkSeconds(*chunk));
        } else {
            Log::Error("AudioClip.Load error: \"{0}\" cannot be decoded: {1}", *file, Mix_GetError());
        }
    }
    std::lock_guard lock(g_cacheMutex);
    // If another thread stored this path meanwhile, emplace keeps its entry and both callers share
    // that clip.
    return Cache().emplace(key, clip).first->second;
}

void AudioClip::ClearCache() {
    std::lock_guard lock(g_cacheMutex);
    Cache().clear();
}

void AudioClip::FreeAllChunks() {
    // Lives outside the locked block: dropping the last reference runs the destructor, which takes
    // the same mutex.
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> dropped;
    {
        std::lock_guard lock(g_cacheMutex);
        for (AudioClip* clip : LiveClips()) {
            if (clip->m_chunk) Mix_FreeChunk(clip->m_chunk);
            // Null stops the destructor from freeing the chunk again; name and length remain
            // usable.
            clip->m_chunk = nullptr;
        }
        dropped.swap(Cache());
    }
}

}  // namespace bg
