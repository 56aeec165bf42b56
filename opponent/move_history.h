// The move history and the opening book's record: the game's moves so far,
// packed into six words as the book reads them, and one line of the book.
// Shared by the game and the book converter.
#pragma once
#include <cstdint>

enum {
    HISTORY_WORD_COUNT = 6,
    HISTORY_WORD_LIMIT = 1000000,   // a word below this still has room for a move
    NORMALISED_FIRST_MOVE = 65,     // f5: every history is recorded as if it began here
    BOOK_CAPACITY = 100000,         // records in the book table, the last slot kept zero
};

// Up to four two-digit move codes per word in base 100, earliest highest.
struct MoveHistory {
    int32_t words[HISTORY_WORD_COUNT];
};

// One book entry: the position's normalised history and the normalised reply
// (a MoveCode) to play there. On file the reply stands first.
struct BookRecord {
    MoveHistory history;
    int32_t reply;
};

extern MoveHistory moveHistory;
