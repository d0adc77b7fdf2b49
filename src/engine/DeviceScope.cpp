#include "engine/DeviceScope.h"

#include <utility>
#include <vector>

#include "engine/Resources.h"

namespace bg {
namespace {

struct Kept {
    std::shared_ptr<void> instance;
    void (*forget)();
};

// Both are filled from first use on (the resets by static initialisers) and never destroyed.
std::vector<Kept>& Instances() {
    static auto* instances = new std::vector<Kept>();
    return *instances;
}

std::vector<void (*)()>& Resets() {
    static auto* resets = new std::vector<void (*)()>();
    return *resets;
}

}  // namespace

DeviceScope::OnReset::OnReset(void (*reset)()) {
    Resets().push_back(reset);
}

void DeviceScope::Keep(std::shared_ptr<void> instance, void (*forget)()) {
    Instances().push_back({std::move(instance), forget});
}

void DeviceScope::Reset() {
    std::vector<Kept>& instances = Instances();
    // One at a time from the newest: a manager that asks for another while it goes is dropped too.
    while (!instances.empty()) {
        Kept last = std::move(instances.back());
        instances.pop_back();
        last.forget();
        last.instance.reset();
    }
    for (void (*reset)() : Resets())
        reset();
    Resources::ClearCache();
}

}  // namespace bg
