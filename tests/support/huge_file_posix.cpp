/*
 * Makes a sparse file of huge length in a fresh folder and lowers the process's file-size limit
 * for a while. The huge file's destructor goes by folder_, which is set once the file has its full
 * length. The cap's destructor goes by held_, and puts back the limit and handler the constructor
 * saved.
 */
#include "tests/support/huge_file.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

THugeFile::THugeFile()
{
    // Beyond every address space, whatever the system's overcommit setting.
    constexpr off_t kBytes = off_t{1} << 60;
    for (const fs::path& base : {fs::temp_directory_path(), fs::path("/dev/shm")}) {
        std::string folder = (base / "ordinex-huge-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            continue;
        const std::string path = folder + "/huge.po";
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        // Lengthens the file without writing data; where the file system refuses that length, the
        // folder goes and the next base is tried.
        const bool made = fd >= 0 && ftruncate(fd, kBytes) == 0;
        if (fd >= 0)
            close(fd);
        if (made) {
            folder_ = folder;
            path_ = path;
            return;
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

THugeFile::~THugeFile()
{
    std::error_code ignored;
    if (!folder_.empty())
        fs::remove_all(folder_, ignored);
}

TFileSizeCap::TFileSizeCap(unsigned long long bytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    old_ = limit.rlim_cur;
    // Ignored before the limit drops, since the signal's default action ends the process.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; the hard one stays, so the destructor may raise it again.
    limit.rlim_cur = bytes;
    held_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    if (!held_)
        std::signal(SIGXFSZ, oldHandler_);
}

TFileSizeCap::~TFileSizeCap()
{
    if (!held_)
        return;
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = old_;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler_);
}
