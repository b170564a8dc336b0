// TFileStream's system calls on Win32. The sharing rules are the open's own
// share modes (input: others may read, nobody may write; output: no
// sharing), so a file in use elsewhere fails with the system's sharing
// violation and Lock has nothing left to do. A new content is given the old
// file's attributes and security and replaces it by one rename, written
// through: the name holds the old file or the new one at every moment, which
// ReplaceFileW does not promise (Wine's moves the old file away first). Where
// the security cannot be given exactly, the file is overwritten in place.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#include "platform/rtl/filestream_native.h"
#include "platform/rtl/paths.h"
#include "platform/rtl/tempfiles.h"
#include "platform/rtl/wide_win32.h"

namespace NativeFile {

struct TOpenFile {
    HANDLE handle;
};

namespace {

HANDLE Native(THandle handle) { return handle->handle; }
int LastError() { return static_cast<int>(GetLastError()); }

// What a single call moves at most: the calls count in DWORDs.
constexpr std::size_t kMostPerCall = std::size_t{1} << 30;

int Open(const std::string& fileName, DWORD access, DWORD share, DWORD disposition, THandle& handle)
{
    const HANDLE file = CreateFileW(WideFileName(fileName).c_str(), access, share, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastError();
    handle = new (std::nothrow) TOpenFile{file};
    if (handle != nullptr)
        return 0;
    CloseHandle(file);
    return ERROR_NOT_ENOUGH_MEMORY;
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

TFileState StateOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    return {{info.dwVolumeSerialNumber, std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow},
            std::uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow,
            std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32 | info.ftLastWriteTime.dwLowDateTime};
}

// What `path` names now; false if it names nothing.
bool StateOfName(const std::wstring& path, TFileState& state)
{
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (known)
        state = StateOf(info);
    return known;
}

// `path` with its file name in the letter case the folder has it in, so
// that a rename over it keeps that case whatever case the user typed.
std::wstring AsStored(const std::wstring& path)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return path;
    FindClose(search);
    const std::size_t separator = path.find_last_of(L"\\/");
    return (separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1)) + found.cFileName;
}

// "~" + the file name of `beside` + `end`, in its folder: where that is too
// long for a name, the file name is cut until the whole is no longer than
// it, so that it fits wherever `beside` does.
std::string HiddenName(const std::string& beside, const std::string& end)
{
    // NTFS and FAT take 255 UTF-16 units, a Unix file system under Wine 255 bytes.
    constexpr std::size_t kLongestName = 255;
    const auto fits = [](const std::wstring& name) {
        return name.size() <= kLongestName && Narrow(name).size() <= kLongestName;
    };
    const std::wstring name = Wide(FileNameOf(beside)), tail = Wide(end);
    std::size_t keep = name.size();
    while (keep > 0 && !fits(L"~" + name.substr(0, keep) + tail))
        keep -= keep >= 2 && IS_LOW_SURROGATE(name[keep - 1]) ? 2 : 1; // no half of a pair
    return FolderOf(beside) + Narrow(L"~" + name.substr(0, keep) + tail);
}

// Calls make(name) (0, or the error) for the name HiddenName gives `beside`
// with ".XXXXXXXX" + `end` (the first time without the ".XXXXXXXX" where
// `plainFirst`) until a name is not taken.
template <class Make> int WithNewName(const std::string& beside, const char* end, bool plainFirst, Make&& make)
{
    DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16] = "";
        const unsigned value = static_cast<unsigned>(seed + static_cast<DWORD>(attempt) * 2654435761u);
        if (!plainFirst || attempt > 0)
            std::snprintf(suffix, sizeof suffix, ".%08x", value);
        const int error = make(HiddenName(beside, suffix + std::string(end)));
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return error;
    }
    return ERROR_FILE_EXISTS;
}

// Makes such a name a new file for this process alone that may be removed
// (and renamed) while open, noted in TempFiles.
int CreateNew(const std::string& beside, const char* end, bool plainFirst, THandle& handle, std::string& path)
{
    return WithNewName(beside, end, plainFirst, [&](const std::string& candidate) {
        const int error = Open(candidate, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, CREATE_NEW, handle);
        if (error == 0) {
            path = candidate;
            TempFiles::Add(candidate);
        }
        return error;
    });
}

