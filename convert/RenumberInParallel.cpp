#include "convert/RenumberInParallel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "convert/CountAhead.h"
#include "convert/RenumberText.h"
#include "convert/ThreadsBeside.h"
#include "platform/rtl/bytebuffer.h"
#include "platform/rtl/waiting.h"
#include "platform/rtl/workbeside.h"

namespace {

// Room in front of a part for the bytes the part before it leaves undone,
// which are fewer than a block and what the pass holds back after it.
constexpr std::size_t kHeadroom = 256;

// Where `text` may be cut in the middle of a line, as late as possible from
// `from` on, so that what follows needs of what comes before only the count,
// which CountAhead finds: a multiple of a block from the part's start
// (where the pass stops when given kPartLookahead bytes more), not after a
// break, a '%', or a '$' or digit that a positional form may hold. 0 where
// there is none.
std::size_t MiddleCut(std::string_view text, std::size_t from)
{
    if (text.size() < kPartLookahead + ByteScan::kBlock)
        return 0;
    for (std::size_t at = (text.size() - kPartLookahead) / ByteScan::kBlock * ByteScan::kBlock; at >= from && at > 0;
         at -= ByteScan::kBlock) {
        const char before = text[at - 1];
        if (before != '\n' && before != '\r' && before != '%' && before != '$' && (before < '0' || before > '9'))
            return at;
    }
    return 0;
}

class TParallelPass {
public:
    TParallelPass(const TWriteText& write, TPositionalForms positional, std::size_t part, unsigned threads)
        : write_(write), positional_(positional), part_(std::max<std::size_t>(part, 1))
    {
        if (threads == 0)
            threads = std::max(ThreadsBeside(kRenumberThreads), 1u);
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
        TJob* job = &Take(0);
        job->fresh = true;
        // The count at the start of the part being read, where it is known: a
        // part that waits for the one before it is given that part's last
        // bytes in front, so that its blocks, and where the pass stops in
        // them, are not known here.
        bool counting = true;
        std::uint32_t count = 1;
        for (;;) {
            const std::size_t got = read(job->input.data() + job->input.size(), reading_);
            job->input.resize(job->input.size() + got);
            if (got == 0) {
                job->last = true;
                Queue(number);
                break;
            }
            // What follows the cut begins the next part, which then needs
            // nothing of this one, or of it only the count; the cut is looked
            // for in the second half only, so that at most half a part is moved.
            const std::string_view text = job->input.view().substr(kHeadroom);
            TJob& next = Take(number + 1);
            if (const std::size_t cut = LastFreshStart(text, text.size() / 2)) {
                next.input.append(text.data() + cut, text.size() - cut);
                job->input.resize(kHeadroom + cut);
                job->last = next.fresh = counting = true;
                count = 1;
            } else if (const std::size_t middle = counting ? MiddleCut(text, text.size() / 2) : 0) {
                count = CountAhead(text, middle, count);
                next.input.append(text.data() + middle, text.size() - middle);
                job->input.resize(kHeadroom + middle + kPartLookahead);
                job->ahead = kPartLookahead;
                job->endCount = next.startCount = count;
                next.counted = true;
            } else {
                counting = false; // the next part waits for the state this one leaves
            }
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
        TByteBuffer input;    // kHeadroom bytes, then the part
        bool fresh = false;   // begins with the counter reset, or the text
        bool counted = false; // begins in the middle of a line, with startCount
        bool last = false;    // ends where the next begins fresh, or the text ends
        // Bytes at the end only looked at: the next part begins before them
        // with the count endCount, which the pass must reach.
        std::size_t ahead = 0;
        std::uint32_t startCount = 0, endCount = 0;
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
            return job.stage == TStage::jsFree ||
                   (job.stage == TStage::jsWritten && (job.last || job.ahead != 0 || job.leftTaken));
        });
        job.number = number;
        job.stage = TStage::jsFilled;
        // Fewer bytes are read where the parts' results are much longer than
        // they are (a text of placeholders and little else, up to six times
        // as long), so that the results held stay about a part's size; until
        // the first part's result is known, the parts read are small.
        const std::size_t least = std::max<std::size_t>(part_ / 8, 1);
        reading_ = lastTaken_ == 0 ? least : part_;
        if (lastMade_ > lastTaken_ + lastTaken_ / 4) // in floating point: part_ * lastTaken_ overflows 32 bits
            reading_ = std::max(static_cast<std::size_t>(static_cast<double>(part_) * static_cast<double>(lastTaken_) /
                                                         static_cast<double>(lastMade_)),
                                least);
        job.input.resize(kHeadroom);
        job.fresh = job.counted = job.last = false;
        job.ahead = 0;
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
        if (job.counted) {
            state.counter.Reset(static_cast<std::int32_t>(job.startCount));
            state.lineOpen = true;
        } else if (!job.fresh) {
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
            if (job.ahead != 0) {
                // Where the count ahead and the pass part ways, the next
                // part's text would be wrong: nothing more is written.
                if (used != size - job.ahead || state.skip != 0 || state.inDigits ||
                    state.counter.Value() != static_cast<std::int32_t>(job.endCount))
                    throw std::logic_error("A part of the text was cut where its count could not be carried on.");
            } else if (!job.last) {
                job.state = state;
                job.left.assign(text.substr(used));
            }
        });
        if (!done)
            return;
        job.stage = TStage::jsRenumbered;
        lastTaken_ = job.input.size() - kHeadroom;
        lastMade_ = job.out.size();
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
    std::deque<std::uint64_t> queue_;          // parts to renumber, in order
    std::uint64_t queued_ = 0;                 // parts queued so far
    std::uint64_t written_ = 0;                // parts written so far
    std::size_t lastTaken_ = 0, lastMade_ = 0; // the sizes of the last part renumbered and its result
    std::size_t reading_ = 0;                  // the bytes to read for the next part, by the caller only
    bool stop_ = false;
    std::exception_ptr error_;
    bool convertersBeside_ = false, writerBeside_ = false;
    std::vector<TWorkBeside> workers_; // last: started once the rest is ready
    TWorkBeside writer_;
};

} // namespace

bool CutsIntoParts(std::string_view text) { return LastFreshStart(text, 0) != 0 || MiddleCut(text, 0) != 0; }

void RenumberInParallel(const TReadText& read, const TWriteText& write, TPositionalForms positional, std::size_t part,
                        unsigned threads)
{
    TParallelPass pass(write, positional, part, threads);
    pass.Run(read);
}
