// Start-up of the game: the start screen that loads the images and sounds
// and asks who plays each side, and the start of a new game.
#pragma once

void RunStartScreen();
void StartNewGame();
