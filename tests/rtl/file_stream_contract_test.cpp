// The file stream on this system's half, step by step (file_stream_steps,
// its file calls written down and one made to fail): what each step says,
// which calls it makes (a new text flushed before the rename that names it,
// the folder after; in place the copy of the old text flushed before the
// file's first byte changes), and that the file holds its old text or its
// new one and nothing is left beside it, whatever fails.

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rtl/syserror.h"
#include "tests/cli/call_trace.h"
#include "tests/rtl/file_stream_calls.h"
#include "tests/support/failure_cases.h"
#include "tests/support/test_files.h"

namespace {

const std::string kOld = "old text", kNew = "new text";

enum class TStart {
    sNone,     // no file: a new one is made
    sOneName,  // replaced by a new file beside it
    sTwoNames, // a second name, second.po: written in place
};

// What a step says: "plan" the plan its start leads to ("ok beside", "ok in
// place"), "failed" the failed call's error, "failed+" the same with the
// system's reason, "folder" the folder a flush of the folder would flush
// (the file's, none in place), "kept" the failed call's error where the old text could
// not be put back (its copy stays, named), "left" where the old file could
// not be removed (it stays, named), "broken" what every step after a failed
// one says.
struct TStepsCase {
    const char* name;
    TStart start;
    std::vector<std::string> steps; // the program's, after cat.po
    std::vector<std::string> said;
    TFailedCall failed = TFailedCall::fcNone;
    int nth = 0;
    int nthWhereFoldersFlushed = 0; // where a folder flush comes before it; 0: nth
    bool newText = false;           // cat.po ends with kNew; else as it started
    bool always = false;            // every such call from the nth on fails
};
void PrintTo(const TStepsCase& c, std::ostream* os) { *os << c.name; }

const std::string kWrite = "write:" + kNew;
using F = TFailedCall;

const TStepsCase kCases[] = {
    // Every step on its own, then a commit that has nothing left to do.
    {"NewFileStepByStep",
     TStart::sNone,
     {"create", "flushed-folder", kWrite, "flush-content", "put-in-place", "flush-folder", "commit", "end"},
     {"plan", "folder", "ok", "ok", "ok", "ok", "ok", "ok"},
     F::fcNone,
     0,
     0,
     true},
    {"OneNameStepByStep",
     TStart::sOneName,
     {"create", "flushed-folder", kWrite, "flush-content", "put-in-place", "flush-folder", "commit", "end"},
     {"plan", "folder", "ok", "ok", "ok", "ok", "ok", "ok"},
     F::fcNone,
     0,
     0,
     true},
    {"TwoNamesStepByStep",
     TStart::sTwoNames,
     {"create", "flushed-folder", kWrite, "flush-content", "put-in-place", "flush-folder", "commit", "end"},
     {"plan", "folder", "ok", "ok", "ok", "ok", "ok", "ok"},
     F::fcNone,
     0,
     0,
     true},
    {"OneNameCommit",
     TStart::sOneName,
     {"create", kWrite, "commit", "end"},
     {"plan", "ok", "ok", "ok"},
     F::fcNone,
     0,
     0,
     true},
    {"TwoNamesCommit",
     TStart::sTwoNames,
     {"create", kWrite, "commit", "end"},
     {"plan", "ok", "ok", "ok"},
     F::fcNone,
     0,
     0,
     true},
    // A reservation longer than the text: the file ends where the text does.
    {"NewFileReservedLonger",
     TStart::sNone,
     {"create", "reserve:4096", kWrite, "commit", "end"},
     {"plan", "ok", "ok", "ok", "ok"},
     F::fcNone,
     0,
     0,
     true},
    // Destroyed without a commit: the file stays as it was.
    {"OneNameEndedAfterWrite", TStart::sOneName, {"create", kWrite, "end"}, {"plan", "ok", "ok"}},
    {"OneNameEndedAfterFlush",
     TStart::sOneName,
     {"create", kWrite, "flush-content", "end"},
     {"plan", "ok", "ok", "ok"}},
    {"NewFileEndedAfterFlush", TStart::sNone, {"create", kWrite, "flush-content", "end"}, {"plan", "ok", "ok", "ok"}},
    {"TwoNamesEndedAfterWrite", TStart::sTwoNames, {"create", kWrite, "end"}, {"plan", "ok", "ok"}},

    // A full disk or a failing device at each call.
    {"NewFileReserveFails",
     TStart::sNone,
     {"create", "reserve:4096", kWrite, "end"},
     {"plan", "failed", "broken", "ok"},
     F::fcReserve,
     1},
    {"NewFileWriteFails",
     TStart::sNone,
     {"create", kWrite, "commit", "end"},
     {"plan", "failed", "broken", "ok"},
     F::fcWrite,
     1},
    {"NewFileFlushFails",
     TStart::sNone,
     {"create", kWrite, "flush-content", "put-in-place", "end"},
     {"plan", "ok", "failed", "broken", "ok"},
     F::fcFlush,
     1},
    {"NewFileRenameFails",
     TStart::sNone,
     {"create", kWrite, "flush-content", "put-in-place", "flush-folder", "end"},
     {"plan", "ok", "ok", "failed+", "broken", "ok"},
     F::fcRename,
     1},
    // The text has its name; only that name's durability is in doubt.
    {"NewFileFolderFlushFails",
     TStart::sNone,
     {"create", kWrite, "flush-content", "put-in-place", "flush-folder", "end"},
     {"plan", "ok", "ok", "ok", "failed+", "ok"},
     F::fcFlush,
     0,
     2,
     true},
    // The first write beside the file, or, in place, to the copy of its old text.
    {"OneNameWriteFails",
     TStart::sOneName,
     {"create", kWrite, "commit", "end"},
     {"plan", "failed", "broken", "ok"},
     F::fcWrite,
     1},
    {"OneNameRenameFails",
     TStart::sOneName,
     {"create", kWrite, "flush-content", "put-in-place", "end"},
     {"plan", "ok", "ok", "failed+", "ok"},
     F::fcRename,
     1},
    // The new text has the name; the old file stays under the temporary one.
    {"OneNameOldFileCannotBeRemoved",
     TStart::sOneName,
     {"create", kWrite, "flush-content", "put-in-place", "flush-folder", "end"},
     {"plan", "ok", "ok", "left", "broken", "ok"},
     F::fcRemove,
     1,
     0,
     true},
    {"TwoNamesCopyWriteFails",
     TStart::sTwoNames,
     {"create", kWrite, "commit", "end"},
     {"plan", "failed", "broken", "ok"},
     F::fcWrite,
     1},
    {"TwoNamesCopyFlushFails",
     TStart::sTwoNames,
     {"create", kWrite, "commit", "end"},
     {"plan", "failed", "broken", "ok"},
     F::fcFlush,
     1},
    {"TwoNamesCopysNameFlushFails",
     TStart::sTwoNames,
     {"create", kWrite, "commit", "end"},
     {"plan", "failed", "broken", "ok"},
     F::fcFlush,
     0,
     2},
    // Once the copy is made the file's own bytes change: they are put back.
    {"TwoNamesWriteInPlaceFails",
     TStart::sTwoNames,
     {"create", kWrite, "commit", "end"},
     {"plan", "failed", "broken", "ok"},
     F::fcWrite,
     2},
    // Nor can they be put back: the copy of the old text stays, and the message names it.
    {"TwoNamesOldTextCannotBePutBack",
     TStart::sTwoNames,
     {"create", kWrite, "commit", "end"},
     {"plan", "kept", "broken", "ok"},
     F::fcWrite,
     2,
     0,
     false,
     true},
    {"TwoNamesFlushInPlaceFails",
     TStart::sTwoNames,
     {"create", kWrite, "flush-content", "commit", "end"},
     {"plan", "ok", "failed", "broken", "ok"},
     F::fcFlush,
     2,
     3},

    // In place, the text written beside first: the file is untouched until
    // the flush, which overwrites it from there as any overwrite in place.
    {"TwoNamesBesideFirstStepByStep",
     TStart::sTwoNames,
     {"create", "beside-first", kWrite, "flush-content", "put-in-place", "flush-folder", "commit", "end"},
     {"plan", "ok", "ok", "ok", "ok", "ok", "ok", "ok"},
     F::fcNone,
     0,
     0,
     true},
    {"TwoNamesBesideFirstEndedAfterWrite",
     TStart::sTwoNames,
     {"create", "beside-first", kWrite, "end"},
     {"plan", "ok", "ok", "ok"}},
    {"TwoNamesBesideFirstWriteFails",
     TStart::sTwoNames,
     {"create", "beside-first", kWrite, "commit", "end"},
     {"plan", "ok", "failed", "broken", "ok"},
     F::fcWrite,
     1},
    {"TwoNamesBesideFirstFlushFails",
     TStart::sTwoNames,
     {"create", "beside-first", kWrite, "commit", "end"},
     {"plan", "ok", "ok", "failed", "ok"},
     F::fcFlush,
     1},
    {"TwoNamesBesideFirstReserveFails",
     TStart::sTwoNames,
     {"create", "beside-first", kWrite, "flush-content", "end"},
     {"plan", "ok", "ok", "failed", "ok"},
     F::fcReserve,
     1},
    // The text beside, then the copy of the old text: the file's own write is
    // the third, and the old text is put back.
    {"TwoNamesBesideFirstWriteInPlaceFails",
     TStart::sTwoNames,
     {"create", "beside-first", kWrite, "commit", "end"},
     {"plan", "ok", "ok", "failed", "ok"},
     F::fcWrite,
     3},
};

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

// What each call of a trace concerns: "new" (the file made beside, renamed
// to cat.po if anything is), "target" (cat.po itself), "copy" (the copy of
// its old text, renamed to or written under a .ordinex-old name) or "folder".
class TWhat {
public:
    explicit TWhat(const std::vector<TTracedCall>& calls)
    {
        for (const TTracedCall& call : calls) {
            if (call.kind == "rename" && BaseName(call.to) == "cat.po")
                renamedToTarget_.insert(call.file);
            if (call.to.find(".ordinex-old") != std::string::npos ||
                call.path.find(".ordinex-old") != std::string::npos)
                copies_.insert(call.file);
        }
    }
    std::string Of(const TTracedCall& call) const
    {
        if (call.folder)
            return "folder";
        if (copies_.contains(call.file))
            return "copy";
        if (renamedToTarget_.contains(call.file))
            return "new";
        const std::string base = BaseName(call.path);
        return base == "cat.po" || base == "second.po" ? "target" : "new";
    }

private:
    std::set<std::string> renamedToTarget_, copies_;
};

// The calls that decide what a crash leaves: writes, changes of length,
// flushes and renames.
std::set<std::string> EventsOf(const std::vector<TTracedCall>& calls, const TWhat& what)
{
    std::set<std::string> events;
    for (const TTracedCall& call : calls)
        if (call.kind == "write" || call.kind == "size" || call.kind == "flush" || call.kind == "rename")
            events.insert(call.kind + " " + what.Of(call));
    return events;
}

struct TStepEvents {
    std::set<std::string> must, mustNot;
    bool none = false; // no such call at all
};

// What each step of a stream without failures must do, and must not, given
// what the steps before it did.
class TContract {
public:
    explicit TContract(bool inPlace) : inPlace_(inPlace) {}

