/*
 * Opens and closes the one process-wide SDL mixer and counts the frames it puts out. Opening tries
 * the real device first when sound is wanted, then the dummy driver; if both fail the mixer stays
 * closed and a later call tries again. The globals here describe the open mixer, and the frame
 * counter is advanced from SDL's audio thread.
 */
#include "engine/audio/Audio.h"

#include <atomic>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

namespace bg {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kMixChannels = 48;  // effects of a chain of blasts plus the music
// About 23 ms of buffer: a sound starts within a frame and a half.
constexpr int kBufferFrames = 1024;

bool g_open = false;
bool g_audible = false;
int g_frequency = kFrequency;
int g_bytesPerFrame = kChannels * 2;
std::atomic<int64_t> g_framesMixed{0};

// Runs on the audio thread after each mixed buffer; len is in bytes, so 4096 bytes at 4 per frame
// add 1024. Relaxed order is enough because the count guards no other data.
void CountMixed(void*, Uint8*, int len) {
    g_framesMixed.fetch_add(len / g_bytesPerFrame, std::memory_order_relaxed);
}

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames) != 0) {
        // Undoes the init so that a second attempt chooses its driver afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void UseDummyDriver() {
    // Override priority wins over a driver set in the environment. SDL reads the hint when audio
    // is initialised, so it must be set before OpenDevice.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

}  // namespace

void Audio::Open(bool audible) {
    if (g_open) return;
    Mix_Init(MIX_INIT_OGG);
    if (!audible) UseDummyDriver();
    if (!OpenDevice()) {
        if (audible) Log::Warning("Audio.Open: no audio device ({0}); playing silently.", SDL_GetError());
        audible = false;
        UseDummyDriver();
        if (!OpenDevice()) {
            Log::Error("Audio.Open error: the silent mixer cannot be opened either: {0}", SDL_GetError());
            return;
        }
    }
    int frequency = kFrequency, channels = kChannels;
    Uint16 format = AUDIO_S16SYS;
    // The device may have settled on another format than requested; the frame size follows the
    // real one, for 16-bit stereo 2 * 2 = 4 bytes. It must be known before CountMixed is
    // installed.
    Mix_QuerySpec(&frequency, &format, &channels);
    g_frequency = frequency;
    g_bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    Mix_AllocateChannels(kMixChannels);
    g_framesMixed = 0;
    Mix_SetPostMix(CountMixed, nullptr);
    g_open = true;
    g_audible = audible;
    Log::Info("Audio: {0} mixer on driver \"{1}\" at {2} Hz.", audible ? "audible" : "silent",
              SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", frequency);
}

void Audio::Close() {
    if (!g_open) return;
    // Channels stop before their chunks are freed, and chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    AudioClip::FreeAllChunks();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
    g_audible = false;
}

bool Audio::IsOpen() {
    return g_open;
}
bool Audio::IsAudible() {
    return g_audible;
}
int64_t Audio::FramesMixed() {
    return g_framesMixed.load(std::memory_order_relaxed);
}
int Audio::Frequency() {
    return g_frequency;
}

}  // namespace bg
