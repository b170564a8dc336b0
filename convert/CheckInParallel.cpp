#include "convert/CheckInParallel.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "convert/ThreadsBeside.h"
#include "platform/rtl/bytebuffer.h"
#include "platform/rtl/waiting.h"
#include "platform/rtl/workbeside.h"

namespace {

// A part that finds no place to cut in this many times its size is cut
// anywhere and checked on from the part before.
constexpr std::size_t kLongestPart = 4;
// The text a part checked on from the one before is fed in at a time.
constexpr std::size_t kLiveSlice = std::size_t{16} << 10;
// The start of the text in which the header's count of plural forms is looked for.
constexpr std::size_t kHeaderLook = std::size_t{64} << 10;

// Where `text` may be cut so that the part after it most likely needs
// nothing of the one before: just after an empty line that ends in LF or
// CR LF, before a comment, msgctxt or msgid. As late as possible from `from`
// on; 0 where there is none.
std::size_t LastCut(std::string_view text, std::size_t from)
{
    // Backwards, and not before `from`: a text without an LF is not searched whole.
    for (std::size_t at = text.size(); at-- > from;) {
        const std::size_t cut = at + 1;
        if (text[at] != '\n' || cut == text.size() || (text[cut] != '#' && text[cut] != 'm'))
            continue;
        std::size_t end = at; // of the line the LF ends, without its break
        if (end > 0 && text[end - 1] == '\r')
            --end;
        if (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r'))
            return cut;
    }
    return 0;
}

class TParallelCheck {
public:
    TParallelCheck(const TConversionOptions& options, const TFindingSink& sink, std::size_t piece, std::size_t part,
                   unsigned threads)
        : options_(options), sink_(sink), piece_(std::max<std::size_t>(piece, 1)),
          part_(std::max<std::size_t>(part, 1)),
          threads_(threads != 0 ? threads : std::max(ThreadsBeside(kCheckThreads), 1u))
    {
        // A part being read, one being given, one for each thread, and one
        // queued for the first thread free.
        parts_.resize(3 + std::size_t{threads_});
    }

    ~TParallelCheck() { Stop(); }

    TParallelCheck(const TParallelCheck&) = delete;
    TParallelCheck& operator=(const TParallelCheck&) = delete;

    void Run(const TReadText& read)
    {
        std::uint64_t number = 0;
        TPart* part = &Take(0);
        std::size_t searched = 0; // of the part, where no cut was found before its last byte
        for (;;) {
            const std::size_t size = part->text.size();
            std::size_t got = 0;
            try {
                if (part->text.capacity() - size < piece_)
                    part->text.reserve(std::max(size + piece_, 2 * part->text.capacity()));
                got = read(part->text.data() + size, piece_);
            } catch (...) {
                ReadFailed(*part);
                throw;
            }
            part->text.resize(size + got);
            if (got == 0)
                break;
            const std::size_t length = part->text.size();
            if (length < part_)
                continue;
            // What follows the cut begins the next part; looked for in the
            // second half only, so that at most half a part is moved.
            const std::string_view text = part->text.view();
            const std::size_t cut = LastCut(text, std::max(length / 2, searched));
            searched = length - 1; // a cut after the last LF waits for the byte after it
            if (cut == 0 && length < kLongestPart * part_)
                continue;
            if (cut == 0 && number == 0) { // no place to cut (a CR-only text): one thread does better
                CheckAlone(part->text, read);
                return;
            }
            searched = 0;
            if (number == 0)
                pluralCount_ = TCheckSegment::PluralCountIn(text.substr(0, kHeaderLook));
            StartThreads();
            TPart& next = Take(number + 1);
            if (cut != 0) {
                next.text.append(text.substr(cut));
                part->text.resize(cut);
            }
            next.afresh = cut != 0;
            Queue(*part);
            part = &next;
            ++number;
        }
        Queue(*part);
        std::unique_lock lock(mutex_);
        Wait(lock, [&] { return merged_ == number + 1; });
        lock.unlock();
        Finish();
    }

private:
    // The rest of the text checked on this thread, after that in `text`.
    void CheckAlone(TByteBuffer& text, const TReadText& read)
    {
        live_ = std::make_unique<TCheckSegment>(options_, 0);
        FeedLive(text.view());
        text.resize(piece_);
        while (const std::size_t got = read(text.data(), piece_))
            FeedLive(text.view().substr(0, got));
        Finish();
    }

    void Finish()
    {
        live_->Finish();
        Drain(*live_);
        Fold(*live_);
        if (total_.count == 0)
            return; // a catalogue that is its own conversion has no findings
        for (const TCheckFinding& finding : waiting_)
            sink_(finding);
        TCheckSegment::GiveLast(total_, others_, sink_);
    }

    enum class TStage { psFree, psFilled, psQueued, psChecking, psChecked };

    struct TPart {
        std::uint64_t number = 0;
        TStage stage = TStage::psFree;
        TByteBuffer text;
        bool afresh = false;                    // cut where it may be checked apart
        std::unique_ptr<TCheckSegment> segment; // checked apart, unless it found too much to keep
    };

    TPart& Slot(std::uint64_t number) { return parts_[number % parts_.size()]; }

    void StartThreads()
    {
        if (!workers_.empty())
            return;
        workers_.reserve(threads_);
        try {
            for (unsigned i = 0; i < threads_; ++i) {
                workers_.emplace_back([this](bool beside) {
                    if (beside)
                        Serve();
                });
                beside_ = beside_ || workers_.back().Beside();
            }
        } catch (...) { // the threads started wait for work that never comes
            Stop();
            throw;
        }
    }

    void Stop() noexcept
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        workersWait_.WakeAll();
        for (TWorkBeside& worker : workers_)
            worker.Join();
    }

    // The slot for part `number`, once the part before in it is given.
    TPart& Take(std::uint64_t number)
    {
        TPart& part = Slot(number);
        std::unique_lock lock(mutex_);
        Wait(lock, [&] { return part.stage == TStage::psFree; });
        part.number = number;
        part.stage = TStage::psFilled;
        part.text.clear();
        part.afresh = false;
        return part;
    }

    void Queue(TPart& part)
    {
        {
            const std::lock_guard lock(mutex_);
            if (part.afresh) {
                part.stage = TStage::psQueued;
                queue_.push_back(part.number);
            } else {
                part.stage = TStage::psChecked; // checked on from the part before, as it is given
            }
        }
        workersWait_.WakeAll();
    }

    // Waits until `done` holds, giving meanwhile the parts checked and doing
    // the work no thread of its own does; raises the failure of any thread.
    template <class Done> void Wait(std::unique_lock<TLock>& lock, Done done)
    {
        for (;;) {
            if (error_)
                std::rethrow_exception(error_);
            if (Slot(merged_).stage == TStage::psChecked && Slot(merged_).number == merged_)
                Merged(lock);
            else if (done())
                return;
            else if (!beside_ && !queue_.empty())
                Checked(lock);
            else
                callerWaits_.Wait(lock);
        }
    }

    void Serve()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            workersWait_.Wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (stop_)
                return;
            Checked(lock);
        }
    }

    // Checks the next part queued apart from the one before.
    void Checked(std::unique_lock<TLock>& lock)
    {
        TPart& part = Slot(queue_.front());
        queue_.pop_front();
        part.stage = TStage::psChecking;
        const int pluralCount = pluralCount_;
        lock.unlock();
        std::exception_ptr error;
        try {
            part.segment = std::make_unique<TCheckSegment>(options_, pluralCount);
            // Findings are kept up to about the part's size in text; past
            // that the part is checked again as it is given.
            const std::string_view text = part.text.view();
            const std::size_t most = part_ / 128 + 64;
            for (std::size_t at = 0; part.segment && at < text.size(); at += kLiveSlice) {
                part.segment->Feed(text.substr(at, kLiveSlice));
                if (part.segment->FindingsHeld() > most)
                    part.segment.reset();
            }
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error) {
            if (!error_)
                error_ = error;
            stop_ = true;
            workersWait_.WakeAll();
        }
        part.stage = TStage::psChecked;
        callerWaits_.WakeAll();
    }

    // Gives the findings of the next part in order, and frees its slot.
    void Merged(std::unique_lock<TLock>& lock)
    {
        TPart& part = Slot(merged_);
        lock.unlock();
        try {
            Merge(part);
        } catch (...) { // the sink's failure: the lock is held again as the caller expects
            lock.lock();
            throw;
        }
        lock.lock();
        part.stage = TStage::psFree;
        ++merged_;
    }

    void Merge(TPart& part)
    {
        if (!live_) // at the first part
            live_ = std::make_unique<TCheckSegment>(options_, 0);
        if (part.segment && part.segment->Follows(*live_)) {
            live_->EndAtCut();
            Drain(*live_);
            Fold(*live_);
            part.segment->TakeOver(*live_);
            liveBase_ += live_->Lines();
            live_ = std::move(part.segment);
        } else {
            FeedLive(part.text.view());
            part.segment.reset();
        }
        Drain(*live_);
    }

    // The warnings the live run found since the last call: given where a
    // line before them changes, else kept, as the check on one thread keeps
    // them until then.
    void Drain(TCheckSegment& segment)
    {
        found_.clear();
        const std::size_t released = segment.TakeFindings(found_);
        const std::size_t given = total_.count != 0 ? found_.size() : released;
        if (given != 0) {
            for (const TCheckFinding& finding : waiting_)
                sink_(finding);
            waiting_.clear();
        }
        for (std::size_t i = 0; i < found_.size(); ++i) {
            found_[i].line += liveBase_;
            if (i < given)
                sink_(found_[i]);
            else
                waiting_.push_back(std::move(found_[i]));
        }
    }

    // Counts in the totals what the live run found, once it ends.
    void Fold(const TCheckSegment& segment)
    {
        const TChangedLines changed = segment.Changed();
        if (changed.count != 0 && total_.count == 0)
            total_.first = liveBase_ + changed.first;
        total_.count += changed.count;
        others_.Add(segment.Others());
    }

    // The parts read whole are given, then the text read of this one.
    void ReadFailed(TPart& part)
    {
        std::unique_lock lock(mutex_);
        Wait(lock, [&] { return merged_ == part.number; });
        lock.unlock();
        if (!live_)
            live_ = std::make_unique<TCheckSegment>(options_, 0);
        FeedLive(part.text.view());
    }

    // Fed a slice at a time, its findings given between: a text of more
    // findings than bytes keeps few.
    void FeedLive(std::string_view text)
    {
        for (std::size_t at = 0; at < text.size(); at += kLiveSlice) {
            live_->Feed(text.substr(at, kLiveSlice));
            Drain(*live_);
        }
    }

    const TConversionOptions& options_;
    const TFindingSink& sink_;
    const std::size_t piece_, part_;
    const unsigned threads_;
    int pluralCount_ = 0; // as the first part's header most likely gives it
    TLock mutex_;
    TCondition workersWait_, callerWaits_;
    std::vector<TPart> parts_;
    std::deque<std::uint64_t> queue_; // parts to check apart, in order
    std::uint64_t merged_ = 0;        // parts given so far
    bool stop_ = false;
    std::exception_ptr error_;
    bool beside_ = false;
    // The caller's alone: the run the last part given belongs to, the number
    // of the line before its first, and what the runs before it found.
    std::unique_ptr<TCheckSegment> live_;
    std::uint64_t liveBase_ = 0;
    TChangedLines total_;
    TOtherKinds others_;
    std::vector<TCheckFinding> waiting_, found_;
    std::vector<TWorkBeside> workers_; // last: started once the rest is ready
};

} // namespace

void CheckInParallel(const TReadText& read, const TConversionOptions& options, const TFindingSink& sink,
                     std::size_t piece, std::size_t part, unsigned threads)
{
    TParallelCheck check(options, sink, piece, part, threads);
    check.Run(read);
}
