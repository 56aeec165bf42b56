// The game's data files at start: the game cannot play without its book and
// weights, so one it cannot use ends it once the user has seen why.
#include "data_file_error.h"

#include <cstdlib>

#include "kit.h"

void ShowDataFileError(const char *message)
{
    ClearScreen();
    DrawFormattedText(20, 20, MakeColour(25, 255, 255), "%s", message);
    WaitForKey();
    exit(1);
}
