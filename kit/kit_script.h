// The scripted back end, as tests see it: a virtual clock, input from a
// script of timed events, a record of every call, and the frame itself.
// Programs never include this; tests and the scripted entry do.
//
// Run as a whole program (the program linked with kit_scripted and kit_main),
// the kit reads its script from the file named by KIT_SCRIPT, writes its
// record to the file named by KIT_RECORD when the process exits, and saves the
// last frame as PNG to the file named by KIT_SCREENSHOT, if set. KIT_SEED, if
// set, replaces RandomUpTo's fixed seed. They are read at the kit's first use;
// after KitScriptReset they no longer apply.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ---- Script ---------------------------------------------------------------
// One event a line: "<ms> <event> [args]", '#' starts a comment.
//   <ms> key_down <scan code>      <ms> key_up <scan code>
//   <ms> unmapped_key_down <n>     <ms> unmapped_key_up <n>   (a key with no scan code,
//                                  n from 0 to 511 telling such keys apart)
//   <ms> mouse_move <x> <y>        <ms> mouse_down <bits>   <ms> mouse_up <bits>
//   <ms> pad_down <button>         <ms> pad_up <button>
//   <ms> inactive                  <ms> active              <ms> close
// An event takes effect once the virtual clock has reached its time, when the
// kit next processes messages or waits (as input reaches a window).
// WaitMilliseconds advances the clock by its time at once; every
// ProcessMessages call advances it by 1 ms, so polling loops see time pass.
// Once the clock is 600000 ms past the last event the window counts as
// closed (a diagnostic goes to stderr), so a test that runs out of input ends.
enum class ScriptEventType {
    KeyDown,
    KeyUp,
    UnmappedKeyDown,
    UnmappedKeyUp,
    MouseMove,
    MouseDown,
    MouseUp,
    PadDown,
    PadUp,
    Inactive,
    Active,
    Close
};
struct ScriptEvent {
    int timeMs = 0;
    ScriptEventType type = ScriptEventType::KeyDown;
    int a = 0;   // scan code, unmapped key, button bits, pad button or x
    int b = 0;   // y
};

// ---- Record ---------------------------------------------------------------
// Written to KIT_RECORD one entry a line: "<ms> <kind> <fields>", texts last
// and quoted with \n, \r, \" and \\ escaped; colours in decimal:
//   settings <width> <height> <windowed> "<title>"   (at InitialiseLibrary)
//   run_while_inactive <0|1>        colour_key <r> <g> <b>     blend <mode> <param>
//   clear                           load_image <handle> "<path>"   load_sound <handle> "<path>"
//   image <x> <y> <handle> <useKey> <opacity>     (opacity 255 unless BLEND_ALPHA)
//   text <x> <y> <colour> "<formatted string>"
//   sound <handle>                  wait <ms>       wait_for_key <result>  (scan code, 0 button, -1 closed)
//   messages <result>               end            (EndLibrary, the first call only)
enum class RecordKind {
    Settings,
    RunWhileInactive,
    ColourKey,
    Blend,
    Clear,
    LoadImage,
    LoadSound,
    Image,
    Text,
    Sound,
    Wait,
    WaitForKey,
    Messages,
    End
};
struct RecordEntry {
    RecordKind kind = RecordKind::Clear;
    int timeMs = 0;
    int x = 0, y = 0;          // image, text; settings: width, height
    int handle = -1;           // image, sound, load_*
    int useKey = 0;            // image; settings: windowed
    int opacity = 255;         // image
    int value = 0;             // wait ms, messages/wait_for_key result, run_while_inactive, blend mode
    int param = 0;             // blend param
    unsigned int colour = 0;   // text
    int r = 0, g = 0, b = 0;   // colour_key
    std::string text;          // text, load paths, title
};

// ---- Control, for in-process tests ------------------------------------------
void KitScriptReset();   // a fresh kit: not initialised, clock 0, no events, empty record
void KitScriptAddEvent(const ScriptEvent &event);
void KitScriptAddEvent(int timeMs, ScriptEventType type, int a = 0, int b = 0);
bool KitScriptLoad(const std::string &scriptText);   // parse and add events; false on a bad line
const std::vector<RecordEntry> &KitScriptRecord();
void KitScriptClearRecord();
std::string KitScriptFormatRecord();   // the record in its file form
bool KitScriptParseRecord(const std::string &text, std::vector<RecordEntry> &out);
// A text of a screen nobody saw, as a line on stderr behind the program's name.
void KitSayUnseenText(const std::string &text);
int KitScriptClock();                    // the virtual clock in ms
void KitScriptSetSeed(uint32_t seed);    // RandomUpTo's sequence; also fixed by default
uint32_t KitScriptPixel(int x, int y);   // the frame, 0x00RRGGBB; 0 outside
int KitScriptFrameWidth();
int KitScriptFrameHeight();
bool KitScriptSaveFrame(const std::string &pngPath);
// Pulls interleaved 16-bit stereo frames from the mixer, as an audio device
// would at KitScriptMixRate(); returns the number written.
int KitScriptMixSamples(int16_t *out, int frames);
int KitScriptMixRate();
