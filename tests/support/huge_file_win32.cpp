#include "tests/support/huge_file.h"

#include <windows.h>
#include <filesystem>
#include <random>
#include <system_error>

#include <winioctl.h>

#include "tests/support/test_files.h"

namespace fs = std::filesystem;

THugeFile::THugeFile()
{
    // Beyond a 32-bit process's address space many times over; sparse, so that
    // it takes no room where the file system can leave holes.
    constexpr LONGLONG kBytes = LONGLONG{1} << 40;
    std::random_device seed;
    const fs::path folder = fs::temp_directory_path() / ("ordinex-huge-" + std::to_string(seed() % 1000000000));
    std::error_code error;
    if (!fs::create_directory(folder, error))
        return;
    const fs::path path = folder / "huge.po";
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    bool made = false;
    if (file != INVALID_HANDLE_VALUE) {
        DWORD returned = 0;
        (void)DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
        LARGE_INTEGER end;
        end.QuadPart = kBytes;
        made = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
        CloseHandle(file);
    }
    if (!made) {
        fs::remove_all(folder, error);
        return;
    }
    folder_ = Utf8Of(folder);
    path_ = Utf8Of(path);
}

THugeFile::~THugeFile()
{
    std::error_code ignored;
    if (!folder_.empty())
        fs::remove_all(PathOf(folder_), ignored);
}

// Windows caps no file's size for a process.
TFileSizeCap::TFileSizeCap(unsigned long long) {}

TFileSizeCap::~TFileSizeCap() = default;
