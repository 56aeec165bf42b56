// The real game program in an X display, as a new user meets it: started
// from its run folder, the start screen answered with the keyboard, a few
// moves clicked, and the screen read back from a screenshot.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game_test_support.h"
#include "image_codec.h"
#include "program_run_support.h"

namespace {

// Each key held long enough for the start screen, which polls keys as held.
void PressKey(const std::string &key)
{
    Shell("xdotool keydown " + key + " && sleep 0.3 && xdotool keyup " + key);
}

void ClickAt(const std::string &window, int x, int y)
{
    Shell("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
        " && xdotool mousedown 1 && sleep 0.1 && xdotool mouseup 1 && sleep 2");
}

uint32_t At(const KitImage &image, int x, int y) { return image.pixels[size_t(y) * size_t(image.width) + size_t(x)]; }

bool Near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) return false;
    }
    return true;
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
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(TORVANE_RUN_DIR) != 0) _exit(127);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);   // X11 and SDL keep memory of their own
        execl(TORVANE_WINDOWED, "Torvane", (char *)nullptr);
        _exit(127);
    }
    std::string window = CommandOutput("timeout 20 xdotool search --sync --name '^Torvane$' | head -n 1");
    if (window.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        FAIL() << "no window named Torvane appeared";
    }
    Shell("xdotool windowfocus " + window + " && sleep 1");

    // 0 for black, 0 for white, Enter; the questions come 1000 and 700 ms apart.
    PressKey("0");
    Shell("sleep 1.2");
    PressKey("0");
    Shell("sleep 1.0");
    PressKey("Return");
    Shell("sleep 2");
    ClickAt(window, SquareCentreX(5), SquareCentreY(4));   // f5
    ClickAt(window, SquareCentreX(3), SquareCentreY(5));   // d6
    ClickAt(window, SquareCentreX(2), SquareCentreY(2));   // c3

    const std::string shot = GAME_DISPLAY_SHOT;
    Shell("import -window " + window + " '" + shot + "'");

    // Closing the window in the middle of a person's turn ends the program with status 0.
    Shell(std::string(CLOSE_WINDOW) + " " + window);
    int status = -1;
    for (int tries = 0; tries < 100 && waitpid(pid, &status, WNOHANG) == 0; tries++) {
        usleep(50000);
    }
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ADD_FAILURE() << "the program did not end when its window was closed";
    } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    KitImage screen, black, white, background, cursor;
    ASSERT_TRUE(KitDecodeImage(shot, screen));
    ASSERT_EQ(screen.width, 640);
    ASSERT_EQ(screen.height, 400);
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
    for (int row = 0; row < 8; row++) {
        for (int column = 0; column < 8; column++) {
            char cell = expected[row * 8 + column];
            int x = SquareCentreX(column), y = SquareCentreY(row);
            uint32_t want = cell == 'x' ? At(black, 20, 20) : cell == 'o' ? At(white, 20, 20) : At(background, x, y);
            EXPECT_TRUE(Near(At(screen, x, y), want))
                << "square " << char('a' + column) << row + 1 << " should show " << cell;
        }
    }
    EXPECT_GT(Coverage(screen, cursor, 410, 147), 0.9) << "the cursor stands at white";
    EXPECT_LT(Coverage(screen, cursor, 410, 39), 0.5) << "and not at black";
}

}  // namespace
