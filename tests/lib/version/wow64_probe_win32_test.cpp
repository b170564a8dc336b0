// The 64-bit probe on Windows: the four names in the system's Kernel32.dll.

#include <gtest/gtest.h>

#include "lib/QMXWindows64.h"
#include "tests/support/system_win32.h"

namespace {

void ExpectReleased()
{
    EXPECT_EQ(QMXKernel32Library, nullptr);
    EXPECT_EQ(QMXIsWow64Process, nullptr);
    EXPECT_EQ(QMXWow64EnableWow64FsRedirection, nullptr);
    EXPECT_EQ(QMXWow64RevertWow64FsRedirection, nullptr);
    EXPECT_EQ(QMXWow64DisableWow64FsRedirection, nullptr);
}

TEST(Wow64Probe, ResolvesTheFourFunctionsOfTheRealKernel32)
{
    ASSERT_TRUE(QMXProbeWow64());
    ASSERT_EQ(static_cast<void*>(QMXKernel32Library), KernelModule());
    const std::pair<void*, const char*> slots[] = {
        {reinterpret_cast<void*>(QMXIsWow64Process), "IsWow64Process"},
        {reinterpret_cast<void*>(QMXWow64EnableWow64FsRedirection), "Wow64EnableWow64FsRedirection"},
        {reinterpret_cast<void*>(QMXWow64RevertWow64FsRedirection), "Wow64RevertWow64FsRedirection"},
        {reinterpret_cast<void*>(QMXWow64DisableWow64FsRedirection), "Wow64DisableWow64FsRedirection"},
    };
    for (const auto& [slot, name] : slots) {
        EXPECT_NE(slot, nullptr) << name;
        EXPECT_EQ(slot, KernelExport(name)) << name;
    }
    ASSERT_NE(QMXIsWow64Process, nullptr);

    // Called through the slot's type (stdcall), the system's function answers
    // as it does when called directly, and the stack survives the call.
    BOOL throughSlot = -1;
    bool direct = false;
    EXPECT_TRUE(QMXIsWow64Process(reinterpret_cast<HANDLE>(-1), &throughSlot)); // the current process
    ASSERT_TRUE(IsWow64Direct(direct));
    EXPECT_EQ(throughSlot != FALSE, direct);

    QMXReleaseWow64();
    ExpectReleased();
}

TEST(Wow64Probe, ModuleStepsHoldTheLibraryFromStartToEnd)
{
    QMXWindows64Module.startUp();
    EXPECT_NE(QMXKernel32Library, nullptr);
    EXPECT_NE(QMXIsWow64Process, nullptr);
    QMXWindows64Module.startUp(); // a second start takes no second load
    QMXWindows64Module.shutDown();
    ExpectReleased();
    QMXReleaseWow64(); // releasing again does nothing
    ExpectReleased();
}

} // namespace
