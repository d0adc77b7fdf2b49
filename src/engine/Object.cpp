#include "engine/Object.h"

#include <atomic>

namespace bg {
namespace {
std::atomic<uint64_t> g_nextInstanceId{1};

// The token is read with the object by every weak reference: it comes from the slabs too, next to it.
template <typename T>
struct SlabAllocator {
    using value_type = T;
    SlabAllocator() = default;
    template <typename U>
    SlabAllocator(const SlabAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(SlabAllocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { SlabFree(p, n * sizeof(T)); }
    friend bool operator==(const SlabAllocator&, const SlabAllocator&) { return true; }
};
}  // namespace

Object::Object()
    : m_life(std::allocate_shared<LifeToken>(SlabAllocator<LifeToken>{})), m_id(g_nextInstanceId.fetch_add(1)) {}

Object::~Object() {
    m_life->alive = false;
}

}  // namespace bg
