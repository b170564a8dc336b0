// The writer and the flusher beside the conversion where no thread can be
// had: each piece is written as it is taken, in order, whichever way it comes
// and whatever comes last, and a failed write is raised as it is beside; each
// flush is made as it is given, its failure kept with its stream. The parallel
// pass does its renumbering and writing in the caller's place.

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "convert/FlushBehind.h"
#include "convert/RenumberInParallel.h"
#include "convert/WriteBehind.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/refused_threads.h"
#include "tests/support/test_files.h"

namespace {

TEST(WriteBehindWithoutAThread, WritesEveryPieceInOrder)
{
    const std::string text = LargeCatalogue(1 << 20);
    const std::string_view all = text;
    // Pieces of the text itself and pieces made in a buffer, in turn.
    const struct {
        const char* name;
        bool lastMade;
    } orders[] = {{"a piece of the text last", false}, {"a made piece last", true}};
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0, size = 100000; at < all.size(); at += size, ++size)
        pieces.push_back(all.substr(at, size));
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        TTempDir dir;
        const TRefusedThreads refused;
        TFileStream stream(dir / "out.po", TFileMode::fmCreate);
        {
            TWriteBehind write(stream, 4096);
            TByteBuffer made;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const bool evenFromTheEnd = (pieces.size() - i) % 2 == 0;
                if (evenFromTheEnd == order.lastMade) {
                    write.Take(pieces[i]);
                } else {
                    made.append(pieces[i]);
                    write.TakeMade(made);
                }
            }
            write.Finish();
        }
        stream.Commit();
        EXPECT_TRUE(ReadFile(dir / "out.po") == text);
    }
}

TEST(WriteBehindWithoutAThread, RaisesAFailedWrite)
{
    const TRefusedThreads refused;
    TFileStream stream("/dev/full", TFileMode::fmCreate);
    TWriteBehind write(stream, 4096);
    const std::string text = LargeCatalogue(1 << 20);
    EXPECT_EQ(MessageOf<EWriteError>([&] {
                  write.Take(text);
                  write.Finish();
              }),
              "Stream write error");
}

TEST(FlushBehindWithoutAThread, FlushesEachStreamAsItIsGiven)
{
    TTempDir dir;
    WriteFile(dir / "a.po", "old a\n");
    WriteFile(dir / "b.po", "old b\n");
    const TRefusedThreads refused;
    TFileStream a(dir / "a.po", TFileMode::fmCreate), b(dir / "b.po", TFileMode::fmCreate);
    a.WriteBuffer("new a\n", 6);
    b.WriteBuffer("new b\n", 6);
    TFileStream full("/dev/full", TFileMode::fmCreate);
    EXPECT_THROW(full.WriteBuffer("x", 1), EWriteError);
    std::exception_ptr errors[3];
    TFlushBehind flushes(2);
    flushes.Flush(a, errors[0]);
    flushes.Flush(full, errors[1]);
    // Made here, before the call returned: its failure is already kept.
    ASSERT_TRUE(errors[1]);
    flushes.Flush(b, errors[2]);
    flushes.Wait();
    EXPECT_FALSE(errors[0]);
    EXPECT_FALSE(errors[2]);
    EXPECT_EQ(MessageOf<EWriteError>([&] { std::rethrow_exception(errors[1]); }), "Stream write error");
    a.Commit();
    b.Commit();
    EXPECT_EQ(ReadFile(dir / "a.po"), "new a\n");
    EXPECT_EQ(ReadFile(dir / "b.po"), "new b\n");
}

TEST(RenumberInParallelWithoutAThread, RenumbersAndWritesEveryPartInOrder)
{
    const TRefusedThreads refused;
    const std::string text = LargeCatalogue(1 << 20);
    std::size_t at = 0;
    std::string written;
    RenumberInParallel(
        TextReader(text, at, 65536), [&](std::string_view piece) { written.append(piece); }, TPositionalForms::pfKept,
        65536, 3);
    EXPECT_TRUE(written == LargeCatalogueConverted(1 << 20));
}

} // namespace
