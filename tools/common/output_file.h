// Files as every tool reads and replaces them: a folder is no input, and an
// output is replaced only by a whole new file, so that a failure part-way
// leaves the old one as it was.
#pragma once

#include <string>
#include <vector>

// Reads the whole file. A folder, a file that cannot be opened and a read
// that fails give false and error "cannot read PATH: reason".
bool ReadWholeFile(const std::string &path, std::string &content, std::string &error);

// Whether path could be replaced, checked before long work: its folder
// takes a new file and path is no folder. error as ReplaceFile's.
bool CheckReplaceable(const std::string &path, std::string &error);

// Writes content beside path, checking every write, and renames it over path
// when it is complete. A link has its target replaced; a path that is not a
// regular file (a device, a pipe) is written in place. On failure the old
// file stays as it was and error is "cannot write PATH: reason".
bool ReplaceFile(const std::string &path, const std::string &content, std::string &error);

// Several outputs replaced together, so that a failure at any of them leaves
// every one as it was: each is written beside its target as it is added, and
// only when all are whole does Commit rename them into place. A device or a
// pipe has nothing to keep and is written in place when added, so that its
// error shows at once. What is not committed is removed with the set.
class OutputSet {
public:
    OutputSet() = default;
    OutputSet(const OutputSet &) = delete;
    OutputSet &operator=(const OutputSet &) = delete;
    ~OutputSet();

    // false with "cannot write PATH: reason", as ReplaceFile.
    bool Add(const std::string &path, const std::string &content, std::string &error);
    bool Commit(std::string &error);

private:
    struct Prepared {
        std::string path, target, temporary;
    };
    std::vector<Prepared> prepared_;
};

// Whether two paths name one file: the same device and inode when both
// exist, else the same path once links, "." and ".." are resolved.
bool SameFile(const std::string &a, const std::string &b);

// Writes all of text to fd, again where a write is cut short; false with
// errno set when a write fails.
bool WriteAll(int fd, const std::string &text);

// Flushes standard output, for a tool whose result goes there; false with
// the reason when it could not be written.
bool FinishStandardOutput(std::string &error);
