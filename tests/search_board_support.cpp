// Search boards in and out of board pictures, and the stacks' fixture.
#include "search_board_support.h"

#include <cstring>

#include "board.h"
#include "game_state.h"
#include "game_test_support.h"
#include "search_stack.h"

void SetSearchBoard(int ply, const std::string &picture)
{
    SetGameBoard(picture);
    for (int s = 0; s < 64; s++) searchBoards[s][ply] = gameBoard[s];
}

std::string SearchBoardPicture(int ply)
{
    for (int s = 0; s < 64; s++) gameBoard[s] = (int8_t)searchBoards[s][ply];
    return GameBoardPicture();
}

void SetSingleDisc(int ply, int square, int colour)
{
    for (int s = 0; s < 64; s++) searchBoards[s][ply] = CELL_EMPTY;
    searchBoards[square][ply] = colour;
}

void SearchStackTest::SetUp()
{
    std::memset(searchBoards, 0, sizeof searchBoards);
    std::memset(searchScores, 0, sizeof searchScores);
    lastMoveX = 0;
    lastMoveY = 0;
    sideToMove = SIDE_BLACK;
}
