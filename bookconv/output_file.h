// The converter's two outputs, each written beside its name and put in its
// place only once both are whole, so that a failure on the way leaves the
// old josekiconvert.dat and ErrorLog.txt as they were.
#pragma once
#include <cstdio>

enum {
    OUTPUT_BOOK,   // josekiconvert.dat
    OUTPUT_LOG,    // ErrorLog.txt
    OUTPUT_COUNT,
};

// Starts the output afresh and returns the file to write it to. Shows the
// open failure (and ends the program) when the output cannot be written.
FILE *OpenOutput(int output);
// The result of an fprintf or fputs to the output: a failed write shows
// the write failure and ends the program.
void CheckOutputWrite(int output, int result);
// Closes the output once it is whole; a failure shows the write failure.
void CloseOutput(int output);
// Puts the closed outputs in the place of the old ones: the report first,
// so that the old book stays unless everything else has gone well.
void PutOutputsInPlace();
