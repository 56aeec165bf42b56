// The game's screen: the board with its discs, the take-back button, the
// turn cursor and thinking overlay, and the result screen.
#pragma once

void DrawBoard();
void DrawTurnIndicator();
void ShowResult();
