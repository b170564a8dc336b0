/* Preloaded into a program (LD_PRELOAD) to make every flush to disk return
 * at once: the same run without the wait for the disk, as the yardstick of
 * what the flushes cost. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <unistd.h>

int fsync(int fd)
{
    (void)fd;
    return 0;
}
int fdatasync(int fd)
{
    (void)fd;
    return 0;
}
int syncfs(int fd)
{
    (void)fd;
    return 0;
}
void sync(void) {}
int sync_file_range(int fd, off_t offset, off_t bytes, unsigned int flags)
{
    (void)fd;
    (void)offset;
    (void)bytes;
    (void)flags;
    return 0;
}
