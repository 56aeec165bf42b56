// The window back end over SDL2: a window that shows the frame through a
// streaming texture, keyboard (as PC scan codes), mouse and game pads, focus
// and close, the audio device fed by the mixer, and the real clock.
#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "backend.h"
#include "mixer.h"

const int BACKEND_IDLE_STEP_MS = 5;

namespace {

constexpr int PRESENT_INTERVAL_MS = 16;

SDL_Window *window = nullptr;
SDL_Renderer *renderer = nullptr;
SDL_Texture *texture = nullptr;
SDL_AudioDeviceID audioDevice = 0;
bool audioTried = false;
std::vector<SDL_GameController *> pads;
bool windowOpen = false;
int lastPresentMs = -PRESENT_INTERVAL_MS;

// SDL scan codes to the PC set-1 numbers that IsKeyDown takes; the keys
// after the first block carry the extended prefix in their high bit.
struct KeyMapping {
    SDL_Scancode sdl;
    int code;
};
const KeyMapping KEY_MAP[] = {
    { SDL_SCANCODE_ESCAPE, 1 },
    { SDL_SCANCODE_1, 2 },
    { SDL_SCANCODE_2, 3 },
    { SDL_SCANCODE_3, 4 },
    { SDL_SCANCODE_4, 5 },
    { SDL_SCANCODE_5, 6 },
    { SDL_SCANCODE_6, 7 },
    { SDL_SCANCODE_7, 8 },
    { SDL_SCANCODE_8, 9 },
    { SDL_SCANCODE_9, 10 },
    { SDL_SCANCODE_0, 11 },
    { SDL_SCANCODE_MINUS, 12 },
    { SDL_SCANCODE_EQUALS, 13 },
    { SDL_SCANCODE_BACKSPACE, 14 },
    { SDL_SCANCODE_TAB, 15 },
    { SDL_SCANCODE_Q, 16 },
    { SDL_SCANCODE_W, 17 },
    { SDL_SCANCODE_E, 18 },
    { SDL_SCANCODE_R, 19 },
    { SDL_SCANCODE_T, 20 },
    { SDL_SCANCODE_Y, 21 },
    { SDL_SCANCODE_U, 22 },
    { SDL_SCANCODE_I, 23 },
    { SDL_SCANCODE_O, 24 },
    { SDL_SCANCODE_P, 25 },
    { SDL_SCANCODE_LEFTBRACKET, 26 },
    { SDL_SCANCODE_RIGHTBRACKET, 27 },
    { SDL_SCANCODE_RETURN, 28 },
    { SDL_SCANCODE_LCTRL, 29 },
    { SDL_SCANCODE_A, 30 },
    { SDL_SCANCODE_S, 31 },
    { SDL_SCANCODE_D, 32 },
    { SDL_SCANCODE_F, 33 },
    { SDL_SCANCODE_G, 34 },
    { SDL_SCANCODE_H, 35 },
    { SDL_SCANCODE_J, 36 },
    { SDL_SCANCODE_K, 37 },
    { SDL_SCANCODE_L, 38 },
    { SDL_SCANCODE_SEMICOLON, 39 },
    { SDL_SCANCODE_APOSTROPHE, 40 },
    { SDL_SCANCODE_GRAVE, 41 },
    { SDL_SCANCODE_LSHIFT, 42 },
    { SDL_SCANCODE_BACKSLASH, 43 },
    { SDL_SCANCODE_Z, 44 },
    { SDL_SCANCODE_X, 45 },
    { SDL_SCANCODE_C, 46 },
    { SDL_SCANCODE_V, 47 },
    { SDL_SCANCODE_B, 48 },
    { SDL_SCANCODE_N, 49 },
    { SDL_SCANCODE_M, 50 },
    { SDL_SCANCODE_COMMA, 51 },
    { SDL_SCANCODE_PERIOD, 52 },
    { SDL_SCANCODE_SLASH, 53 },
    { SDL_SCANCODE_RSHIFT, 54 },
    { SDL_SCANCODE_KP_MULTIPLY, 55 },
    { SDL_SCANCODE_LALT, 56 },
    { SDL_SCANCODE_SPACE, 57 },
    { SDL_SCANCODE_CAPSLOCK, 58 },
    { SDL_SCANCODE_F1, 59 },
    { SDL_SCANCODE_F2, 60 },
    { SDL_SCANCODE_F3, 61 },
    { SDL_SCANCODE_F4, 62 },
    { SDL_SCANCODE_F5, 63 },
    { SDL_SCANCODE_F6, 64 },
    { SDL_SCANCODE_F7, 65 },
    { SDL_SCANCODE_F8, 66 },
    { SDL_SCANCODE_F9, 67 },
    { SDL_SCANCODE_F10, 68 },
    { SDL_SCANCODE_NUMLOCKCLEAR, 69 },
    { SDL_SCANCODE_SCROLLLOCK, 70 },
    { SDL_SCANCODE_KP_7, 71 },
    { SDL_SCANCODE_KP_8, 72 },
    { SDL_SCANCODE_KP_9, 73 },
    { SDL_SCANCODE_KP_MINUS, 74 },
    { SDL_SCANCODE_KP_4, 75 },
    { SDL_SCANCODE_KP_5, 76 },
    { SDL_SCANCODE_KP_6, 77 },
    { SDL_SCANCODE_KP_PLUS, 78 },
    { SDL_SCANCODE_KP_1, 79 },
    { SDL_SCANCODE_KP_2, 80 },
    { SDL_SCANCODE_KP_3, 81 },
    { SDL_SCANCODE_KP_0, 82 },
    { SDL_SCANCODE_KP_PERIOD, 83 },
    { SDL_SCANCODE_F11, 87 },
    { SDL_SCANCODE_F12, 88 },
    { SDL_SCANCODE_KP_ENTER, 156 },
    { SDL_SCANCODE_RCTRL, 157 },
    { SDL_SCANCODE_KP_DIVIDE, 181 },
    { SDL_SCANCODE_RALT, 184 },
    { SDL_SCANCODE_HOME, 199 },
    { SDL_SCANCODE_UP, 200 },
    { SDL_SCANCODE_PAGEUP, 201 },
    { SDL_SCANCODE_LEFT, 203 },
    { SDL_SCANCODE_RIGHT, 205 },
    { SDL_SCANCODE_END, 207 },
    { SDL_SCANCODE_DOWN, 208 },
    { SDL_SCANCODE_PAGEDOWN, 209 },
    { SDL_SCANCODE_INSERT, 210 },
    { SDL_SCANCODE_DELETE, 211 },
    { SDL_SCANCODE_LGUI, 219 },
    { SDL_SCANCODE_RGUI, 220 },
    { SDL_SCANCODE_APPLICATION, 221 },
};

static_assert(SDL_NUM_SCANCODES <= UNMAPPED_KEY_COUNT, "every SDL key has its place");

int KeyCodeOf(SDL_Scancode sdl)
{
    for (const KeyMapping &m : KEY_MAP)
        if (m.sdl == sdl) return m.code;
    return 0;
}

int ButtonBit(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return MOUSE_BUTTON_LEFT;
    case SDL_BUTTON_RIGHT: return MOUSE_BUTTON_RIGHT;
    case SDL_BUTTON_MIDDLE: return MOUSE_BUTTON_MIDDLE;
    case SDL_BUTTON_X1: return MOUSE_BUTTON_BACK;
    case SDL_BUTTON_X2: return MOUSE_BUTTON_FORWARD;
    default: return 0;
    }
}

