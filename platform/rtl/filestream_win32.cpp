// TFileStream's system calls on Win32. The sharing rules are the open's own
// share modes (input: others may read, nobody may write; output: no
// sharing), so a file in use elsewhere fails with the system's sharing
// violation and Lock has nothing left to do. A new content replaces the old
// file through ReplaceFileW, which keeps the old file's attributes, security
// and streams, and the replacing name change is written through.
#include "platform/rtl/filestream_native.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include <windows.h>

#include "platform/rtl/paths.h"
#include "platform/rtl/wide_win32.h"

namespace NativeFile {

namespace {

HANDLE Native(THandle handle) { return reinterpret_cast<HANDLE>(handle); }
THandle Ours(HANDLE handle) { return reinterpret_cast<THandle>(handle); }
int LastError() { return static_cast<int>(GetLastError()); }

// What a single call moves at most: the calls count in DWORDs.
constexpr std::size_t kMostPerCall = std::size_t{1} << 30;

int Open(const std::string& fileName, DWORD access, DWORD share, DWORD disposition, THandle& handle)
{
    const HANDLE file = CreateFileW(Wide(fileName).c_str(), access, share, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastError();
    handle = Ours(file);
    return 0;
}

int MoveTo(THandle handle, std::uint64_t offset)
{
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(Native(handle), to, nullptr, FILE_BEGIN) ? 0 : LastError();
}

int Position(THandle handle, std::uint64_t& offset)
{
    LARGE_INTEGER zero{}, at{};
    if (!SetFilePointerEx(Native(handle), zero, &at, FILE_CURRENT))
        return LastError();
    offset = static_cast<std::uint64_t>(at.QuadPart);
    return 0;
}

// The folder part of a full path, up to and including its last separator.
std::string FolderOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The new files not yet renamed or removed, removed should the console end the
// program first (Ctrl-C, Ctrl-Break, its window closed, log-off, shut-down).
// The handler runs on a thread of its own; the files are open with
// FILE_SHARE_DELETE, so they go as soon as their handles close.
std::mutex pendingLock;
std::vector<std::wstring> pendingFiles;

BOOL WINAPI RemovePendingFiles(DWORD)
{
    const std::lock_guard<std::mutex> lock(pendingLock);
    for (const std::wstring& file : pendingFiles)
        DeleteFileW(file.c_str());
    return FALSE; // the system's own handler then ends the process
}

void AddPending(const std::wstring& file)
{
    static const BOOL installed = SetConsoleCtrlHandler(RemovePendingFiles, TRUE);
    (void)installed;
    const std::lock_guard<std::mutex> lock(pendingLock);
    pendingFiles.push_back(file);
}

void DropPending(const std::wstring& file)
{
    const std::lock_guard<std::mutex> lock(pendingLock);
    std::erase(pendingFiles, file);
}

// Puts the new content under the output's name.
int ReplaceWith(const std::wstring& source, const std::wstring& destination, THandle& target)
{
    if (target == kNoHandle) // a new file: the name must still be free
        return MoveFileExW(source.c_str(), destination.c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : LastError();
    // The old file is held without sharing, which would refuse the replacing.
    CloseHandle(Native(std::exchange(target, kNoHandle)));
    if (ReplaceFileW(destination.c_str(), source.c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr))
        return 0;
    const int error = LastError();
    // The old file has lost its name already, or kept another: the new
    // content takes the name, so it holds one of the two texts.
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        return MoveFileExW(source.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : LastError();
    return error;
}

} // namespace

THandle StandardHandle(TStandardStream stream)
{
    const HANDLE handle = GetStdHandle(stream == TStandardStream::ssInput ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
    return handle == nullptr ? kNoHandle : Ours(handle);
}

int OpenForReading(const std::string& fileName, THandle& handle)
{
    // A folder fails here too: without FILE_FLAG_BACKUP_SEMANTICS it is no file to open.
    return Open(fileName, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, handle);
}

int OpenForWriting(const std::string& fileName, THandle& handle, std::string& path)
{
    // Read access too, for the file's facts. Without sharing, no second
    // handle of ours may read it either: a failed overwrite in place puts
    // back the old bytes only where they are known (the input was this file).
    const int error = Open(fileName, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, handle);
    if (error != 0 && error != ERROR_FILE_NOT_FOUND)
        return error;
    path = ExpandFileName(fileName);
    return 0;
}

int Describe(THandle handle, TFacts& facts)
{
    const DWORD type = GetFileType(Native(handle));
    if (type != FILE_TYPE_DISK) { // a console, a pipe, NUL
        facts = {};
        return type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR ? LastError() : 0;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(Native(handle), &info))
        return LastError();
    facts.regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    facts.size = std::uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
    facts.links = info.nNumberOfLinks;
    facts.identity = {info.dwVolumeSerialNumber, std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow};
    return 0;
}

int Lock(THandle, bool) { return 0; }

int CreateTemporary(const std::string& beside, bool, THandle& handle, std::string& path)
{
    // Beside the file, on its volume, so that the replacing is a rename. Its
    // security is the folder's default; ReplaceFileW then gives it the old
    // file's.
    const std::string stem = FolderOf(beside) + "~" + FileNameOf(beside) + ".";
    DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        const unsigned value = static_cast<unsigned>(seed + static_cast<DWORD>(attempt) * 2654435761u);
        std::snprintf(suffix, sizeof suffix, "%08x.tmp", value);
        const std::string candidate = stem + suffix;
        const int error = Open(candidate, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, CREATE_NEW, handle);
        if (error == 0) {
            path = candidate;
            AddPending(Wide(candidate));
            return 0;
        }
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return error;
    }
    return ERROR_FILE_EXISTS;
}

bool RefusesNewFiles(int error) { return error == ERROR_ACCESS_DENIED; }

// ReplaceFileW carries the owner and the security over.
int CopyOwner(THandle, THandle) { return 0; }

// ReplaceFileW carries them too, but not every implementation does (Wine).
int CopyAttributes(const std::string& fromPath, THandle, const std::string& toPath, THandle)
{
    constexpr DWORD kCopied = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = GetFileAttributesW(Wide(fromPath).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return LastError();
    if ((attributes & kCopied) == 0)
        return 0;
    return SetFileAttributesW(Wide(toPath).c_str(), (attributes & kCopied)) ? 0 : LastError();
}

int Replace(const std::string& from, const std::string& to, THandle& target)
{
    const std::wstring source = Wide(from), destination = Wide(to);
    const int error = ReplaceWith(source, destination, target);
    if (error == 0)
        DropPending(source);
    return error;
}

// MOVEFILE_WRITE_THROUGH has made the name change durable; ReplaceFileW
// offers no more than the file system's own journal.
int FlushFolder(const std::string&) { return 0; }

int Remove(const std::string& path)
{
    const std::wstring file = Wide(path);
    DropPending(file);
    return DeleteFileW(file.c_str()) ? 0 : LastError();
}

int Reserve(THandle handle, std::uint64_t size)
{
    // Setting the end claims the clusters, so a full disk fails here; the
    // position, where writing goes on, stays. (Wine lacks FileAllocationInfo.)
    LARGE_INTEGER length;
    if (!GetFileSizeEx(Native(handle), &length))
        return LastError();
    if (static_cast<std::uint64_t>(length.QuadPart) >= size)
        return 0;
    std::uint64_t at = 0;
    if (const int error = Position(handle, at))
        return error;
    if (const int error = SetSize(handle, size))
        return error;
    return MoveTo(handle, at);
}

int Read(THandle handle, char* data, std::size_t count, std::size_t& done)
{
    DWORD got = 0;
    if (!ReadFile(Native(handle), data, static_cast<DWORD>(std::min(count, kMostPerCall)), &got, nullptr)) {
        if (GetLastError() == ERROR_BROKEN_PIPE) { // the writer of a pipe has gone: its end
            done = 0;
            return 0;
        }
        return LastError();
    }
    done = got;
    return 0;
}

int Write(THandle handle, std::string_view data)
{
    while (!data.empty()) {
        DWORD done = 0;
        if (!WriteFile(Native(handle), data.data(), static_cast<DWORD>(std::min(data.size(), kMostPerCall)), &done,
                       nullptr))
            return LastError();
        if (done == 0)
            return ERROR_WRITE_FAULT;
        data.remove_prefix(done);
    }
    return 0;
}

int WriteAt(THandle handle, std::uint64_t offset, std::string_view data)
{
    if (const int error = MoveTo(handle, offset))
        return error;
    return Write(handle, data);
}

int SetSize(THandle handle, std::uint64_t size)
{
    if (const int error = MoveTo(handle, size))
        return error;
    return SetEndOfFile(Native(handle)) ? 0 : LastError();
}

// Windows has no call that starts the writing of a range without waiting.
void StartFlush(THandle, std::uint64_t, std::uint64_t) {}

int Flush(THandle handle) { return FlushFileBuffers(Native(handle)) ? 0 : LastError(); }

int Close(THandle handle) { return CloseHandle(Native(handle)) ? 0 : LastError(); }

} // namespace NativeFile
