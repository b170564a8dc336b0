#pragma once
// Memory for large blocks. On Linux they are mapped straight from the system,
// in huge pages where it allows, and grown in place or moved without copying:
// touching tens of megabytes page by page, or copying them to grow, costs
// more than the work done on them. Small blocks come from malloc as usual, and
// on Windows every block does.

#include <cstddef>

// At least `bytes` bytes; `bytes` is set to the size given. Throws std::bad_alloc.
void* AllocateBlock(std::size_t& bytes);
// Grows a block of `bytes` bytes to at least `newBytes`, keeping its content;
// `newBytes` is set to the size given. Throws std::bad_alloc, leaving the block.
void* ResizeBlock(void* block, std::size_t bytes, std::size_t& newBytes);
// `bytes`: the size asked for or given.
void FreeBlock(void* block, std::size_t bytes) noexcept;