void AudioCallback(void *, Uint8 *stream, int bytes) { MixerMix(reinterpret_cast<int16_t *>(stream), bytes / 4); }

// A machine without a sound device plays nothing and fails nothing.
void OpenAudio()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "kit: no audio (%s); sounds stay silent\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = MIXER_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = AudioCallback;
    audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audioDevice == 0) {
        std::fprintf(stderr, "kit: no audio device (%s); sounds stay silent\n", SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(audioDevice, 0);
}

void Present(bool force)
{
    if (!windowOpen || kitInput.closed) return;
    const int now = BackendClock();
    if (!force && (!kitFrameChanged || now - lastPresentMs < PRESENT_INTERVAL_MS)) return;
    lastPresentMs = now;
    kitFrameChanged = false;
    SDL_UpdateTexture(texture, nullptr, kitFrame.pixels.data(), kitFrame.width * 4);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

void SetMouse(int x, int y)
{
    kitInput.mouseX = x < 0 ? 0 : x >= kitFrame.width ? kitFrame.width - 1 : x;
    kitInput.mouseY = y < 0 ? 0 : y >= kitFrame.height ? kitFrame.height - 1 : y;
}

void Press(int key)
{
    ++kitInput.presses;
    kitInput.lastPressKey = key;
}

void ReleaseEverything()
{
    for (bool &down : kitInput.keyDown) down = false;
    for (bool &down : kitInput.unmappedKeyDown) down = false;
    kitInput.mouseButtons = 0;
    kitInput.padButtons = 0;
}

void HandleWindowEvent(const SDL_WindowEvent &ev)
{
    switch (ev.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: kitInput.active = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Releases that happen elsewhere never reach us.
        kitInput.active = false;
        ReleaseEverything();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        kitInput.closed = true;
        SDL_HideWindow(window);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: Present(true); break;
    default: break;
    }
}

void HandleEvent(const SDL_Event &ev)
{
    switch (ev.type) {
    case SDL_QUIT:
        kitInput.closed = true;
        SDL_HideWindow(window);
        break;
    case SDL_WINDOWEVENT: HandleWindowEvent(ev.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A key outside the table (変換, ¥, F13, the media keys...) is still
        // a key: held and pressed like any other, only IsKeyDown cannot name it.
        const SDL_Scancode scancode = ev.key.keysym.scancode;
        const int code = KeyCodeOf(scancode);
        const bool down = ev.type == SDL_KEYDOWN;
        if (code > 0 && code < KEY_CODE_COUNT) kitInput.keyDown[code] = down;
        else if (scancode > SDL_SCANCODE_UNKNOWN && scancode < UNMAPPED_KEY_COUNT)
            kitInput.unmappedKeyDown[scancode] = down;
        else break;
        if (down && !ev.key.repeat) Press(code);
        break;
    }
    case SDL_MOUSEMOTION: SetMouse(ev.motion.x, ev.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
        SetMouse(ev.button.x, ev.button.y);
        kitInput.mouseButtons |= ButtonBit(ev.button.button);
        Press(0);
        break;
    case SDL_MOUSEBUTTONUP:
        SetMouse(ev.button.x, ev.button.y);
        kitInput.mouseButtons &= ~ButtonBit(ev.button.button);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController *pad = SDL_GameControllerOpen(ev.cdevice.which)) pads.push_back(pad);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        kitInput.padButtons |= 1u << (ev.cbutton.button & 31);
        Press(0);
        break;
    case SDL_CONTROLLERBUTTONUP: kitInput.padButtons &= ~(1u << (ev.cbutton.button & 31)); break;
    default: break;
    }
}

void PumpEvents()
{
    if (!windowOpen) return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) HandleEvent(ev);
}

// The one line a user reads when the program cannot show itself.
void SayNoWindow(const std::string &cause)
{
    std::fprintf(stderr, "%s: cannot open a window: %s\n", program_invocation_short_name, cause.c_str());
}

std::string Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// A driver named in SDL_VIDEODRIVER: the user's choice, not to be second-guessed.
bool DriverAsked()
{
    const char *asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked && *asked;
}

// With no Wayland display named and no runtime folder to look for the
// default one in, libwayland cannot connect, and says so on stderr before
// SDL moves on. A display named is tried, and keeps its own complaint.
bool WaylandUnreachable()
{
    return Environment("WAYLAND_SOCKET").empty() && Environment("WAYLAND_DISPLAY").empty() &&
           Environment("XDG_RUNTIME_DIR").rfind('/', 0) != 0;
}

// SDL's own order of video drivers, without Wayland.
std::string DriversButWayland()
{
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name != "wayland") list += (list.empty() ? "" : ",") + name;
    }
    return list;
}

