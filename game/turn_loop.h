// The turn loop: the sides take turns until nobody can move.
#pragma once

// 1 when the game has ended, 0 when the window was closed first.
int RunTurnLoop();
