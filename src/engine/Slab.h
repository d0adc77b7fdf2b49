#pragma once
// Storage for the engine's objects (scene objects with their transforms, components): what the frame's
// hook walks read lies together in large pages, in the order it was made, instead of among the strings
// and vectors of everything else, so that a frame with many objects reads fewer pages and lines.
// Main thread only, like the engine itself.
#include <cstddef>

namespace bg {

void* SlabAllocate(size_t size);
void SlabFree(void* p, size_t size) noexcept;

}  // namespace bg