// SDL falls back by itself to drivers that show nothing when it finds no
// display; asked for through SDL_VIDEODRIVER they are the user's choice.
bool ShowsNothingUnasked(bool asked)
{
    const char *driver = SDL_GetCurrentVideoDriver();
    if (!driver || asked) return false;
    for (const char *blind : { "offscreen", "dummy", "evdev" })
        if (std::strcmp(driver, blind) == 0) return true;
    return false;
}

std::string NoDisplayCause()
{
    const std::string x = Environment("DISPLAY"), wayland = Environment("WAYLAND_DISPLAY");
    if (x.empty() && wayland.empty()) return "no display (is DISPLAY set?)";
    if (!x.empty()) return "the display " + x + " cannot be reached (is its X server running?)";
    return "the Wayland display " + wayland + " cannot be reached (is its compositor running?)";
}

}   // namespace

bool BackendOpen(const KitSettings &settings)
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const bool asked = DriverAsked();
    if (!asked && WaylandUnreachable())
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, DriversButWayland().c_str(), SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SayNoWindow(std::string("the video system does not start (") + SDL_GetError() + ")");
        return false;
    }
    if (ShowsNothingUnasked(asked)) {
        SayNoWindow(NoDisplayCause());
        SDL_Quit();
        return false;
    }
    // Hidden until the renderer is made: SDL's X11 back end may destroy the
    // first window and make another for it, which would flash on the screen.
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | (settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                              settings.height, flags);
    if (window) renderer = SDL_CreateRenderer(window, -1, 0);
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer) {
        // Letterboxed scaling; SDL maps mouse events back to frame pixels.
        SDL_RenderSetLogicalSize(renderer, settings.width, settings.height);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, settings.width,
                                    settings.height);
    }
    if (!texture) {
        SayNoWindow(SDL_GetError());
        BackendClose();
        return false;
    }
    SDL_ShowWindow(window);
    windowOpen = true;
    kitInput.active = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "kit: no game pads: %s\n", SDL_GetError());
    Present(true);
    return true;
}

