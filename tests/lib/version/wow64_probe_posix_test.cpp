#include <gtest/gtest.h>

#include "lib/QMXWindows64.h"
#include "tests/support/library_state.h"

namespace {

const std::string standIn = STAND_IN_DIR "/kernel32.so";
const std::string bareKernel = TEST_LIBS_DIR "/bare-kernel32";

// Looks at both sides of a release: the globals are null, and the file at the given path is no
// longer loaded in the process.
void ExpectReleased(const std::string& path)
{
    EXPECT_EQ(QMXKernel32Library, nullptr);
    EXPECT_EQ(QMXIsWow64Process, nullptr);
    EXPECT_EQ(QMXWow64EnableWow64FsRedirection, nullptr);
    EXPECT_EQ(QMXWow64RevertWow64FsRedirection, nullptr);
    EXPECT_EQ(QMXWow64DisableWow64FsRedirection, nullptr);
    EXPECT_FALSE(IsLoaded(path));
}

TEST(Wow64Probe, ResolvesTheFourFunctionsOfTheStandIn)
{
    ASSERT_TRUE(QMXProbeWow64());
    ASSERT_NE(QMXKernel32Library, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(QMXIsWow64Process), GetProcAddress(QMXKernel32Library, "IsWow64Process"));
    ASSERT_NE(QMXIsWow64Process, nullptr);
    ASSERT_NE(QMXWow64EnableWow64FsRedirection, nullptr);
    ASSERT_NE(QMXWow64RevertWow64FsRedirection, nullptr);
    ASSERT_NE(QMXWow64DisableWow64FsRedirection, nullptr);

    // This is a 64-bit build, so it runs on its own kernel, not under WOW64.
    BOOL wow64 = -1;
    // The flag starts at -1, neither TRUE nor FALSE, so a call that succeeds without writing it is
    // noticed on a 64-bit build.
    EXPECT_TRUE(QMXIsWow64Process(nullptr, &wow64));
    if constexpr (sizeof(void*) == 8) {
        EXPECT_EQ(wow64, FALSE);
    }
    EXPECT_FALSE(QMXIsWow64Process(nullptr, nullptr));
    PVOID old = &wow64;
    // Disable fills in the old value that Revert then takes back, so the two must run in this
    // order.
    EXPECT_TRUE(QMXWow64DisableWow64FsRedirection(&old));
    EXPECT_TRUE(QMXWow64RevertWow64FsRedirection(old));
    EXPECT_TRUE(QMXWow64EnableWow64FsRedirection(TRUE));

    QMXReleaseWow64();
    ExpectReleased(standIn);
}

TEST(Wow64Probe, SucceedsWithEmptySlotsWhereTheFunctionsAreMissing)
{
    TLibraryFolderScope folder(bareKernel);
    // Success depends on the library being loaded, not on what it exports; callers must still test
    // each slot for null.
    ASSERT_TRUE(QMXProbeWow64());
    EXPECT_NE(QMXKernel32Library, nullptr);
    EXPECT_EQ(QMXIsWow64Process, nullptr);
    EXPECT_EQ(QMXWow64EnableWow64FsRedirection, nullptr);
    EXPECT_EQ(QMXWow64RevertWow64FsRedirection, nullptr);
    EXPECT_EQ(QMXWow64DisableWow64FsRedirection, nullptr);
    QMXReleaseWow64();
    ExpectReleased(bareKernel + "/kernel32.so");
}

TEST(Wow64Probe, FailsWithoutTheLibrary)
{
    TLibraryFolderScope folder(TEST_LIBS_DIR "/empty");
    EXPECT_FALSE(QMXProbeWow64());
    ExpectReleased(standIn);
    QMXReleaseWow64(); // releasing again does nothing
    ExpectReleased(standIn);
}

TEST(Wow64Probe, ModuleStepsHoldTheLibraryFromStartToEnd)
{
    QMXWindows64Module.startUp();
    EXPECT_TRUE(IsLoaded(standIn));
    EXPECT_NE(QMXIsWow64Process, nullptr);
    QMXWindows64Module.startUp(); // a second start takes no second load
    QMXWindows64Module.shutDown();
    // One shutDown has to be enough after two startUps. A second load would leave a count of one,
    // and the file would still be loaded here.
    ExpectReleased(standIn);
}

} // namespace
