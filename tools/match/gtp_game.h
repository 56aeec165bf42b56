// The game's own code driven one move at a time, for the GTP front end: the
// start-up's loading, a new game, a move told from outside as a person's
// move, and a computer move, each wrapped in the turn loop's steps.
#pragma once

#include <cstdint>
#include <string>

// Loads josekiconvert.dat and hyoka.dat from the working directory as the
// game does (a missing or bad file ends the program with status 1 and the
// game's error text on stderr) and sets up a new game. The seed starts the kit's random numbers.
void StartGtpGame(uint32_t seed);
// A new game, as a new run of the game would start it.
void NewGtpGame();

// 0 black, 1 white, 2 game over: the game's sideToMove, which the turn loop
// keeps at a side that can move.
int GtpSideToMove();
int GtpMoveCounter();
// Whether the side has a legal square now.
bool GtpSideCanMove(int side);
// Plays the side's move on (x, y) as a person's turn; false, with nothing
// changed, when the side is not to move or the square is not legal.
bool GtpTellMove(int side, int x, int y);
// Plays the computer's move for the side to move; its MoveCode.
int GtpComputerMove();
// The board as eight lines, row 1 first: X black, O white, . empty.
std::string GtpBoardText();
