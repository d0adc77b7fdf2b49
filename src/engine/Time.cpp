/*
 * Forwards every query and setter to the running engine's timing record or to its clock, keeping
 * no state here.
 */
#include "engine/Time.h"

#include <algorithm>

#include "engine/Engine.h"

namespace bg {
namespace {
Engine::Timing& T() {
    return Engine::Instance().timing();
}
}  // namespace

// Within a fixed step this and deltaTime switch to the fixed values, so code shared by both kinds
// of update reads the matching step.
double Time::time() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
float Time::deltaTime() {
    return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
double Time::unscaledTime() {
    return T().unscaledTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
double Time::fixedTime() {
    return T().fixedTime;
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
float Time::timeScale() {
    return T().timeScale;
}
// A negative scale is stored as 0.
void Time::setTimeScale(float scale) {
    T().timeScale = std::max(0.f, scale);
}
int64_t Time::frameCount() {
    return T().frameCount;
}
double Time::realtimeSinceStartup() {
    return Engine::Instance().clock().Seconds();
}
int64_t Time::unixMillis() {
    return Engine::Instance().clock().UnixMillis();
}
float Time::maximumDeltaTime() {
    return T().maximumDeltaTime;
}
// The 1 ms floor keeps the limit above zero, whatever the caller passes.
void Time::setMaximumDeltaTime(float seconds) {
    T().maximumDeltaTime = std::max(0.001f, seconds);
}
int Time::targetFrameRate() {
    return T().targetFrameRate;
}
void Time::setTargetFrameRate(int fps) {
    T().targetFrameRate = std::max(1, fps);
}

}  // namespace bg
