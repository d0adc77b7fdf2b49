#pragma once
// Storage for the engine's objects (scene objects with their transforms, components): what the frame's
// hook walks read lies together in large pages, in the order it was made, instead of among the strings
// and vectors of everything else, so that a frame with many objects reads fewer pages and lines.
// Main thread only, like the engine itself.
#include <cstddef>

namespace bg {

// `Start::Line` begins the block on a cache line, so that what a class keeps first is read in one.
enum class SlabStart : bool { Any, Line };
void* SlabAllocate(size_t size, SlabStart start = SlabStart::Any);
void SlabFree(void* p, size_t size, SlabStart start = SlabStart::Any) noexcept;

}  // namespace bg
