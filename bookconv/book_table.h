// The converter's record table: one BookRecord per read of the book text,
// the read number that each record came from, and the error records.
#pragma once
#include <cstdint>

#include "board.h"
#include "move_history.h"

// A rejected line's record carries this reply, d4, a centre square that is
// never empty, and its error number in word 0 of its history.
const MoveCode BOOK_ERROR_REPLY = 44;

enum {
    BOOK_ERROR_MISALIGNED = 44,      // a separator position holds a digit
    BOOK_ERROR_BAD_CHARACTER = 45,   // a byte outside the allowed set
    BOOK_ERROR_TOO_LONG = 54,        // a 25th move
    BOOK_ERROR_FIRST_MOVE = 55,      // the first move is not f5
    BOOK_ERROR_REPLY_SQUARE = 56,    // the reply's column or row reads 0
};

// Record k holds read k of the book text; the first record whose reply is
// 0 ends the table, so at most BOOK_CAPACITY - 1 records hold reads.
extern BookRecord lineRecords[BOOK_CAPACITY];
// The 1-based read number of each record, moved with it by the shuffle.
extern int32_t lineNumbers[BOOK_CAPACITY];
extern int32_t lineCount;

extern int32_t shuffleStep;
extern int32_t firstSwapIndex;
extern int32_t secondSwapIndex;

void ClearBookRecords();
// Exchanges the records (and their read numbers) at firstSwapIndex and secondSwapIndex.
void SwapBookRecords();
// Swaps each read but the last with a partner drawn from all the reads.
void ShuffleBookRecords();
