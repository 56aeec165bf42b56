// The writer of josekiconvert.dat, the book file that the game reads.
#pragma once
#include <cstdint>

// 1 once WriteBook has met a rejected record.
extern int32_t conversionErrorFlag;

// Writes every accepted record in table order, one line each, and leaves
// the rejected ones out; the report puts the book in place. Ends the
// program with status 1 when the file cannot be opened or written.
void WriteBook();
