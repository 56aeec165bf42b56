// The values of full-width end-game boards already searched: such a level's
// value depends on its board and ply alone within one search, so a board
// reached again by another order of moves is not searched again.
#pragma once
#include <cstdint>

enum {
    STORE_ENTRY_BITS = 18,
    STORE_ENTRY_COUNT = 1 << STORE_ENTRY_BITS,   // 32 bytes each: 8 MB
    STORE_MIN_EMPTIES = 5,                       // boards with fewer empty squares are solved faster than looked up
};

// On by default; tests and the benchmark turn it off to compare.
extern bool endGameStoreOn;

// What the store did since the last StartEndGameStore, for the tools.
extern uint32_t storeProbeCount;
extern uint32_t storeHitCount;

// A new search: nothing stored before it is found any more.
void StartEndGameStore();
// The value stored for board ply of searchBoards at this ply, if any.
bool FindStoredValue(int ply, int *value);
void StoreValue(int ply, int value);
