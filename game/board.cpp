// The rules on the game board: legal moves, playing a move with its flips
// shown as stars, and whether the side to move can move, must pass or is done.
#include "board.h"

#include "game_state.h"
#include "kit.h"
#include "screen.h"
#include "take_back.h"

// clang-format off
//                              W   SW   S   SE   E   NE   N   NW
const int DIRECTION_DX[8] = {  -1,  -1,  0,  +1, +1,  +1,  0,  -1 };
const int DIRECTION_DY[8] = {   0,  +1, +1,  +1,  0,  -1, -1,  -1 };
// clang-format on

Board gameBoard;

static int OwnDisc(Side side) { return side == SIDE_BLACK ? CELL_BLACK : CELL_WHITE; }

static int OwnStar(Side side) { return side == SIDE_BLACK ? CELL_BLACK_STAR : CELL_WHITE_STAR; }

int PlainCellValue(int cell) { return cell > 2 ? cell - 4 : cell; }

int CanFlipDirection(int x, int y, Side side, int direction)
{
    int opponent = -OwnDisc(side);
    int seen = 0;
    x += DIRECTION_DX[direction];
    y += DIRECTION_DY[direction];
    while (x >= 0 && x <= 7 && y >= 0 && y <= 7) {
        int cell = gameBoard[x * 8 + y];
        if (cell == CELL_EMPTY) {
            return 0;
        }
        // An own disc or a star of either colour closes the line.
        if (cell != opponent) {
            return seen;
        }
        seen = 1;
        x += DIRECTION_DX[direction];
        y += DIRECTION_DY[direction];
    }
    return 0;
}

int HasFlippingDirection(int x, int y, Side side)
{
    for (int direction = 0; direction < 8; direction++) {
        if (CanFlipDirection(x, y, side, direction) == 1) {
            return 1;
        }
    }
    return 0;
}

void FlipDirection(int x, int y, Side side, int direction)
{
    gameBoard[x * 8 + y] = (int8_t)OwnStar(side);
    if (showMoves == 1) {
        DrawBoard();
    }
    // The line was tested to end at an own plain disc, so the walk stops there.
    x += DIRECTION_DX[direction];
    y += DIRECTION_DY[direction];
    while (gameBoard[x * 8 + y] != OwnDisc(side)) {
        gameBoard[x * 8 + y] = (int8_t)OwnStar(side);
        x += DIRECTION_DX[direction];
        y += DIRECTION_DY[direction];
    }
}

int PlayMove(int x, int y, Side side)
{
    if (gameBoard[x * 8 + y] != CELL_EMPTY) {
        return 0;
    }
    int found = 0;
    for (int direction = 0; direction < 8; direction++) {
        if (CanFlipDirection(x, y, side, direction) == 1) {
            // One snapshot per move, of the board before it.
            if (moveCounter != lastSnapshotMove) {
                SaveTakeBackSnapshot();
            }
            gameBoard[x * 8 + y] = (int8_t)OwnStar(side);
            found = 1;
        }
    }
    if (found == 0) {
        return 0;
    }
    if (showMoves == 1) {
        PlayLoadedSound(putSound, PLAY_TYPE_BACKGROUND, 1);
        DrawBoard();
    }
    // Stars of earlier directions lie on other lines, so this finds the same directions.
    for (int direction = 0; direction < 8; direction++) {
        if (CanFlipDirection(x, y, side, direction) == 1) {
            FlipDirection(x, y, side, direction);
        }
    }
    return 1;
}

int SideCanMove(Side side)
{
    for (int x = 0; x < 8; x++) {
        for (int y = 0; y < 8; y++) {
            if (gameBoard[x * 8 + y] == CELL_EMPTY && HasFlippingDirection(x, y, side) == 1) {
                return 1;
            }
        }
    }
    return 0;
}

TurnStatus GetTurnStatus()
{
    if (SideCanMove(sideToMove)) {
        return TURN_CAN_MOVE;
    }
    if (SideCanMove((sideToMove + 1) % 2)) {
        return TURN_MUST_PASS;
    }
    return TURN_GAME_OVER;
}

void NormaliseStars()
{
    for (int cell = 0; cell < 64; cell++) {
        gameBoard[cell] = (int8_t)PlainCellValue(gameBoard[cell]);
    }
}