void BackendOpenSound()
{
    if (!windowOpen || audioTried) return;
    audioTried = true;
    OpenAudio();
}

void BackendClose()
{
    if (audioDevice) SDL_CloseAudioDevice(audioDevice);
    audioDevice = 0;
    audioTried = false;
    for (SDL_GameController *pad : pads) SDL_GameControllerClose(pad);
    pads.clear();
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    windowOpen = false;
    SDL_Quit();
}

void BackendPoll(bool mayIdle)
{
    // A search may check messages many thousand times a second; once a
    // millisecond is enough to see the input and the close.
    static int lastPollMs = -1;
    int now = BackendClock();
    if (now == lastPollMs) {
        if (!mayIdle) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        now = BackendClock();
    }
    lastPollMs = now;
    PumpEvents();
    Present(false);
}

void BackendPause(int ms)
{
    const int end = BackendClock() + ms;
    for (;;) {
        PumpEvents();
        Present(false);
        const int left = end - BackendClock();
        if (left <= 0) break;
        std::this_thread::sleep_for(
            std::chrono::milliseconds(left < BACKEND_IDLE_STEP_MS ? left : BACKEND_IDLE_STEP_MS));
    }
}

int BackendClock()
{
    static const auto start = std::chrono::steady_clock::now();
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

uint32_t BackendSeed()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void BackendNote(const RecordEntry &) {}
