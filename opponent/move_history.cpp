// The move history of the game in progress.
#include "move_history.h"

MoveHistory moveHistory;
