#include "convert/RenumberStream.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/rtl/waiting.h"
#include "platform/rtl/workbeside.h"

namespace {

// A part this long is cut in two halves, made at once on two threads: the
// pass over the bytes is most of the time a large text takes.
constexpr std::size_t kHalvedFrom = std::size_t{64} << 10;
// How far past the middle a cut is looked for.
constexpr std::size_t kCutSought = std::size_t{64} << 10;

// Where `text` may be cut so that its second half converts alone as it does
// after the first: the start of a line beginning with "msgid" or "msgstr"
// past the middle, after an LF (the counter starts afresh there, and no CR,
// '%' or keyword lies across the cut); 0 for none.
std::size_t HalfwayCut(std::string_view text)
{
    if (text.size() < kHalvedFrom)
        return 0;
    const std::size_t middle = text.size() / 2;
    for (std::size_t at = text.find('\n', middle); at != std::string_view::npos && at - middle < kCutSought;
         at = text.find('\n', at + 1)) {
        const std::string_view rest = text.substr(at + 1);
        if (rest.starts_with("msgid") || rest.starts_with("msgstr"))
            return at + 1;
    }
    return 0;
}

// One job at a time on a thread of its own, started with the first job and
// kept for the next; where no thread can be had, each job is done in Start.
class TJobBeside {
public:
    TJobBeside() = default;
    ~TJobBeside()
    {
        {
            const std::lock_guard lock(lock_);
            stop_ = true;
        }
        changed_.WakeAll();
        worker_.Join(); // after the job under way
    }
    TJobBeside(const TJobBeside&) = delete;
    TJobBeside& operator=(const TJobBeside&) = delete;

    void Start(std::function<void()> job)
    {
        {
            const std::lock_guard lock(lock_);
            job_ = std::move(job);
            pending_ = true;
        }
        if (!started_) {
            started_ = true;
            worker_ = TWorkBeside([this](bool beside) { Serve(beside); });
        } else {
            changed_.WakeAll();
        }
        if (!worker_.Beside())
            Serve(false);
    }
    // Waits for the job started, and raises what it raised.
    void Wait()
    {
        std::unique_lock lock(lock_);
        changed_.Wait(lock, [this] { return !pending_; });
        if (error_)
            std::rethrow_exception(std::exchange(error_, nullptr));
    }

private:
    void Serve(bool beside)
    {
        std::unique_lock lock(lock_);
        for (;;) {
            if (beside)
                changed_.Wait(lock, [this] { return stop_ || pending_; });
            if (!pending_)
                return;
            lock.unlock();
            std::exception_ptr error;
            try {
                job_();
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            error_ = error;
            pending_ = false;
            changed_.WakeAll();
        }
    }

    TLock lock_;
    TCondition changed_;
    std::function<void()> job_;
    std::exception_ptr error_;
    bool pending_ = false, stop_ = false, started_ = false;
    TWorkBeside worker_; // last: gone first
};

// Passes the pieces on, noting whether one was taken straight from the part
// read: only then must the part stay as it is until they are written.
class TNoteStraight final : public TTextPieces {
public:
    explicit TNoteStraight(TTextPieces& next) : next_(next) {}
    void Take(std::string_view piece) override
    {
        straight_ = true;
        next_.Take(piece);
    }
    void TakeMade(TByteBuffer& made) override { next_.TakeMade(made); }
    void Settle() override
    {
        straight_ = false;
        next_.Settle();
    }
    bool Straight() const { return straight_; }

private:
    TTextPieces& next_;
    bool straight_ = false;
};

} // namespace

void RenumberStream(const TReadText& read, TByteBuffer& out, std::size_t piece, TTextPieces& pieces,
                    TPositionalForms positional, std::size_t part)
{
    // Room for a part and the few bytes a part may leave to the next.
    constexpr std::size_t kLeft = 256;
    part = std::max<std::size_t>(part, 1);
    TByteBuffer input;
    input.reserve(part + kLeft);
    TRenumberState state;
    TNoteStraight noted(pieces);
    // The second half of a part, made beside the first, with where it leaves
    // the pass; it is written from `second` once the first half is handed on.
    TByteBuffer second;
    TRenumberState secondState;
    std::size_t secondDone = 0;
    bool secondTaken = false;
    TJobBeside beside; // after what its job uses: it waits for it before they go
    // However the pass ends, nothing is still to be written from the part or
    // from `second` once they go.
    struct TSettleAtEnd {
        TNoteStraight& noted;
        const bool& secondTaken;
        ~TSettleAtEnd()
        {
            try {
                if (secondTaken || noted.Straight())
                    noted.Settle();
            } catch (...) { // a failed write, raised by the writer's next call
            }
        }
    } settleAtEnd{noted, secondTaken};
    for (;;) {
        if (input.capacity() - input.size() < part)
            input.reserve(input.size() + part); // held back beyond kLeft: grown, never met
        const std::size_t got = read(input.data() + input.size(), part);
        input.resize(input.size() + got);
        const bool last = got == 0;
        const std::size_t cut = last ? 0 : HalfwayCut(input.view());
        std::size_t done = 0;
        if (cut == 0) {
            done = RenumberTextPart(input.view(), last, state, out, piece, &noted, positional);
        } else {
            if (std::exchange(secondTaken, false))
                pieces.Settle(); // written from `second`, which is made anew
            second.clear();
            second.reserve(input.size() - cut + (input.size() - cut) / 8 + 1024);
            secondState = TRenumberState{};
            const std::string_view after = input.view().substr(cut);
            beside.Start([&, after] {
                secondDone = RenumberTextPart(after, false, secondState, second, 0, nullptr, positional);
            });
            try {
                // Whole up to the cut: it ends with its line.
                RenumberTextPart(input.view().substr(0, cut), true, state, out, piece, &noted, positional);
            } catch (...) {
                try {
                    beside.Wait();
                } catch (...) {
                }
                throw;
            }
            beside.Wait();
            state = secondState;
            done = cut + secondDone;
            if (!second.empty()) {
                pieces.Take(second.view());
                secondTaken = true;
            }
        }
        if (last)
            return;
        if (done == 0)
            continue;
        // Read over: the bytes before `done` once nothing is written from them.
        if (noted.Straight())
            noted.Settle();
        std::memmove(input.data(), input.data() + done, input.size() - done);
        input.resize(input.size() - done);
    }
}
