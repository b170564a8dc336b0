#pragma once
// Work beside the caller: on a thread of its own, or, where the system gives
// no thread (a limit on processes or tasks, no memory for a stack), done by
// the caller in its place before the start returns. Either way the work is
// done, and done once.

#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

class TWorkBeside {
public:
    TWorkBeside() noexcept = default;
    // Starts `work`, a callable of no arguments or of one bool: true on a
    // thread of its own, false in the caller's place. A work that serves a
    // queue until told to stop must, done in place, return once the queue is
    // empty.
    template <class F> explicit TWorkBeside(F work);
    // Waits for the work.
    ~TWorkBeside();
    TWorkBeside(TWorkBeside&& other) noexcept = default;
    // Waits for the work it had before.
    TWorkBeside& operator=(TWorkBeside&& other) noexcept;

    // Whether the work runs on a thread of its own, not yet waited for.
    bool Beside() const noexcept { return thread_.joinable(); }
    // Waits until the work is done.
    void Join() noexcept;

private:
    template <class F> static void Do(F& work, bool beside)
    {
        if constexpr (std::is_invocable_v<F&, bool>)
            work(beside);
        else
            work();
    }

    std::thread thread_;
};

template <class F> TWorkBeside::TWorkBeside(F work)
{
    // Held apart from the thread, which drops what it was given when it
    // cannot start.
    std::shared_ptr<F> held;
    try {
        held = std::make_shared<F>(std::move(work));
        thread_ = std::thread([held] { Do(*held, true); });
        return;
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) { // no room for the thread's own state
    }
    Do(held ? *held : work, false);
}
