#include "convert/RenumberInParallel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "convert/CatalogueRule.h"
#include "convert/RenumberText.h"
#include "convert/ThreadsBeside.h"
#include "platform/rtl/bytebuffer.h"
#include "platform/rtl/waiting.h"
#include "platform/rtl/workbeside.h"

namespace {

// Room in front of a part for the bytes the part before it leaves undone,
// which are fewer than a block and what the pass holds back after it.
constexpr std::size_t kHeadroom = 256;

// Where `text` may be cut so that what follows starts with the counter
// reset, as late as possible from `from` on: just after an LF, before a line
// that counts afresh. 0 where there is none.
std::size_t LastCut(std::string_view text, std::size_t from)
{
    for (std::size_t at = text.rfind('\n'); at != std::string_view::npos && at >= from;
         at = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1)) {
        const std::string_view line = text.substr(at + 1);
        if (ResetsCount(line))
            return at + 1;
    }
    return 0;
}

class TParallelPass {
public:
    TParallelPass(const TWriteText& write, TPositionalForms positional, std::size_t part, unsigned threads)
        : write_(write), positional_(positional), part_(std::max<std::size_t>(part, 1))
    {
        if (threads == 0)
            threads = std::max(ThreadsBeside(), 1u);
        // A part being read, one being written, one for each thread to
        // renumber, and one queued for the first thread free.
        jobs_.resize(3 + std::size_t{threads});
        for (TJob& job : jobs_)
            job.input.reserve(kHeadroom + 2 * part_);
        workers_.reserve(threads);
        try {
            for (unsigned i = 0; i < threads; ++i) {
                workers_.emplace_back([this](bool beside) {
                    if (beside)
                        Serve(&TParallelPass::Renumbered);
                });
                convertersBeside_ = convertersBeside_ || workers_.back().Beside();
            }
            writer_ = TWorkBeside([this](bool beside) {
                if (beside)
                    Serve(&TParallelPass::Written);
            });
            writerBeside_ = writer_.Beside();
        } catch (...) { // the threads started wait for work that never comes
            Stop();
            throw;
        }
    }

    ~TParallelPass() { Stop(); }

    TParallelPass(const TParallelPass&) = delete;
    TParallelPass& operator=(const TParallelPass&) = delete;

    void Run(const TReadText& read)
    {
        std::uint64_t number = 0;
        bool fresh = true;
        TJob* job = &Take(0);
        for (;;) {
            const std::size_t got = read(job->input.data() + job->input.size(), part_);
            job->input.resize(job->input.size() + got);
            job->fresh = fresh;
            if (got == 0) {
                job->last = true;
                Queue(number);
                break;
            }
            // What follows the cut begins the next part, which then needs
            // nothing of this one; the cut is looked for in the second half
            // only, so that at most half a part is moved.
            const std::string_view text = job->input.view().substr(kHeadroom);
            const std::size_t cut = LastCut(text, text.size() / 2);
            TJob& next = Take(number + 1);
            if (cut != 0) {
                next.input.append(text.data() + cut, text.size() - cut);
                job->input.resize(kHeadroom + cut);
            }
            job->last = fresh = cut != 0;
            Queue(number);
            job = &next;
            ++number;
        }
        std::unique_lock lock(mutex_);
        Wait(lock, [&] { return written_ == number + 1; });
    }

private:
    enum class TStage { jsFree, jsFilled, jsQueued, jsRenumbering, jsRenumbered, jsWriting, jsWritten };

    struct TJob {
        std::uint64_t number = 0;
        TStage stage = TStage::jsFree;
        TByteBuffer input; // kHeadroom bytes, then the part
        bool fresh = true; // begins with the counter reset, or the text
        bool last = false; // ends where the next begins fresh, or the text ends
        TByteBuffer out;
        // Where the pass stands at the part's end, and the bytes it left
        // undone, for the next part where it is not fresh; until that one
        // has taken them, the job is not reused.
        TRenumberState state;
        std::string left;
        bool leftTaken = false;
    };

    TJob& Slot(std::uint64_t number) { return jobs_[number % jobs_.size()]; }

