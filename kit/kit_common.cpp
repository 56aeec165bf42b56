// The kit's operations as the programs call them, the same over both back
// ends: settings, the frame and drawing, image and sound handles, input
// state, waits and the random generator. The back end (backend.h) supplies
// the window, the input, the clock and the record.
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend.h"
#include "kit.h"
#include "kit_script.h"
#include "mixer.h"
#include "pixel_blend.h"
#include "sound_codec.h"
#include "text_raster.h"

KitInput kitInput;
KitImage kitFrame;
bool kitFrameChanged = false;

namespace {

constexpr int TEXT_PIXEL_SIZE = 16;

KitSettings settings;
int runWhileInactive = 0;
bool initialised = false;
bool openFailed = false;   // no window: from then on as if it had been closed
bool ended = false;
uint32_t colourKey = 0x000000;
int blendMode = BLEND_NONE;
int blendParam = 0;
// A handle is an index into this vector: the first image loaded is 0. Entries are removed only by
// KitResetCommon.
std::vector<KitImage> images;
uint64_t randomState = 0;
// The texts of the screen since its last clear, kept while there is no
// window to show them.
std::vector<std::string> unseenTexts;

// Drawing reaches the frame only between InitialiseLibrary and EndLibrary.
bool CanDraw() { return initialised && !ended; }

// Every call is passed to the back end, whether or not it can draw, so the record also holds calls
// that failed.
void Note(RecordEntry entry) { BackendNote(entry); }

RecordEntry Entry(RecordKind kind)
{
    RecordEntry e;
    e.kind = kind;
    return e;
}

// Outside BLEND_ALPHA everything is drawn at full opacity.
int Opacity() { return blendMode == BLEND_ALPHA ? blendParam : 255; }

// PCG32: small, fast and with a fixed sequence for a fixed seed.
uint32_t NextRandom()
{
    // The state advances by a multiply-and-add, but the output is taken from the old state: an
    // xor-shift of it, rotated right by its top 5 bits.
    const uint64_t old = randomState;
    randomState = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const uint32_t xorShifted = uint32_t(((old >> 18) ^ old) >> 27);
    const uint32_t rot = uint32_t(old >> 59);
    // The & 31 turns a rotation by 0 into a shift by 0, not by 32, which would be undefined for a
    // 32-bit value.
    return (xorShifted >> rot) | (xorShifted << ((32 - rot) & 31));
}

// A program that ends in failure without a window had its reason on a
// screen nobody saw; a program run from a script must still say why.
void SayUnseenTexts(int status, void *)
{
    // Registered through on_exit. A status of 0 stays silent even when there was no window.
    if (status == 0) return;
    for (const std::string &text : unseenTexts) KitSayUnseenText(text);
}

// Unmapped keys count as held too, so WaitForKey also waits for them to be released.
bool AnythingHeld()
{
    if (kitInput.mouseButtons != 0 || kitInput.padButtons != 0) return true;
    for (bool down : kitInput.keyDown)
        if (down) return true;
    for (bool down : kitInput.unmappedKeyDown)
        if (down) return true;
    return false;
}

}   // namespace

void KitSayUnseenText(const std::string &text)
{
    // A separating space is added unless the text already starts with one: " Black winner!"
    // follows the colon directly.
    std::fprintf(stderr, "%s:%s%s\n", program_invocation_short_name, text.rfind(' ', 0) == 0 ? "" : " ", text.c_str());
}

void KitSeedRandom(uint32_t seed)
{
    // A fixed seed gives a fixed sequence. After a reset the seed is 0.
    randomState = 0;
    NextRandom();
    randomState += seed;
    NextRandom();
}

// Puts back every default that the declarations above give, so a new field needs its line here.
void KitResetCommon()
{
    settings = KitSettings();
    runWhileInactive = 0;
    initialised = false;
    openFailed = false;
    unseenTexts.clear();
    ended = false;
    colourKey = 0x000000;
    blendMode = BLEND_NONE;
    blendParam = 0;
    images.clear();
    kitFrame = KitImage();
    kitFrameChanged = false;
    kitInput = KitInput();
    MixerReset();
    KitSeedRandom(0);
}

// ---- Window and kit -------------------------------------------------------

int SetWindowTitle(const char *title)
{
    settings.title = title ? title : "";
    return 0;
}

int ChangeWindowMode(int windowed)
{
    settings.windowed = windowed ? 1 : 0;
    return 0;
}

int SetScreenMode(int width, int height, int, int)
{
    // Sides outside 1..8192 are refused and leave the settings as they were. Colour depth and
    // refresh rate are ignored.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return -1;
    settings.width = width;
    settings.height = height;
    return 0;
}

int SetRunWhileInactive(int on)
{
    runWhileInactive = on ? 1 : 0;
    RecordEntry e = Entry(RecordKind::RunWhileInactive);
    e.value = runWhileInactive;
    Note(e);
    return 0;
}

