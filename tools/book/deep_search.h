// A deeper search than the game's own, for writing the opening book: an
// alpha-beta search on bitboards whose leaves the game's own evaluation
// values, with the weights loaded by PrepareSearchTool. Values are the
// game's, centred: 0 even, 10 a disc, from the side to move's view.
#pragma once

#include <cstdint>
#include <vector>

#include "othello_bitboard.h"

namespace deep {

// The game's leaf value of the board (EvaluateLeafBoard), with the weight
// block the game would use for a board this many discs full 8 plies down.
int LeafValue(const bitboard::Position &position);

// A move and its value for the side that plays it.
struct MoveValue {
    int square = -1;
    int value = 0;
};

// The value of the position searched `depth` plies deep (a pass counts as a
// ply; a finished game is valued by its discs, a win above any leaf). The
// table is kept from search to search, so a position searched deeper before
// may give that deeper value.
int Search(const bitboard::Position &position, int depth);

// Every legal move valued by a search of `depth` plies that starts with it,
// best first (ties in square order); empty when the side must pass.
std::vector<MoveValue> ValueMoves(const bitboard::Position &position, int depth);

// The best move at `depth` plies and its value; square -1 when there is none.
MoveValue BestMove(const bitboard::Position &position, int depth);

// The best move at `depth` plies, then in square order every other move
// whose value is at least the best's less `margin`; empty on a pass.
std::vector<int> MovesNearBest(const bitboard::Position &position, int depth, int margin);

// Empties the table, so that the next search depends on nothing before it.
void ForgetPositions();

// Boards valued by LeafValue since the program started.
uint64_t LeavesValued();

}   // namespace deep
