// The real game program in an X display, as a new user meets it: started
// from its run folder, the start screen answered with the keyboard, a few
// moves clicked, and the screen read back from a screenshot; a whole short
// game ended on a key outside the kit's table; and the program started where
// there is no display, and where there is no sound device.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game_test_support.h"
#include "image_codec.h"
#include "program_run_support.h"
#include "shell_quote.h"

namespace {

// Torvane started from its run folder with standard output to the file, its
// window found and given the focus; the window's id, or "" when none
// appeared (the program is then stopped).
std::string StartGame(const std::string &outPath, pid_t &pid)
{
    pid = fork();
    if (pid == 0) {
        if (chdir(TORVANE_RUN_DIR) != 0 || !std::freopen(outPath.c_str(), "w", stdout)) _exit(127);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);   // X11 and SDL keep memory of their own
        execl(TORVANE_WINDOWED, "Torvane", (char *)nullptr);
        _exit(127);
    }
    const std::string window = pid > 0 ? WindowOfChild(pid, "^Torvane$", 640, 400) : "";
    if (!window.empty()) XdoTool("windowfocus --sync " + window);
    return window;
}

uint32_t At(const KitImage &image, int x, int y) { return image.pixels[size_t(y) * size_t(image.width) + size_t(x)]; }

bool Near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) return false;
    }
    return true;
}

// The window as the test last saw it, at the game's size.
bool WaitForScreen(const std::string &window, const std::function<bool(const KitImage &)> &shows)
{
    return WaitForWindowShot(window, std::string(GAME_DISPLAY_SHOT) + ".poll.png", 640, 400, shows);
}

// Answers the start screen for two people: 0 held until white's answer is
// shown (a key still held answers the next question too), then Enter held
// until the board is.
bool AnswerTwoPeople(const std::string &window)
{
    XdoTool("keydown 0");
    const bool answered = WaitForScreen(window, [](const KitImage &screen) {
        int cyan = 0;   // "gote = player" at (140, 150) in RGB(25, 255, 255)
        for (int y = 150; y < 170; y++) {
            for (int x = 140; x < 260; x++) cyan += Near(At(screen, x, y), 0x19FFFF) ? 1 : 0;
        }
        return cyan > 20;
    });
    XdoTool("keyup 0");
    if (!answered) return false;
    XdoTool("keydown Return");
    const bool started = WaitForScreen(window, [](const KitImage &screen) {
        return (At(screen, SquareCentreX(0), SquareCentreY(0)) & 0xFFFFFF) != 0;   // black on the start screen
    });
    XdoTool("keyup Return");
    return started;
}

// A click on the square held down until the screen shows a disc there: the
// game polls the button as held, and a button still down over the taken
// square counts for nothing on the next turn.
bool PlayByClick(const std::string &window, const char *square)
{
    const int x = SquareCentreX(square[0] - 'a'), y = SquareCentreY(square[1] - '1');
    KitImage background;
    if (!KitDecodeImage(std::string(TORVANE_RUN_DIR) + "/" + IMAGE_PATHS[ROLE_BACKGROUND], background)) return false;
    const uint32_t empty = At(background, x, y);
    XdoTool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1");
    const bool taken = WaitForScreen(window, [&](const KitImage &screen) { return !Near(At(screen, x, y), empty); });
    XdoTool("mouseup 1");
    return taken;
}

// How many of the image's drawn pixels (those not in the colour key) the screen shows at (x, y).
double Coverage(const KitImage &screen, const KitImage &image, int x, int y)
{
    int drawn = 0, shown = 0;
    for (int row = 0; row < image.height; row++) {
        for (int column = 0; column < image.width; column++) {
            uint32_t p = At(image, column, row);
            if ((p & 0xFFFFFF) == 0x646400 || (p >> 24) < 255) continue;
            drawn++;
            shown += Near(At(screen, x + column, y + row), p) ? 1 : 0;
        }
    }
    return drawn ? double(shown) / drawn : 0;
}