    TStepEvents Step(const std::string& step)
    {
        if (step.starts_with("write:"))
            return Write();
        if (step == "beside-first") {
            besideFirst_ = true;
            return {{}, {}, true};
        }
        if (step.starts_with("reserve:")) {
            reserved_ = true;
            return {{}, {"write target", "rename new"}};
        }
        if (step == "flush-content")
            return Finish(false, false);
        if (step == "put-in-place")
            return Finish(true, false);
        if (step == "flush-folder" || step == "commit")
            return Finish(true, true);
        if (step == "end")
            return End();
        return {};
    }

private:
    TStepEvents Write()
    {
        if (besideFirst_) {
            written_ = true;
            return {{"write new"}, {"write target", "size target", "write copy", "flush new", "rename new"}};
        }
        if (inPlace_) {
            // The copy of the old text first, flushed, then the file itself.
            const bool first = !written_;
            written_ = true;
            if (first)
                return {{"write copy", "flush copy", "write target"}, {"rename new"}};
            return {{"write target"}, {"write copy"}};
        }
        written_ = true;
        return {{"write new"}, {"write target", "size target", "flush new", "rename new", "flush folder"}};
    }

    // The steps of Commit up to the put in place (`put`) and the folder's flush (`folder`).
    TStepEvents Finish(bool put, bool folder)
    {
        TStepEvents events;
        if (inPlace_) {
            // Whole and durable once flushed: nothing is left for the other steps.
            if (flushed_)
                return {{}, {}, true};
            flushed_ = true;
            events.must = {"flush target"};
            events.mustNot = {"write copy", "rename new"};
            if (besideFirst_) { // the text beside flushed, then the file overwritten from it
                events.must.insert({"flush new", "write copy", "flush copy", "write target"});
                events.mustNot = {"rename new", "write new"};
            }
            return events;
        }
        if (!flushed_) {
            events.must.insert("flush new");
            if (reserved_)
                events.must.insert("size new");
            flushed_ = true;
        }
        if (put && !put_) {
            events.must.insert("rename new");
            put_ = true;
        } else if (!put) {
            events.mustNot.insert("rename new");
        }
        if (folder && !folderFlushed_) {
            if (kFoldersAreFlushed)
                events.must.insert("flush folder");
            folderFlushed_ = true;
        } else if (!folder) {
            events.mustNot.insert("flush folder");
        }
        events.none = events.must.empty();
        events.mustNot.insert({"write new", "write target", "size target"});
        return events;
    }

