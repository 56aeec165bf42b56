// What a back end gives the kit's common part (kit_common.cpp): a window or
// none, the input it takes in, time, a seed and a place for the call record.
// One back end is linked into a program: window_backend.cpp or script_backend.cpp.
#pragma once
#include <cstdint>
#include <string>

#include "image_codec.h"
#include "kit.h"
#include "kit_script.h"

struct KitSettings {
    std::string title;
    int windowed = 0;
    int width = 640;
    int height = 480;
};

// Keys that have no scan code in the kit's table, by the back end's own
// numbering of keys (SDL's scan codes in the window).
constexpr int UNMAPPED_KEY_COUNT = 512;

// The input as the back end last took it in; read by the common part.
struct KitInput {
    bool keyDown[KEY_CODE_COUNT] = {};
    bool unmappedKeyDown[UNMAPPED_KEY_COUNT] = {};   // held, though IsKeyDown cannot ask for them
    int mouseButtons = 0;                            // MOUSE_BUTTON_* bits
    int mouseX = 0, mouseY = 0;                      // frame pixels
    uint32_t padButtons = 0;                         // one bit a game-pad button
    bool active = true;                              // the window has the input focus
    bool closed = false;                             // the window has been closed
    unsigned presses = 0;                            // counts every key, mouse and pad button press
    int lastPressKey = 0;                            // scan code of the latest press, 0 for a button or an unmapped key
};

extern KitInput kitInput;
extern KitImage kitFrame;      // the frame, owned by the common part
extern bool kitFrameChanged;   // set by drawing; the back end clears it once shown

// How long one step of a waiting loop lasts (WaitForKey, an inactive window).
extern const int BACKEND_IDLE_STEP_MS;

// Opens the window; false, with one line on stderr saying why, when there is
// none to show the frame in.
bool BackendOpen(const KitSettings &settings);
void BackendClose();   // at EndLibrary
// Opens the sound device once the window is open, at the first sound loaded
// or played: a program that never plays one never touches it.
void BackendOpenSound();
// Takes in what has happened and shows the frame. With mayIdle, a caller
// that polls faster than the clock ticks is made to wait for the next tick,
// so that a wait for a key or a click does not spin the processor.
void BackendPoll(bool mayIdle);
void BackendPause(int ms);                    // lets ms pass, taking in input meanwhile
int BackendClock();                           // milliseconds
uint32_t BackendSeed();                       // for RandomUpTo at InitialiseLibrary
void BackendNote(const RecordEntry &entry);   // every recorded call; timeMs is filled in

// For the scripted back end: the common part back to before InitialiseLibrary,
// and RandomUpTo's sequence started again from a seed.
void KitResetCommon();
void KitSeedRandom(uint32_t seed);
