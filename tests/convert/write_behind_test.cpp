// The writer beside the conversion, on its thread: every piece reaches the
// stream whole and in the order taken while the caller already makes the
// next one in the buffer it got back, or reuses text a Settle let go; a
// failed write reaches the caller; destroyed without Finish it writes nothing
// more. (Where no thread can be had: no_threads_posix_test.cpp.)

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "convert/WriteBehind.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/failing_stream.h"
#include "tests/support/test_files.h"

namespace {

// Pieces of every size around the second buffer's capacity (4096) and well
// beyond, so that made pieces make it grow and text pieces keep the writer busy.
std::vector<std::string> PiecesOf(const std::string& text)
{
    static const std::size_t sizes[] = {1, 4095, 4096, 4097, 65536, 3, 1 << 20, 700000};
    std::vector<std::string> pieces;
    for (std::size_t at = 0, i = 0; at < text.size(); at += pieces.back().size(), ++i)
        pieces.push_back(text.substr(at, sizes[i % std::size(sizes)]));
    return pieces;
}

enum class TWay { wText, wTextSettled, wMade };

struct OrderCase {
    const char* name;
    std::function<TWay(std::size_t piece)> way;
};

const OrderCase kOrders[] = {
    {"TextPieces", [](std::size_t) { return TWay::wText; }},
    {"TextPiecesEachSettled", [](std::size_t) { return TWay::wTextSettled; }},
    {"MadePieces", [](std::size_t) { return TWay::wMade; }},
    {"InTurn", [](std::size_t i) { return i % 3 == 0   ? TWay::wMade
                                          : i % 3 == 1 ? TWay::wTextSettled
                                                       : TWay::wText; }},
};

TEST(WriteBehind, WritesEveryPieceWholeAndInOrder)
{
    const std::string text = LargeCatalogue(std::size_t{8} << 20);
    const std::vector<std::string> pieces = PiecesOf(text);
    for (const OrderCase& order : kOrders) {
        SCOPED_TRACE(order.name);
        TTempDir dir;
        // A piece of the text stays as it is until Finish; one let go by
        // Settle is scribbled over at once, as a caller reusing it would.
        std::vector<std::string> kept = pieces;
        TFileStream stream(dir / "out.po", TFileMode::fmCreate);
        {
            TWriteBehind write(stream, 4096);
            TByteBuffer made;
            for (std::size_t i = 0; i < kept.size(); ++i) {
                switch (order.way(i)) {
                case TWay::wText:
                    write.Take(kept[i]);
                    break;
                case TWay::wTextSettled:
                    write.Take(kept[i]);
                    write.Settle();
                    kept[i].assign(kept[i].size(), '#');
                    break;
                case TWay::wMade:
                    made.append(pieces[i]);
                    write.TakeMade(made);
                    // Given back empty, to make the next piece in at once.
                    EXPECT_TRUE(made.empty());
                    made.append(std::string(pieces[i].size(), '#'));
                    made.clear();
                    break;
                }
            }
            write.Finish();
        }
        stream.Commit();
        const std::string written = ReadFile(dir / "out.po");
        ASSERT_EQ(written.size(), text.size());
        EXPECT_TRUE(written == text) << "first difference at byte "
                                     << std::mismatch(written.begin(), written.end(), text.begin()).first -
                                            written.begin();
    }
}

// What a write to such a stream raises when made there and then.
std::string DirectWriteError()
{
    const std::unique_ptr<TFileStream> stream = StreamWhoseWritesFail();
    return MessageOf<EWriteError>([&] { stream->WriteBuffer("x", 1); });
}

TEST(WriteBehind, RaisesAFailedWriteOnTheCallerAtTheNextCallThatWaits)
{
    const std::string expected = DirectWriteError();
    ASSERT_FALSE(expected.empty());
    const std::string text = LargeCatalogue(1 << 20);
    const struct {
        const char* name;
        std::function<void(TWriteBehind&, TByteBuffer&)> failing; // takes a piece that fails
        std::function<void(TWriteBehind&, TByteBuffer&)> next;
    } cases[] = {
        {"SettleAfterTextPiece", [&](TWriteBehind& w, TByteBuffer&) { w.Take(text); },
         [](TWriteBehind& w, TByteBuffer&) { w.Settle(); }},
        {"TakeMadeAfterTextPiece", [&](TWriteBehind& w, TByteBuffer&) { w.Take(text); },
         [](TWriteBehind& w, TByteBuffer& made) {
             made.append("x");
             w.TakeMade(made);
         }},
        {"FinishAfterTextPiece", [&](TWriteBehind& w, TByteBuffer&) { w.Take(text); },
         [](TWriteBehind& w, TByteBuffer&) { w.Finish(); }},
        {"TakeMadeAfterMadePiece",
         [&](TWriteBehind& w, TByteBuffer& made) {
             made.append(text);
             w.TakeMade(made);
         },
         [](TWriteBehind& w, TByteBuffer& made) {
             made.append("x");
             w.TakeMade(made);
         }},
        {"FinishAfterMadePiece",
         [&](TWriteBehind& w, TByteBuffer& made) {
             made.append(text);
             w.TakeMade(made);
         },
         [](TWriteBehind& w, TByteBuffer&) { w.Finish(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TFileStream> stream = StreamWhoseWritesFail();
        TWriteBehind write(*stream, 4096);
        TByteBuffer made;
        c.failing(write, made);
        EXPECT_EQ(MessageOf<EWriteError>([&] { c.next(write, made); }), expected);
        // And at every call after it: nothing more is taken.
        EXPECT_EQ(MessageOf<EWriteError>([&] { write.Take("more"); }), expected);
        EXPECT_EQ(MessageOf<EWriteError>([&] { write.Finish(); }), expected);
    }
}

TEST(WriteBehind, DestroyedWithoutFinishWritesNothingMore)
{
    const std::string text = LargeCatalogue(std::size_t{8} << 20);
    std::vector<std::string_view> pieces;
    constexpr std::size_t kPiece = 256 << 10;
    for (std::size_t at = 0; at < text.size(); at += kPiece)
        pieces.push_back(std::string_view(text).substr(at, kPiece));
    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "the stream committed after it" : "the stream discarded");
        TTempDir dir;
        WriteFile(dir / "out.po", "old text\n");
        {
            TFileStream stream(dir / "out.po", TFileMode::fmCreate);
            {
                TWriteBehind write(stream, 4096);
                for (const std::string_view piece : pieces)
                    write.Take(piece);
            }
            if (committed) {
                // Whatever the writer wrote comes before this: it is done.
                stream.WriteBuffer("END", 3);
                stream.Commit();
            }
        }
        const std::string written = ReadFile(dir / "out.po");
        if (!committed) {
            EXPECT_EQ(written, "old text\n");
            continue;
        }
        ASSERT_TRUE(written.ends_with("END"));
        const std::size_t before = written.size() - 3;
        EXPECT_TRUE(before % kPiece == 0 || before == text.size()) << "a piece cut short at " << before;
        EXPECT_TRUE(std::string_view(text).substr(0, before) == std::string_view(written).substr(0, before));
    }
}

} // namespace
