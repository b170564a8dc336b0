/*
 * Checks a library name, chooses the folder it may come from and leaves the system calls to the
 * win32 helpers. Without a test folder LoadLibrary passes the bare name to LoadFromSystemFolder;
 * with one it builds the full path itself, the way FindLibraryFile does in both cases.
 */
#include "platform/rtl/dynlibs.h"

#include "platform/rtl/systemlibraries_win32.h"
#include "platform/rtl/wide_win32.h"

namespace {

std::string testFolder;

bool IsPlainName(std::string_view name)
{
    // The colon is refused along with the slashes because "C:x.dll" is relative to the current
    // folder of drive C.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

// "C:\\..." or "\\\\server\\...": a relative folder would make the lookup depend
// on the current folder.
bool IsAbsolute(std::string_view path)
{
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    // "C:\libs" passes; "C:libs" and "\libs" do not, as they depend on the current folder or
    // drive.
    return (path.size() > 2 && path[1] == ':' && separator(path[2])) ||
           (path.size() > 1 && separator(path[0]) && separator(path[1]));
}

// Where the library is looked for, without a trailing backslash; empty: nowhere.
std::wstring SearchFolder()
{
    if (testFolder.empty())
        return win32::SystemFolder();
    // A relative test folder yields an empty result, so nothing is found; there is no fallback to
    // the system folder.
    return IsAbsolute(testFolder) ? Wide(testFolder) : std::wstring();
}

// Windows adds ".dll" to a name without an extension.
std::wstring WithExtension(std::string_view name)
{
    std::wstring file = Wide(name);
    // A dot anywhere counts as an extension: "comctl32" becomes "comctl32.dll", while
    // "winspool.drv" stays as it is.
    if (name.find('.') == std::string_view::npos)
        file += L".dll";
    return file;
}

} // namespace

std::string LibraryFileName(std::string_view windowsName)
{
    // The name comes back without an added extension; FindLibraryFile and LoadLibrary add it only
    // when they build a path.
    return IsPlainName(windowsName) ? std::string(windowsName) : std::string();
}

std::string FindLibraryFile(std::string_view windowsName)
{
    if (!IsPlainName(windowsName))
        return {};
    const std::wstring folder = SearchFolder();
    if (folder.empty())
        return {};
    const std::wstring path = folder + L'\\' + WithExtension(windowsName);
    return win32::IsFile(path) ? Narrow(path) : std::string();
}

HMODULE LoadLibrary(std::string_view windowsName)
{
    if (!IsPlainName(windowsName))
        return nullptr;
    if (testFolder.empty())
        return static_cast<HMODULE>(win32::LoadFromSystemFolder(Wide(windowsName)));
    const std::wstring folder = SearchFolder();
    // A test folder is set at this point, so an empty result means that it was not absolute.
    if (folder.empty())
        return nullptr;
    return static_cast<HMODULE>(win32::LoadFromPath(folder + L'\\' + WithExtension(windowsName)));
}

void* GetProcAddress(HMODULE library, const char* name)
{
    if (library == nullptr || name == nullptr)
        return nullptr;
    return win32::ProcAddress(library, name);
}

bool FreeLibrary(HMODULE library) { return library != nullptr && win32::Free(library); }

void SetLibraryFolderForTesting(std::string folder) { testFolder = std::move(folder); }
