// A full copy-on-write file system: overwriting a block needs new space
// there, so a reservation in place proves nothing. A btrfs image on a loop
// device shows that the catalogue is kept whole all the same, beside it or in
// place; an ext2 image, which has no way to reserve space, that a catalogue
// is converted in place there all the same.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "convert/ConvertTranslationFile.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace {

// A 256 MiB image of `type` mounted on a folder of its own, unmounted whatever happens.
class TLoopDisk {
public:
    explicit TLoopDisk(const std::string& type)
    {
        if (geteuid() != 0) {
            reason_ = "needs root to mount a file system";
            return;
        }
        const std::string image = dir_ / "disk.img", mountPoint = dir_ / "disk";
        const TProgramRun make = RunProgram(
            "/bin/sh",
            {"-c",
             "truncate -s 256M \"$0\" && mkfs.$2 -q \"$0\" </dev/null && mkdir \"$1\" && mount -o loop \"$0\" \"$1\"",
             image, mountPoint, type});
        if (make.exitCode != 0) {
            reason_ = "cannot make and mount a " + type + " image here: " + make.err;
            return;
        }
        path_ = mountPoint;
        // ext2 starts with a folder of its own.
        std::filesystem::remove_all(path_ + "/lost+found");
    }
    ~TLoopDisk()
    {
        if (!path_.empty())
            umount2(path_.c_str(), MNT_DETACH); // the loop device goes with it
    }
    bool Mounted() const { return !path_.empty(); }
    const std::string& Reason() const { return reason_; }
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + '/' + name; }

private:
    TTempDir dir_;
    std::string path_, reason_;
};

// Writes `path` until the file system has no room left, then gives back
// `spare` bytes of it.
void FillUp(const std::string& path, off_t spare)
{
    const int handle = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(handle, 0);
    const std::string block(1 << 20, 'f');
    off_t size = 0;
    for (ssize_t done; (done = write(handle, block.data(), block.size())) > 0;)
        size += done;
    ASSERT_GT(size, spare);
    EXPECT_EQ(ftruncate(handle, size - spare), 0);
    fsync(handle);
    close(handle);
    sync();
}

std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(ConvertCopyOnWriteDisk, FullDiskKeepsTheCatalogueWhole)
{
    TLoopDisk disk("btrfs");
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    const std::string text = LargeCatalogue(7 << 20);
    WriteFile(disk / "cat.po", text);
    // Room for the catalogue's growth, not for a copy: what an overwrite in
    // place would run out of half-way.
    FillUp(disk / "filler", 2 << 20);

    EXPECT_EQ(MessageOf<EStreamError>([&] { ConvertTranslationFile(disk / "cat.po", disk / "cat.po"); }),
              "Stream write error");
    EXPECT_TRUE(ReadFile(disk / "cat.po") == text) << "the catalogue changed";
    EXPECT_EQ(Names(disk.Path()), (std::set<std::string>{"cat.po", "filler"}));

    // With room again the same conversion is done: the failure was the disk's.
    ASSERT_EQ(unlink((disk / "filler").c_str()), 0);
    sync();
    ConvertTranslationFile(disk / "cat.po", disk / "cat.po");
    TTempDir elsewhere;
    WriteFile(elsewhere / "cat.po", text);
    ConvertTranslationFile(elsewhere / "cat.po", elsewhere / "cat.po");
    EXPECT_TRUE(ReadFile(disk / "cat.po") == ReadFile(elsewhere / "cat.po"));
}

// With two names the catalogue is overwritten in place: without room for the
// copy of its old text nothing is touched; with room for the copy but not
// for the overwrite, the catalogue is put back or its old text stays in the
// copy named by the message.
TEST(ConvertCopyOnWriteDisk, FullDiskKeepsAHardLinkedCatalogueOrItsCopy)
{
    const std::string text = LargeCatalogue(7 << 20);
    for (const off_t spare : {off_t{2} << 20, off_t{12} << 20}) {
        TLoopDisk disk("btrfs");
        if (!disk.Mounted())
            GTEST_SKIP() << disk.Reason();
        WriteFile(disk / "cat.po", text);
        ASSERT_EQ(link((disk / "cat.po").c_str(), (disk / "second name.po").c_str()), 0);
        FillUp(disk / "filler", spare);

        const std::string message = MessageOf<EWriteError>(
            [&] { ConvertTranslationFile(disk / "cat.po", disk / "cat.po"); });
        const std::string copy = disk / ".cat.po.ordinex-old";
        if (message == "Stream write error") {
            EXPECT_TRUE(ReadFile(disk / "cat.po") == text) << "the catalogue changed, spare " << spare;
            EXPECT_EQ(Names(disk.Path()), (std::set<std::string>{"cat.po", "filler", "second name.po"}));
        } else {
            EXPECT_EQ(message, "Stream write error. The old text is kept in " + copy);
            EXPECT_TRUE(ReadFile(copy) == text) << "the copy is not the old text, spare " << spare;
        }
    }
}

// ext2 has no fallocate: the space cannot be reserved, and need not be.
TEST(ConvertDiskWithoutReservation, HardLinkedCatalogueIsConvertedInPlace)
{
    TLoopDisk disk("ext2");
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    WriteFile(disk / "cat.po", Fixture("sq.po"));
    ASSERT_EQ(link((disk / "cat.po").c_str(), (disk / "second name.po").c_str()), 0);
    ConvertTranslationFile(disk / "cat.po", disk / "cat.po");
    EXPECT_EQ(ReadFile(disk / "second name.po"), Fixture("expected/sq.po"));
    EXPECT_EQ(Names(disk.Path()), (std::set<std::string>{"cat.po", "second name.po"}));
}

} // namespace
