// The exact value of an Othello position under perfect play, for labelling
// training positions: the disc difference at the end of the game (empty
// squares count for neither side, as in the game's own final scoring).
#pragma once

#include <cstdint>

#include "othello_bitboard.h"

namespace solver {

struct SolveStats {
    uint64_t nodes = 0;
};

// Final discs of the side to move minus the other side's, under perfect play
// by both. `own` belongs to the side to move.
int SolveExact(uint64_t own, uint64_t opp, SolveStats *stats = nullptr);

// Black minus white under perfect play.
int SolveBlackMinusWhite(const bitboard::Position &p, SolveStats *stats = nullptr);

}   // namespace solver