// The name of the open file `handle` that `fileName` leads to. Where it is a
// symbolic link (or a Unix one under Wine, which shows no link at all), the
// name of its target, so that the new text replaces the target and the link
// stays; else `fileName` in full.
std::string OwnName(const std::string& fileName, THandle handle)
{
    const std::string named = ExpandFileName(fileName);
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(Native(handle), final.data(), static_cast<DWORD>(final.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return named;
        if (length < final.size()) {
            final.resize(length);
            break;
        }
        final.resize(length); // the size needed, its NUL included
    }
    // As names are shown: without the prefix of long names.
    if (final.starts_with(L"\\\\?\\UNC\\"))
        final.replace(0, 8, L"\\\\");
    else if (final.starts_with(L"\\\\?\\"))
        final.erase(0, 4);
    const std::string target = Narrow(final);
    // The same name reached another way (another drive, a folder's link):
    // the name given stays, as the user wrote it.
    TFileState namedFolder, targetFolder;
    if (CompareStringOrdinal(Wide(FileNameOf(named)).c_str(), -1, Wide(FileNameOf(target)).c_str(), -1, TRUE) ==
            CSTR_EQUAL &&
        StateOfName(WideFileName(FolderOf(named)), namedFolder) &&
        StateOfName(WideFileName(FolderOf(target)), targetFolder) && namedFolder.identity == targetFolder.identity)
        return named;
    return target;
}

constexpr SECURITY_INFORMATION kSecurityParts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION |
                                                DACL_SECURITY_INFORMATION;

// The owner, group and access list of `path`; null where the file system
// keeps no security.
std::unique_ptr<char[]> SecurityDescriptorOf(const std::wstring& path)
{
    DWORD size = 0;
    GetFileSecurityW(path.c_str(), kSecurityParts, nullptr, 0, &size);
    if (size == 0)
        return nullptr;
    std::unique_ptr<char[]> descriptor(new char[size]);
    if (!GetFileSecurityW(path.c_str(), kSecurityParts, descriptor.get(), size, &size))
        return nullptr;
    return descriptor;
}

// The owner, group and access list of `path` (and whether it inherits
// none) as bytes to compare; empty where the file system keeps no security.
std::string SecurityOf(const std::wstring& path)
{
    const std::unique_ptr<char[]> descriptor = SecurityDescriptorOf(path);
    PSID owner = nullptr, group = nullptr;
    BOOL present = FALSE, defaulted = FALSE;
    PACL list = nullptr;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!descriptor || !GetSecurityDescriptorOwner(descriptor.get(), &owner, &defaulted) ||
        !GetSecurityDescriptorGroup(descriptor.get(), &group, &defaulted) ||
        !GetSecurityDescriptorDacl(descriptor.get(), &present, &list, &defaulted) ||
        !GetSecurityDescriptorControl(descriptor.get(), &control, &revision))
        return {};
    std::string bytes(1, (control & SE_DACL_PROTECTED) != 0 ? 'P' : '-');
    for (const PSID sid : {owner, group}) {
        const std::size_t length = sid != nullptr && IsValidSid(sid) ? GetLengthSid(sid) : 0;
        bytes += std::to_string(length) + ':';
        bytes.append(static_cast<const char*>(sid), length);
    }
    if (present && list != nullptr)
        bytes.append(reinterpret_cast<const char*>(list), list->AclSize);
    return bytes;
}

// Wine makes a file's security up from its Unix mode, owner and access list,
// and setting one gives the file a mode of its own (600 becomes 770, an
// access-list entry is dropped) that reads back as what was set.
bool SecuritySetsUnixModesOfItsOwn()
{
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

// Gives `to` the security of `from` exactly (owner, group and access list),
// or fails: a new file that lets other people do other things, or belongs to
// another, would change what the file is. A file system without security has
// none to give. Where setting security changes more than it shows (Wine),
// none is set: the new file replaces the old one only where it was made with
// the security the old one shows. (What Wine shows leaves out the group's
// bits and the access-list entries: 664 and 644 look alike there.)
int CopySecurity(const std::wstring& from, const std::wstring& to)
{
    const std::string old = SecurityOf(from);
    if (old.empty() || SecurityOf(to) == old)
        return 0;
    if (SecuritySetsUnixModesOfItsOwn())
        return ERROR_NOT_SUPPORTED;
    const std::unique_ptr<char[]> descriptor = SecurityDescriptorOf(from);
    if (!descriptor || !SetFileSecurityW(to.c_str(), kSecurityParts, descriptor.get()))
        return descriptor ? LastError() : ERROR_NOT_SUPPORTED;
    // Read back: a part the system would not take or changed on the way.
    return SecurityOf(to) == old ? 0 : ERROR_NOT_SUPPORTED;
}

} // namespace

const bool kWriteErrorsGiveReason = true;
const int kOutOfMemory = ERROR_NOT_ENOUGH_MEMORY, kShortFile = ERROR_HANDLE_EOF;

