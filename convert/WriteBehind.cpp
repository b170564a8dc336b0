/*
 * Passes views of text through a mutex-guarded queue from the converting thread to the one that
 * writes. One condition serves both directions: takers wake Run, and Run wakes whoever waits for
 * idleness after each piece. A write's exception is kept in `error_`, so only a later call, Finish
 * at the latest, raises it.
 */
#include "convert/WriteBehind.h"

#include <utility>

#include "platform/rtl/filestream.h"

TWriteBehind::TWriteBehind(TFileStream& stream, std::size_t capacity) : stream_(stream)
{
    spare_.reserve(capacity);
    writer_ = TWorkBeside([this](bool beside) { Run(beside); });
}

TWriteBehind::~TWriteBehind()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        // With nothing queued, Run returns at its next look; a write already under way still ends
        // before Join does.
        queue_.clear();
    }
    changed_.WakeAll();
    writer_.Join();
}

void TWriteBehind::Run(bool beside)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (beside)
            changed_.Wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty())
            return;
        const std::string_view piece = queue_.front();
        queue_.pop_front();
        busy_ = true;
        // Written unlocked, so that pieces can be queued meanwhile; `busy_` tells WaitIdle that an
        // empty queue is not yet an idle one.
        lock.unlock();
        std::exception_ptr error;
        try {
            stream_.WriteBuffer(piece.data(), piece.size());
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        busy_ = false;
        if (error) {
            error_ = error;
            queue_.clear(); // nothing after a failed piece
        }
        changed_.WakeAll();
    }
}

void TWriteBehind::WriteHereIfAlone()
{
    if (!writer_.Beside())
        Run(false);
}

void TWriteBehind::WaitIdle(std::unique_lock<TLock>& lock)
{
    changed_.Wait(lock, [this] { return error_ || (queue_.empty() && !busy_); });
    if (error_)
        std::rethrow_exception(error_);
}

void TWriteBehind::Take(std::string_view piece)
{
    {
        const std::lock_guard lock(mutex_);
        if (error_)
            std::rethrow_exception(error_);
        queue_.push_back(piece);
        straight_ = true;
    }
    changed_.WakeAll();
    WriteHereIfAlone();
}

void TWriteBehind::TakeMade(TByteBuffer& made)
{
    {
        std::unique_lock lock(mutex_);
        WaitIdle(lock); // the spare buffer is written and free again
        // The queue holds a view into `spare_`, not a copy: swapping before WaitIdle returned
        // would hand the caller a buffer still being written.
        made.swap(spare_);
        made.clear();
        queue_.push_back(spare_.view());
    }
    changed_.WakeAll();
    WriteHereIfAlone();
}

void TWriteBehind::Finish()
{
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
}

void TWriteBehind::Settle()
{
    std::unique_lock lock(mutex_);
    // Made pieces lie in `spare_`, which reading over the text does not touch, so they need no
    // wait here.
    if (std::exchange(straight_, false))
        WaitIdle(lock);
}
