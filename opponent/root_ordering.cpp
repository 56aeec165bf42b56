// The order in which the root's moves are searched. Each legal move is
// played on a scratch copy of the game board and scored by the square
// weights of the position after it, less a penalty for every square where
// the opponent could then move.
#include "root_ordering.h"

#include <cstring>

#include "computer_turn.h"
#include "game_state.h"

RootCandidate rootCandidates[ROOT_CANDIDATE_CAPACITY];
int rootCandidateCount;
Board scratchBoard;
int squareWeights[64];
int8_t emptyNeighbourCounts[64];

// Stored by Board index X*8 + Y, so each source line below is one COLUMN,
// a to h from top to bottom, and holds rows 1 to 8 from left to right: the
// board's picture turned about its a1-h8 diagonal.
// clang-format off
//                                     1    2    3    4    5    6    7    8
const int EARLY_SQUARE_WEIGHTS[64] = { 70, -15,  -1,  -2,  -2,  -1, -15,  70,   // a
                                      -15, -15,  -3,  -3,  -3,  -3, -15, -15,   // b
                                       -1,  -3,   2,  -1,  -1,   2,  -3,  -1,   // c
                                       -2,  -3,  -1,   0,   0,  -1,  -3,  -2,   // d
                                       -2,  -3,  -1,   0,   0,  -1,  -3,  -2,   // e
                                       -1,  -3,   2,  -1,  -1,   2,  -3,  -1,   // f
                                      -15, -15,  -3,  -3,  -3,  -3, -15, -15,   // g
                                       70, -15,  -1,  -2,  -2,  -1, -15,  70 }; // h

//                                     1    2    3    4    5    6    7    8
const int LATE_SQUARE_WEIGHTS[64] =  { 12,  -7,   2,   1,   1,   2,  -7,  12,   // a
                                       -7,  -7,  -1,   0,   0,  -1,  -7,  -7,   // b
                                        2,  -1,   3,   1,   1,   3,  -1,   2,   // c
                                        1,  -1,   1,   1,   1,   1,  -1,   1,   // d
                                        1,  -1,   1,   1,   1,   1,  -1,   1,   // e
                                        2,  -1,   3,   1,   1,   3,  -1,   2,   // f
                                       -7,  -7,  -1,   0,   0,  -1,  -7,  -7,   // g
                                       12,  -7,   2,   1,   1,   2,  -7,  12 }; // h
// clang-format on

static int SideColour(int side) { return side == SIDE_BLACK ? CELL_BLACK : CELL_WHITE; }

static bool OnBoard(int x, int y) { return x >= 0 && x <= 7 && y >= 0 && y <= 7; }

void LoadSquareWeights()
{
    const int *table = moveCounter <= EARLY_WEIGHTS_LAST_MOVE ? EARLY_SQUARE_WEIGHTS : LATE_SQUARE_WEIGHTS;
    for (int s = 0; s < 64; s++) {
        squareWeights[s] = table[s];
    }
}

void CountEmptyNeighbours()
{
    for (int x = 0; x < 8; x++) {
        for (int y = 0; y < 8; y++) {
            int count = 0;
            for (int d = 0; d < 8; d++) {
                int nx = x + DIRECTION_DX[d];
                int ny = y + DIRECTION_DY[d];
                if (OnBoard(nx, ny) && scratchBoard[nx * 8 + ny] == CELL_EMPTY) count++;
            }
            emptyNeighbourCounts[x * 8 + y] = (int8_t)count;
        }
    }
}

int ScratchCanFlipDirection(int x, int y, int side, int direction)
{
    int own = SideColour(side);
    int dx = DIRECTION_DX[direction];
    int dy = DIRECTION_DY[direction];
    int cx = x + dx;
    int cy = y + dy;
    int passed = 0;
    while (OnBoard(cx, cy) && scratchBoard[cx * 8 + cy] == -own) {
        passed++;
        cx += dx;
        cy += dy;
    }
    return passed > 0 && OnBoard(cx, cy) && scratchBoard[cx * 8 + cy] == own ? 1 : 0;
}

void ScratchFlipDirection(int x, int y, int side, int direction)
{
    int own = SideColour(side);
    scratchBoard[x * 8 + y] = (int8_t)own;
    int cx = x + DIRECTION_DX[direction];
    int cy = y + DIRECTION_DY[direction];
    while (scratchBoard[cx * 8 + cy] != own) {
        scratchBoard[cx * 8 + cy] = (int8_t)own;
        cx += DIRECTION_DX[direction];
        cy += DIRECTION_DY[direction];
    }
}

void PlayOnScratchBoard(int x, int y, int side)
{
    for (int d = 0; d < 8; d++) {
        if (ScratchCanFlipDirection(x, y, side, d)) ScratchFlipDirection(x, y, side, d);
    }
}

int OpponentCanMoveOnScratch(int x, int y, int side)
{
    if (scratchBoard[x * 8 + y] != CELL_EMPTY) return 0;
    int found = 0;
    for (int d = 0; d < 8; d++) {
        if (ScratchCanFlipDirection(x, y, side, d)) found = 1;
    }
    return found;
}

void BuildRootCandidates()
{
    LoadSquareWeights();
    int sign = sideToMove == SIDE_BLACK ? +1 : -1;
    memcpy(scratchBoard, gameBoard, sizeof scratchBoard);
    CountEmptyNeighbours();
    for (int s = 0; s < 64; s++) {
        squareWeights[s] = (squareWeights[s] + emptyNeighbourCounts[s]) * 2;
    }
    for (int x = 0; x < 8; x++) {
        for (int y = 0; y < 8; y++) {
            // The table has room for every square, so no legal move is left out.
            if (candidateScores[x * 8 + y] < 0 || rootCandidateCount >= ROOT_CANDIDATE_CAPACITY) continue;
            PlayOnScratchBoard(x, y, sideToMove);
            int score = 0;
            for (int tx = 0; tx < 8; tx++) {
                for (int ty = 0; ty < 8; ty++) {
                    if (OpponentCanMoveOnScratch(tx, ty, 1 - sideToMove)) score -= MOBILITY_PENALTY;
                    score += scratchBoard[tx * 8 + ty] * squareWeights[tx * 8 + ty] * sign;
                }
            }
            rootCandidates[rootCandidateCount] = { 10 * x + y, score };
            memcpy(scratchBoard, gameBoard, sizeof scratchBoard);
            rootCandidateCount += 1;
        }
    }
}