THandle StandardHandle(TStandardStream stream)
{
    const HANDLE handle = GetStdHandle(stream == TStandardStream::ssInput ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
    static TOpenFile input, output;
    TOpenFile& held = stream == TStandardStream::ssInput ? input : output;
    held.handle = handle;
    return handle == nullptr ? kNoHandle : &held;
}

int OpenForReading(const std::string& fileName, THandle& handle)
{
    // A folder fails here too: without FILE_FLAG_BACKUP_SEMANTICS it is no file to open.
    return Open(fileName, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, handle);
}

int OpenForWriting(const std::string& fileName, THandle& handle, std::string& path)
{
    // Read access too, for the file's facts and its old text. Without
    // sharing, no second handle may read it, ours included: all goes through
    // this one.
    const int error = Open(fileName, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, handle);
    if (error != 0 && error != ERROR_FILE_NOT_FOUND)
        return error;
    path = error == 0 ? OwnName(fileName, handle) : ExpandFileName(fileName);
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
    const TFileState state = StateOf(info);
    facts.identity = state.identity;
    facts.changed = state.changed;
    return 0;
}

int DescribeName(const std::string& fileName, TFacts& facts)
{
    const HANDLE file = CreateFileW(WideFileName(fileName).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastError();
    TOpenFile named{file};
    const int error = Describe(&named, facts);
    CloseHandle(file);
    return error;
}

int Lock(THandle, bool) { return 0; }

int CreateTemporary(const std::string& beside, bool, THandle& handle, std::string& path)
{
    // Beside the file, on its volume, so that the replacing is a rename. Its
    // security is the folder's default until CopyAttributes.
    return CreateNew(beside, ".tmp", false, handle, path);
}

int CreateOldTextCopy(const std::string& beside, THandle& handle, std::string& path)
{
    return CreateTemporary(beside, true, handle, path);
}

int NameOldTextCopy(const std::string& beside, std::string& path)
{
    // Without MOVEFILE_REPLACE_EXISTING: a copy left by an earlier run keeps its text.
    const std::string from = path;
    return WithNewName(beside, ".ordinex-old", true, [&](const std::string& candidate) {
        const TempFiles::THoldEnding held; // noted under one name or the other
        if (!MoveFileExW(WideFileName(from).c_str(), WideFileName(candidate).c_str(), MOVEFILE_WRITE_THROUGH))
            return LastError();
        TempFiles::Add(candidate);
        TempFiles::Drop(from);
        path = candidate;
        return 0;
    });
}

int CopyFolder(std::string& folder)
{
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH)
        return length == 0 ? LastError() : ERROR_FILENAME_EXCED_RANGE;
    folder = Narrow(std::wstring_view(buffer, length));
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return 0;
}

bool RefusesNewFiles(int error) { return error == ERROR_ACCESS_DENIED; }

// The old file's handle is let go before the rename: nothing to fall back to.
bool RefusesRename(int) { return false; }

// The owner goes with the security (CopyAttributes).
int CopyOwner(THandle, THandle) { return 0; }

int CopyAttributes(const std::string& fromPath, THandle, const std::string& toPath, THandle)
{
    const std::wstring from = WideFileName(fromPath), to = WideFileName(toPath);
    if (const int error = CopySecurity(from, to))
        return error;
    constexpr DWORD kCopied = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = GetFileAttributesW(from.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return LastError();
    if ((attributes & kCopied) == 0)
        return 0;
    return SetFileAttributesW(to.c_str(), (attributes & kCopied)) ? 0 : LastError();
}

// Writing on Windows clears no mode bits.
int RestorePermissions(THandle, std::uint32_t) { return 0; }

int Replace(const std::string& from, const std::string& to, THandle& target, const TFileState& expected, bool& oldLeft)
{
    oldLeft = false; // the replaced file goes with the rename: none is left under `from`
    const std::wstring source = WideFileName(from);
    std::wstring destination = WideFileName(to);
    if (expected.identity == TFileIdentity{}) { // a new file: the name must still be free
        if (!MoveFileExW(source.c_str(), destination.c_str(), MOVEFILE_WRITE_THROUGH)) {
            const int error = LastError();
            return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? kNameTaken : error;
        }
        TempFiles::Drop(from);
        return 0;
    }
    // The old file is held without sharing, which would refuse the rename;
    // the check of the name comes once it is let go.
    if (target != kNoHandle)
        (void)Close(std::exchange(target, kNoHandle));
    TFileState now;
    if (StateOfName(destination, now)) {
        if (now != expected)
            return kNameTaken;
        destination = AsStored(destination);
    }
    if (!MoveFileExW(source.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return LastError();
    TempFiles::Drop(from);
    return 0;
}

// MOVEFILE_WRITE_THROUGH has made the name change durable.
int FlushFolder(const std::string&) { return 0; }

int Remove(const std::string& path)
{
    TempFiles::Drop(path);
    return DeleteFileW(WideFileName(path).c_str()) ? 0 : LastError();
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

int ReadAt(THandle handle, std::uint64_t offset, char* data, std::size_t count, std::size_t& done)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(Native(handle), data, static_cast<DWORD>(std::min(count, kMostPerCall)), &got, &at) &&
        GetLastError() != ERROR_HANDLE_EOF)
        return LastError();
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

int Close(THandle handle)
{
    const HANDLE file = Native(handle);
    delete handle;
    return CloseHandle(file) ? 0 : LastError();
}

} // namespace NativeFile
