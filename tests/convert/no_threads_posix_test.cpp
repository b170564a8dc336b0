// The writer beside the conversion where no thread can be had: each piece is
// written as it is taken, in order, whichever way it comes and whatever comes
// last, and a failed write is raised as it is beside. The parallel pass does
// its renumbering and writing in the caller's place.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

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

TEST(RenumberInParallelWithoutAThread, RenumbersAndWritesEveryPartInOrder)
{
    const TRefusedThreads refused;
    const std::string text = LargeCatalogue(1 << 20);
    std::size_t at = 0;
    std::string written;
    RenumberInParallel(
        TextReader(text, at, 65536), [&](std::string_view piece) { written.append(piece); }, TPositionalForms::pfLeft,
        65536, 3);
    EXPECT_TRUE(written == LargeCatalogueConverted(1 << 20));
}

} // namespace
