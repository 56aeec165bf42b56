// The game's data files at start: opening one, and the error screen of one
// the game cannot use.
#pragma once
#include <cstdio>

// fopen "r" of a regular file; null when the path cannot be opened or is
// something else, such as a folder (which opens, and then fails every read).
FILE *OpenDataFile(const char *path);
// The message on the cleared screen, a key, and the end of the program with status 1.
[[noreturn]] void ShowDataFileError(const char *message);
