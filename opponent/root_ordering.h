// The order in which the root's moves are searched: a one-ply look on a
// scratch board with square weights, empty neighbours and mobility.
#pragma once
#include "board.h"

enum {
    MOBILITY_PENALTY = 5,
    EARLY_WEIGHTS_LAST_MOVE = 40,
    // Room for every legal move: a position never offers more than the empty squares.
    ROOT_CANDIDATE_CAPACITY = 60,
};

struct RootCandidate {
    int move;   // 10*X + Y, counted from 0: not a MoveCode
    int score;
};

extern RootCandidate rootCandidates[ROOT_CANDIDATE_CAPACITY];
extern int rootCandidateCount;
extern Board scratchBoard;
extern int squareWeights[64];
extern int8_t emptyNeighbourCounts[64];
extern const int EARLY_SQUARE_WEIGHTS[64];
extern const int LATE_SQUARE_WEIGHTS[64];

void BuildRootCandidates();
void LoadSquareWeights();
void CountEmptyNeighbours();
void PlayOnScratchBoard(int x, int y, int side);
int OpponentCanMoveOnScratch(int x, int y, int side);
int ScratchCanFlipDirection(int x, int y, int side, int direction);
void ScratchFlipDirection(int x, int y, int side, int direction);
