#pragma once
// For hugepages.cpp: the system's own way with large blocks, which are
// mapped from it rather than taken from the heap.

#include <cstddef>

namespace HugePagesOs {

// Whether a block of `bytes` bytes is mapped.
bool Mapped(std::size_t bytes);
// A mapped block of at least `bytes`; `bytes` is set to the size given.
// Throws std::bad_alloc.
void* Map(std::size_t& bytes);
// `bytes`: the size asked for or given.
void Unmap(void* block, std::size_t bytes) noexcept;
// Grows a mapped block to a mapped size of at least `newBytes` without
// copying, `newBytes` set to the size given; nullptr where the system cannot,
// the block left as it was. Throws std::bad_alloc, leaving the block.
void* Remap(void* block, std::size_t bytes, std::size_t& newBytes);

} // namespace HugePagesOs
