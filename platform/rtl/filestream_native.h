#pragma once
// The system calls TFileStream is built on, one implementation per platform
// (filestream_posix.cpp, filestream_win32.cpp). Each call does one thing and
// decides nothing: it returns 0, or the system's error code for
// SysErrorMessage. The choices (replace or overwrite, what a failure leaves,
// which message) are TFileStream's.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/filestream.h"

namespace NativeFile {

// An open file as the system holds it (a descriptor, a HANDLE), defined by
// each half; TFileStream only carries it from one call to the next. Close
// frees it, except a standard stream's, which is never closed.
struct TOpenFile;
using THandle = TOpenFile*;
inline constexpr THandle kNoHandle = nullptr;

struct TFacts {
    bool regular = false;
    bool mountRoot = false; // a file mounted over a name: no rename can replace it
    std::uint64_t size = 0;
    std::uint64_t links = 1;
    std::uint64_t changed = 0;     // the system's time of the last change of content or attributes
    std::uint32_t permissions = 0; // POSIX: the mode bits (07777); 0 on Windows
    bool permissionsKept = true;   // this user can give them back after writing to it
    TFileIdentity identity;
};

// What Replace returns when the name no longer holds the file expected.
inline constexpr int kNameTaken = -1;
// What it returns when, besides, the file found there could not be given its
// name back: it is left under the temporary name, no longer noted, and the
// new file has the name.
inline constexpr int kNameTakenMovedAside = -2;
// Whether a failed write's message gives the system's reason.
extern const bool kWriteErrorsGiveReason;
// The system's codes for memory that cannot be had and a file that ended
// before the length it had.
extern const int kOutOfMemory, kShortFile;

THandle StandardHandle(TStandardStream stream);

// An existing file for reading; a folder is an error.
int OpenForReading(const std::string& fileName, THandle& handle);
// An existing file for writing, following symbolic links (a regular file for
// reading too, where the user may read it); `path` is set
// to the file's own name, links resolved (empty if no name can be found that
// holds it, as for a file reached through /proc), or where a missing one
// would be made (then `handle` stays kNoHandle and 0 is returned). Nothing is
// made.
int OpenForWriting(const std::string& fileName, THandle& handle, std::string& path);
int Describe(THandle handle, TFacts& facts);
// The facts of what `fileName` names, symbolic links followed.
int DescribeName(const std::string& fileName, TFacts& facts);
// Without waiting; a lock held elsewhere is kErrorSharingViolation. Where
// the open itself enforces sharing this does nothing.
int Lock(THandle handle, bool exclusive);

// A new file with a unique hidden name in the folder of `beside`, short
// enough wherever the name of `beside` fits. `forCopy`: only this user may
// open it, for it is to get another file's permissions; otherwise it gets
// what a new file gets there. It is noted in TempFiles until Remove or
// Replace.
int CreateTemporary(const std::string& beside, bool forCopy, THandle& handle, std::string& path);
// A new file, for reading and writing by this user only, to keep the old
// text of `beside` while it is overwritten, under a hidden temporary name
// beside it, noted in TempFiles until Remove.
int CreateOldTextCopy(const std::string& beside, THandle& handle, std::string& path);
// Gives that copy, at `path` and whole, its own name: ".NAME.ordinex-old"
// beside `beside`, or a unique name if that one is taken (no file is ever
// replaced); `path` is set to it, still noted. The caller flushes the folder.
int NameOldTextCopy(const std::string& beside, std::string& path);
// The user's folder, with its separator at the end, for such copies where a
// file's own folder takes none; made if missing.
int CopyFolder(std::string& folder);
// The error of CreateTemporary in a folder that takes no new files from us.
bool RefusesNewFiles(int error);
// The error of Replace where the name can be written but not renamed over
// (a file mounted over it).
bool RefusesRename(int error);
// Gives `to` the owner and group of `from`; fails where the user may not.
int CopyOwner(THandle from, THandle to);
// Gives `to` the permissions (access control lists included) and the
// extended attributes of `from`.
int CopyAttributes(const std::string& fromPath, THandle from, const std::string& toPath, THandle to);
// Gives `to`, written to, the mode bits `permissions` again (writing clears
// the set-id bits), and makes them durable; fails where they do not hold.
int RestorePermissions(THandle to, std::uint32_t permissions);
// Renames `from` over `to`, atomically, if `to` still holds the file
// `expected`, open as `target`, as it was (or, all zero, if `to` is still
// free); kNameTaken, with nothing changed, if not. `target` may be closed
// first (and set to kNoHandle) where the system needs that. Where the old
// file is then under `from` rather than gone, `oldLeft` is set: it is the
// caller's to remove (still noted in TempFiles until then).
int Replace(const std::string& from, const std::string& to, THandle& target, const TFileState& expected, bool& oldLeft);
// Makes the names in the folder of `path` durable; fails where it cannot.
int FlushFolder(const std::string& path);
int Remove(const std::string& path);

// Claims the disk space of the first `size` bytes; the length grows to
// at least `size`. Nothing, and no error, where the file system has no such
// claim.
int Reserve(THandle handle, std::uint64_t size);
// Reads up to `count` bytes; `done` 0 at the end.
int Read(THandle handle, char* data, std::size_t count, std::size_t& done);
// Reads up to `count` bytes from `offset`; where writing goes on may move.
int ReadAt(THandle handle, std::uint64_t offset, char* data, std::size_t count, std::size_t& done);
// Writes all of `data` at the current position, or at `offset`.
int Write(THandle handle, std::string_view data);
int WriteAt(THandle handle, std::uint64_t offset, std::string_view data);
int SetSize(THandle handle, std::uint64_t size);
// Starts writing `size` bytes from `offset` to disk without waiting, so that
// Flush later has less to wait for; nothing where the system has no such call.
void StartFlush(THandle handle, std::uint64_t offset, std::uint64_t size);
// Makes the content and the attributes durable.
int Flush(THandle handle);
int Close(THandle handle);

} // namespace NativeFile
