#pragma once
// What exists once per device for the whole run: the plain managers, made on first use, and the
// process-wide values each folder keeps. A simulated device is one scope: it starts as a fresh
// process starts and, when it ends, drops every manager (newest first, so the next use makes a fresh
// one) and runs every registered reset, so that several simulated matches in one process play
// exactly as each would alone. Scene objects are the engine's: a scope begins and ends with no
// engine running. Managers are never destroyed at exit, so none outlives what it uses.
#include <memory>

namespace bg {

class DeviceScope {
public:
    DeviceScope() { Reset(); }
    ~DeviceScope() { Reset(); }
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;

    // T's one instance, made by make() (which returns a new T) on first use.
    template <typename T, typename Make>
    static T& Instance(Make make) {
        if (!s_instance<T>) {
            std::unique_ptr<T> made(make());
            s_instance<T> = made.get();
            Keep(std::move(made), [] { s_instance<T> = nullptr; });
        }
        return *s_instance<T>;
    }

    // Puts process-wide values back as a fresh process has them; declared at namespace scope beside
    // the values, it runs at every Reset, after the managers have gone.
    struct OnReset {
        explicit OnReset(void (*reset)());
    };

    static void Reset();

private:
    template <typename T>
    static inline T* s_instance = nullptr;

    static void Keep(std::shared_ptr<void> instance, void (*forget)());
};

}  // namespace bg
