// A full copy-on-write file system: overwriting a block needs new space
// there, so a reservation in place proves nothing. A btrfs image on a loop
// device shows that the catalogue is kept whole all the same.

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "convert/ConvertTranslationFile.h"
#include "platform/rtl/sysutils.h"
#include "tests/convert/run_program.h"
#include "tests/convert/test_files.h"

namespace {

// A 256 MiB btrfs image mounted on a folder of its own, unmounted whatever happens.
class TBtrfsDisk {
public:
    TBtrfsDisk()
    {
        if (geteuid() != 0) {
            reason_ = "needs root to mount a file system";
            return;
        }
        const std::string image = dir_ / "btrfs.img", mountPoint = dir_ / "disk";
        const TProgramRun make = RunProgram("/bin/sh", {"-c",
            "truncate -s 256M \"$0\" && mkfs.btrfs -q \"$0\" && mkdir \"$1\" && mount -o loop \"$0\" \"$1\"",
            image, mountPoint});
        if (make.exitCode != 0) {
            reason_ = "cannot make and mount a btrfs image here: " + make.err;
            return;
        }
        path_ = mountPoint;
    }
    ~TBtrfsDisk()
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
    TBtrfsDisk disk;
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

} // namespace
