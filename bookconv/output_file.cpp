// Each output is written to "<name>.tmp" beside the file it replaces and
// renamed over it at the end. A link is kept and the file it leads to is
// replaced; a device (or another file that is neither regular nor a
// folder) has no old contents to keep, and is written straight to.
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
    const char *name;               // as the user knows it
    char target[PATH_MAX];          // the file written in the end: the name, or where its link leads
    char temporary[PATH_MAX + 8];   // beside the target; empty while there is none of ours
    FILE *file;                     // open while it is written
    int pending;                    // a whole temporary waits to be put in place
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

}   // namespace

FILE *OpenOutput(int which)
{
    OutputFile &output = outputs[which];
    if (output.temporary[0] != '\0') {
        remove(output.temporary);   // an earlier start of this output
        output.temporary[0] = '\0';
    }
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
        const size_t length = strlen(output.target);
        memcpy(output.temporary, output.target, length);
        memcpy(output.temporary + length, ".tmp", sizeof ".tmp");
        output.file = fopen(output.temporary, "wb");
        if (output.file == nullptr) {
            output.temporary[0] = '\0';   // not ours to remove
        } else if (exists) {
            fchmod(fileno(output.file), status.st_mode & 07777);   // the new file keeps the old one's mode
        }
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
