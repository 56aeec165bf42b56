// What the tests of the tools share about the processes they start: which
// are still there, and a wait for an event with a time limit, so that a
// hang fails one test instead of blocking the suite.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tool_test_files.h"

// The processes whose command line holds text, by their /proc entries; a
// zombie has no command line left and is not counted.
inline std::vector<pid_t> ProcessesNaming(const std::string &text)
{
    std::vector<pid_t> found;
    DIR *proc = opendir("/proc");
    if (!proc) return found;
    while (dirent *entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        std::string line = ReadAll("/proc/" + std::string(entry->d_name) + "/cmdline");
        for (char &c : line) c = c == '\0' ? ' ' : c;
        if (line.find(text) != std::string::npos) found.push_back(pid);
    }
    closedir(proc);
    return found;
}

// Waits up to `seconds` for `done`; false when it never came.
template <typename Done>
bool WaitFor(int seconds, Done done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}
