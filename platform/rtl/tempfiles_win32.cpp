// The console's end arrives on a thread of its own: the handler waits there
// while the ending is held, removes the noted files, and lets the system's
// own handler end the process. The files are open with FILE_SHARE_DELETE, so
// they go as soon as their handles close.
#include "platform/rtl/tempfiles.h"

#include <windows.h>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/rtl/wide_win32.h"

namespace TempFiles {

namespace {

std::mutex changing;
std::condition_variable released;
std::vector<std::wstring> noted;
int holders = 0;

BOOL WINAPI OnConsoleEnd(DWORD)
{
    std::unique_lock<std::mutex> lock(changing);
    released.wait(lock, [] { return holders == 0; });
    for (const std::wstring& file : noted)
        DeleteFileW(file.c_str());
    noted.clear();
    return FALSE; // the system's own handler then ends the process
}

void Install()
{
    static const BOOL installed = SetConsoleCtrlHandler(OnConsoleEnd, TRUE);
    (void)installed;
}

} // namespace

void Add(const std::string& path)
{
    Install();
    const std::lock_guard<std::mutex> lock(changing);
    noted.push_back(WideFileName(path));
}

void Drop(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(changing);
    std::erase(noted, WideFileName(path));
}

THoldEnding::THoldEnding()
{
    Install();
    const std::lock_guard<std::mutex> lock(changing);
    ++holders;
}

THoldEnding::~THoldEnding()
{
    {
        const std::lock_guard<std::mutex> lock(changing);
        --holders;
    }
    released.notify_all();
}

} // namespace TempFiles
