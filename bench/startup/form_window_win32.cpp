// The yardstick for start-up under Wine: Ordinex.exe's window written by hand on user32,
// with no templates and no component layer: the same three labels, two edits with their
// browse buttons, Process and Close at the same places, in Tahoma of -11 pixels, with the
// program's icon and manifest (bench/startup.sh compiles it with them), centred as
// Ordinex.exe centres its window.
#include <windows.h>

namespace {

// The arguments of CreateWindowExW that differ from one control to the next. Positions and sizes
// are pixels in the client area of the window.
struct TChild {
    const wchar_t* className;
    const wchar_t* text;
    DWORD style, exStyle;
    int left, top, width, height;
};

// The order matters: wWinMain numbers the entries from 1 as it creates them, so the input edit is
// 4 and Close is 7. Those two numbers are written out in SetFocus and WindowProc, and moving an
// entry means changing them as well. Creation order is also the order in which Tab visits the
// controls.
constexpr TChild kChildren[] = {
    {L"STATIC",
     L"Please enter the name of the translation file to convert from %s, %d style parameters to %1, %2 style:", SS_LEFT,
     0, 12, 12, 503, 13},
    {L"STATIC", L"&Input filename:", SS_LEFT, 0, 12, 40, 73, 13},
    {L"STATIC", L"&Output filename:", SS_LEFT, 0, 12, 68, 81, 13},
    {L"EDIT", L"default.po", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 112, 36, 379, 21},
    {L"BUTTON", L"...", BS_PUSHBUTTON | WS_TABSTOP, 0, 496, 36, 21, 21},
    {L"BUTTON", L"&Process", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 181, 100, 75, 25},
    {L"BUTTON", L"Close", BS_PUSHBUTTON | WS_TABSTOP, 0, 273, 100, 75, 25},
    {L"EDIT", L"output.po", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 112, 64, 379, 21},
    {L"BUTTON", L"...", BS_PUSHBUTTON | WS_TABSTOP, 0, 496, 64, 21, 21},
};

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // IsDialogMessageW turns Esc into a command with the id IDCANCEL. That is 2, also the id
        // of the "&Input filename:" label, but a static control without SS_NOTIFY sends no
        // commands, so the two do not clash.
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == 7) // Esc, Close
            DestroyWindow(window);
        return 0;
    // Puts WM_QUIT in the queue, which makes GetMessageW return 0 and ends the loop in wWinMain.
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    // The title bar's close button needs no case of its own: the default answer to WM_CLOSE
    // destroys the window, which leads to WM_DESTROY above.
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                      GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                        LR_DEFAULTCOLOR));
    // A system brush belongs to the system, so it is not deleted at the end as the font is.
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"FormWindow";
    RegisterClassExW(&windowClass);

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_APPWINDOW | WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
    // 529 by 138 is the client area. AdjustWindowRectEx grows the rectangle outwards, so left and
    // top turn negative and the size has to be taken as a difference: a 3-pixel border at each
    // side gives -3 to 532, a width of 535.
    RECT outer{0, 0, 529, 138};
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    RECT area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // Centred in the work area, which leaves out the taskbar. With an area from 0 to 1920 and a
    // width of 535, the left edge is at (1920 - 535) / 2 = 692. The style lacks WS_VISIBLE, so
    // nothing shows until ShowWindow.
    HWND window = CreateWindowExW(
        exStyle, L"FormWindow", L"Ordinex", style, area.left + (area.right - area.left - width) / 2,
        area.top + (area.bottom - area.top - height) / 2, width, height, nullptr, nullptr, instance, nullptr);
    // A negative height asks for the height of the characters; a positive one would mean the cell,
    // which includes the internal leading.
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
    int id = 1;
    for (const TChild& c : kChildren) {
        // For a child window the menu argument carries the control's id, hence the cast from a
        // number to HMENU.
        HWND child = CreateWindowExW(c.exStyle, c.className, c.text, WS_CHILD | WS_VISIBLE | c.style, c.left, c.top,
                                     c.width, c.height, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)),
                                     instance, nullptr);
        // The control uses the font but does not own it, so the font must live as long as the
        // controls. FALSE asks for no redraw, since the window is still hidden.
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ShowWindow(window, SW_SHOW);
    SetFocus(GetDlgItem(window, 4));
    MSG msg;
    // The test is for more than 0 because GetMessageW returns 0 for WM_QUIT but -1 on an error,
    // which would pass as true.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Handles Tab, Enter, Esc and the Alt letters. A message it takes has already been
        // dispatched, so it must not reach DispatchMessageW a second time.
        if (IsDialogMessageW(window, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DeleteObject(font);
    return 0;
}
