// The stand-in's TaskDialog in a process without an application to show it on.
// The program links Qt as the real one does, so unloading the stand-in does
// not unload Qt with it.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/rtl/dynlibs.h"
#include "platform/stubs/comctl32/commctrl.h"
#include "tests/support/library_state.h"

TEST(StandInTaskDialogWithoutApplication, Fails)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    HMODULE library = LoadLibrary("COMCTL32.DLL");
    ASSERT_NE(library, nullptr);
    auto taskDialog = reinterpret_cast<TTaskDialog>(GetProcAddress(library, "TaskDialog"));
    ASSERT_NE(taskDialog, nullptr);
    int pressed = -1;
    EXPECT_EQ(taskDialog(nullptr, nullptr, u"T", u"", u"C", TDCBF_OK_BUTTON, nullptr, &pressed), E_FAIL);
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_FALSE(IsLoaded(STAND_IN_DIR "/comctl32.so"));
}
