// The search below the root: one routine per ply, levels 1 to 6 and the
// leaf level of the normal search, levels 7 to 21 of the end-game search.
#pragma once
#include <cstdint>

enum {
    WIN_SCORE_LIMIT = 300,      // a child value 1..299 ends a level's loop
    END_GAME_DISC_COUNT = 48,   // from here level 6 descends to the end of the game
    ALPHA_BOUND_COUNT = 10,
};

extern int alphaBounds[ALPHA_BOUND_COUNT];

// The move each level is examining, read by the level below as the square
// under which it stores its result.
extern int rootMoveX, rootMoveY;
extern int listIndex1, listIndex2, listIndex3, listIndex4;
extern int moveX5, moveY5, moveX6, moveY6, moveX7, moveY7, moveX8, moveY8;
extern int moveX9, moveY9, moveX10, moveY10, moveX11, moveY11, moveX12, moveY12;
extern int moveX13, moveY13, moveX14, moveY14, moveX15, moveY15, moveX16, moveY16;
extern int moveX17, moveY17, moveX18, moveY18, moveX19, moveY19, moveX20, moveY20;

// Boards the search has made since SearchRoot began (root moves, moves and
// passes below): the analysis tools' node count; the search never reads it.
extern uint32_t searchNodeCount;

// Takes the turn's list order (moveOrder, emptyCount) in for the levels:
// SearchRoot calls it before the first root move.
void PrepareSearchLevels();

void SearchLevel1(int rootCandidateIndex);
void SearchLevel2();
void SearchLevel3();
void SearchLevel4();
void SearchLevel5();
void SearchLevel6();
void SearchLevel7Leaf();
void SearchLevel7();
void SearchLevel8();
void SearchLevel9();
void SearchLevel10();
void SearchLevel11();
void SearchLevel12();
void SearchLevel13();
void SearchLevel14();
void SearchLevel15();
void SearchLevel16();
void SearchLevel17();
void SearchLevel18();
void SearchLevel19();
void SearchLevel20();
void SearchLevel21();
