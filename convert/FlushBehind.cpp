/*
 * Runs flushes on worker threads that share one queue under a mutex. Each Flush adds a thread
 * until the limit is reached and queues its job; Serve takes jobs out and runs them unlocked, so
 * that they overlap, and Wait watches the queue and running_ together.
 */
#include "convert/FlushBehind.h"

#include <system_error>

#include "platform/rtl/filestream.h"

TFlushBehind::~TFlushBehind()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        // Serve returns only on an empty queue, so jobs left here would still be run before the
        // join.
        queue_.clear();
    }
    changed_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void TFlushBehind::Do(const TJob& job) noexcept
{
    try {
        job.stream->FlushContent();
    } catch (...) {
        *job.error = std::current_exception();
    }
}

void TFlushBehind::Flush(TFileStream& stream, std::exception_ptr& error)
{
    {
        const std::lock_guard lock(mutex_);
        if (workers_.size() < threads_) {
            try {
                workers_.emplace_back([this] { Serve(); });
            } catch (const std::system_error&) {
            }
        }
        if (!workers_.empty()) {
            queue_.push_back({&stream, &error});
            changed_.notify_one();
            return;
        }
    }
    Do({&stream, &error});
}

void TFlushBehind::Serve()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty())
            return;
        const TJob job = queue_.front();
        queue_.pop_front();
        // Counted before the lock is released; otherwise Wait could find the queue empty and
        // return during this flush.
        ++running_;
        lock.unlock();
        Do(job);
        lock.lock();
        --running_;
        changed_.notify_all();
    }
}

void TFlushBehind::Wait()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}
