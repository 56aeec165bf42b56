// The game's shared state: whose turn it is, the move counter, who plays
// each side, the take-back records, and the handles of every image and sound.
#pragma once
#include "board.h"
#include "move_history.h"

// The position before a move, as a take-back restores it; plain discs only.
struct TakeBackSnapshot {
    MoveHistory history;
    Board board;
};

extern int sideToMove;    // SIDE_BLACK, SIDE_WHITE or SIDE_GAME_OVER
extern int moveCounter;   // 1 at the start, +1 per move (not per pass)
extern int blackIsComputer;
extern int whiteIsComputer;
extern int showMoves;   // 1: moves are shown step by step with sound

extern int takeBackActive;     // 1 from a take-back until a redo or a move
extern int lastSnapshotMove;   // moveCounter at the last snapshot
extern TakeBackSnapshot blackSnapshot;
extern TakeBackSnapshot whiteSnapshot;
extern TakeBackSnapshot redoSnapshot;

extern int backgroundImage;
extern int blackStoneImage;
extern int whiteStoneImage;
extern int blackStarImage;
extern int whiteStarImage;
extern int redoButtonImage;
extern int thinkingImage;
extern int takeBackDisabledImage;
extern int cursorImage;
extern int messageOffImage;
extern int passImage;

extern int putSound;
extern int takeBackSound;
extern int redoSound;
