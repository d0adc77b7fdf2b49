#pragma once
// The mixer behind every clip and source (SDL2_mixer, WAV and OGG). Mixing runs on SDL's audio thread;
// the game only starts, stops and sets the volume of channels, which never waits on the device.
// When no audio device can be opened it falls back to SDL's "dummy" driver; a silent mixer (headless
// runs, tests) decodes clips and keeps every source's state but plays nothing.
#include <cstdint>

namespace bg {

class Audio {
public:
    // Opens the mixer once; later calls do nothing. The first clip load opens it silent when the
    // program did not open it before.
    static void Open(bool audible);
    static void Close();
    static bool IsOpen();
    static bool IsAudible();
    // Sample frames the device has mixed since it opened (for matching game moments to the output).
    static int64_t FramesMixed();
    static int Frequency();
};

}  // namespace bg
