// Helpers of the tests that run the programs whole: a scripted program run
// as a child process with its record read back, the run folder of the game,
// and shell commands for the tests in an X display.
#pragma once
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "command_limit.h"
#include "kit_script.h"
#include "kit_test_files.h"
#include "shell_quote.h"

struct ScriptedRun {
    int status = -1;         // the exit status; -1 when it did not exit normally
    bool recorded = false;   // its record was read back whole
    std::string out;         // its standard output
    std::vector<RecordEntry> record;
};

// Runs a scripted program from the folder `from` with the script; script.txt,
// record.txt, out.txt and err.txt stand in the folder `files`. KIT_SEED is set
// unless seed is empty; a run that hangs is cut off after `seconds`, and the
// test fails.
ScriptedRun RunScripted(const std::string &program, const std::string &from, const std::string &files,
                        const std::string &script, const std::string &seed = "", int seconds = COMMAND_SECONDS);

// The record's last entry of the kind; null when there is none.
const RecordEntry *LastOf(const std::vector<RecordEntry> &record, RecordKind kind);

// A new folder with the game's images and sounds linked in from its run
// folder, and the book and the weight file as given (none where null).
void MakeGameRunFolder(const std::string &dir, const char *book, const char *weights);

// The exit status of a child process once it has ended, waited for up to
// thirty seconds (a sanitizer build on a busy machine can take seconds to
// shut down); -1 when it did not exit normally, or did not end and was then
// stopped.
inline int ChildEndStatus(pid_t pid)
{
    const int status = WaitWithin(pid, 30);
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Stops a child process that still runs when the test leaves the scope, also
// on a failed assertion: a child left running keeps the test's output open,
// and ctest would wait on it.
struct ChildStopper {
    pid_t pid;
    ~ChildStopper()
    {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Whether the child process has ended; it is left to be waited for.
inline bool ChildHasEnded(pid_t pid)
{
    siginfo_t info = {};
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
}

// The id of the window that the program really shows: named as the pattern
// says, mapped and viewable, at the size given. SDL's X11 back end makes and
// destroys short-lived windows before that one: a search that meets one can
// fail, or give an id that is gone a moment later, and a tool asked about a
// gone window may block. So each look has a limit of its own and they go on
// until the window is there or the program has ended, for up to a minute;
// "" when none came.
inline std::string FindProgramWindow(pid_t pid, const std::string &namePattern, int width, int height)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const std::string size = "  Width: " + std::to_string(width) + "\n  Height: " + std::to_string(height) + "\n";
    while (!ChildHasEnded(pid) && std::chrono::steady_clock::now() < deadline) {
        std::istringstream ids(
            RunLimited("timeout 5 xdotool search --onlyvisible --name " + ShellQuote(namePattern) + " 2>/dev/null", 10,
                       true)
                .output);
        for (std::string id; std::getline(ids, id);) {
            const std::string info =
                RunLimited("timeout 5 xwininfo -id " + ShellQuote(id) + " 2>/dev/null", 10, true).output;
            if (info.find(size) != std::string::npos && info.find("  Map State: IsViewable\n") != std::string::npos) {
                return id;
            }
        }
        usleep(100000);
    }
    return "";
}

// The same for a child process that the test started; the child is stopped
// when no window came.
inline std::string WindowOfChild(pid_t pid, const std::string &namePattern, int width, int height)
{
    const std::string window = FindProgramWindow(pid, namePattern, width, height);
    if (window.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return window;
}

// A session with no display: no X, no Wayland, no driver asked of SDL, and
// a private runtime folder as a login gives one. The folder is made short
// under /tmp whatever the checkout's path: libwayland refuses a socket path
// of more than 108 bytes, and says so on stderr.
class NoDisplaySession {
public:
    NoDisplaySession()
    {
        char pattern[] = "/tmp/torvane-runtime-XXXXXX";
        if (mkdtemp(pattern)) runtimeDir_ = pattern;
    }
    ~NoDisplaySession()
    {
        if (!runtimeDir_.empty()) std::filesystem::remove_all(runtimeDir_);
    }
    NoDisplaySession(const NoDisplaySession &) = delete;
    NoDisplaySession &operator=(const NoDisplaySession &) = delete;
    bool Ready() const { return !runtimeDir_.empty(); }
    // The start of a shell command run in the session.
    std::string Environment() const
    {
        return "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=" + ShellQuote(runtimeDir_) +
               " ASAN_OPTIONS=detect_leaks=0 ";
    }
    // The same for this process, a child about to exec the program.
    void Enter() const
    {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }

private:
    std::string runtimeDir_;
};

// Screenshots of the window into the file until one of the size shows what
// is looked for, for up to about half a minute: a busy machine (the
// sanitizer build, other work) can hold a program back for seconds. False
// when none did; the file then holds the last one.
inline bool WaitForWindowShot(const std::string &window, const std::string &shotPath, int width, int height,
                              const std::function<bool(const KitImage &)> &shows)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const std::string command =
        "timeout 10 import -window " + ShellQuote(window) + " " + ShellQuote(shotPath) + " 2>/dev/null";
    while (std::chrono::steady_clock::now() < deadline) {
        KitImage screen;
        if (RunLimited(command, 15).status == 0 && KitDecodeImage(shotPath, screen) && screen.width == width &&
            screen.height == height && shows(screen)) {
            return true;
        }
        usleep(200000);
    }
    return false;
}

// A command that must succeed within the time limit.
inline void Shell(const std::string &command, int seconds = COMMAND_SECONDS)
{
    ASSERT_EQ(SystemWithin(command, seconds), 0) << command;
}

// An xdotool command that must succeed; one on a window has a few seconds.
inline void XdoTool(const std::string &arguments) { Shell("timeout 10 xdotool " + arguments, 15); }

// At the start of a test in an X display: without one it is skipped, or
// fails where TORVANE_REQUIRE_DISPLAY is 1.
#define SKIP_WITHOUT_X_DISPLAY()                                                          \
    do {                                                                                  \
        const char *display_ = std::getenv("DISPLAY");                                    \
        if (!display_ || !*display_) {                                                    \
            const char *require_ = std::getenv("TORVANE_REQUIRE_DISPLAY");                \
            if (require_ && std::string(require_) == "1") FAIL() << "DISPLAY is not set"; \
            GTEST_SKIP() << "no X display (DISPLAY unset)";                               \
        }                                                                                 \
    } while (0)
