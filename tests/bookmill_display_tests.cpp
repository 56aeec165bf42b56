// The real converter program in an X display, as a user runs it: started in
// a folder with joseki.txt, its window read back from a screenshot, and a
// key pressed to end it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "image_codec.h"
#include "program_run_support.h"

namespace {

namespace fs = std::filesystem;

void EndChild(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

TEST(BookmillDisplay, ConvertsShowsSuccessAndEndsOnAKey)
{
    SKIP_WITHOUT_X_DISPLAY();
    const fs::path run = fs::path(BOOKMILL_RUNS) / "display";
    fs::remove_all(run);
    fs::create_directories(run);
    std::ofstream(run / "joseki.txt", std::ios::binary) << "f4 f5d6c3d3 c4\r\nc3 f5d6\r\n";

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(run.c_str()) != 0) _exit(127);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);   // X11 and SDL keep memory of their own
        execl(BOOKMILL_WINDOWED, "Bookmill", (char *)nullptr);
        _exit(127);
    }
    const std::string window = CommandOutput("timeout 20 xdotool search --sync --name '^Torvane ' | head -n 1");
    if (window.empty()) {
        EndChild(pid);
        FAIL() << "no converter window appeared";
    }
    EXPECT_EQ(CommandOutput("xdotool getwindowname " + window), "Torvane 定石データコンバーター");
    Shell("xdotool windowfocus " + window + " && sleep 1");
    const fs::path shot = run.parent_path() / "display_shot.png";
    Shell("import -window " + window + " '" + shot.string() + "'");

    Shell("xdotool key space");   // to the focused window; it may be gone before the release
    int status = -1;
    pid_t ended = 0;
    for (int tries = 0; tries < 100 && (ended = waitpid(pid, &status, WNOHANG)) == 0; tries++) usleep(50000);
    if (ended != pid) {
        EndChild(pid);
        FAIL() << "the program did not end on the key";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    const std::string book = ReadWholeFile((run / "josekiconvert.dat").string());
    EXPECT_TRUE(book == "64 65463343 34 0 0 0 0\r\n33 6546 0 0 0 0 0\r\n" ||
                book == "33 6546 0 0 0 0 0\r\n64 65463343 34 0 0 0 0\r\n") << book;
    EXPECT_EQ(ReadWholeFile((run / "ErrorLog.txt").string()), "\x95\xcf\x8a\xb7\x82\xcd\x88\xd9\x8f\xed\x82\xc8\x82\xad\x8fI\x97\xb9"
                                              "\x82\xb5\x82\xdc\x82\xb5\x82\xbd \r\n\r\n");

    // The success line in its colour near (40, 30) on black, and nothing below it.
    KitImage screen;
    ASSERT_TRUE(KitDecodeImage(shot.string(), screen));
    ASSERT_EQ(screen.width, 640);
    ASSERT_EQ(screen.height, 100);
    int lit = 0, litElsewhere = 0;
    for (int y = 0; y < screen.height; y++) {
        for (int x = 0; x < screen.width; x++) {
            const bool drawn = (screen.pixels[size_t(y) * 640 + size_t(x)] & 0xFFFFFF) != 0;
            const bool inLine = x >= 40 && x < 400 && y >= 28 && y < 52;
            (inLine ? lit : litElsewhere) += drawn ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 200) << "the success message is shown";
    EXPECT_EQ(litElsewhere, 0);
}

}  // namespace
