// The converter's screens for a file it cannot open or write.
#pragma once

// Shows " Error 0001 : Can not open '<name>'", waits for a key and ends the
// program with status 1. Does not return.
[[noreturn]] void ShowOpenFailure(const char *name);
// The same with " Error 0003 : Can not write '<name>': <the system's reason>".
[[noreturn]] void ShowWriteFailure(const char *name, int error);
