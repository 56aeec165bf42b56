// Take-back and redo. Each colour keeps the position before its own last
// move; a take-back returns the side to move there and keeps the current
// position for a redo. The move history travels with the board.
#include "take_back.h"

#include "board.h"
#include "game_state.h"
#include "kit.h"

static TakeBackSnapshot &SnapshotOfSideToMove() { return sideToMove == SIDE_BLACK ? blackSnapshot : whiteSnapshot; }

void SaveTakeBackSnapshot()
{
    takeBackActive = 0;
    lastSnapshotMove = moveCounter;
    TakeBackSnapshot &snapshot = SnapshotOfSideToMove();
    snapshot.history = moveHistory;
    for (int cell = 0; cell < 64; cell++) {
        snapshot.board[cell] = (int8_t)PlainCellValue(gameBoard[cell]);
    }
}

void TakeBack()
{
    PlayLoadedSound(takeBackSound, PLAY_TYPE_BACKGROUND, 1);
    moveCounter -= 2;
    redoSnapshot.history = moveHistory;
    takeBackActive = 1;
    const TakeBackSnapshot &snapshot = SnapshotOfSideToMove();
    moveHistory = snapshot.history;
    for (int cell = 0; cell < 64; cell++) {
        redoSnapshot.board[cell] = gameBoard[cell];
        gameBoard[cell] = snapshot.board[cell];
    }
}

void Redo()
{
    PlayLoadedSound(redoSound, PLAY_TYPE_BACKGROUND, 1);
    takeBackActive = 0;
    moveCounter += 2;
    moveHistory = redoSnapshot.history;
    for (int cell = 0; cell < 64; cell++) {
        gameBoard[cell] = redoSnapshot.board[cell];
    }
}
