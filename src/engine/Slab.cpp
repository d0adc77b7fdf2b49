#include "engine/Slab.h"

#include <array>
#include <cstdint>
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
void* SlabAllocate(size_t size, SlabStart) {
    return ::operator new(size);
}

void SlabFree(void* p, size_t, SlabStart) noexcept {
    ::operator delete(p);  // unsized: not every compiler declares the sized form
}
#else
namespace {

constexpr size_t kGrain = 16;  // keeps the alignment of ::operator new
constexpr size_t kLargest = 4096;
constexpr size_t kChunk = size_t{2} << 20;  // one large page
constexpr size_t kLine = 64;

struct FreeSlot {
    FreeSlot* next;
};

// A freed slot goes back to the list of its size (and start) and is taken by the next block of that
// size; the
// chunks are kept for the life of the process. Trivially destructible: objects destroyed at exit may
// still be freed here after every other static has gone.
struct Slabs {
    std::array<std::array<FreeSlot*, kLargest / kGrain + 1>, 2> free{};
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

void* SlabAllocate(size_t size, SlabStart start) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    const size_t cls = (size + kGrain - 1) / kGrain;
    FreeSlot*& free = g_slabs.free[static_cast<size_t>(start)][cls];
    if (FreeSlot* slot = free) {
        free = slot->next;
        return slot;
    }
    const size_t bytes = cls * kGrain;
    if (start == SlabStart::Line)  // a chunk ends on a line, so this stays inside it
        g_slabs.next += (kLine - reinterpret_cast<uintptr_t>(g_slabs.next) % kLine) % kLine;
    if (static_cast<size_t>(g_slabs.end - g_slabs.next) < bytes) {
        g_slabs.next = NewChunk();
        g_slabs.end = g_slabs.next + kChunk;
    }
    void* p = g_slabs.next;
    g_slabs.next += bytes;
    return p;
}

void SlabFree(void* p, size_t size, SlabStart start) noexcept {
    if (!p) return;
    if (size == 0 || size > kLargest) return ::operator delete(p);
    const size_t cls = (size + kGrain - 1) / kGrain;
    FreeSlot*& free = g_slabs.free[static_cast<size_t>(start)][cls];
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = free;
    free = slot;
}
#endif

}  // namespace bg
