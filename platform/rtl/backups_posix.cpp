/*
 * Creates an empty private file under the backup's name, or opens the one already there, and gives
 * it the original's permission bits; a name made here stays in TempFiles until DropPreparedBackup
 * ends its entry.
 */
#include "platform/rtl/backups.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/tempfiles.h"

bool PrepareBackupName(const std::string& backup, const std::string& file)
{
    struct stat status;
    if (stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const mode_t mode = status.st_mode & (S_ISVTX | S_IRWXU | S_IRWXG | S_IRWXO);
    bool made = false;
    int fd;
    {
        const TempFiles::THoldEnding held; // no ending between making the name and noting it
        fd = open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            TempFiles::Add(backup);
            made = true;
        }
    }
    // O_NONBLOCK keeps this open from waiting on a FIFO.
    if (fd < 0) // an earlier backup, or something the stream will refuse
        fd = open(backup.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat own;
    // Checking and changing through the descriptor concern the same file, even if the name is
    // replaced meanwhile.
    if (fstat(fd, &own) == 0 && S_ISREG(own.st_mode))
        fchmod(fd, mode);
    close(fd);
    return made;
}

void DropPreparedBackup(const std::string& backup, bool kept)
{
    if (!kept)
        unlink(backup.c_str());
    TempFiles::Drop(backup);
}
