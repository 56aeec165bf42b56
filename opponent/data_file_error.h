// The error screen of a data file the game cannot use at start.
#pragma once

// The message on the cleared screen, a key, and the end of the program with status 1.
[[noreturn]] void ShowDataFileError(const char *message);
