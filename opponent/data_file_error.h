// The game's data files at start: the error screen of one the game cannot
// use. They are opened with the kit's OpenRegularFile: a folder or a FIFO in
// a data file's place is a file that cannot be opened.
#pragma once

// The message on the cleared screen, a key, and the end of the program with status 1.
[[noreturn]] void ShowDataFileError(const char *message);
