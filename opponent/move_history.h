// The move history: the game's moves so far, packed into six words as the
// opening book reads them.
#pragma once
#include <cstdint>

// Up to four two-digit move codes per word in base 100, earliest highest.
struct MoveHistory {
    int32_t words[6];
};

extern MoveHistory moveHistory;
