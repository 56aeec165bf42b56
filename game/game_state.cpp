// The game's shared state and its asset handles, alive for the whole run.
#include "game_state.h"

int sideToMove;
int moveCounter;
int blackIsComputer;
int whiteIsComputer;
int showMoves = 1;

int takeBackActive;
int lastSnapshotMove;
TakeBackSnapshot blackSnapshot;
TakeBackSnapshot whiteSnapshot;
TakeBackSnapshot redoSnapshot;

// -1 until loaded: drawing or playing an unloaded handle does nothing.
int backgroundImage = -1;
int blackStoneImage = -1;
int whiteStoneImage = -1;
int blackStarImage = -1;
int whiteStarImage = -1;
int redoButtonImage = -1;
int thinkingImage = -1;
int takeBackDisabledImage = -1;
int cursorImage = -1;
int messageOffImage = -1;
int passImage = -1;

int putSound = -1;
int takeBackSound = -1;
int redoSound = -1;