    TStepEvents End()
    {
        if (besideFirst_ && !flushed_)
            return {{}, {"write target", "size target", "write copy"}}; // the file was never touched
        if (inPlace_ && written_ && !flushed_)
            return {{"write target", "flush target"}, {}}; // the old text put back
        if (inPlace_ || put_)
            return {{}, {}, true};
        return {{}, {"rename new", "write target"}};
    }

    bool inPlace_;
    bool besideFirst_ = false;
    bool written_ = false, reserved_ = false, flushed_ = false, put_ = false, folderFlushed_ = false;
};

std::string Joined(const std::set<std::string>& events)
{
    std::string text;
    for (const std::string& event : events)
        text += (text.empty() ? "" : ", ") + event;
    return text;
}

// A line of the steps program: the step, the trace's size before it, what it said.
struct TSaid {
    std::string step;
    std::size_t from = 0;
    std::string said;
};

std::vector<TSaid> SaidBy(const TProgramRun& run)
{
    std::vector<TSaid> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t tab = line.find('\t'), second = line.find('\t', tab + 1);
        if (tab == std::string::npos)
            continue;
        lines.push_back({line.substr(0, tab), std::stoul(line.substr(tab + 1, second - tab - 1)),
                         second == std::string::npos ? "" : line.substr(second + 1)});
    }
    return lines;
}

