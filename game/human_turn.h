// A person's turn: a left click plays a square, or the button takes back
// the last pair of moves or redoes them.
#pragma once

// 0 for the button, else (row number)*10 + (column number) of the clicked
// square: the digits stand the other way round from a MoveCode.
extern int clickedCode;

void HumanTurn();
void WaitForClick();
