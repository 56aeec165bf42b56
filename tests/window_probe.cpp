// A small program on the kit for the kit's own tests, linked once with each
// back end. It shows the image named by PROBE_IMAGE and a text, reports on
// standard output the watched keys as they go down and the mouse presses,
// waits for a key on W and reports what ended the wait, and ends on Escape
// (status 0), through exit(3) on E, or once closed.
#include <cstdio>
#include <cstdlib>

#include "kit.h"

namespace {

const int WATCHED_KEYS[] = { KEY_CODE_1,        KEY_CODE_0,        KEY_CODE_ENTER,
                             KEY_CODE_NUMPAD_1, KEY_CODE_NUMPAD_0, KEY_CODE_NUMPAD_ENTER };
constexpr int KEY_CODE_W = 17;
constexpr int KEY_CODE_E = 18;
constexpr int GIVE_UP_MS = 240000;   // never left running by a test that went wrong

}   // namespace

const char PROGRAM_USAGE[] = "usage: window_probe   (no arguments; the kit's tests run it)\n";

int WinMain(KitInstance, KitInstance, char *, int)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    SetWindowTitle("KitProbe 表示");
    ChangeWindowMode(1);
    SetScreenMode(320, 240, 32, 60);
    SetRunWhileInactive(0);
    if (InitialiseLibrary() != 0) return 2;
    SetColourKey(100, 100, 0);
    const char *imagePath = std::getenv("PROBE_IMAGE");
    const int image = LoadImageFile(imagePath ? imagePath : "", 0);
    ClearScreen();
    DrawImage(40, 30, image, 1);
    DrawFormattedText(120, 100, MakeColour(255, 255, 255), "表示%s", "テスト");
    std::printf("loaded %d\n", image);

    bool wasDown[sizeof WATCHED_KEYS / sizeof WATCHED_KEYS[0]] = {};
    int buttons = 0;
    bool ready = false;
    for (;;) {
        if (ProcessMessages() != 0) {
            std::printf("closed\n");
            EndLibrary();
            return 0;
        }
        if (!ready) std::printf("ready\n");
        ready = true;
        for (size_t i = 0; i < sizeof WATCHED_KEYS / sizeof WATCHED_KEYS[0]; ++i) {
            const bool down = IsKeyDown(WATCHED_KEYS[i]) == 1;
            if (down && !wasDown[i]) std::printf("down %d\n", WATCHED_KEYS[i]);
            wasDown[i] = down;
        }
        const int nowButtons = ReadMouseButtons();
        if (nowButtons & ~buttons) {
            int x = -1, y = -1;
            ReadMousePosition(&x, &y);
            std::printf("click %d %d %d\n", x, y, nowButtons);
        }
        buttons = nowButtons;
        if (IsKeyDown(KEY_CODE_ESCAPE)) {
            EndLibrary();
            std::printf("end\n");
            return 0;
        }
        if (IsKeyDown(KEY_CODE_E)) std::exit(3);
        if (IsKeyDown(KEY_CODE_W)) {
            std::printf("waiting\n");
            std::printf("waited %d\n", WaitForKey());
        }
        if (GetMilliseconds() > GIVE_UP_MS) return 2;
        WaitMilliseconds(10);
    }
}
