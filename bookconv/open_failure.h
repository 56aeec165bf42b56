// The converter's screen for a file it cannot open.
#pragma once

// Shows " Error 0001 : Can not open '<name>'", waits for a key and ends the
// program with status 1. Does not return.
[[noreturn]] void ShowOpenFailure(const char *name);
