#pragma once
// Flushes new file contents and their folders on a few threads of its own,
// so that their waits for the disk overlap: the disk takes several flushes
// as one, and the caller goes on meanwhile.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/rtl/workbeside.h"

class TFileStream;

class TFlushBehind {
public:
    // Room for every worker at once: a worker started is kept without fail.
    explicit TFlushBehind(std::size_t threads) : threads_(threads) { workers_.reserve(threads); }
    // Waits for the flushes under way; those not begun are not made.
    ~TFlushBehind();
    TFlushBehind(const TFlushBehind&) = delete;
    TFlushBehind& operator=(const TFlushBehind&) = delete;

    // Runs stream.FlushContent(), its failure put in `error`; neither may be
    // used until Wait has returned. Where no thread can be had, it runs here.
    void Flush(TFileStream& stream, std::exception_ptr& error);
    // The same with stream.FlushFolder().
    void FlushFolder(TFileStream& stream, std::exception_ptr& error);
    // Runs stream.SendToDisk(), which costs the caller the time the system
    // takes to hand the pages to the disk; the stream is not to be used
    // until Wait has returned.
    void Send(TFileStream& stream);
    // Waits until every flush given is done.
    void Wait();

private:
    struct TJob {
        TFileStream* stream;
        void (TFileStream::*step)();
        std::exception_ptr* error; // none for a step that raises nothing
    };
    void Queue(const TJob& job);
    static void Do(const TJob& job) noexcept;
    // On its own thread until stopped; in the caller's place, until nothing is queued.
    void Serve(bool beside);

    const std::size_t threads_;
    std::mutex mutex_;
    // Each waits on its own, so that a job done wakes no worker that waits
    // for work, and a job queued none but one of them.
    std::condition_variable work_, done_;
    std::deque<TJob> queue_;
    std::size_t running_ = 0; // jobs taken from the queue, not yet done
    bool stop_ = false;
    std::vector<TWorkBeside> workers_; // those on threads of their own
};