    // Stops every thread, once it is done with the step it is in.
    void Stop() noexcept
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        NotifyAll();
        writer_.Join();
        for (TWorkBeside& worker : workers_)
            worker.Join();
    }

    bool RenumberReady() const { return !queue_.empty(); }
    bool WriteReady()
    {
        return written_ < queued_ && Slot(written_).number == written_ && Slot(written_).stage == TStage::jsRenumbered;
    }

    // Waits until `done` holds, doing meanwhile the work no thread of its
    // own does; raises the failure of any thread.
    template <class Done> void Wait(std::unique_lock<TLock>& lock, Done done)
    {
        for (;;) {
            if (error_)
                std::rethrow_exception(error_);
            if (done())
                return;
            if (!convertersBeside_ && RenumberReady())
                Renumbered(lock);
            else if (!writerBeside_ && WriteReady())
                Written(lock);
            else
                callerWaits_.Wait(lock);
        }
    }

    // The job for part `number`, once its last one is written and done with.
    TJob& Take(std::uint64_t number)
    {
        TJob& job = Slot(number);
        std::unique_lock lock(mutex_);
        Wait(lock, [&] {
            return job.stage == TStage::jsFree || (job.stage == TStage::jsWritten && (job.last || job.leftTaken));
        });
        job.number = number;
        job.stage = TStage::jsFilled;
        job.input.resize(kHeadroom);
        job.out.clear();
        job.left.clear();
        job.leftTaken = false;
        return job;
    }

    void Queue(std::uint64_t number)
    {
        {
            const std::lock_guard lock(mutex_);
            Slot(number).stage = TStage::jsQueued;
            queue_.push_back(number);
            queued_ = number + 1;
        }
        renumbererWaits_.WakeAll(); // one may wait for the part before its own
        callerWaits_.WakeAll();
    }

    // A thread's work: `step` whenever it can be taken, until stopped.
    void Serve(void (TParallelPass::*step)(std::unique_lock<TLock>&))
    {
        std::unique_lock lock(mutex_);
        const bool renumbers = step == &TParallelPass::Renumbered;
        for (;;) {
            (renumbers ? renumbererWaits_ : writerWaits_).Wait(lock, [&] {
                return stop_ || (renumbers ? RenumberReady() : WriteReady());
            });
            if (stop_)
                return;
            (this->*step)(lock);
        }
    }

    void NotifyAll()
    {
        renumbererWaits_.WakeAll();
        writerWaits_.WakeAll();
        callerWaits_.WakeAll();
    }

    void Fail(std::exception_ptr error)
    {
        if (!error_)
            error_ = error;
        stop_ = true;
        queue_.clear();
        NotifyAll();
    }

    // Runs `step` with the lock let go; false where it failed, and everything stops.
    template <class Step> bool Unlocked(std::unique_lock<TLock>& lock, Step step)
    {
        lock.unlock();
        std::exception_ptr error;
        try {
            step();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error)
            Fail(error);
        return !error;
    }

    // Renumbers the next part queued.
    void Renumbered(std::unique_lock<TLock>& lock)
    {
        const std::uint64_t number = queue_.front();
        queue_.pop_front();
        TJob& job = Slot(number);
        job.stage = TStage::jsRenumbering;
        TRenumberState state;
        std::string left;
        if (!job.fresh) {
            TJob& before = Slot(number - 1); // taken off the queue earlier
            renumbererWaits_.Wait(lock, [&] { return stop_ || before.stage >= TStage::jsRenumbered; });
            if (stop_)
                return;
            state = before.state;
            left.swap(before.left);
            before.leftTaken = true;
            callerWaits_.WakeAll();
        }
        const bool done = Unlocked(lock, [&] {
            char* begin = job.input.data() + kHeadroom;
            std::size_t size = job.input.size() - kHeadroom;
            TByteBuffer joined; // where the bytes left undone do not fit in front
            if (left.size() <= kHeadroom) {
                begin -= left.size();
                std::memcpy(begin, left.data(), left.size());
            } else {
                joined.append(left.data(), left.size());
                joined.append(begin, size);
                begin = joined.data();
            }
            size += left.size();
            const std::string_view text(begin, size);
            const std::size_t used = RenumberTextPart(text, job.last, state, job.out, 0, nullptr, positional_);
            if (!job.last) {
                job.state = state;
                job.left.assign(text.substr(used));
            }
        });
        if (!done)
            return;
        job.stage = TStage::jsRenumbered;
        if (!job.last)
            renumbererWaits_.WakeAll(); // the next part may wait for it
        writerWaits_.WakeAll();
        callerWaits_.WakeAll();
    }

    // Writes the next part in order.
    void Written(std::unique_lock<TLock>& lock)
    {
        TJob& job = Slot(written_);
        job.stage = TStage::jsWriting;
        const bool done = Unlocked(lock, [&] {
            if (!job.out.empty())
                write_(job.out.view());
        });
        if (!done)
            return;
        job.stage = TStage::jsWritten;
        ++written_;
        callerWaits_.WakeAll();
    }

    const TWriteText& write_;
    const TPositionalForms positional_;
    const std::size_t part_;
    TLock mutex_;
    // Each thread waits on its own, so that a step wakes only those it concerns.
    TCondition renumbererWaits_, writerWaits_, callerWaits_;
    std::vector<TJob> jobs_;
    std::deque<std::uint64_t> queue_; // parts to renumber, in order
    std::uint64_t queued_ = 0;        // parts queued so far
    std::uint64_t written_ = 0;       // parts written so far
    bool stop_ = false;
    std::exception_ptr error_;
    bool convertersBeside_ = false, writerBeside_ = false;
    std::vector<TWorkBeside> workers_; // last: started once the rest is ready
    TWorkBeside writer_;
};

} // namespace

bool CutsIntoFreshParts(std::string_view text) { return LastCut(text, 0) != 0; }

void RenumberInParallel(const TReadText& read, const TWriteText& write, TPositionalForms positional, std::size_t part,
                        unsigned threads)
{
    TParallelPass pass(write, positional, part, threads);
    pass.Run(read);
}
