// A move to a screen of another resolution under Wine: WM_DPICHANGED, as the system sends
// it to a program aware of each monitor's resolution, scales the window and puts it
// where the system suggests.
#include "tests/app/apptest.h"
// After the layer's headers: windows.h defines some of their names (DEFAULT_CHARSET...).
#include "platform/ui/win32/win32nativetesting.h"

namespace {

TEST(ScreenResolution, DpiChangedTo144ScalesTheWindowAndTakesTheSuggestedPlace)
{
    TOwned<TForm1> form(Create<TForm1>(nullptr));
    ShowActive(form.get());
    HWND window = NativeWindowForTesting(form->GetHandle());
    RECT suggested{40, 30, 40 + 820, 30 + 250};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    ProcessEvents();
    ExpectScaledTo144(form.get());
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    EXPECT_EQ(std::pair(outer.left, outer.top), std::pair(40L, 30L));
    EXPECT_EQ(std::pair(client.right, client.bottom), std::pair(794L, 207L));

    // Back on a screen of 96: the window as designed.
    RECT back{40, 30, 40 + 540, 30 + 170};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
    ProcessEvents();
    EXPECT_EQ(form->GetPixelsPerInch(), 96);
    GetClientRect(window, &client);
    EXPECT_EQ(std::pair(client.right, client.bottom), std::pair(529L, 138L));
    EXPECT_EQ(NativeBounds(form->feOutput), (TWSRect{112, 64, 405, 21}));
}

} // namespace
