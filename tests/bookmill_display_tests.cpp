// The real converter program in an X display, as a user runs it: started in
// a folder with joseki.txt, its window read back from a screenshot, and a
// key pressed to end it, also one outside the kit's table; started where
// there is no display, where it still converts and tells its errors on
// standard error; and with a window but no sound device.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "image_codec.h"
#include "program_run_support.h"
#include "shell_quote.h"

namespace {

namespace fs = std::filesystem;

const char *const TWO_LINES = "f4 f5d6c3d3 c4\r\nc3 f5d6\r\n";

// A fresh folder of its own for one run, with the joseki.txt given.
fs::path FreshRun(const char *name, const std::string &joseki)
{
    const fs::path run = fs::path(BOOKMILL_RUNS) / name;
    fs::remove_all(run);
    fs::create_directories(run);
    std::ofstream(run / "joseki.txt", std::ios::binary) << joseki;
    return run;
}

// The converter started in the folder and its window found; the window's
// id, or "" when none appeared (the program is then stopped).
std::string StartBookmill(const fs::path &run, pid_t &pid)
{
    pid = fork();
    if (pid == 0) {
        if (chdir(run.c_str()) != 0) _exit(127);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);   // X11 and SDL keep memory of their own
        execl(BOOKMILL_WINDOWED, "Bookmill", (char *)nullptr);
        _exit(127);
    }
    return pid > 0 ? WindowOfChild(pid, "^Torvane ", 640, 100) : "";
}

// The two lines' records, in either order.
bool HoldsTheTwoLines(const std::string &book)
{
    return book == "64 65463343 34 0 0 0 0\r\n33 6546 0 0 0 0 0\r\n" ||
           book == "33 6546 0 0 0 0 0\r\n64 65463343 34 0 0 0 0\r\n";
}

// Screenshots until the converter's message is on its window; false when
// none came in about half a minute.
bool WaitForMessage(const std::string &window, const fs::path &shot)
{
    return WaitForWindowShot(window, shot.string(), 640, 100, [](const KitImage &screen) {
        for (uint32_t pixel : screen.pixels) {
            if ((pixel & 0xFFFFFF) != 0) return true;
        }
        return false;
    });
}

TEST(BookmillDisplay, ConvertsShowsSuccessAndEndsOnAKey)
{
    SKIP_WITHOUT_X_DISPLAY();
    const fs::path run = FreshRun("display", TWO_LINES);
    pid_t pid = -1;
    const std::string window = StartBookmill(run, pid);
    ChildStopper stopper{ pid };
    ASSERT_FALSE(window.empty()) << "no converter window appeared";
    EXPECT_EQ(CommandOutput("timeout 10 xdotool getwindowname " + window, 15), "Torvane 定石データコンバーター");
    XdoTool("windowfocus --sync " + window);
    const fs::path shot = run.parent_path() / "display_shot.png";
    // Once the message is there, the last shot is the one looked at below.
    EXPECT_TRUE(WaitForMessage(window, shot)) << "nothing came to the window";

    XdoTool("key space");   // to the focused window; it may be gone before the release
    EXPECT_EQ(ChildEndStatus(pid), 0) << "the program ends on the key with status 0";

    const std::string book = ReadWholeFile((run / "josekiconvert.dat").string());
    EXPECT_TRUE(HoldsTheTwoLines(book)) << book;
    EXPECT_EQ(ReadWholeFile((run / "ErrorLog.txt").string()),
              "\x95\xcf\x8a\xb7\x82\xcd\x88\xd9\x8f\xed\x82\xc8\x82\xad\x8fI\x97\xb9"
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

TEST(BookmillDisplay, AKeyOutsideTheKitsTableEndsTheWait)
{
    SKIP_WITHOUT_X_DISPLAY();
    const fs::path run = FreshRun("display_unmapped_key", TWO_LINES);
    pid_t pid = -1;
    const std::string window = StartBookmill(run, pid);
    ChildStopper stopper{ pid };
    ASSERT_FALSE(window.empty()) << "no converter window appeared";
    XdoTool("windowfocus --sync " + window);
    // The message is drawn just before the wait: a key sent earlier could come before it.
    ASSERT_TRUE(WaitForMessage(window, run.parent_path() / "display_unmapped_key_shot.png"));
    ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "it waits for a key";
    // 変換: no scan code of the kit's. Held until the program ends, so that a
    // busy machine cannot miss it.
    XdoTool("keydown Henkan");
    EXPECT_EQ(ChildEndStatus(pid), 0) << "the program ends on 変換 with status 0";
    XdoTool("keyup Henkan");
    EXPECT_TRUE(HoldsTheTwoLines(ReadWholeFile((run / "josekiconvert.dat").string())));
}

// A session without a display has a runtime folder of its own, or none at
// all: either way the kit's line is all that is said of the display.
const char *const RUNTIME_FOLDER_KEPT = "";
const char *const RUNTIME_FOLDER_UNSET = "env -u XDG_RUNTIME_DIR ";

TEST(BookmillDisplay, WithoutADisplayItSaysSoAndStillConverts)
{
    const NoDisplaySession session;
    ASSERT_TRUE(session.Ready());
    for (const char *runtime : { RUNTIME_FOLDER_KEPT, RUNTIME_FOLDER_UNSET }) {
        SCOPED_TRACE(runtime);
        // A blank third line, so that the report has a rejection to list.
        const fs::path run = FreshRun("no_display", std::string(TWO_LINES) + "\r\n");
        const int result = SystemWithin("cd " + ShellQuote(run.string()) + " && " + session.Environment() + runtime +
                                        "timeout 60 " + ShellQuote(BOOKMILL_WINDOWED) + " 2> err.txt");
        ASSERT_TRUE(WIFEXITED(result)) << result;
        EXPECT_EQ(WEXITSTATUS(result), 0) << "its usual status, not held on a key nobody can press";
        EXPECT_EQ(ReadWholeFile((run / "err.txt").string()),
                  "Bookmill: cannot open a window: no display (is DISPLAY set?)\n");
        const std::string book = ReadWholeFile((run / "josekiconvert.dat").string());
        EXPECT_TRUE(HoldsTheTwoLines(book)) << book;
        // " 3行目：  1355 " in Shift_JIS, the line's entry in the report.
        const std::string log = ReadWholeFile((run / "ErrorLog.txt").string());
        EXPECT_NE(log.find(" 3\x8d\x73\x96\xda\x81\x46  1355 \r\n"), std::string::npos) << log;
    }
}

TEST(BookmillDisplay, WithoutADisplayEachErrorScreenReachesStandardError)
{
    // An output file that cannot be opened is a folder in its place: even
    // root cannot open that for writing. One that cannot be written is a
    // link to /dev/full.
    const struct {
        const char *name;
        bool withJoseki;
        const char *blocked;   // made a folder, or null
        const char *full;      // made a link to /dev/full, or null
        const char *error;     // the line of the error screen
    } cases[] = {
        { "no_joseki", false, nullptr, nullptr, "Error 0001 : Can not open 'joseki.txt'" },
        { "book_blocked", true, "josekiconvert.dat", nullptr, "Error 0001 : Can not open 'josekiconvert.dat'" },
        { "log_blocked", true, "ErrorLog.txt", nullptr, "Error 0001 : Can not open 'ErrorLog.txt'" },
        { "book_full", true, nullptr, "josekiconvert.dat",
          "Error 0003 : Can not write 'josekiconvert.dat': No space left on device" },
        { "log_full", true, nullptr, "ErrorLog.txt",
          "Error 0003 : Can not write 'ErrorLog.txt': No space left on device" },
    };
    const NoDisplaySession session;
    ASSERT_TRUE(session.Ready());
    for (const char *runtime : { RUNTIME_FOLDER_KEPT, RUNTIME_FOLDER_UNSET }) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + runtime);
            const fs::path run = FreshRun(c.name, TWO_LINES);
            if (!c.withJoseki) fs::remove(run / "joseki.txt");
            if (c.blocked) fs::create_directory(run / c.blocked);
            if (c.full) fs::create_symlink("/dev/full", run / c.full);
            const int result =
                SystemWithin("cd " + ShellQuote(run.string()) + " && " + session.Environment() + runtime +
                             "timeout 60 " + ShellQuote(BOOKMILL_WINDOWED) + " 2> ../" + c.name + "_err.txt");
            ASSERT_TRUE(WIFEXITED(result)) << result;
            EXPECT_EQ(WEXITSTATUS(result), 1);
            EXPECT_EQ(ReadWholeFile((run.parent_path() / (std::string(c.name) + "_err.txt")).string()),
                      "Bookmill: cannot open a window: no display (is DISPLAY set?)\n"
                      "Bookmill: " +
                          std::string(c.error) + "\n");
            EXPECT_FALSE(fs::is_regular_file(run / "josekiconvert.dat")) << "no book without its report";
            EXPECT_FALSE(fs::is_regular_file(run / "ErrorLog.txt")) << "no report after a failure";
        }
    }
}