int InitialiseLibrary()
{
    // After a failed open, every later call fails without trying again. After a successful one, a
    // repeat returns 0, or -1 once ended.
    if (openFailed) return -1;
    if (initialised) return ended ? -1 : 0;
    RecordEntry e = Entry(RecordKind::Settings);
    e.x = settings.width;
    e.y = settings.height;
    e.useKey = settings.windowed;
    e.text = settings.title;
    Note(e);
    kitFrame.width = settings.width;
    kitFrame.height = settings.height;
    // The frame starts out as opaque black before the back end opens, and it is released again if
    // the open fails.
    kitFrame.pixels.assign(size_t(settings.width) * size_t(settings.height), 0xFF000000u);
    if (!BackendOpen(settings)) {
        kitFrame = KitImage();
        openFailed = true;
        // The static makes the handler register only once, even if KitResetCommon lets the open
        // fail again.
        static const bool sayOnFailure = on_exit(SayUnseenTexts, nullptr) == 0;
        (void)sayOnFailure;
        return -1;
    }
    // The random generator is seeded from the back end only once a window exists.
    KitSeedRandom(BackendSeed());
    initialised = true;
    return 0;
}

int EndLibrary()
{
    // A second call is neither recorded nor passed to the back end.
    if (ended) return 0;
    ended = true;
    Note(Entry(RecordKind::End));
    MixerStopAll();
    if (initialised) BackendClose();
    return 0;
}

int ProcessMessages()
{
    // Before InitialiseLibrary or after EndLibrary the result stays -1, and it is still recorded.
    int result = -1;
    if (initialised && !ended) {
        // Only a program that keeps running while inactive (the computer
        // thinking) needs every poll to return at once.
        BackendPoll(!runWhileInactive);
        while (!runWhileInactive && !kitInput.active && !kitInput.closed) BackendPause(BACKEND_IDLE_STEP_MS);
        result = kitInput.closed ? -1 : 0;
    }
    RecordEntry e = Entry(RecordKind::Messages);
    e.value = result;
    Note(e);
    return result;
}

// ---- Drawing --------------------------------------------------------------

int ClearScreen()
{
    Note(Entry(RecordKind::Clear));
    // The kept texts are cleared even without a window, so only the texts of the last screen are
    // reported.
    unseenTexts.clear();
    if (!CanDraw()) return -1;
    std::fill(kitFrame.pixels.begin(), kitFrame.pixels.end(), 0xFF000000u);
    kitFrameChanged = true;
    return 0;
}

int LoadImageFile(const char *path, int)
{
    int handle = -1;
    KitImage image;
    // Images can be loaded before InitialiseLibrary, but not after EndLibrary.
    if (!ended && path && KitDecodeImage(path, image)) {
        images.push_back(std::move(image));
        handle = int(images.size()) - 1;
    }
    RecordEntry e = Entry(RecordKind::LoadImage);
    e.handle = handle;
    e.text = path ? path : "";
    Note(e);
    return handle;
}

int DrawImage(int x, int y, int handle, int useColourKey)
{
    RecordEntry e = Entry(RecordKind::Image);
    e.x = x;
    e.y = y;
    e.handle = handle;
    e.useKey = useColourKey ? 1 : 0;
    e.opacity = Opacity();
    Note(e);
    // The call is recorded before this check, so draws with a bad handle appear in the record too.
    if (!CanDraw() || handle < 0 || handle >= int(images.size())) return -1;
    const KitImage &image = images[size_t(handle)];
    const int opacity = Opacity();
    for (int row = 0; row < image.height; ++row) {
        const int fy = y + row;
        if (fy < 0 || fy >= kitFrame.height) continue;
        for (int col = 0; col < image.width; ++col) {
            const int fx = x + col;
            if (fx < 0 || fx >= kitFrame.width) continue;
            const uint32_t p = image.pixels[size_t(row) * size_t(image.width) + size_t(col)];
            // With the key off the picture is drawn opaque, its own alpha ignored.
            if (useColourKey && (p & 0xFFFFFFu) == colourKey) continue;
            // With the key on, the pixel's own alpha is scaled by the opacity, rounded. Alpha 255
            // at opacity 148 gives (37740+127)/255 = 148. Without the key, the opacity alone is
            // used.
            const int alpha = useColourKey ? (int(p >> 24) * opacity + 127) / 255 : opacity;
            BlendPixel(kitFrame.pixels[size_t(fy) * size_t(kitFrame.width) + size_t(fx)], p, alpha);
        }
    }
    kitFrameChanged = true;
    return 0;
}

int SetColourKey(int r, int g, int b)
{
    RecordEntry e = Entry(RecordKind::ColourKey);
    e.r = r;
    e.g = g;
    e.b = b;
    Note(e);
    // The key is kept as 0xRRGGBB and compared with a pixel's low 24 bits: (100, 100, 0) becomes
    // 0x646400.
    colourKey = MakeColour(r, g, b);
    return 0;
}

