#include <windows.h>
#include <new>

#include "platform/rtl/hugepages_os.h"
#include "platform/rtl/workbeside.h"

// Large pages need a privilege that ordinary users lack, and a 32-bit process
// has little address space to reserve ahead. A large block is committed from
// the system and its pages brought in at once, half of them on a second
// thread: a fault on each page as a read fills it costs more, and the
// system's work for the pages is most of the cost of a large file's reading.

namespace {

constexpr std::size_t kLarge = std::size_t{2} << 20;

// Writes a zero, which the page holds already, to each page of `count` bytes.
void Touch(volatile char* pages, std::size_t count)
{
    constexpr std::size_t kPage = 4096;
    for (std::size_t at = 0; at < count; at += kPage)
        pages[at] = 0;
}

} // namespace

namespace HugePagesOs {

bool Mapped(std::size_t bytes) { return bytes >= kLarge; }

void* Map(std::size_t& bytes)
{
    void* block = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!block)
        throw std::bad_alloc();
    auto* const pages = static_cast<volatile char*>(block);
    const std::size_t half = bytes / 2;
    {
        const TWorkBeside other([=] { Touch(pages + half, bytes - half); });
        Touch(pages, half);
    }
    return block;
}

void Unmap(void* block, std::size_t) noexcept { VirtualFree(block, 0, MEM_RELEASE); }

void* Remap(void*, std::size_t, std::size_t&) { return nullptr; }

} // namespace HugePagesOs
