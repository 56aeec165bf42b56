// The game board, its cell values, sides and move codes, and the rules of
// Othello as the game applies them to the board on screen.
#pragma once
#include <cstdint>

// Square (X, Y) is cell X*8 + Y: X the column a..h, Y the row 1..8.
typedef int8_t Board[64];

enum CellValue {
    CELL_EMPTY = 0,
    CELL_BLACK = +1,
    CELL_WHITE = -1,
    CELL_BLACK_STAR = 5,   // placed or flipped by the move being shown
    CELL_WHITE_STAR = 3,
};

typedef int Side;
enum {
    SIDE_BLACK = 0,   // moves first
    SIDE_WHITE = 1,
    SIDE_GAME_OVER = 2,   // only in sideToMove, once nobody can move
};

// (X + 1)*10 + (Y + 1): the column number in the tens, so f5 is 65.
typedef int MoveCode;

enum TurnStatus {
    TURN_CAN_MOVE = 0,
    TURN_MUST_PASS = 1,
    TURN_GAME_OVER = 2,
};

// Column and row steps of directions 0..7: W, SW, S, SE, E, NE, N, NW.
extern const int DIRECTION_DX[8];
extern const int DIRECTION_DY[8];

extern Board gameBoard;

int CanFlipDirection(int x, int y, Side side, int direction);
int HasFlippingDirection(int x, int y, Side side);
void FlipDirection(int x, int y, Side side, int direction);
int PlayMove(int x, int y, Side side);
// 1 when the side has a legal move on the board.
int SideCanMove(Side side);
TurnStatus GetTurnStatus();
void NormaliseStars();

// A cell's value with a star turned into its plain disc.
int PlainCellValue(int cell);
