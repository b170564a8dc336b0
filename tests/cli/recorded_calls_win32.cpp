// The file calls of the recording build of ordinex-convert, made in its
// place by the file stream's Win32 half (see recorded_calls_win32.h). Built
// into that test program only, never into the command users get.
//
// ORDINEX_TRACE=FILE writes down each call, one tab-separated line (the
// format tests/cli/call_trace.h reads):
//   KIND CALL FILE TYPE PATH [TO FLAGS]
// KIND is open, write, flush, size, rename, security, delete or close; FILE
// the file's volume and index (for a rename, of the file renamed); TYPE "d"
// for a folder, else "f"; PATH the name the file was opened by. A write or a
// change of length is noted before it is made, any other call once it has
// succeeded.
//
// ORDINEX_FAIL=CALL:N:ERROR makes the Nth call of CALL (CreateFileW,
// WriteFile, FlushFileBuffers, SetEndOfFile, MoveFileExW, ReplaceFileW,
// SetFileInformationByHandle, SetFileSecurityW, DeleteFileW) fail with the
// Win32 error ERROR (ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ... or a number);
// CALL:always:N:ERROR makes that call and every later one fail.
//
// ORDINEX_RUN=CALL:N:move FROM TO renames the file FROM over TO (names from
// the program's folder) just before the Nth call of CALL (any call above,
// CloseHandle too): another program's save at that moment, as an editor
// saves by a rename.

#include "tests/cli/recorded_calls_win32.h"

#undef CreateFileW
#undef WriteFile
#undef FlushFileBuffers
#undef SetEndOfFile
#undef MoveFileExW
#undef ReplaceFileW
#undef SetFileInformationByHandle
#undef SetFileSecurityW
#undef DeleteFileW
#undef CloseHandle

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "tests/cli/call_settings.h"

