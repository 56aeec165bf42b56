// discCount until the computer's turn is built: it moves there, and this
// file goes.
#include "computer_turn.h"

int discCount;