TEST(GameDisplay, NewUserStartsAGameAndSeesTheDiscsAndTheCursor)
{
    SKIP_WITHOUT_X_DISPLAY();
    pid_t pid = -1;
    const std::string window = StartGame("/dev/null", pid);
    ChildStopper stopper{ pid };
    ASSERT_FALSE(window.empty()) << "no window named Torvane appeared";
    ASSERT_TRUE(AnswerTwoPeople(window)) << "the start screen did not take 0, 0 and Enter";
    for (const char *move : { "f5", "d6", "c3" }) ASSERT_TRUE(PlayByClick(window, move)) << move;

    KitImage black, white, background, cursor;
    const std::string images = std::string(TORVANE_RUN_DIR) + "/";
    ASSERT_TRUE(KitDecodeImage(images + IMAGE_PATHS[ROLE_BLACK_STONE], black));
    ASSERT_TRUE(KitDecodeImage(images + IMAGE_PATHS[ROLE_WHITE_STONE], white));
    ASSERT_TRUE(KitDecodeImage(images + IMAGE_PATHS[ROLE_BACKGROUND], background));
    ASSERT_TRUE(KitDecodeImage(images + IMAGE_PATHS[ROLE_CURSOR], cursor));
    // After f5 d6 c3, white to move.
    const char *expected =
        "........"
        "........"
        "..x....."
        "...xx..."
        "...oxx.."
        "...o...."
        "........"
        "........";
    auto wanted = [&](int column, int row) {
        const char cell = expected[row * 8 + column];
        return cell == 'x'   ? At(black, 20, 20)
               : cell == 'o' ? At(white, 20, 20)
                             : At(background, SquareCentreX(column), SquareCentreY(row));
    };
    // Shot once the last flips and the turn's redraws are on the window.
    const std::string shot = GAME_DISPLAY_SHOT;
    const bool shown = WaitForWindowShot(window, shot, 640, 400, [&](const KitImage &screen) {
        for (int square = 0; square < 64; square++) {
            const int column = square % 8, row = square / 8;
            if (!Near(At(screen, SquareCentreX(column), SquareCentreY(row)), wanted(column, row))) return false;
        }
        return Coverage(screen, cursor, 410, 147) > 0.9 && Coverage(screen, cursor, 410, 39) < 0.5;
    });

    // Closing the window in the middle of a person's turn ends the program with status 0.
    Shell(std::string(CLOSE_WINDOW) + " " + window, 15);
    EXPECT_EQ(ChildEndStatus(pid), 0) << "the program ends with status 0 when its window is closed";

    // The last shot, looked at square by square.
    EXPECT_TRUE(shown) << "the window never showed the board after c3";
    KitImage screen;
    ASSERT_TRUE(KitDecodeImage(shot, screen));
    ASSERT_EQ(screen.width, 640);
    ASSERT_EQ(screen.height, 400);
    for (int row = 0; row < 8; row++) {
        for (int column = 0; column < 8; column++) {
            EXPECT_TRUE(Near(At(screen, SquareCentreX(column), SquareCentreY(row)), wanted(column, row)))
                << "square " << char('a' + column) << row + 1 << " should show " << expected[row * 8 + column];
        }
    }
    EXPECT_GT(Coverage(screen, cursor, 410, 147), 0.9) << "the cursor stands at white";
    EXPECT_LT(Coverage(screen, cursor, 410, 39), 0.5) << "and not at black";
}

TEST(GameDisplay, AKeyOutsideTheKitsTableEndsTheResultScreen)
{
    SKIP_WITHOUT_X_DISPLAY();
    const std::string outPath = std::string(GAME_DISPLAY_SHOT) + ".out.txt";
    pid_t pid = -1;
    const std::string window = StartGame(outPath, pid);
    ChildStopper stopper{ pid };
    ASSERT_FALSE(window.empty()) << "no window named Torvane appeared";
    ASSERT_TRUE(AnswerTwoPeople(window)) << "the start screen did not take 0, 0 and Enter";
    // One of the shortest games: black wipes white out in nine moves.
    for (const char *move : { "f5", "d6", "c5", "f4", "e3", "f6", "g5", "e6", "e7" }) {
        ASSERT_TRUE(PlayByClick(window, move)) << move;
    }
    for (int tries = 0; tries < 300 && ReadWholeFile(outPath).empty(); tries++) usleep(100000);
    ASSERT_EQ(ReadWholeFile(outPath), "game end\n") << "the game has ended";
    Shell("sleep 1");
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the result screen waits for a key";

    // 変換: no scan code of the kit's. Pressed again while the program runs,
    // in case the result screen was still being drawn at the first press; a
    // busy machine can hold the sanitizer build back for many seconds.
    int status = -1;
    for (int presses = 0; presses < 30 && status == -1; presses++) {
        // Not a must-succeed command: the window may be gone already, its program ending.
        RunLimited("timeout 5 xdotool windowfocus --sync " + window + " 2>/dev/null && timeout 5 xdotool key Henkan",
                   15);
        for (int tries = 0; tries < 20 && status == -1; tries++) {
            int raw = 0;
            if (waitpid(pid, &raw, WNOHANG) == pid) status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -2;
            else usleep(50000);
        }
    }
    EXPECT_EQ(status, 0) << "the result screen ends on 変換, and the program with status 0";
}

