// The sharing rules on Linux: flock locks held through another open file
// description, as another process holds them.

#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "convert/ConvertTranslationFile.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/test_files.h"

namespace {

// A lock on the file through a description of its own, as another process holds it.
class TLockHolder {
public:
    // flock ties a lock to the open file description, so a second open in the same process
    // conflicts just as another process would. Read access is enough even for LOCK_EX.
    TLockHolder(const std::string& path, int operation) : handle_(open(path.c_str(), O_RDONLY))
    {
        EXPECT_GE(handle_, 0);
        // LOCK_NB makes a lock that cannot be had fail the test here instead of blocking it.
        EXPECT_EQ(flock(handle_, operation | LOCK_NB), 0);
    }
    // Closing the only descriptor of this description also releases its lock, so no explicit
    // unlock is needed.
    ~TLockHolder() { close(handle_); }

private:
    int handle_;
};

TEST(ConvertSharing, InputLockedByAWriterFailsAtOnce)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    // The holder lives until the end of the test, so a conversion that waited for the lock would
    // hang here rather than fail.
    TLockHolder writer(dir / "in.po", LOCK_EX);
    EXPECT_EQ(MessageOf<EFOpenError>([&] { ConvertTranslationFile(dir / "in.po", dir / "out.po"); }),
              "Cannot open file \"" + (dir / "in.po") +
                  "\". The process cannot access the file because it is being used by another process");
    EXPECT_FALSE(Exists(dir / "out.po"));
}

TEST(ConvertSharing, InputReadByAnotherReaderConverts)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    // Shared locks can coexist, so this passes only if the conversion does not ask for an
    // exclusive lock on its input.
    TLockHolder reader(dir / "in.po", LOCK_SH);
    ConvertTranslationFile(dir / "in.po", dir / "out.po");
    EXPECT_EQ(ReadFile(dir / "out.po"), kEntryConverted);
}

TEST(ConvertSharing, OutputInUseFailsAtOnceAndStaysAsItWas)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", "old output\n");
    // For the output even a shared lock is enough to refuse, whereas the same lock on the input is
    // accepted.
    TLockHolder reader(dir / "out.po", LOCK_SH);
    EXPECT_EQ(MessageOf<EFCreateError>([&] { ConvertTranslationFile(dir / "in.po", dir / "out.po"); }),
              "Cannot create file \"" + (dir / "out.po") +
                  "\". The process cannot access the file because it is being used by another process");
    EXPECT_EQ(ReadFile(dir / "out.po"), "old output\n");
}

} // namespace
