// Outputs replaced as git replaces a file: written beside it, every write
// checked, synced, then renamed over it.
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// EISDIR gets its own wording instead of strerror's, so that a folder given as input or output
// reads plainly; every other errno goes through strerror.
std::string Reason(int error) { return error == EISDIR ? "it is a folder" : std::strerror(error); }

// The path is split at its last slash: "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".",
// so that files made beside it land in the working directory.
std::string FolderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a link finally names, or path itself; links to links are followed.
std::string LinkTarget(std::string path)
{
    // At most 40 links are followed, and then the last name reached is returned. A name that does
    // not exist, or is no link, ends the walk, so a dangling link gives the path it points at. A
    // relative target is read from the link's own folder: link "out/x" holding "y" gives "out/y".
    for (int hops = 0; hops < 40; hops++) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) return path;
        target[length] = '\0';
        path = target[0] == '/' ? std::string(target) : FolderOf(path) + "/" + target;
    }
    return path;
}

// The path made absolute, its links of folders that exist resolved and its
// "." and ".." taken out, so that two spellings of one file compare equal.
std::string NormalPath(const std::string &path)
{
    // If absolute fails, the path comes back untouched; if weakly_canonical fails, the absolute
    // path is kept, and lexically_normal still takes its "." and ".." out.
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    if (failed) return path;
    const std::filesystem::path normal = std::filesystem::weakly_canonical(absolute, failed);
    return (failed ? absolute : normal).lexically_normal().string();
}

// A new file's permissions as open would give them.
mode_t NewFileMode()
{
    // umask can only be read by setting it, so it is set to 0 and straight back; with a mask of
    // 022, 0666 & ~022 gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}   // namespace

// A short write moves done on and loops for the rest, and EINTR retries the same write. A write of
// 0 bytes is counted as a full disk, so that errno holds a reason rather than whatever it held
// before.
bool WriteAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ReadWholeFile(const std::string &path, std::string &content, std::string &error)
{
    // error is filled in first so that each failure only appends its reason; it is cleared on
    // success.
    error = "cannot read " + path + ": ";
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        error += Reason(errno);
        return false;
    }
    struct stat info;
    // An O_RDONLY open can succeed on a folder, so the folder is caught by fstat instead; a
    // failing fstat is not counted as an error here.
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        error += Reason(EISDIR);
        return false;
    }
    content.clear();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error += Reason(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    error.clear();
    return true;
}

bool CheckReplaceable(const std::string &path, std::string &error)
{
    error = "cannot write " + path + ": ";
    const std::string target = LinkTarget(path);
    struct stat info;
    if (stat(target.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            error += Reason(EISDIR);
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            // A device or pipe is opened for writing as Add would write it. O_NONBLOCK keeps the
            // open of a FIFO with no reader from blocking; that open fails with ENXIO and still
            // counts as writable.
            const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd < 0 && errno != ENXIO) {   // ENXIO: a pipe nobody reads yet
                error += Reason(errno);
                return false;
            }
            if (fd >= 0) close(fd);
            error.clear();
            return true;
        }
    }
    // A regular or missing file is replaced by rename, which needs a new file in the target's
    // folder. Making and deleting a hidden probe there tests exactly that, whatever the old file's
    // own permissions.
    std::string probe = FolderOf(target) + "/.tool-output-XXXXXX";
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
        error += Reason(errno);
        return false;
    }
    close(fd);
    unlink(probe.c_str());
    error.clear();
    return true;
}

OutputSet::~OutputSet()
{
    // Temporaries still listed were never renamed, either because Commit never ran or because it
    // stopped part-way, so they are removed. After a successful Commit the list is empty.
    for (const Prepared &p : prepared_) unlink(p.temporary.c_str());
}

bool OutputSet::Add(const std::string &path, const std::string &content, std::string &error)
{
    error = "cannot write " + path + ": ";
    // The link is followed, so its final target is replaced and the link itself stays a link.
    const std::string target = LinkTarget(path);
    struct stat info;
    const bool exists = stat(target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        error += Reason(EISDIR);
        return false;
    }
    if (exists && !S_ISREG(info.st_mode)) {
        // Nothing to keep in a device or a pipe: write it in place.
        const int fd = open(target.c_str(), O_WRONLY);
        if (fd < 0) {
            error += Reason(errno);
            return false;
        }
        const bool written = WriteAll(fd, content);
        // errno is saved before close, which may change it; close's error is reported only when
        // every write succeeded.
        const int writeError = errno;
        if (close(fd) != 0 || !written) {
            error += Reason(written ? errno : writeError);
            return false;
        }
        error.clear();
        return true;
    }
    const size_t slash = target.rfind('/');
    // The temporary gets a hidden name in the target's own folder, so that the rename stays on one
    // filesystem: "out/book.dat" gives "out/.book.dat.new-" plus mkstemp's six characters.
    std::string temporary =
        FolderOf(target) + "/." + (slash == std::string::npos ? target : target.substr(slash + 1)) + ".new-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error += Reason(errno);
        return false;
    }
    bool good =
        fchmod(fd, exists ? (info.st_mode & 07777) : NewFileMode()) == 0 && WriteAll(fd, content) && fsync(fd) == 0;
    int failure = errno;
    if (close(fd) != 0 && good) {
        good = false;
        failure = errno;
    }
    if (!good) {
        unlink(temporary.c_str());
        error += Reason(failure);
        return false;
    }
    // Only files that are fully written and synced are listed for Commit.
    prepared_.push_back({ path, target, temporary });
    error.clear();
    return true;
}

bool OutputSet::Commit(std::string &error)
{
    // Every file is whole and synced by now, so that a rename is all that
    // is left to fail.
    for (size_t i = 0; i < prepared_.size(); i++) {
        // Renames run in the order of Add. On a failure, the entries renamed before it are taken
        // off the list, so the destructor unlinks only the failing one and those after it.
        if (rename(prepared_[i].temporary.c_str(), prepared_[i].target.c_str()) != 0) {
            error = "cannot write " + prepared_[i].path + ": " + Reason(errno);
            prepared_.erase(prepared_.begin(), prepared_.begin() + long(i));
            return false;
        }
    }
    prepared_.clear();
    error.clear();
    return true;
}

bool ReplaceFile(const std::string &path, const std::string &content, std::string &error)
{
    OutputSet output;
    // Commit runs only after Add succeeds; a path written in place lists nothing, so its Commit
    // succeeds at once.
    return output.Add(path, content, error) && output.Commit(error);
}

bool SameFile(const std::string &a, const std::string &b)
{
    struct stat infoA, infoB;
    const bool existsA = stat(a.c_str(), &infoA) == 0, existsB = stat(b.c_str(), &infoB) == 0;
    if (existsA && existsB) return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
    // When exactly one exists they differ. When neither exists, as with two outputs not yet
    // written, the paths are compared after links are followed and the paths normalised, so
    // "out/./a" matches "out/a".
    if (existsA != existsB) return false;
    return NormalPath(LinkTarget(a)) == NormalPath(LinkTarget(b));
}

bool FinishStandardOutput(std::string &error)
{
    // ferror catches a write that failed at an earlier buffered output, even when this flush had
    // nothing left to write.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    error = std::string("cannot write the standard output: ") + std::strerror(errno);
    return false;
}