int SetBlendMode(int mode, int param)
{
    RecordEntry e = Entry(RecordKind::Blend);
    e.value = mode;
    e.param = param;
    Note(e);
    // Any mode other than BLEND_ALPHA counts as BLEND_NONE, and the parameter is clamped to
    // 0..255.
    blendMode = mode == BLEND_ALPHA ? BLEND_ALPHA : BLEND_NONE;
    blendParam = param < 0 ? 0 : param > 255 ? 255 : param;
    return 0;
}

unsigned int MakeColour(int r, int g, int b)
{
    // Each component keeps only its low 8 bits, so 256 becomes 0.
    return (unsigned(r & 0xFF) << 16) | (unsigned(g & 0xFF) << 8) | unsigned(b & 0xFF);
}

int DrawFormattedText(int x, int y, unsigned int colour, const char *format, ...)
{
    std::string text;
    if (format) {
        va_list args;
        va_start(args, format);
        va_list again;
        // The first pass only measures the length and uses up args, so the second pass formats
        // from this copy. A length of 0, or an error, leaves the text empty.
        va_copy(again, args);
        const int length = std::vsnprintf(nullptr, 0, format, args);
        va_end(args);
        if (length > 0) {
            std::vector<char> buffer(size_t(length) + 1);
            std::vsnprintf(buffer.data(), buffer.size(), format, again);
            text.assign(buffer.data(), size_t(length));
        }
        va_end(again);
    }
    RecordEntry e = Entry(RecordKind::Text);
    e.x = x;
    e.y = y;
    e.colour = colour;
    e.text = text;
    Note(e);
    // Texts are kept only after a failed open, for SayUnseenTexts.
    if (openFailed) unseenTexts.push_back(text);
    if (!CanDraw()) return -1;
    // Text is drawn at the current blend opacity, like images.
    KitDrawText(kitFrame, x, y, colour & 0xFFFFFFu, text, TEXT_PIXEL_SIZE, Opacity());
    kitFrameChanged = true;
    return 0;
}

// ---- Sound ----------------------------------------------------------------

int LoadSoundFile(const char *path, int bufferCount, int)
{
    int handle = -1;
    KitPcm pcm;
    // The sound device is opened only once a window is open, but decoding can happen before that.
    if (CanDraw()) BackendOpenSound();
    if (!ended && path && KitDecodeOgg(path, pcm)) handle = MixerAddSound(pcm, bufferCount);
    RecordEntry e = Entry(RecordKind::LoadSound);
    e.handle = handle;
    e.text = path ? path : "";
    Note(e);
    return handle;
}

int PlayLoadedSound(int handle, int, int)
{
    RecordEntry e = Entry(RecordKind::Sound);
    e.handle = handle;
    Note(e);
    if (!CanDraw()) return -1;
    BackendOpenSound();
    return MixerPlay(handle) ? 0 : -1;
}

// ---- Input and time -------------------------------------------------------

int ReadMouseButtons() { return kitInput.mouseButtons; }

int ReadMousePosition(int *x, int *y)
{
    if (x) *x = kitInput.mouseX;
    if (y) *y = kitInput.mouseY;
    return 0;
}

int IsKeyDown(int scanCode)
{
    if (scanCode < 0 || scanCode >= KEY_CODE_COUNT) return 0;
    return kitInput.keyDown[scanCode] ? 1 : 0;
}

int WaitForKey()
{
    int result = -1;
    if (CanDraw() && !kitInput.closed) {
        // Polling first makes the held state current before waiting for release.
        BackendPoll(false);
        while (AnythingHeld() && !kitInput.closed) BackendPause(BACKEND_IDLE_STEP_MS);
        // Counting presses, rather than reading held keys, catches a press and release that both
        // happen between two polls.
        const unsigned before = kitInput.presses;
        while (kitInput.presses == before && !kitInput.closed) BackendPause(BACKEND_IDLE_STEP_MS);
        if (!kitInput.closed) result = kitInput.lastPressKey;
    }
    RecordEntry e = Entry(RecordKind::WaitForKey);
    e.value = result;
    Note(e);
    return result;
}

int GetMilliseconds() { return BackendClock(); }

int WaitMilliseconds(int ms)
{
    RecordEntry e = Entry(RecordKind::Wait);
    e.value = ms;
    Note(e);
    // A wait of zero or less is recorded but does not pause.
    if (ms > 0) BackendPause(ms);
    return 0;
}

int RandomUpTo(int n)
{
    if (n <= 0) return 0;
    // Rejection keeps every value equally likely.
    const uint64_t range = uint64_t(n) + 1;
    // The limit is the largest multiple of range that is at most 2^32. For n 5, range 6 gives the
    // limit 4294967292, and the 4 draws above it are drawn again.
    const uint64_t limit = (uint64_t(1) << 32) - (uint64_t(1) << 32) % range;
    uint32_t draw;
    do draw = NextRandom();
    while (draw >= limit);
    return int(draw % range);
}
