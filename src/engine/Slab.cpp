#include "engine/Slab.h"

#include <array>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define BG_SLAB_PLAIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BG_SLAB_PLAIN 1
#endif
#endif

namespace bg {
#if defined(BG_SLAB_PLAIN)
// Under the address sanitizer every object is its own allocation, so that a use after it is freed is
// caught rather than hidden by a reused slot.
void* SlabAllocate(size_t size) {
    return ::operator new(size);
}

void SlabFree(void* p, size_t size) noexcept {
    ::operator delete(p, size);
}
#else
namespace {

constexpr size_t kGrain = 16;  // keeps the alignment of ::operator new
constexpr size_t kLargest = 4096;
constexpr size_t kChunk = size_t{2} << 20;  // one large page

struct FreeSlot {
    FreeSlot* next;
};

// A freed slot goes back to the list of its size and is taken by the next object of that size; the
// chunks are kept for the life of the process. Trivially destructible: objects destroyed at exit may
// still be freed here after every other static has gone.
struct Slabs {
    std::array<FreeSlot*, kLargest / kGrain + 1> free{};
    char* next = nullptr;
    char* end = nullptr;
};
constinit Slabs g_slabs;

char* NewChunk() {
    void* chunk = std::aligned_alloc(kChunk, kChunk);
    if (!chunk) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    madvise(chunk, kChunk, MADV_HUGEPAGE);  // a hint: without large pages it still works
#endif
    return static_cast<char*>(chunk);
}

}  // namespace

void* SlabAllocate(size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    const size_t cls = (size + kGrain - 1) / kGrain;
    if (FreeSlot* slot = g_slabs.free[cls]) {
        g_slabs.free[cls] = slot->next;
        return slot;
    }
    const size_t bytes = cls * kGrain;
    if (static_cast<size_t>(g_slabs.end - g_slabs.next) < bytes) {
        g_slabs.next = NewChunk();
        g_slabs.end = g_slabs.next + kChunk;
    }
    void* p = g_slabs.next;
    g_slabs.next += bytes;
    return p;
}

void SlabFree(void* p, size_t size) noexcept {
    if (!p) return;
    if (size == 0 || size > kLargest) return ::operator delete(p);
    const size_t cls = (size + kGrain - 1) / kGrain;
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = g_slabs.free[cls];
    g_slabs.free[cls] = slot;
}
#endif

}  // namespace bg
