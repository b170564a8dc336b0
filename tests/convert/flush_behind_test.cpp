// The flushes of several new file contents on threads beside the caller:
// each stream given is flushed by the time Wait returns, and the failure of
// one stays with that stream, whichever thread flushed it and in whatever
// order they finished.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/FlushBehind.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/failing_stream.h"
#include "tests/support/test_files.h"

namespace {

// A stream whose content cannot be made whole: its write failed.
std::unique_ptr<TFileStream> BrokenStream()
{
    std::unique_ptr<TFileStream> stream = StreamWhoseWritesFail();
    EXPECT_THROW(stream->WriteBuffer("x", 1), EWriteError);
    return stream;
}

// The new text of the stream at `i`: the last much larger than the others.
std::string TextOf(std::size_t i)
{
    return LargeCatalogue((i == 9 ? std::size_t{32} : std::size_t{1}) << 20) + std::to_string(i);
}

TEST(FlushBehind, FlushesEveryStreamAndKeepsEachFailureWithItsOwn)
{
    // What flushing a broken stream raises here and now.
    const std::string failed = MessageOf<EWriteError>([] { BrokenStream()->FlushContent(); });
    ASSERT_FALSE(failed.empty());
    // Failures, irregularly among the others, so that one put with its
    // neighbour shows.
    const std::string pattern = "-xx--x-x--";
    for (const std::size_t threads : {1, 2, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        TTempDir dir;
        std::vector<std::unique_ptr<TFileStream>> streams;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] == 'x') {
                streams.push_back(BrokenStream());
                continue;
            }
            const std::string name = dir / (std::to_string(i) + ".po");
            WriteFile(name, "old text\n");
            streams.push_back(std::make_unique<TFileStream>(name, TFileMode::fmCreate));
            const std::string text = TextOf(i);
            streams.back()->WriteBuffer(text.data(), text.size());
        }
        std::vector<std::exception_ptr> errors(pattern.size());
        // Looked at while the flusher lives, as its caller does: its threads
        // must be done with every stream once Wait returns.
        TFlushBehind flushes(threads);
        for (std::size_t i = 0; i < pattern.size(); ++i)
            flushes.Flush(*streams[i], errors[i]);
        flushes.Wait();
        // The last, the largest, first: its flush is the one still running
        // when the queue has emptied.
        for (std::size_t i = pattern.size(); i-- > 0;) {
            SCOPED_TRACE("stream " + std::to_string(i));
            if (pattern[i] == 'x') {
                EXPECT_EQ(MessageOf<EWriteError>([&] {
                              if (errors[i])
                                  std::rethrow_exception(errors[i]);
                          }),
                          failed);
                continue;
            }
            EXPECT_FALSE(errors[i]);
            const std::string name = dir / (std::to_string(i) + ".po");
            EXPECT_NO_THROW(streams[i]->PutInPlace());
            EXPECT_NO_THROW(streams[i]->FlushFolder());
            EXPECT_TRUE(ReadFile(name) == TextOf(i));
        }
    }
}

} // namespace
