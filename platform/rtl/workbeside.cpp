/*
 * Joins a running thread before its std::thread is destroyed or overwritten, which would otherwise
 * call std::terminate.
 */
#include "platform/rtl/workbeside.h"

TWorkBeside::~TWorkBeside() { Join(); }

TWorkBeside& TWorkBeside::operator=(TWorkBeside&& other) noexcept
{
    Join();
    thread_ = std::move(other.thread_);
    return *this;
}

void TWorkBeside::Join() noexcept
{
    if (thread_.joinable())
        thread_.join();
}
