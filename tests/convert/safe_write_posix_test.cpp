// Writing the output never loses what the output path held: a full disk, an
// existing file's owner, mode and links, a symbolic link, files that are not
// regular.

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <thread>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "convert/ConvertTranslationFile.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/test_files.h"

namespace {

// 80 KB of short lines; each gains a CR, so the result is 120 KB.
std::string ManyShortLines(const char* lineBreak = "\n")
{
    // With the default break this is the input, 40000 × 2 = 80000 bytes. Called with "\r\n" it
    // gives the text expected of converting that input, 40000 × 3 = 120000 bytes.
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text.append("x").append(lineBreak);
    return text;
}

// A small tmpfs on a folder of its own, unmounted whatever happens.
class TSmallDisk {
public:
    // A mount that fails is not an error here: it needs rights that a test run may not have. The
    // reason is taken from errno at once, before another call can change it, for the skip message.
    explicit TSmallDisk(const std::string& size)
    {
        if (mount("tmpfs", dir_.Path().c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0)
            mounted_ = true;
        else
            reason_ = std::strerror(errno);
    }
    // The body runs before dir_ is destroyed, so the mount is gone by the time the folder under it
    // goes. MNT_DETACH takes it off the tree even if a file on it is still open.
    ~TSmallDisk()
    {
        if (mounted_)
            umount2(dir_.Path().c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    std::string operator/(const std::string& name) const { return dir_ / name; }
    const std::string& Path() const { return dir_.Path(); }

private:
    TTempDir dir_;
    bool mounted_ = false;
    std::string reason_;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test itself.
#define SKIP_UNLESS_MOUNTED(disk)                                                                                      \
    if (!(disk).Mounted()) {                                                                                           \
        GTEST_SKIP() << "cannot mount a tmpfs here (" << (disk).Reason() << "): disk-full case not run";               \
    }

constexpr const char* kWriteError = "Stream write error";

TEST(ConvertDiskFull, NewOutputIsNotLeftBehind)
{
    TTempDir dir;
    // 64k is 65536 bytes, less than the 120000 of the result, so the write runs out of room
    // partway. The input lies in the other folder and takes none of this space.
    TSmallDisk disk("64k");
    SKIP_UNLESS_MOUNTED(disk);
    WriteFile(dir / "in.po", ManyShortLines());
    EXPECT_EQ(MessageOf<EWriteError>([&] { ConvertTranslationFile(dir / "in.po", disk / "out.po"); }), kWriteError);
    EXPECT_TRUE(Snapshot(disk.Path()).empty());
}

TEST(ConvertDiskFull, ExistingOutputKeepsItsContent)
{
    TTempDir dir;
    TSmallDisk disk("64k");
    SKIP_UNLESS_MOUNTED(disk);
    WriteFile(dir / "in.po", ManyShortLines());
    WriteFile(disk / "out.po", "msgid \"old\"\n");
    EXPECT_EQ(MessageOf<EWriteError>([&] { ConvertTranslationFile(dir / "in.po", disk / "out.po"); }), kWriteError);
    // The whole folder is compared and not just out.po, so a partly written companion left beside
    // it would fail the test too.
    EXPECT_EQ(Snapshot(disk.Path()), (std::map<std::string, std::string>{{"out.po", "msgid \"old\"\n"}}));
}

TEST(ConvertDiskFull, FileConvertedOntoItselfKeepsItsContent)
{
    // 102400 bytes hold the 80000 of the input but neither a second file of 120000 beside it nor
    // the same file grown to 120000. The conversion therefore fails whether it replaces the file
    // or writes it in place.
    TSmallDisk disk("100k");
    SKIP_UNLESS_MOUNTED(disk);
    const std::string text = ManyShortLines();
    WriteFile(disk / "cat.po", text);
    EXPECT_EQ(MessageOf<EWriteError>([&] { ConvertTranslationFile(disk / "cat.po", disk / "cat.po"); }), kWriteError);
    EXPECT_EQ(Snapshot(disk.Path()), (std::map<std::string, std::string>{{"cat.po", text}}));
}

TEST(ConvertDiskFull, FileMadeThroughADanglingLinkIsRemoved)
{
    TTempDir dir;
    TSmallDisk disk("64k");
    SKIP_UNLESS_MOUNTED(disk);
    WriteFile(dir / "in.po", ManyShortLines());
    // The link lies outside the small disk and its target on it, so the file that has to disappear
    // again is the one made at the far end of the link.
    ASSERT_EQ(symlink((disk / "new.po").c_str(), (dir / "link.po").c_str()), 0);
    EXPECT_EQ(MessageOf<EWriteError>([&] { ConvertTranslationFile(dir / "in.po", dir / "link.po"); }), kWriteError);
    EXPECT_TRUE(Snapshot(disk.Path()).empty());
    EXPECT_TRUE(Exists(dir / "link.po"));
}

// The same conversion fits once there is room: the failures above are the disk's.
TEST(ConvertDiskFull, ConvertsWhenThereIsRoom)
{
    // Old and new text together take 80000 + 120000 bytes, well under 1048576, so both can exist
    // at the same time.
    TSmallDisk disk("1m");
    SKIP_UNLESS_MOUNTED(disk);
    WriteFile(disk / "cat.po", ManyShortLines());
    ConvertTranslationFile(disk / "cat.po", disk / "cat.po");
    EXPECT_EQ(ReadFile(disk / "cat.po"), ManyShortLines("\r\n"));
}

TEST(ConvertWriteError, DeviceThatIsFull)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    // /dev/full opens normally and fails each write with ENOSPC, so this case needs no mount and
    // no root.
    EXPECT_EQ(MessageOf<EWriteError>([&] { ConvertTranslationFile(dir / "in.po", "/dev/full"); }), kWriteError);
}

// ---- What stays of an existing output ----

std::string AclText(const std::string& path)
{
    const acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (!acl)
        return "(no ACL)";
    // The text and the ACL are separate allocations of libacl, and each needs its own acl_free.
    char* text = acl_to_any_text(acl, nullptr, ',', 0);
    std::string result = text ? text : "";
    acl_free(text);
    acl_free(acl);
    return result;
}

std::string Attribute(const std::string& path, const char* name)
{
    // A value longer than 256 bytes makes getxattr fail and reads as "(none)", so attributes
    // checked here must be short. The value carries no terminating NUL, hence the string is built
    // from the returned size.
    char value[256];
    const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(size));
}

// An output with one name is replaced by a new file that has all the old one had.
TEST(ConvertExistingOutput, ReplacedFileKeepsOwnerModeAclAndAttributes)
{
    TTempDir dir;
    const std::string out = dir / "out.po";
    WriteFile(dir / "in.po", kEntry);
    WriteFile(out, "old\n");
    ASSERT_EQ(chmod(out.c_str(), 0640), 0);
    // An entry for a named user requires a mask. Once the ACL is set, the group bits of st_mode
    // show that mask, so the mode reads 0660 and no longer the 0640 set above. Comparing st_mode
    // later thus covers the mask as well.
    const acl_t acl = acl_from_text("u::rw-,u:65534:rw-,g::r--,m::rw-,o::---");
    ASSERT_NE(acl, nullptr);
    if (acl_set_file(out.c_str(), ACL_TYPE_ACCESS, acl) != 0 ||
        setxattr(out.c_str(), "user.origin", "translator", 10, 0) != 0) {
        acl_free(acl);
        GTEST_SKIP() << "the temporary folder's file system keeps no ACLs or extended attributes";
    }
    acl_free(acl);
    if (geteuid() == 0) { // only root can give the file to someone else
        ASSERT_EQ(chown(out.c_str(), 65534, 65534), 0);
    }
    struct stat before;
    ASSERT_EQ(stat(out.c_str(), &before), 0);
    const std::string aclBefore = AclText(out);

    ConvertTranslationFile(dir / "in.po", out);

    struct stat after;
    ASSERT_EQ(stat(out.c_str(), &after), 0);
    // A different inode proves that the output was replaced by a new file and not rewritten, so
    // everything compared below had to be carried over to it.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(AclText(out), aclBefore);
    EXPECT_EQ(Attribute(out, "user.origin"), "translator");
    EXPECT_EQ(Snapshot(dir.Path()),
              (std::map<std::string, std::string>{{"in.po", kEntry}, {"out.po", kEntryConverted}}));
}

// A change of owner clears them; they are given back.
TEST(ConvertExistingOutput, ReplacedFileKeepsSetIdAndStickyBits)
{
    TTempDir dir;
    const std::string out = dir / "out.po";
    WriteFile(dir / "in.po", kEntry);
    for (const mode_t mode : {04755, 02755, 01644, 06750}) {
        // Each round starts from a new file. Writing into the one left by the round before would
        // keep its owner and mode.
        std::filesystem::remove(out);
        WriteFile(out, "old\n");
        if (geteuid() == 0) {
            ASSERT_EQ(chown(out.c_str(), 65534, 65534), 0);
        }
        // This has to follow the chown, which clears the set-user-ID and set-group-ID bits of an
        // executable file.
        ASSERT_EQ(chmod(out.c_str(), mode), 0);
        struct stat before, after;
        // The mode is read back and not taken from the list, since the system may drop a bit that
        // this user may not set, such as set-group-ID for a group the user is not in.
        ASSERT_EQ(stat(out.c_str(), &before), 0);
        ConvertTranslationFile(dir / "in.po", out);
        ASSERT_EQ(stat(out.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << std::oct << mode;
        EXPECT_EQ(ReadFile(out), kEntryConverted);
    }
}

// A catalogue bind-mounted over its name cannot be renamed over: it is
// written in place.
TEST(ConvertExistingOutput, CatalogueMountedOverItsNameIsWrittenInPlace)
{
    TTempDir dir;
    WriteFile(dir / "real.po", kEntry);
    WriteFile(dir / "cat.po", "under the mount\n");
    // From here on both names lead to the same file, real.po, and the file first written as cat.po
    // is hidden until the unmount.
    if (mount((dir / "real.po").c_str(), (dir / "cat.po").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount a file here: " << std::strerror(errno);
    // A failure is kept as text, and the checks wait until after the unmount, so that the mount
    // does not stay on a file of the temporary folder.
    std::string message;
    try {
        ConvertTranslationFile(dir / "cat.po", dir / "cat.po");
    } catch (const EStreamError& e) {
        message = e.what();
    }
    const auto mounted = Snapshot(dir.Path());
    umount2((dir / "cat.po").c_str(), MNT_DETACH);
    EXPECT_EQ(message, "");
    EXPECT_EQ(mounted, (std::map<std::string, std::string>{{"cat.po", kEntryConverted}, {"real.po", kEntryConverted}}));
    EXPECT_EQ(ReadFile(dir / "cat.po"), "under the mount\n");
}

// The hidden companions of a name that only just fits (here: a path of the
// greatest length the system takes) are shortened to fit: the new file
// beside it, and the copy of its old text in place.
TEST(ConvertFileNames, NameThatOnlyJustFitsIsReplacedAndConvertedInPlace)
{
    TTempDir dir;
    std::string folder = dir.Path();
    const std::string name = "sixteen bytes.po";
    // PATH_MAX counts the terminating NUL. With 4096 that leaves 4096 - 1 for the NUL - 1 for the
    // slash - 16 for the name = 4078 bytes for the folder.
    const std::size_t folderSize = PATH_MAX - 1 - 1 - name.size();
    while (folder.size() < folderSize) {
        // Each step adds a slash and at most 200 letters, under the usual limit of 255 bytes for
        // one name. The last step takes just what is left: with 150 bytes to go, a slash and 149
        // letters.
        folder += '/' + std::string(std::min<std::size_t>(200, folderSize - folder.size() - 1), 'f');
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    }
    const std::string path = folder + '/' + name;
    ASSERT_EQ(path.size(), PATH_MAX - 1u);
    WriteFile(dir / "in.po", kEntry);
    WriteFile(path, "old\n");
    ConvertTranslationFile(dir / "in.po", path);
    EXPECT_EQ(ReadFile(path), kEntryConverted);
    WriteFile(path, kEntry);
    // A second name for the file turns the next conversion into one in place, because a
    // replacement would leave this name with the old text. It is shorter than the first name, so
    // its path fits too.
    ASSERT_EQ(link(path.c_str(), (folder + "/second name.po").c_str()), 0);
    ConvertTranslationFile(path, path);
    EXPECT_EQ(Snapshot(folder),
              (std::map<std::string, std::string>{{name, kEntryConverted}, {"second name.po", kEntryConverted}}));
}

TEST(ConvertExistingOutput, NewOutputGetsTheModeOfTheUmask)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    // The umask belongs to the whole process, so it is put back before any check can leave the
    // test. A new file asks for 0666, and 0666 without the bits of 027 is 0640.
    const mode_t previous = umask(027);
    ConvertTranslationFile(dir / "in.po", dir / "new.po");
    umask(previous);
    struct stat status;
    ASSERT_EQ(stat((dir / "new.po").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(ConvertExistingOutput, KeepsOwnerModeAndHardLinks)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", "old\n");
    ASSERT_EQ(chmod((dir / "out.po").c_str(), 0640), 0);
    ASSERT_EQ(link((dir / "out.po").c_str(), (dir / "other name.po").c_str()), 0);
    if (geteuid() == 0) { // only root can give the file to someone else
        ASSERT_EQ(chown((dir / "out.po").c_str(), 65534, 65534), 0);
    }
    struct stat before;
    ASSERT_EQ(stat((dir / "out.po").c_str(), &before), 0);

    ConvertTranslationFile(dir / "in.po", dir / "out.po");

    struct stat after;
    ASSERT_EQ(stat((dir / "out.po").c_str(), &after), 0);
    // The same inode, unlike for an output with a single name: the text was written into the
    // existing file, which is how the other name comes to show it below.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(ReadFile(dir / "other name.po"), kEntryConverted);
}

TEST(ConvertExistingOutput, SymbolicLinkStaysALinkAndItsTargetGetsTheText)
{
    TTempDir dir;
    ASSERT_EQ(mkdir((dir / "real").c_str(), 0755), 0);
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "real/out.po", "old\n");
    // The target is relative to the folder of the link and not to the working directory, so the
    // converter has to resolve it from there.
    ASSERT_EQ(symlink("real/out.po", (dir / "out.po").c_str()), 0);
    ConvertTranslationFile(dir / "in.po", dir / "out.po");
    EXPECT_EQ(Snapshot(dir.Path()), (std::map<std::string, std::string>{
                                        {"in.po", kEntry},
                                        {"out.po", "-> real/out.po"},
                                        {"real", "(folder or device)"},
                                        {"real/out.po", kEntryConverted},
                                    }));
}

TEST(ConvertExistingOutput, DanglingLinkGetsItsTargetMade)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    ASSERT_EQ(symlink("new.po", (dir / "out.po").c_str()), 0);
    ConvertTranslationFile(dir / "in.po", dir / "out.po");
    EXPECT_EQ(ReadFile(dir / "new.po"), kEntryConverted);
}

TEST(ConvertExistingOutput, NullDeviceIsWrittenNotReplaced)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    ConvertTranslationFile(dir / "in.po", "/dev/null");
    struct stat status;
    ASSERT_EQ(stat("/dev/null", &status), 0);
    // Run as root, a rename over the path would succeed and leave a regular file in place of the
    // device.
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST(ConvertExistingOutput, PipeIsWrittenNotReplaced)
{
    TTempDir dir;
    const std::string text = ManyShortLines(); // more than a pipe holds at once
    WriteFile(dir / "in.po", text);
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);

    std::string received;
    // The reader needs its own thread: opening a pipe for writing waits for a reader, and the
    // 120000 bytes exceed the 65536 a Linux pipe holds by default, so the writer also waits for it
    // to be drained.
    std::thread reader([&] {
        const int handle = open((dir / "pipe").c_str(), O_RDONLY);
        char block[4096];
        // read gives 0 once the writing end is closed, which ends the loop.
        for (ssize_t count; (count = read(handle, block, sizeof block)) > 0;)
            received.append(block, static_cast<std::size_t>(count));
        close(handle);
    });
    ConvertTranslationFile(dir / "in.po", dir / "pipe");
    // The received text is complete only after the join, and until then the other thread may still
    // be appending to it.
    reader.join();

    EXPECT_EQ(received, ManyShortLines("\r\n"));
    struct stat status;
    ASSERT_EQ(lstat((dir / "pipe").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

} // namespace
