// Outside commands that the tests start, each with a time limit: one that
// hangs is stopped with everything it started, and the test that ran it
// fails naming the command, long before ctest's own limit would end the
// whole test binary.
#pragma once
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

// Generous for a sanitizer build beside other work, short beside ctest's 300 s.
constexpr int COMMAND_SECONDS = 120;

struct LimitedRun {
    int status = -1;       // the wait status, as std::system gives it
    bool cutOff = false;   // stopped at the limit
    std::string output;    // its standard output, when it was read
};

// The wait status of a child process once it has ended, looked for every
// few milliseconds; -1 when it ran past the limit and was stopped, with the
// process group it leads, if any.
inline int WaitWithin(pid_t pid, int seconds, bool *cutOff = nullptr)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) usleep(5000);
    if (cutOff) *cutOff = ended == 0;
    if (ended == pid) return status;
    if (ended == 0) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return -1;
}

// Runs the command through sh in a process group of its own, so that a
// cut-off stops whatever it started too. Its standard output is read when
// asked for, up to the end of the output and of the command.
inline LimitedRun RunLimited(const std::string &command, int seconds, bool readOutput = false)
{
    LimitedRun run;
    int fds[2] = { -1, -1 };
    if (readOutput && pipe(fds) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        if (readOutput) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
        }
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    if (readOutput) close(fds[1]);
    if (pid < 0) {
        if (readOutput) close(fds[0]);
        return run;
    }
    setpgid(pid, pid);   // also here: the child may not have run yet
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto msLeft = [&] {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return left.count() > 0 ? int(left.count()) : 0;
    };
    // The output to its end, waited for as it comes.
    for (int fd = readOutput ? fds[0] : -1; fd >= 0;) {
        pollfd p = { fd, POLLIN, 0 };
        const int ready = poll(&p, 1, msLeft());
        char chunk[4096];
        const ssize_t n = ready > 0 ? read(fd, chunk, sizeof chunk) : 0;
        if (n > 0) {
            run.output.append(chunk, size_t(n));
            continue;
        }
        if (ready < 0 && errno == EINTR) continue;
        close(fd);
        fd = -1;
    }
    // Then its end.
    run.status = WaitWithin(pid, (msLeft() + 999) / 1000, &run.cutOff);
    return run;
}

// The command's wait status, as std::system gives it; a command cut off at
// the limit fails the test.
inline int SystemWithin(const std::string &command, int seconds = COMMAND_SECONDS)
{
    const LimitedRun run = RunLimited(command, seconds);
    if (run.cutOff) ADD_FAILURE() << "stopped after " << seconds << " s: " << command;
    return run.status;
}

// What the command prints, without its last line end; a command cut off at
// the limit fails the test.
inline std::string CommandOutput(const std::string &command, int seconds = COMMAND_SECONDS)
{
    LimitedRun run = RunLimited(command, seconds, true);
    if (run.cutOff) ADD_FAILURE() << "stopped after " << seconds << " s: " << command;
    std::string &out = run.output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}
