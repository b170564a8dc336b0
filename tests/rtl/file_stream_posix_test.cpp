// What another program does to a file the stream holds, where the system lets
// it (on Windows the stream's share mode refuses it any write).
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/rtl/filestream.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// Overwritten in place, the stream reads its old text from the copy it made;
// destroyed before its first write, it leaves the file as it is then, with
// whatever another program saved there meanwhile, and removes the copy.
TEST(FileStreamInPlace, DestroyedBeforeItsFirstWriteLeavesWhatAnotherProgramSaved)
{
    TTempDir dir;
    WriteFile(dir / "cat.po", "old text\n");
    fs::create_hard_link(dir / "cat.po", dir / "second.po");
    {
        TFileStream stream(dir / "cat.po", TFileMode::fmCreate);
        ASSERT_TRUE(stream.WritesInPlace());
        char text[64];
        ASSERT_EQ(stream.Read(text, sizeof text), 9u); // the copy is made
        std::ofstream(dir / "second.po", std::ios::binary | std::ios::trunc) << "their text\n";
    }
    EXPECT_EQ(Snapshot(dir.Path()),
              (std::map<std::string, std::string>{{"cat.po", "their text\n"}, {"second.po", "their text\n"}}));
}

} // namespace