TEST(GameDisplay, WithoutADisplayEndsWithStatus1AndSaysWhy)
{
    // The book and the weights as pipes that nobody writes: opening either
    // would hold the program until the time-out cuts it off.
    const std::string dir = std::string(GAME_DISPLAY_SHOT) + ".no_display";
    MakeGameRunFolder(dir, nullptr, nullptr);
    ASSERT_EQ(mkfifo((dir + "/josekiconvert.dat").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir + "/hyoka.dat").c_str(), 0600), 0);
    // No display at all, and one named that has no X server behind it; the
    // session with a runtime folder of its own, and with none at all.
    const std::string deadDisplay = ":9973";
    ASSERT_NE(access("/tmp/.X11-unix/X9973", F_OK), 0) << "an X server runs at " << deadDisplay;
    const std::string noRuntime = "env -u XDG_RUNTIME_DIR ";
    const std::string deadCause = "the display " + deadDisplay + " cannot be reached (is its X server running?)";
    const std::pair<std::string, std::string> cases[] = {
        { "", "no display (is DISPLAY set?)" },
        { "DISPLAY=" + deadDisplay + " ", deadCause },
        { noRuntime, "no display (is DISPLAY set?)" },
        { noRuntime + "DISPLAY=" + deadDisplay + " ", deadCause },
    };
    const NoDisplaySession session;
    ASSERT_TRUE(session.Ready());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first + c.second);
        const std::string command = "cd " + ShellQuote(dir) + " && " + session.Environment() + c.first + "timeout 60 " +
                                    ShellQuote(TORVANE_WINDOWED) + " > out.txt 2> err.txt";
        const int result = SystemWithin(command);
        ASSERT_TRUE(WIFEXITED(result)) << result;
        EXPECT_EQ(WEXITSTATUS(result), 1) << "a failure, and before any file is read";
        EXPECT_EQ(ReadWholeFile(dir + "/err.txt"), "Torvane: cannot open a window: " + c.second + "\n");
        EXPECT_EQ(ReadWholeFile(dir + "/out.txt"), "");
    }
}

TEST(GameDisplay, WithoutASoundDeviceItSaysSoOnceAndGoesOn)
{
    // A window (SDL's offscreen one) and a sound system that cannot start.
    const std::string dir = std::string(GAME_DISPLAY_SHOT) + ".no_sound";
    MakeGameRunFolder(dir, "", "");
    const NoDisplaySession session;
    ASSERT_TRUE(session.Ready());
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0 || !std::freopen("out.txt", "w", stdout) || !std::freopen("err.txt", "w", stderr))
            _exit(127);
        session.Enter();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
        execl(TORVANE_WINDOWED, "Torvane", (char *)nullptr);
        _exit(127);
    }
    ChildStopper stopper{ pid };
    ASSERT_GT(pid, 0);
    // The sounds are loaded for the start screen, which then waits for its keys.
    const std::string errPath = dir + "/err.txt";
    for (int tries = 0; tries < 300 && ReadWholeFile(errPath).empty(); tries++) usleep(100000);
    usleep(1000000);
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the start screen still waits";
    const std::string err = ReadWholeFile(errPath);
    EXPECT_EQ(err.rfind("kit: no audio (", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_NE(err.find("; sounds stay silent\n"), std::string::npos) << err;
}

}   // namespace
