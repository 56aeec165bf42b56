// Plain references for the search's tests, independent of the levels: an
// eight-ply negamax with alpha-beta over the game's leaf values, and an
// exact solver of the game's end by final disc difference.
#pragma once
#include <string>
#include <vector>

#include "game_test_support.h"

// Squares as column*8 + row where colour (+1 black, -1 white) may move.
std::vector<int> ReferenceMoves(const ReferenceBoard &board, int colour);
int ReferenceDiscs(const ReferenceBoard &board);
// Random play from the start to exactly `discs` discs with a side to move;
// colour and moveCounter as the game would hold them then.
bool ReferencePositionAt(unsigned seed, int discs, ReferenceBoard &board, int &colour, int &moveCounter);
// The 64 characters of the analysis tool's input: a1, b1, ..., h1, a2, ...
std::string WrittenCells(const ReferenceBoard &board);

// The leaf value of a board from black's view, as EvaluateLeafBoard gives it
// for the current discCount; the score stack is left as it was.
int ReferenceLeafValue(const ReferenceBoard &board);
// The value for `colour` (the root side) of the best of its moves, looking
// eight plies ahead (passes count as plies) to the leaf values.
int ReferenceEightPlyValue(const ReferenceBoard &board, int colour);
// The final disc difference (black minus white, empty squares counting
// nothing) for colour to move with best play by both, from colour's view.
int ReferenceSolve(const ReferenceBoard &board, int colour);
// The sign of ReferenceSolve: +1 a win, 0 a draw, -1 a loss, for colour.
int ReferenceOutcome(const ReferenceBoard &board, int colour);
// Each legal move of colour with its solved value from colour's view.
std::vector<std::pair<int, int>> ReferenceSolveMoves(const ReferenceBoard &board, int colour);
// Fills the evaluation weights with seeded values in -range..range.
void RandomEvaluationWeights(unsigned seed, int range);
