// The search's board and score stacks, one slice per ply, and the moves,
// legality tests and value back-ups on them.
#pragma once
#include <cstdint>

enum {
    SEARCH_PLY_COUNT = 23,   // plies 0..22: eight for the normal search, 22 in the end game
    SCORE_NONE = 0,
    SCORE_EVEN = 2000,
    SCORE_SPAN = 4000,   // a value s seen from the other side is SCORE_SPAN - s
};

// [square][ply]: the plies of one square lie next to each other.
typedef int32_t SearchBoardStack[64][SEARCH_PLY_COUNT];
typedef int32_t ScoreStack[64][SEARCH_PLY_COUNT];

extern SearchBoardStack searchBoards;
extern ScoreStack searchScores;
extern int lastMoveX;
extern int lastMoveY;

// A hash of each board, for the end-game store. Board ply made from board
// ply - 1 by a copy and a move differs from it in the move's cells alone:
// HashMoveAtPly, after MakeMoveAtPly on that ply, takes the hash on by them;
// whoever copies a whole board copies its hash. Only the end-game search
// keeps them. Different boards may share a hash: the store compares whole
// boards.
extern uint32_t boardHashes[SEARCH_PLY_COUNT];
// From the 64 cells: once per search.
void HashBoardAtPly(int ply);
void HashMoveAtPly(int x, int y, int ply);

int IsLegalAtPly(int x, int y, int ply);
void MakeMoveAtPly(int x, int y, int ply);
// Puts board ply back to board ply - 1 after MakeMoveAtPly (x, y, ply) on a
// copy of it: only the cells the move set are copied again.
void UndoMoveAtPly(int ply);
int CountFlipsAtPly(int x, int y, int ply, int side, int direction);
void PlaceAndFlipAtPly(int x, int y, int ply, int rootSide, int direction, int count);
// For the end-game solver, which plays on one board in place: the discs a
// move of colour on square would flip on board ply, without playing it; and
// the move played, with the cells it turned listed in turned (0: no move).
int CountMoveFlipsAtPly(int square, int ply, int colour);
int PlayInPlaceAtPly(int square, int ply, int colour, int32_t **turned);
void BackUpScores(int x, int y, int ply);
void ConvertLeafScoresToRootSide(int ply);
