// The kit: the one platform header that the game and the converter include.
// Window, drawing, text, sound, input, time, random numbers and files, in the names
// the programs call them by. Two back ends implement it: a window over SDL2
// and a scripted one for tests; a program links against either unchanged.
#pragma once
#include <cstdio>

// ---- Constants ------------------------------------------------------------
enum {
    BLEND_NONE = 0,             // SetBlendMode: draw opaque
    BLEND_ALPHA = 1,            // SetBlendMode: draw at opacity param/255
    PLAY_TYPE_BACKGROUND = 1,   // PlayLoadedSound: start and return at once
    MOUSE_BUTTON_LEFT = 1,      // ReadMouseButtons bits
    MOUSE_BUTTON_RIGHT = 2,
    MOUSE_BUTTON_MIDDLE = 4,
    MOUSE_BUTTON_BACK = 8,   // the side buttons
    MOUSE_BUTTON_FORWARD = 16,
};

// Keyboard scan codes as IsKeyDown takes them (PC set 1 numbering).
enum {
    KEY_CODE_ESCAPE = 1,
    KEY_CODE_1 = 2,        // main-row 1 ... 9 are 2 ... 10
    KEY_CODE_0 = 11,       // main-row 0
    KEY_CODE_ENTER = 28,   // main Enter
    KEY_CODE_SPACE = 57,
    KEY_CODE_NUMPAD_1 = 79,   // keypad keys have codes of their own
    KEY_CODE_NUMPAD_0 = 82,
    KEY_CODE_NUMPAD_ENTER = 156,
    KEY_CODE_COUNT = 256,
};

// ---- Entry ----------------------------------------------------------------
// The kit owns the process entry and calls the program's WinMain once;
// its result is the exit status. The arguments carry nothing on this platform.
typedef void *KitInstance;
int WinMain(KitInstance instance, KitInstance previous, char *commandLine, int showCommand);
// The programs take no arguments. Before WinMain the kit answers -h and
// --help with this text on stdout (status 0), and any other argument with
// its name and the text's first line on stderr (status 2).
extern const char PROGRAM_USAGE[];   // each program's own; its first line "usage: ..."

// ---- Window and kit -------------------------------------------------------
int SetWindowTitle(const char *title);   // before InitialiseLibrary
int ChangeWindowMode(int windowed);      // 1 = windowed
int SetScreenMode(int width, int height, int colourBits, int refreshRate);
int SetRunWhileInactive(int on);   // 0: ProcessMessages holds while inactive
int InitialiseLibrary(void);       // opens the window, seeds RandomUpTo; 0, or -1
                                   // with no window: then all is as once closed,
                                   // and the texts of the last screen go to
                                   // stderr if the program ends with status != 0
int EndLibrary(void);              // ends the kit; a second call does nothing
int ProcessMessages(void);         // 0, or -1 once closed or ended

// ---- Drawing --------------------------------------------------------------
int ClearScreen(void);                            // whole frame black
int LoadImageFile(const char *path, int flags);   // PNG or BMP; handle or -1
int DrawImage(int x, int y, int handle, int useColourKey);
int SetColourKey(int r, int g, int b);   // pixels of this colour stay undrawn
int SetBlendMode(int mode, int param);   // BLEND_NONE or BLEND_ALPHA with 0..255
unsigned int MakeColour(int r, int g, int b);
int DrawFormattedText(int x, int y, unsigned int colour, const char *format, ...)
    __attribute__((format(printf, 4, 5)));   // UTF-8, top-left at (x, y)

// ---- Sound ----------------------------------------------------------------
// The sound device is opened at the first load or play, not before.
int LoadSoundFile(const char *path, int bufferCount, int unused);   // Ogg Vorbis; handle or -1
int PlayLoadedSound(int handle, int playType, int fromStart);

// ---- Input and time -------------------------------------------------------
int ReadMouseButtons(void);              // MOUSE_BUTTON_* bits held now
int ReadMousePosition(int *x, int *y);   // frame pixels
int IsKeyDown(int scanCode);             // 1 while held
int WaitForKey(void);                    // all released, then the next press of any
                                         // key, also one without a scan code, or button:
                                         // its scan code, else 0; -1 if closed
int GetMilliseconds(void);               // millisecond counter
int WaitMilliseconds(int ms);            // processes messages while waiting
int RandomUpTo(int n);                   // uniform in 0..n inclusive

// ---- Files ----------------------------------------------------------------
// fopen for reading (mode "r" or "rb") of a regular file only; null, with
// errno set, when the path cannot be opened or names anything else. A FIFO
// or a device is refused at once: nothing waits for a writer.
FILE *OpenRegularFile(const char *path, const char *mode);
