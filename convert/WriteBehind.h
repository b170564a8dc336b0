#pragma once
// Writes the pieces of a converted text to its stream on a thread of its
// own, so that the system's share of writing (copying into the file's cache,
// sending it on to the disk) runs beside the making of the next piece. Where
// no thread can be had, each piece is written as it is taken.

#include <deque>
#include <exception>
#include <mutex>
#include <string_view>

#include "convert/RenumberText.h"
#include "platform/rtl/bytebuffer.h"
#include "platform/rtl/waiting.h"
#include "platform/rtl/workbeside.h"

class TFileStream;

// Pieces are written in the order taken. A piece made in a buffer is written
// from there while the next is made in a second one; a piece of the text
// itself must stay valid until Finish. A failed write is raised by the next
// call. Destroyed without Finish, it writes nothing more, and the stream is
// the caller's to discard.
class TWriteBehind final : public TTextPieces {
public:
    // `capacity`: what the second buffer holds without growing.
    TWriteBehind(TFileStream& stream, std::size_t capacity);
    ~TWriteBehind();
    TWriteBehind(const TWriteBehind&) = delete;
    TWriteBehind& operator=(const TWriteBehind&) = delete;

    void Take(std::string_view piece) override;
    void TakeMade(TByteBuffer& made) override;
    // Waits only where a piece of the text itself was taken since the last.
    void Settle() override;
    // Waits until everything taken is written.
    void Finish();

private:
    // On its own thread until stopped; in the caller's place, until nothing is queued.
    void Run(bool beside);
    // Writes what is queued here, where there is no thread to write it.
    void WriteHereIfAlone();
    // Waits until the thread has written everything queued.
    void WaitIdle(std::unique_lock<TLock>& lock);

    TFileStream& stream_;
    TByteBuffer spare_; // the buffer being written, or the next one to make in
    TLock mutex_;
    TCondition changed_;
    std::deque<std::string_view> queue_;
    bool busy_ = false;     // a piece is being written
    bool straight_ = false; // a piece of the text itself was taken since Settle
    bool stop_ = false;
    std::exception_ptr error_;
    TWorkBeside writer_; // last: started once the rest is ready
};
