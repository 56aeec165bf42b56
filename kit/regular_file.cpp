// Opening a file for reading that must be a regular file. A FIFO with no
// writer would block fopen for good, and a folder opens and then fails every
// read, so the type is checked on a descriptor that cannot block first.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "kit.h"

FILE *OpenRegularFile(const char *path, const char *mode)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status;
    int error = EINVAL;
    if (fstat(fd, &status) != 0) {
        error = errno;
    } else if (S_ISREG(status.st_mode)) {
        // Reads of the stream block as fopen's would.
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
            if (FILE *file = fdopen(fd, mode)) return file;
        }
        error = errno;
    } else if (S_ISDIR(status.st_mode)) {
        error = EISDIR;
    }
    close(fd);
    errno = error;
    return nullptr;
}
