#include "tests/support/refused_threads.h"

#include <atomic>
#include <cerrno>

#include <dlfcn.h>
#include <pthread.h>

namespace {

std::atomic<bool> refused{false};

} // namespace

TRefusedThreads::TRefusedThreads() { refused = true; }

TRefusedThreads::~TRefusedThreads() { refused = false; }

// The program's own definition comes before the C library's; the next one
// (a sanitizer's, or the C library's) makes the threads that are allowed.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument)
{
    if (refused)
        return EAGAIN;
    static const auto next = reinterpret_cast<int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>(
        dlsym(RTLD_NEXT, "pthread_create"));
    return next(thread, attributes, start, argument);
}