namespace {

std::wstring Setting(const wchar_t* name)
{
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

struct TPlan {
    std::string call;
    long when = 0;
    DWORD error = 0;
    bool always = false;
};

DWORD ErrorNamed(const std::string& name)
{
    static const std::map<std::string, DWORD> known = {
        {"ERROR_DISK_FULL", ERROR_DISK_FULL},           {"ERROR_HANDLE_DISK_FULL", ERROR_HANDLE_DISK_FULL},
        {"ERROR_ACCESS_DENIED", ERROR_ACCESS_DENIED},   {"ERROR_SHARING_VIOLATION", ERROR_SHARING_VIOLATION},
        {"ERROR_LOCK_VIOLATION", ERROR_LOCK_VIOLATION}, {"ERROR_WRITE_FAULT", ERROR_WRITE_FAULT},
        {"ERROR_FILE_NOT_FOUND", ERROR_FILE_NOT_FOUND}, {"ERROR_NOT_ENOUGH_MEMORY", ERROR_NOT_ENOUGH_MEMORY},
        {"ERROR_NOT_SUPPORTED", ERROR_NOT_SUPPORTED},
    };
    const auto found = known.find(name);
    return found != known.end() ? found->second : static_cast<DWORD>(std::strtoul(name.c_str(), nullptr, 10));
}

const TPlan& Plan()
{
    static const TPlan plan = [] {
        TPlan p;
        const TCallSetting setting = ParseCallSetting(Utf8(Setting(L"ORDINEX_FAIL")), true);
        p.call = setting.call;
        p.when = setting.when;
        p.always = setting.always;
        const std::string& what = setting.what;
        p.error = ErrorNamed(what);
        return p;
    }();
    return plan;
}

struct TRun {
    std::string call;
    long when = 0;
    std::wstring from, to;
};

const TRun& Run()
{
    static const TRun run = [] {
        TRun r;
        const TCallSetting setting = ParseCallSetting(Utf8(Setting(L"ORDINEX_RUN")), false);
        const std::wstring action = Wide(setting.what);
        const std::size_t space = action.find(L' ', 5);
        if (setting.call.empty() || !action.starts_with(L"move ") || space == std::wstring::npos)
            return r;
        r.call = setting.call;
        r.when = setting.when;
        r.from = action.substr(5, space - 5);
        r.to = action.substr(space + 1);
        return r;
    }();
    return run;
}

// Makes the move of ORDINEX_RUN if this call of `call` is the one it waits for.
void RunBefore(const char* call)
{
    const TRun& run = Run();
    if (run.call != call)
        return;
    static std::atomic<long> calls{0};
    if (++calls != run.when)
        return;
    const DWORD saved = GetLastError();
    if (!::MoveFileExW(run.from.c_str(), run.to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        std::fprintf(stderr, "ORDINEX_RUN: the move failed (error %lu)\n", GetLastError());
    SetLastError(saved);
}

// True (the last error set) if this call of `call` is the one to fail; the
// move of ORDINEX_RUN comes first.
bool FailsNow(const char* call)
{
    RunBefore(call);
    const TPlan& plan = Plan();
    if (plan.call != call)
        return false;
    // Counted across threads: calls made at once each get a number of their own.
    static std::atomic<long> calls{0};
    const long seen = ++calls;
    if (plan.always ? seen < plan.when : seen != plan.when)
        return false;
    SetLastError(plan.error);
    return true;
}

// The trace, and the names the handles in it were opened by.
class TTrace {
public:
    TTrace()
    {
        const std::wstring path = Setting(L"ORDINEX_TRACE");
        if (!path.empty())
            file_ = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    bool On() const { return file_ != INVALID_HANDLE_VALUE; }

    void Opened(HANDLE handle, const std::wstring& name)
    {
        const std::lock_guard lock(mutex_);
        names_[handle] = name;
    }
    // Forgets `handle`; whether it was one opened here.
    bool Closed(HANDLE handle)
    {
        const std::lock_guard lock(mutex_);
        return names_.erase(handle) > 0;
    }
    std::wstring NameOf(HANDLE handle)
    {
        const std::lock_guard lock(mutex_);
        const auto found = names_.find(handle);
        return found != names_.end() ? found->second : std::wstring();
    }
    void Renamed(HANDLE handle, const std::wstring& name) { Opened(handle, name); }

    void Note(const std::string& kind, const char* call, const std::string& file, bool folder, const std::wstring& path,
              const std::wstring& to = {}, const std::string& flags = {})
    {
        if (!On())
            return;
        std::string line = kind + "\t" + call + "\t" + file + "\t" + (folder ? "d" : "f") + "\t" + Utf8(path);
        if (!to.empty() || !flags.empty())
            line += "\t" + Utf8(to) + "\t" + flags;
        line += "\n";
        const DWORD saved = GetLastError();
        const std::lock_guard lock(mutex_);
        DWORD done = 0;
        ::WriteFile(file_, line.data(), static_cast<DWORD>(line.size()), &done, nullptr);
        SetLastError(saved);
    }

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::mutex mutex_;
    std::map<HANDLE, std::wstring> names_;
};

TTrace& Trace()
{
    static TTrace trace;
    return trace;
}

// The identity of an open file, and whether it is a folder.
std::string IdOf(HANDLE handle, bool* folder = nullptr)
{
    const DWORD saved = GetLastError();
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(handle, &info);
    SetLastError(saved);
    if (!known)
        return "?";
    if (folder)
        *folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    char id[64];
    std::snprintf(id, sizeof id, "%lx:%lx%08lx", info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
    return id;
}

// The identity of what `name` names now.
std::string IdOfName(const std::wstring& name)
{
    const DWORD saved = GetLastError();
    const HANDLE file = ::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    std::string id = "?";
    if (file != INVALID_HANDLE_VALUE) {
        id = IdOf(file);
        ::CloseHandle(file);
    }
    SetLastError(saved);
    return id;
}

void NoteHandle(const char* kind, const char* call, HANDLE handle, const std::string& flags = {})
{
    if (!Trace().On())
        return;
    bool folder = false;
    const std::string id = IdOf(handle, &folder);
    Trace().Note(kind, call, id, folder, Trace().NameOf(handle), {}, flags);
}

const char* DispositionName(DWORD disposition)
{
    switch (disposition) {
    case CREATE_NEW:
        return "new";
    case CREATE_ALWAYS:
        return "always";
    case OPEN_EXISTING:
        return "existing";
    case OPEN_ALWAYS:
        return "open-always";
    case TRUNCATE_EXISTING:
        return "truncate";
    default:
        return "?";
    }
}

} // namespace

HANDLE WINAPI RecordedCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                  DWORD disposition, DWORD flags, HANDLE model)
{
    if (FailsNow("CreateFileW"))
        return INVALID_HANDLE_VALUE;
    const HANDLE file = ::CreateFileW(name, access, share, security, disposition, flags, model);
    if (file != INVALID_HANDLE_VALUE && Trace().On()) {
        Trace().Opened(file, name);
        NoteHandle("open", "CreateFileW", file, DispositionName(disposition));
    }
    return file;
}

BOOL WINAPI RecordedWriteFile(HANDLE file, LPCVOID data, DWORD count, LPDWORD done, LPOVERLAPPED at)
{
    if (!Trace().NameOf(file).empty())
        NoteHandle("write", "WriteFile", file);
    if (FailsNow("WriteFile"))
        return FALSE;
    return ::WriteFile(file, data, count, done, at);
}

BOOL WINAPI RecordedFlushFileBuffers(HANDLE file)
{
    if (FailsNow("FlushFileBuffers"))
        return FALSE;
    const BOOL result = ::FlushFileBuffers(file);
    if (result)
        NoteHandle("flush", "FlushFileBuffers", file);
    return result;
}

BOOL WINAPI RecordedSetEndOfFile(HANDLE file)
{
    if (!Trace().NameOf(file).empty())
        NoteHandle("size", "SetEndOfFile", file);
    if (FailsNow("SetEndOfFile"))
        return FALSE;
    return ::SetEndOfFile(file);
}

BOOL WINAPI RecordedMoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    if (FailsNow("MoveFileExW"))
        return FALSE;
    const std::string id = Trace().On() ? IdOfName(from) : std::string();
    const BOOL result = ::MoveFileExW(from, to, flags);
    if (result && Trace().On()) {
        std::string named;
        if (flags & MOVEFILE_WRITE_THROUGH)
            named += "through ";
        if (flags & MOVEFILE_REPLACE_EXISTING)
            named += "replace ";
        Trace().Note("rename", "MoveFileExW", id, false, from, to, named);
    }
    return result;
}

BOOL WINAPI RecordedReplaceFileW(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude,
                                 LPVOID reserved)
{
    if (FailsNow("ReplaceFileW"))
        return FALSE;
    const std::string id = Trace().On() ? IdOfName(replacement) : std::string();
    const BOOL result = ::ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
    if (result && Trace().On())
        Trace().Note("rename", "ReplaceFileW", id, false, replacement, replaced, "replace");
    return result;
}

BOOL WINAPI RecordedSetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID data, DWORD size)
{
    if (FailsNow("SetFileInformationByHandle"))
        return FALSE;
    const std::wstring before = Trace().NameOf(file);
    const BOOL result = ::SetFileInformationByHandle(file, kind, data, size);
    if (!result || !Trace().On())
        return result;
    if (kind == FileRenameInfo) {
        const auto* rename = static_cast<const FILE_RENAME_INFO*>(data);
        const std::wstring to(rename->FileName, rename->FileNameLength / sizeof(wchar_t));
        Trace().Note("rename", "SetFileInformationByHandle", IdOf(file), false, before, to,
                     rename->ReplaceIfExists ? "replace" : "");
        Trace().Renamed(file, to);
    } else {
        NoteHandle(kind == FileDispositionInfo ? "delete" : "set", "SetFileInformationByHandle", file,
                   std::to_string(static_cast<int>(kind)));
    }
    return result;
}

BOOL WINAPI RecordedSetFileSecurityW(LPCWSTR name, SECURITY_INFORMATION parts, PSECURITY_DESCRIPTOR descriptor)
{
    if (FailsNow("SetFileSecurityW"))
        return FALSE;
    const BOOL result = ::SetFileSecurityW(name, parts, descriptor);
    if (result && Trace().On())
        Trace().Note("security", "SetFileSecurityW", IdOfName(name), false, name);
    return result;
}

BOOL WINAPI RecordedDeleteFileW(LPCWSTR name)
{
    if (FailsNow("DeleteFileW"))
        return FALSE;
    const std::string id = Trace().On() ? IdOfName(name) : std::string();
    const BOOL result = ::DeleteFileW(name);
    if (result && Trace().On())
        Trace().Note("delete", "DeleteFileW", id, false, name);
    return result;
}

BOOL WINAPI RecordedCloseHandle(HANDLE handle)
{
    RunBefore("CloseHandle");
    if (Trace().On() && !Trace().NameOf(handle).empty()) {
        NoteHandle("close", "CloseHandle", handle);
        Trace().Closed(handle);
    }
    return ::CloseHandle(handle);
}
