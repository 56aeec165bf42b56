// The reader of the hand-written book joseki.txt: each read becomes one
// record of lineRecords, accepted or rejected with an error number.
#pragma once
#include <cstdint>

enum {
    LINE_BUFFER_SIZE = 100,   // a read takes at most 99 bytes and a NUL
};

// 1 when joseki.txt held more reads than the table has room for; the rest
// of the file was not read.
extern int32_t readLimitFlag;

// Fills lineRecords from record 0 and lineCount, which must be cleared.
// Ends the program with status 1 when joseki.txt cannot be opened.
void ParseBookText();
