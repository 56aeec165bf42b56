// The window back end in an X display (Xvfb): the probe program opens its
// window, a screenshot of the window shows its image and text where they
// were drawn, and keys and clicks sent with xdotool reach the program, the
// clicks in frame pixels also when the window is shown scaled; keys outside
// the kit's table and the mouse's side buttons end a wait for a key, and
// hold it back while held.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit_test_files.h"
#include "program_run_support.h"

namespace {

// The probe as a child process whose standard output the test reads line by line.
class Probe {
public:
    bool Start(const std::string &imagePath)
    {
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::vector<std::string> env = { "PROBE_IMAGE=" + imagePath, "ASAN_OPTIONS=detect_leaks=0" };
        for (char **e = environ; *e; ++e) env.emplace_back(*e);
        std::vector<char *> envp;
        for (std::string &e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            char *argv[] = { const_cast<char *>(WINDOW_PROBE), nullptr };
            execve(WINDOW_PROBE, argv, envp.data());
            _exit(127);
        }
        close(fds[1]);
        fd_ = fds[0];
        return pid_ > 0;
    }
    // The next line of output, or "" when none comes within the time.
    std::string NextLine(int timeoutMs = 30000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return "";
            pollfd p = { fd_, POLLIN, 0 };
            if (poll(&p, 1, int(left.count())) <= 0) return "";
            char chunk[256];
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0) return "";
            buffer_.append(chunk, size_t(n));
        }
    }
    // Its exit status, or -1 if it has not ended within the time.
    int Wait(int timeoutMs = 30000)
    {
        for (int waited = 0; pid_ > 0 && waited < timeoutMs; waited += 10) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -1;
    }
    pid_t Pid() const { return pid_; }
    ~Probe()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
};

// A key or button held down until the probe answers, then let go: the probe
// polls what is held, and a busy machine can hold it back for longer than any
// fixed time. Its answer, or "" when none came.
std::string HeldUntilAnswered(Probe &probe, const std::string &down, const std::string &up)
{
    CommandOutput(down);
    const std::string line = probe.NextLine();
    CommandOutput("timeout 10 xdotool " + up, 15);
    return line;
}

TEST(KitWindow, ShowsTheFrameAndTakesKeysAndClicks)
{
    SKIP_WITHOUT_X_DISPLAY();
    ScratchFolder folder;
    KitImage image = MakeImage(20, 10, 0xFF30C030);
    image.pixels[5 * 20 + 10] = 0xFF646400;   // the key colour, left out
    ASSERT_TRUE(KitWritePng(folder.File("probe.png"), image));

    Probe probe;
    ASSERT_TRUE(probe.Start(folder.File("probe.png")));
    ASSERT_EQ(probe.NextLine(), "loaded 0");
    const std::string window = FindProgramWindow(probe.Pid(), "^KitProbe", 320, 240);
    ASSERT_FALSE(window.empty()) << "the window did not appear";
    // No window manager gives the focus; until it has it the probe is held.
    XdoTool("windowfocus --sync " + window);
    ASSERT_EQ(probe.NextLine(), "ready") << "the window did not become active";

    // Looked at once the image's frame has reached the window.
    XdoTool("windowraise " + window);
    const std::string shotPath = "kit_window_shot.png";
    EXPECT_TRUE(WaitForWindowShot(window, shotPath, 320, 240, [](const KitImage &screen) {
        return Rgb(screen.pixels[30 * 320 + 40]) == 0x30C030u;
    })) << "the image never showed";
    KitImage shot;
    ASSERT_TRUE(KitDecodeImage(shotPath, shot)) << "no screenshot";
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 240);
    auto at = [&](int x, int y) { return Rgb(shot.pixels[size_t(y) * 320 + size_t(x)]); };
    EXPECT_EQ(at(40, 30), 0x30C030u) << "the image's top-left corner";
    EXPECT_EQ(at(59, 39), 0x30C030u) << "the image's bottom-right corner";
    EXPECT_EQ(at(50, 35), 0u) << "the key colour is left out";
    EXPECT_EQ(at(39, 30), 0u);
    EXPECT_EQ(at(60, 39), 0u);
    int textPixels = 0, strayPixels = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool bright = Green(at(x, y)) > 128 && Red(at(x, y)) > 128;
            const bool inText = x >= 120 && x < 200 && y >= 100 && y < 118;
            (inText ? textPixels : strayPixels) += bright;
        }
    EXPECT_GT(textPixels, 60) << "the text at (120, 100)";
    EXPECT_EQ(strayPixels, 0) << "white only where the text is";

    // Keypad keys first: had they answered as main-row keys, those would show first.
    const std::pair<const char *, const char *> keys[] = {
        { "KP_1", "down 79" },   { "1", "down 2" },     { "KP_Enter", "down 156" },
        { "Return", "down 28" }, { "KP_0", "down 82" }, { "0", "down 11" },
    };
    // xdotool's keys go to the window with the focus.
    const std::string focus = "timeout 10 xdotool windowfocus --sync " + window + "; timeout 10 xdotool ";
    for (const auto &key : keys) {
        EXPECT_EQ(HeldUntilAnswered(probe, focus + "keydown " + key.first, std::string("keyup ") + key.first),
                  key.second)
            << key.first;
    }
    const std::string move = "timeout 10 xdotool mousemove --window " + window;
    EXPECT_EQ(HeldUntilAnswered(probe, move + " 100 50 mousedown 1", "mouseup 1"), "click 100 50 1");
    // Shown at twice the size, the mouse still answers in frame pixels: the
    // new size reaches the probe before the click, in the order X sent them.
    XdoTool("windowsize --sync " + window + " 640 480");
    EXPECT_EQ(HeldUntilAnswered(probe, move + " 200 100 mousedown 1", "mouseup 1"), "click 100 50 1") << "scaled";
    EXPECT_EQ(HeldUntilAnswered(probe, focus + "keydown Escape", "keyup Escape"), "end");
    EXPECT_EQ(probe.Wait(), 0);
}