// What a stream on cat.po in `dir` says its flush of a folder flushes: none
// in place, else that folder (named as the program named the file, which
// was in its working folder).
void ExpectFlushedFolder(const std::string& said, bool inPlace, const std::string& dir)
{
    ASSERT_TRUE(said.starts_with("ok ")) << said;
    const std::string folder = said.substr(3);
    if (inPlace) {
        EXPECT_EQ(folder, "");
        return;
    }
    ASSERT_NE(folder, "") << "a folder that FlushFolder flushes";
    const bool working = folder == "./" || folder == std::string(".") + kSeparator;
    EXPECT_EQ(working ? dir + kSeparator : folder, dir + kSeparator) << folder;
}

class FileStreamContract : public testing::TestWithParam<TStepsCase> {};

TEST_P(FileStreamContract, EachStepDoesItsPartAndAFailureLeavesTheOldText)
{
    const TStepsCase& c = GetParam();
    const int nth = kFoldersAreFlushed && c.nthWhereFoldersFlushed != 0 ? c.nthWhereFoldersFlushed : c.nth;
    if (c.failed != TFailedCall::fcNone && (nth == 0 || CallFailureOf(c.failed).call[0] == '\0'))
        GTEST_SKIP() << "no such call on this system";
    TTempDir dir, record;
    std::map<std::string, std::string> expected;
    if (c.start != TStart::sNone) {
        WriteFile(dir / "cat.po", kOld);
        expected["cat.po"] = c.newText ? kNew : kOld;
    }
    if (c.start == TStart::sTwoNames) {
        std::filesystem::create_hard_link(PathOf(dir / "cat.po"), PathOf(dir / "second.po"));
        expected["second.po"] = expected["cat.po"];
    }
    if (c.start == TStart::sNone && c.newText)
        expected["cat.po"] = kNew;
    std::vector<std::string> args = {"cat.po"};
    args.insert(args.end(), c.steps.begin(), c.steps.end());
    const std::string trace = record / "calls";

    const TProgramRun run = RunSteps(dir.Path(), args, trace, c.failed, nth, c.always);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::vector<TSaid> lines = SaidBy(run);
    ASSERT_EQ(lines.size(), c.steps.size() + 1) << run.out;

    // The plan: beside or in place, as the start makes it.
    bool inPlace = c.start == TStart::sTwoNames;
    if (c.start == TStart::sOneName && kExistingFilesMayGoInPlace && lines[0].said == "ok in place") {
        if (c.failed == TFailedCall::fcRename)
            GTEST_SKIP() << "written in place here: no rename to fail";
        inPlace = true;
    }
    // What a failure leaves beside the file where it must (the copy of the
    // old text, or the old file itself): its name is the system's to choose.
    std::string left;
    const auto after = Snapshot(dir.Path());
    for (const auto& [name, content] : after)
        if (!expected.contains(name))
            left = name;
    const bool leaves = std::find(c.said.begin(), c.said.end(), "kept") != c.said.end() ||
                        std::find(c.said.begin(), c.said.end(), "left") != c.said.end();
    if (leaves) {
        ASSERT_FALSE(left.empty()) << Listing(after);
        expected[left] = kOld;
    }
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const std::string& want = c.said[i];
        const std::string said = want == "plan"      ? (inPlace ? "ok in place" : "ok beside")
                                 : want == "failed"  ? "EWriteError: " + WriteErrorOf(c.failed, false)
                                 : want == "failed+" ? "EWriteError: " + WriteErrorOf(c.failed, true)
                                 : want == "kept"    ? "EWriteError: " + WriteErrorOf(c.failed, false) +
                                                        ". The old text is kept in " + (dir / left)
                                 : want == "left"
                                     ? "EWriteError: The new text is in place, but the old file could not be removed: "
                                       "it is left as " +
                                           (dir / left) + ". " + SystemReasonOf(c.failed)
                                 : want == "broken" ? "EWriteError: Stream write error"
                                                    : want;
        if (want == "folder")
            ExpectFlushedFolder(lines[i].said, inPlace, dir.Path());
        else
            EXPECT_EQ(lines[i].said, said) << "step " << i << ", " << c.steps[i];
    }

    EXPECT_TRUE(after == expected) << "expected:\n" << Listing(expected) << "after:\n" << Listing(after);

    const std::string text = Exists(trace) ? ReadFile(trace) : std::string();
    const TWhat what(TracedCalls(text));
    if (!c.newText) {
        EXPECT_FALSE(EventsOf(TracedCalls(text), what).contains("rename new")) << text;
    }
    if (c.failed != TFailedCall::fcNone)
        return;
    // Without failures: each step made the calls of its part, and only those.
    TContract contract(inPlace);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const TStepEvents step = contract.Step(c.steps[i]);
        const std::set<std::string> events = EventsOf(
            TracedCalls(text.substr(lines[i].from, lines[i + 1].from - lines[i].from)), what);
        SCOPED_TRACE("step " + std::to_string(i) + ", " + c.steps[i] + ": " + Joined(events));
        if (step.none) {
            EXPECT_TRUE(events.empty());
        }
        for (const std::string& event : step.must)
            EXPECT_TRUE(events.contains(event)) << "missing: " << event;
        for (const std::string& event : step.mustNot)
            EXPECT_FALSE(events.contains(event)) << "made: " << event;
    }
    if (!c.newText)
        return;
    // And across the steps, in the order that keeps the text through a crash.
    const TCallTrace calls(trace);
    if (inPlace) {
        EXPECT_EQ(calls.CopyFlushedBeforeOverwrite("cat.po", kFoldersAreFlushed), "") << calls.Listing();
        EXPECT_EQ(calls.OverwriteFlushed("cat.po"), "") << calls.Listing();
    } else {
        EXPECT_EQ(calls.NewTextFlushedBeforeItsName("cat.po"), "") << calls.Listing();
        EXPECT_EQ(calls.NameMadeDurable("cat.po"), "") << calls.Listing();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FileStreamContract, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// Reading, and a file in use by another stream: the open is refused at once
// and the file left as it is.
TEST(FileStreamContract, ReadsAndRefusesAFileInUse)
{
    TTempDir dir, record;
    WriteFile(dir / "cat.po", kOld);
    const std::string inUse = SysErrorMessage(kErrorSharingViolation);
    const struct {
        std::vector<std::string> steps;
        std::vector<std::string> said;
    } cases[] = {
        {{"read"}, {"ok " + kOld}},
        {{"hold", "read"}, {"ok", "EFOpenError: Cannot open file \"" + (dir / "cat.po") + "\". " + inUse}},
        {{"hold", "create"}, {"ok", "EFCreateError: Cannot create file \"" + (dir / "cat.po") + "\". " + inUse}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps.back());
        std::vector<std::string> args = {"cat.po"};
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        const TProgramRun run = RunSteps(dir.Path(), args, record / "calls", TFailedCall::fcNone, 0, false);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<TSaid> lines = SaidBy(run);
        ASSERT_EQ(lines.size(), c.said.size() + 1) << run.out;
        for (std::size_t i = 0; i < c.said.size(); ++i)
            EXPECT_EQ(lines[i].said, c.said[i]) << c.steps[i];
        EXPECT_TRUE(Snapshot(dir.Path()) == (std::map<std::string, std::string>{{"cat.po", kOld}}));
    }
    const TProgramRun missing = RunSteps(dir.Path(), {"missing.po", "read"}, record / "calls", TFailedCall::fcNone, 0,
                                         false);
    const std::vector<TSaid> lines = SaidBy(missing);
    ASSERT_EQ(lines.size(), 2u) << missing.out;
    EXPECT_EQ(lines[0].said, "EFOpenError: Cannot open file \"" + (dir / "missing.po") + "\". " + kFileNotFoundText);
}

} // namespace
