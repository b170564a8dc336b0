/*
 * Passes stream steps from the caller to a few workers through one queue under a mutex. Queue adds
 * a job and may start a worker, up to the limit; Serve takes jobs in order and runs them unlocked.
 * Wait returns once the queue is empty and no job is running.
 */
#include "convert/FlushBehind.h"

#include "platform/rtl/filestream.h"

TFlushBehind::~TFlushBehind()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        // Dropped jobs leave their error as it was; with stop_ set, an empty queue makes the
        // workers return.
        queue_.clear();
    }
    work_.notify_all();
    for (TWorkBeside& worker : workers_)
        worker.Join();
}

void TFlushBehind::Do(const TJob& job) noexcept
{
    try {
        ((*job.stream).*job.step)();
    } catch (...) {
        // A Send has nowhere to put a failure, so it ends here.
        if (job.error)
            *job.error = std::current_exception();
    }
}

void TFlushBehind::Flush(TFileStream& stream, std::exception_ptr& error)
{
    Queue({&stream, &TFileStream::FlushContent, &error});
}

void TFlushBehind::FlushFolder(TFileStream& stream, std::exception_ptr& error)
{
    Queue({&stream, &TFileStream::FlushFolder, &error});
}

void TFlushBehind::Send(TFileStream& stream) { Queue({&stream, &TFileStream::SendToDisk, nullptr}); }

void TFlushBehind::Queue(const TJob& job)
{
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(job);
    }
    work_.notify_one();
    // workers_ is read and grown outside the mutex, so calls must not overlap.
    if (workers_.size() < threads_) {
        // Where no thread can be had, the flush is made here.
        TWorkBeside worker([this](bool beside) { Serve(beside); });
        if (worker.Beside())
            workers_.push_back(std::move(worker));
    }
}

void TFlushBehind::Serve(bool beside)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (beside)
            work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty())
            return;
        const TJob job = queue_.front();
        queue_.pop_front();
        // Counted under the lock that took the job, so that Wait can't miss it.
        ++running_;
        lock.unlock();
        Do(job);
        lock.lock();
        if (--running_ == 0 && queue_.empty())
            done_.notify_all();
    }
}

void TFlushBehind::Wait()
{
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}
