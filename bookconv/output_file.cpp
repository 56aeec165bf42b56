// Each output is written to a new file ".<name>.new-XXXXXX" beside the
// file it replaces and renamed over it at the end. That file is made afresh
// under a name of its own, so no link and no file of the user's is taken
// for it. A link is kept and the file it leads to is replaced; a device (or
// another file that is neither regular nor a folder) has no old contents to
// keep, and is written straight to.
#include "output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "open_failure.h"

namespace {

struct OutputFile {
    const char *name;                // as the user knows it
    char target[PATH_MAX];           // the file written in the end: the name, or where its link leads
    char temporary[PATH_MAX + 16];   // beside the target; empty while there is none of ours
    FILE *file;                      // open while it is written
    int pending;                     // a whole temporary waits to be put in place
};

OutputFile outputs[OUTPUT_COUNT] = {
    { "josekiconvert.dat", {}, {}, nullptr, 0 },
    { "ErrorLog.txt", {}, {}, nullptr, 0 },
};

// The report first: a failure between the two leaves the old book.
const int PLACING_ORDER[OUTPUT_COUNT] = { OUTPUT_LOG, OUTPUT_BOOK };

// Nothing of a failed run stays behind.
void DropUnfinishedOutputs()
{
    for (OutputFile &output : outputs) {
        if (output.file != nullptr) {
            fclose(output.file);
            output.file = nullptr;
        }
        if (output.temporary[0] != '\0') {
            remove(output.temporary);
            output.temporary[0] = '\0';
        }
        output.pending = 0;
    }
}

[[noreturn]] void FailToOpen(const OutputFile &output)
{
    DropUnfinishedOutputs();
    ShowOpenFailure(output.name);
}

[[noreturn]] void FailToWrite(const OutputFile &output, int error)
{
    DropUnfinishedOutputs();
    ShowWriteFailure(output.name, error);
}

// 0 when the name is a link that cannot be followed.
int FindTarget(OutputFile &output)
{
    struct stat link;
    if (lstat(output.name, &link) != 0 || !S_ISLNK(link.st_mode)) {
        snprintf(output.target, sizeof output.target, "%s", output.name);
        return 1;
    }
    if (realpath(output.name, output.target) != nullptr) {
        return 1;
    }
    // A link to a file not made yet: that file is made. The output lies in
    // the working folder, so a relative link is read from there.
    const ssize_t length = readlink(output.name, output.target, sizeof output.target - 1);
    if (length <= 0) {
        return 0;
    }
    output.target[length] = '\0';
    return 1;
}

// A new file's permissions as fopen would give them.
mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Makes the temporary file beside the target, exclusively (mkstemp never
// follows a link nor opens a file that is there), with the mode the output
// is to have. The open file, or null with no temporary left.
FILE *CreateTemporary(OutputFile &output, mode_t mode)
{
    const char *slash = strrchr(output.target, '/');
    const size_t folderLength = slash == nullptr ? 0 : size_t(slash + 1 - output.target);
    const size_t nameLength = strlen(output.target) - folderLength;
    if (folderLength + nameLength + sizeof "..new-XXXXXX" > sizeof output.temporary) {
        return nullptr;
    }
    char *end = output.temporary;
    memcpy(end, output.target, folderLength);
    end += folderLength;
    *end++ = '.';
    memcpy(end, output.target + folderLength, nameLength);
    end += nameLength;
    memcpy(end, ".new-XXXXXX", sizeof ".new-XXXXXX");
    const int descriptor = mkstemp(output.temporary);
    if (descriptor < 0) {
        output.temporary[0] = '\0';   // not ours to remove
        return nullptr;
    }
    FILE *file = fchmod(descriptor, mode) == 0 ? fdopen(descriptor, "wb") : nullptr;
    if (file == nullptr) {
        close(descriptor);
        remove(output.temporary);
        output.temporary[0] = '\0';
    }
    return file;
}

}   // namespace

FILE *OpenOutput(int which)
{
    OutputFile &output = outputs[which];
    if (!FindTarget(output)) {
        FailToOpen(output);
    }
    struct stat status;
    const int exists = stat(output.target, &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) {
        FailToOpen(output);
    }
    // Binary, so that the CR LF line ends are written as they stand.
    if (exists && !S_ISREG(status.st_mode)) {
        output.file = fopen(output.target, "wb");
    } else if (exists && access(output.target, W_OK) != 0) {
        FailToOpen(output);   // a file that may not be written is not replaced either
    } else {
        // The new file keeps the old one's mode.
        output.file = CreateTemporary(output, exists ? status.st_mode & 07777 : NewFileMode());
    }
    if (output.file == nullptr) {
        FailToOpen(output);
    }
    output.pending = 0;
    return output.file;
}

void CheckOutputWrite(int which, int result)
{
    if (result < 0) {
        FailToWrite(outputs[which], errno);
    }
}

void CloseOutput(int which)
{
    OutputFile &output = outputs[which];
    FILE *file = output.file;
    output.file = nullptr;
    // What stays in the buffer meets a full disk only here; a file put in
    // place must be on the disk before the old one goes.
    int failed = fflush(file) != 0 || ferror(file) != 0;
    if (!failed && output.temporary[0] != '\0' && fsync(fileno(file)) != 0) {
        failed = 1;
    }
    int error = errno;
    if (fclose(file) != 0 && !failed) {
        failed = 1;
        error = errno;
    }
    if (failed) {
        FailToWrite(output, error);
    }
    output.pending = output.temporary[0] != '\0';
}

void PutOutputsInPlace()
{
    for (int which : PLACING_ORDER) {
        OutputFile &output = outputs[which];
        if (!output.pending) {
            continue;
        }
        if (rename(output.temporary, output.target) != 0) {
            FailToWrite(output, errno);
        }
        output.pending = 0;
        output.temporary[0] = '\0';
    }
}