// The probe started and its window given the focus; the window's id, or "".
std::string StartFocused(Probe &probe, const ScratchFolder &folder)
{
    if (!probe.Start(folder.File("none.png")) || probe.NextLine() != "loaded -1") return "";
    const std::string window = FindProgramWindow(probe.Pid(), "^KitProbe", 320, 240);
    if (window.empty()) return "";
    CommandOutput("timeout 10 xdotool windowfocus --sync " + window, 15);
    return probe.NextLine() == "ready" ? window : "";
}

TEST(KitWindow, KeysOutsideTheKitsTableEndAWaitForAKey)
{
    SKIP_WITHOUT_X_DISPLAY();
    ScratchFolder folder;
    Probe probe;
    const std::string window = StartFocused(probe, folder);
    ASSERT_FALSE(window.empty()) << "the probe's window did not become active";
    const std::string focus = "timeout 10 xdotool windowfocus --sync " + window + "; timeout 10 xdotool ";
    // W held until the probe says it waits; its release does not end the wait.
    auto startWait = [&] { return HeldUntilAnswered(probe, focus + "keydown w", "keyup w"); };

    // 変換, 無変換, カタカナ/ひらがな, PrintScreen, F13 (X's default map names
    // it XF86Tools) and two media keys: none has a scan code of the kit's.
    const std::pair<const char *, const char *> keys[] = {
        { "space", "waited 57" },        { "Henkan", "waited 0" },
        { "Muhenkan", "waited 0" },      { "Hiragana_Katakana", "waited 0" },
        { "Print", "waited 0" },         { "XF86Tools", "waited 0" },
        { "XF86AudioPlay", "waited 0" }, { "XF86AudioRaiseVolume", "waited 0" },
    };
    for (const auto &key : keys) {
        ASSERT_EQ(startWait(), "waiting") << key.first;
        CommandOutput(focus + "key " + key.first);
        EXPECT_EQ(probe.NextLine(), key.second) << key.first;
    }

    // Held from before the wait, 変換 holds it back: a press meanwhile and its
    // own release do not end it, the next press does.
    CommandOutput(focus + "keydown Henkan");
    ASSERT_EQ(startWait(), "waiting");
    CommandOutput(focus + "key Muhenkan");
    EXPECT_EQ(probe.NextLine(700), "") << "a press while 変換 is held";
    CommandOutput(focus + "keyup Henkan");
    EXPECT_EQ(probe.NextLine(500), "") << "the release of 変換";
    CommandOutput(focus + "key XF86AudioPlay");
    EXPECT_EQ(probe.NextLine(), "waited 0");

    // So does a mouse side button (X's button 8) held from before the wait.
    CommandOutput("timeout 10 xdotool mousemove --window " + window + " 10 10 mousedown 8");
    EXPECT_EQ(probe.NextLine(), "click 10 10 " + std::to_string(MOUSE_BUTTON_BACK)) << "held, as ReadMouseButtons says";
    ASSERT_EQ(startWait(), "waiting");
    CommandOutput(focus + "key Henkan");
    EXPECT_EQ(probe.NextLine(700), "") << "a press while the side button is held";
    CommandOutput("timeout 10 xdotool mouseup 8");
    EXPECT_EQ(probe.NextLine(500), "") << "the release of the side button";
    CommandOutput(focus + "key Muhenkan");
    EXPECT_EQ(probe.NextLine(), "waited 0");

    EXPECT_EQ(HeldUntilAnswered(probe, focus + "keydown Escape", "keyup Escape"), "end");
    EXPECT_EQ(probe.Wait(), 0);
}

}   // namespace
