// The sharing rules on Windows: a file that another process holds open.
// Input: others may read it, nobody may write it; output: no sharing.

#include <windows.h>
#include <string>

#include <gtest/gtest.h>

#include "convert/ConvertTranslationFile.h"
#include "platform/rtl/syserror.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/held_file_win32.h"
#include "tests/support/test_files.h"

namespace {

// The text is asked from the system, so the expected messages match whatever language Windows
// reports errors in.
const std::string kInUse = SysErrorMessage(ERROR_SHARING_VIOLATION);

TEST(ConvertSharing, InputOpenForWritingElsewhereFailsAtOnce)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    // Both share modes let others read, and "all" would permit everything. The refusal therefore
    // comes from the conversion's side, which does not tolerate an existing writer.
    for (const char* share : {"all", "read"}) {
        // Built anew in each round, so the first handle is gone before the file is opened with the
        // next share mode.
        THeldFile writer(dir / "in.po", "write", share);
        EXPECT_EQ(MessageOf<EFOpenError>([&] { ConvertTranslationFile(dir / "in.po", dir / "out.po"); }),
                  "Cannot open file \"" + (dir / "in.po") + "\". " + kInUse)
            << share;
        EXPECT_FALSE(Exists(dir / "out.po"));
    }
}

TEST(ConvertSharing, InputHeldWithoutSharingFailsAtOnce)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    // Here the holder only reads, but it shares nothing, so the conversion's own read is what gets
    // refused.
    THeldFile reader(dir / "in.po", "read", "none");
    EXPECT_EQ(MessageOf<EFOpenError>([&] { ConvertTranslationFile(dir / "in.po", dir / "out.po"); }),
              "Cannot open file \"" + (dir / "in.po") + "\". " + kInUse);
    EXPECT_FALSE(Exists(dir / "out.po"));
}

TEST(ConvertSharing, InputReadByAnotherReaderConverts)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    THeldFile reader(dir / "in.po", "read", "read");
    ConvertTranslationFile(dir / "in.po", dir / "out.po");
    EXPECT_EQ(ReadFile(dir / "out.po"), kEntryConverted);
}

TEST(ConvertSharing, OutputOpenElsewhereFailsAtOnceAndStaysAsItWas)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", "old output\n");
    // With "all" the holder would allow the write, so that round shows that the output is opened
    // without sharing.
    for (const char* share : {"all", "read", "none"}) {
        {
            // The inner block ends the hold before the snapshot, which could not read out.po while
            // it is held with "none".
            THeldFile reader(dir / "out.po", "read", share);
            EXPECT_EQ(MessageOf<EFCreateError>([&] { ConvertTranslationFile(dir / "in.po", dir / "out.po"); }),
                      "Cannot create file \"" + (dir / "out.po") + "\". " + kInUse)
                << share;
        }
        // The comparison covers names and contents together, so a leftover temporary file would
        // show up as an extra entry.
        EXPECT_EQ(Snapshot(dir.Path()),
                  (std::map<std::string, std::string>{{"in.po", kEntry}, {"out.po", "old output\n"}}))
            << "the output as it was, and nothing left beside it";
    }
}

// Such a reader does no harm to the input side, as the test with another reader shows. The failure
// comes from the output side, hence EFCreateError.
TEST(ConvertSharing, FileConvertedOntoItselfWhileAnotherReadsItFails)
{
    TTempDir dir;
    WriteFile(dir / "cat.po", kEntry);
    THeldFile reader(dir / "cat.po", "read", "read");
    EXPECT_EQ(MessageOf<EFCreateError>([&] { ConvertTranslationFile(dir / "cat.po", dir / "cat.po"); }),
              "Cannot create file \"" + (dir / "cat.po") + "\". " + kInUse);
    // The reader is still open here, but it shares reading, so the file can be checked.
    EXPECT_EQ(ReadFile(dir / "cat.po"), kEntry);
}

} // namespace
