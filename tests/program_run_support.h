// Helpers of the tests that run the programs whole: a scripted program run
// as a child process with its record read back, the run folder of the game,
// and shell commands for the tests in an X display.
#pragma once
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
// unless seed is empty; a run that hangs is cut off after `seconds` (0: never).
ScriptedRun RunScripted(const std::string &program, const std::string &from, const std::string &files,
                        const std::string &script, const std::string &seed = "", int seconds = 0);

// The record's last entry of the kind; null when there is none.
const RecordEntry *LastOf(const std::vector<RecordEntry> &record, RecordKind kind);

// A new folder with the game's images and sounds linked in from its run
// folder, and the book and the weight file as given (none where null).
void MakeGameRunFolder(const std::string &dir, const char *book, const char *weights);

// What the command prints, without its last line end.
inline std::string CommandOutput(const std::string &command)
{
    std::string out;
    if (std::FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// The exit status of a child process once it has ended, waited for up to
// thirty seconds (a sanitizer build on a busy machine can take seconds to
// shut down); -1 when it did not exit normally, or did not end and was then
// stopped.
inline int ChildEndStatus(pid_t pid)
{
    int status = 0;
    pid_t ended = 0;
    for (int tries = 0; tries < 600 && (ended = waitpid(pid, &status, WNOHANG)) == 0; tries++) usleep(50000);
    if (ended != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

// The id of the first window whose name matches the pattern, waited for up
// to 20 seconds; "" when none came, and the child process is then stopped.
inline std::string WindowOfChild(pid_t pid, const std::string &namePattern)
{
    const std::string window =
        CommandOutput("timeout 20 xdotool search --sync --name '" + namePattern + "' | head -n 1");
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
    for (int tries = 0; tries < 100; tries++) {
        KitImage screen;
        if (std::system(("import -window " + window + " " + ShellQuote(shotPath) + " 2>/dev/null").c_str()) == 0 &&
            KitDecodeImage(shotPath, screen) && screen.width == width && screen.height == height && shows(screen)) {
            return true;
        }
        usleep(200000);
    }
    return false;
}

// A command that must succeed.
inline void Shell(const std::string &command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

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
