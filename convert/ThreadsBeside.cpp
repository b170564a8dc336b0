#include "convert/ThreadsBeside.h"

#include <algorithm>
#include <thread>

unsigned ThreadsBeside()
{
    constexpr unsigned kMostThreads = 3;
    static const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads + 1) - 1;
    return threads;
}
