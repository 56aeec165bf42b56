// The turn loop: the sides take turns until nobody can move.
#pragma once

#include "board.h"

// Before a turn: the last move's stars turned into plain discs, on screen.
void StartTurn();
// After a move: the turn to the other side, shown, and a pass given back;
// at the end sideToMove becomes SIDE_GAME_OVER. The status that was found.
TurnStatus HandOverTurn();

// 1 when the game has ended, 0 when the window was closed first.
int RunTurnLoop();
