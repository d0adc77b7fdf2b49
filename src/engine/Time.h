#pragma once
#include <cstdint>

namespace bg {

// Frame timing of the running engine.
class Time {
public:
    static double time();          // game time: scaled, stands still at time scale 0
    static float deltaTime();      // game seconds of this frame (fixedDeltaTime inside FixedUpdate)
    static double unscaledTime();  // real seconds of frames, unaffected by the time scale
    static float unscaledDeltaTime();
    static double fixedTime();
    static float fixedDeltaTime();  // 0.02 s
    static float timeScale();
    static void setTimeScale(float scale);
    static int64_t frameCount();
    static double realtimeSinceStartup();  // the wall clock
    static int64_t unixMillis();           // calendar time from the same clock
    static float maximumDeltaTime();       // a longer frame is cut to this much
    static void setMaximumDeltaTime(float seconds);
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
};

}  // namespace bg
