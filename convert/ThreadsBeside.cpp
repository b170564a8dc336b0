/*
 * Caps the processors beyond the caller's: 4 with `most` 5 give 3.
 */
#include "convert/ThreadsBeside.h"

#include <algorithm>
#include <thread>

unsigned ThreadsBeside(unsigned most)
{
    // An unknown count comes as 0; raised to 1, it keeps `processors - 1` from wrapping.
    static const unsigned processors = std::max(std::thread::hardware_concurrency(), 1u);
    return std::min(processors - 1, most);
}