// The converter started in the folder with SDL's offscreen window and the
// sound driver given, its standard error in err.txt. True when it still
// waits for its key a second after its book is whole; it is stopped then.
bool ConvertsAndWaitsOffscreen(const fs::path &run, const NoDisplaySession &session, const char *audioDriver)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(run.c_str()) != 0 || !std::freopen("err.txt", "w", stderr)) _exit(127);
        session.Enter();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", audioDriver, 1);
        execl(BOOKMILL_WINDOWED, "Bookmill", (char *)nullptr);
        _exit(127);
    }
    ChildStopper stopper{ pid };
    if (pid < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!HoldsTheTwoLines(ReadWholeFile((run / "josekiconvert.dat").string())) && !ChildHasEnded(pid) &&
           std::chrono::steady_clock::now() < deadline) {
        usleep(20000);
    }
    usleep(1000000);
    return !ChildHasEnded(pid);
}

TEST(BookmillDisplay, ADriverAskedOfSdlIsTheUsersChoice)
{
    // SDL's offscreen driver asked for by name: no complaint, the program
    // converts and then waits for a key as with a window.
    const fs::path run = FreshRun("asked_offscreen", TWO_LINES);
    const NoDisplaySession session;
    ASSERT_TRUE(session.Ready());
    EXPECT_TRUE(ConvertsAndWaitsOffscreen(run, session, "dummy")) << "still waiting for its key when stopped";
    EXPECT_EQ(ReadWholeFile((run / "err.txt").string()).find("cannot open a window"), std::string::npos);
    EXPECT_TRUE(HoldsTheTwoLines(ReadWholeFile((run / "josekiconvert.dat").string())));
}

TEST(BookmillDisplay, WithAWindowButNoSoundDeviceItSaysNothingOfSound)
{
    // A window (SDL's offscreen one) and a sound system that cannot start:
    // the converter plays no sound, so it never asks for one.
    const fs::path run = FreshRun("no_sound", TWO_LINES);
    const NoDisplaySession session;
    ASSERT_TRUE(session.Ready());
    EXPECT_TRUE(ConvertsAndWaitsOffscreen(run, session, "no_such_driver")) << "waiting for its key when stopped";
    EXPECT_EQ(ReadWholeFile((run / "err.txt").string()), "");
    EXPECT_TRUE(HoldsTheTwoLines(ReadWholeFile((run / "josekiconvert.dat").string())));
}

}   // namespace
