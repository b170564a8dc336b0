// A stream that writes over a text another stream read expects the very file
// that was read, as it was read, under every name that led to it then: what
// another program made of it in between is left as that program made it.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/rtl/bytebuffer.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using TNames = std::map<std::string, std::string>;

const std::string kOld = "old text\n", kSaved = "saved by the editor\n";

struct OverCase {
    const char* name;
    std::string output;                                 // the name written; cat.po was read
    std::function<void(const TTempDir& dir)> meanwhile; // the other program, between the read and the write
    bool refused;
    TNames after; // the folder at the end
};
void PrintTo(const OverCase& c, std::ostream* os) { *os << c.name; }

// An editor's save: its own file renamed over the name.
void Save(const TTempDir& dir, const std::string& name)
{
    WriteFile(dir / "editor.tmp", kSaved);
    fs::rename(PathOf(dir / "editor.tmp"), PathOf(dir / name));
}

const OverCase kCases[] = {
    {"NothingChanged", "cat.po", [](const TTempDir&) {}, false, {{"cat.po", "new\n"}, {"second.po", "new\n"}}},
    {"SavedByRename",
     "cat.po",
     [](const TTempDir& dir) { Save(dir, "cat.po"); },
     true,
     {{"cat.po", kSaved}, {"second.po", kOld}}},
    {"ChangedInPlace",
     "cat.po",
     [](const TTempDir& dir) {
         // The same length: only the time of the change tells (past the
         // coarsest step of a file system's clock).
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         std::ofstream(PathOf(dir / "cat.po"), std::ios::binary | std::ios::in) << "OLD";
     },
     true,
     {{"cat.po", "OLD text\n"}, {"second.po", "OLD text\n"}}},
    {"Removed", "cat.po", [](const TTempDir& dir) { fs::remove(PathOf(dir / "cat.po")); }, true, {{"second.po", kOld}}},
    {"SecondNameSaved",
     "second.po",
     [](const TTempDir& dir) { Save(dir, "second.po"); },
     true,
     {{"cat.po", kOld}, {"second.po", kSaved}}},
    {"SecondNameUnchanged", "second.po", [](const TTempDir&) {}, false, {{"cat.po", "new\n"}, {"second.po", "new\n"}}},
    {"AnotherFile",
     "other.po",
     [](const TTempDir&) {},
     false,
     {{"cat.po", kOld}, {"second.po", kOld}, {"other.po", "new\n"}}},
};

class FileStreamWritesOver : public testing::TestWithParam<OverCase> {};

TEST_P(FileStreamWritesOver, OnlyTheFileAsItWasRead)
{
    const OverCase& c = GetParam();
    TTempDir dir;
    WriteFile(dir / "cat.po", kOld);
    fs::create_hard_link(PathOf(dir / "cat.po"), PathOf(dir / "second.po"));
    TLoadedText loaded;
    {
        TFileStream reading(dir / "cat.po", TFileMode::fmOpenRead);
        reading.AlsoNamed(dir / c.output);
        loaded = reading.Loaded();
    }
    c.meanwhile(dir);
    std::string message;
    try {
        TFileStream writing(dir / c.output, TFileMode::fmCreate);
        EXPECT_EQ(writing.ConfirmWritesOver(loaded), c.output != "other.po");
        writing.WriteBuffer("new\n", 4);
        writing.Commit();
    } catch (const EStreamError& e) {
        message = e.what();
    }
    EXPECT_EQ(message, c.refused ? "File \"" + (dir / c.output) +
                                       "\" was replaced by another program while it was converted; it is left as "
                                       "that program wrote it"
                                 : "");
    EXPECT_EQ(Snapshot(dir.Path()), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileStreamWritesOver, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// A write after the new content has its name is the caller's mistake, told
// at once: the file keeps what Commit gave it, and nothing is left beside it.
struct LateCase {
    const char* name;
    std::string output; // cat.po beside, second.po (a second name of it) in place
    std::function<void(TFileStream&)> late;
};
void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

const LateCase kLateCases[] = {
    {"WriteBeside", "cat.po", [](TFileStream& s) { s.WriteBuffer("more", 4); }},
    {"ReserveBeside", "cat.po", [](TFileStream& s) { s.Reserve(64); }},
    {"WriteNewFile", "new.po", [](TFileStream& s) { s.WriteBuffer("more", 4); }},
    {"WriteInPlace", "second.po", [](TFileStream& s) { s.WriteBuffer("more", 4); }},
};

class FileStreamAfterCommit : public testing::TestWithParam<LateCase> {};

TEST_P(FileStreamAfterCommit, AWriteIsRefusedAndTheNewTextStays)
{
    const LateCase& c = GetParam();
    TTempDir dir;
    WriteFile(dir / "cat.po", kOld);
    if (c.output == "second.po") // a second name: written in place
        fs::create_hard_link(PathOf(dir / "cat.po"), PathOf(dir / "second.po"));
    TFileStream writing(dir / c.output, TFileMode::fmCreate);
    writing.WriteBuffer("new\n", 4);
    writing.Commit();
    EXPECT_THROW(c.late(writing), std::logic_error);
    EXPECT_NO_THROW(writing.Commit()); // done already: nothing more to do
    TNames after = {{"cat.po", "new\n"}};
    if (c.output == "second.po")
        after["second.po"] = "new\n";
    if (c.output == "new.po")
        after = {{"cat.po", kOld}, {"new.po", "new\n"}};
    EXPECT_EQ(Snapshot(dir.Path()), after);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileStreamAfterCommit, testing::ValuesIn(kLateCases),
                         [](const auto& info) { return info.param.name; });

} // namespace
